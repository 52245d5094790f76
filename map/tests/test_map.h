#pragma once

// A logic map for tests (home kind unless told otherwise, no exploration,
// no units) and components that write what happens to them into a shared
// journal.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "map/base_map.h"
#include "map/map_component.h"

namespace MapLogicTesting {

class TestMap : public BaseMap {
 public:
  explicit TestMap(MapTypeEnum type = MapTypeEnum::PlayerHome) { MapType = type; }

  ExploreComp* GetExploreComp() override { return exploreComp; }
  BaseMapUnit* GetUnitByPos(int32_t /*index*/) override { return nullptr; }

  void SetRandom(int32_t seed, int32_t step) noexcept {
    RandomSeed = seed;
    RandomStep = step;
  }
  const std::vector<MapComponent*>& UpdateComps() const noexcept { return updateComps; }
};

// Lines like "A.Init", "A.Update 100 1", "A.Reset", in call order.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

class JournalComp : public MapComponent {
 public:
  JournalComp(BaseMap& map, std::string name, MapCompType type, bool stepped)
      : MapComponent(map), mName(std::move(name)), mType(type) {
    needUpdate = stepped;
  }
  MapCompType GetMapCompType() const override { return mType; }
  void Init() override { Journal().push_back(mName + ".Init"); }
  void Update(int64_t currentTimeMS, int32_t frame) override {
    Journal().push_back(mName + ".Update " + std::to_string(currentTimeMS) + " " + std::to_string(frame));
  }
  void Reset() override { Journal().push_back(mName + ".Reset"); }

 private:
  std::string mName;
  MapCompType mType;
};

class CompA : public JournalComp {
 public:
  static constexpr std::string_view kTypeName = "MapLogicTesting.CompA";
  explicit CompA(BaseMap& map, std::string name = "A") : JournalComp(map, std::move(name), MapCompType::AreaComp, true) {}
};
// Derives from CompA: lookups of CompA find it.
class CompA2 : public CompA {
 public:
  static constexpr std::string_view kTypeName = "MapLogicTesting.CompA2";
  explicit CompA2(BaseMap& map) : CompA(map, "A2") {}
};
// Needs no steps.
class CompB : public JournalComp {
 public:
  static constexpr std::string_view kTypeName = "MapLogicTesting.CompB";
  explicit CompB(BaseMap& map) : JournalComp(map, "B", MapCompType::SyncComp, false) {}
};
class CompC : public JournalComp {
 public:
  static constexpr std::string_view kTypeName = "MapLogicTesting.CompC";
  explicit CompC(BaseMap& map) : JournalComp(map, "C", MapCompType::MapUnitsComp, true) {}
};
// Serves only stage maps.
class StageOnlyComp : public JournalComp {
 public:
  static constexpr std::string_view kTypeName = "MapLogicTesting.StageOnlyComp";
  explicit StageOnlyComp(BaseMap& map) : JournalComp(map, "S", MapCompType::StageSearchComp, true) {
    isValid = map.GetMapType() == MapTypeEnum::PlayerStage;
  }
};

}  // namespace MapLogicTesting

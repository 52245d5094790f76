#pragma once

// UnitComp: one concern of a map unit (location, status machine, avatar,
// owner, count-downs, lifetime, wandering, scripted routes). The unit owns
// its components; a component keeps a plain back pointer to its unit,
// which outlives it.
//
// Two-phase build: BaseMapUnit::AddComponent<T> constructs the component
// (its constructor sets its own fields and may mark it invalid), then
// calls Init.

#include <cstdint>

#include "map/map_component.h"

class BaseMapUnit;
class MapBasicData;

enum class UnitCompTypeEnum : int32_t {
  None = 0,
  LocationComp = 1,
  StatusComp = 2,
  BattleComp = 3,
  AutoExploreComp = 4,
  AutoHangUpComp = 5,
  PatrolComp = 6,
  WalkAroundComp = 7,
  CountDownComp = 8,
  LifeComp = 9,
};

class UnitComp : public IFrameUpdate {
 public:
  explicit UnitComp(BaseMapUnit& mapUnit) noexcept : mapUnit(&mapUnit) {}
  ~UnitComp() override = default;
  UnitComp(const UnitComp&) = delete;
  UnitComp& operator=(const UnitComp&) = delete;

  UnitCompTypeEnum CompType() const noexcept { return compType; }
  BaseMapUnit& MapUnit() const noexcept { return *mapUnit; }
  // The grid of the unit's map; null while the map has none.
  MapBasicData* GetMapBasicData() const noexcept;
  bool IsValid() const noexcept { return isValid; }
  bool NeedUpdate() const noexcept { return needUpdate; }
  void SetNeedUpdate(bool value) noexcept { needUpdate = value; }

  virtual void Init() = 0;
  void Update(int64_t /*currentTimeMS*/, int32_t /*frame*/) override {}
  virtual void Reset() {}

 protected:
  UnitCompTypeEnum compType = UnitCompTypeEnum::None;
  BaseMapUnit* mapUnit;
  bool isValid = true;
  bool needUpdate = true;
};

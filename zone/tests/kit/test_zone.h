#pragma once

// TestZone: a zone for tests with a fixed seed and a recording listener
// attached. It steps N ticks at a time, adds real units through the
// zone's own AddUnit (so the installed factory builds them and every add
// rule runs), can replace its random source, and can lay out an open
// terrain with some blocked cells. Make it with New<TestZone>() inside
// any factory scope the test installs.
//
//   auto zone = CommonLang::New<TestZone>();
//   InstanceUnit* a = zone->AddUnit(UnitBuilder().HP(50), "a", 1, 10, 10);
//   zone->Step(3);
//   EXPECT_EQ(zone->Recorder().Of<AddUnitEvent>().size(), 1u);

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/lang/object.h"
#include "base/math/random.h"
#include "zone/data/template_manager.h"
#include "zone/data/zone_info.h"
#include "zone/instance/instance_zone.h"
#include "zone/tests/kit/recording_listener.h"

namespace CommonAI::Zone::testing {

namespace detail {
// Holds the listener so it exists before the zone is built on it.
struct RecorderHolder {
  Instance::RecordingListener recorder;
};
// The same with a template catalogue.
struct CatalogueHolder {
  TemplateManager templates;
  Instance::RecordingListener recorder;
};
}  // namespace detail

class TestZone : private detail::RecorderHolder, public Instance::InstanceZone {
 public:
  static constexpr int32_t kSeed = 7;
  static constexpr int32_t kStepMS = 100;

  explicit TestZone(int32_t seed = kSeed, int32_t maxUnitCount = 100)
      : InstanceZone(nullptr, &recorder, nullptr, 1, maxUnitCount, seed) {}

  // The events the zone handed over, in order.
  Instance::RecordingListener& Recorder() noexcept { return recorder; }

  // Objects made afterwards share `r`.
  void UseRandom(CommonLang::Ref<CommonLang::Random> r) { random = std::move(r); }

  // Runs `ticks` ticks of `intervalMS` each.
  void Step(int32_t ticks = 1, int32_t intervalMS = kStepMS) {
    for (int32_t i = 0; i < ticks; ++i) Update(intervalMS);
  }

  using InstanceZone::AddUnit;
  // The unit the factory built for `info` and the zone added at (x, y),
  // level 1, facing 0.
  Instance::InstanceUnit* AddUnit(const CommonLang::Ref<UnitInfo>& info, const CommonLang::Str& name,
                                  uint8_t force, float x, float y) {
    return InstanceZone::AddUnit(info, name, force, 1, x, y, 0.0f);
  }
  // The same, as the kind the test's factory builds.
  template <class T>
  T* AddUnitAs(const CommonLang::Ref<UnitInfo>& info, const CommonLang::Str& name, uint8_t force, float x,
               float y) {
    return dynamic_cast<T*>(AddUnit(info, name, force, x, y));
  }

  // An open terrain of xcount by ycount cells of `cellSize`, the cells
  // listed (x, y) blocked.
  void OpenTerrain(int32_t xcount, int32_t ycount, int32_t cellSize = 10,
                   const std::vector<std::pair<int32_t, int32_t>>& blocked = {}) {
    auto info = CommonLang::New<ZoneInfo>(xcount, ycount, cellSize, cellSize);
    for (const auto& [bx, by] : blocked) info->mTerrainMatrix->At(bx, by) = 1;
    SetupTerrain(info);
  }
};

// A zone with its own template catalogue, for rules that look templates
// up by id (loot, unit triggers, launch entries). Same seed as TestZone.
class CatalogueZone : private detail::CatalogueHolder, public Instance::InstanceZone {
 public:
  CatalogueZone() : InstanceZone(&templates, &recorder, nullptr, 1, 100, TestZone::kSeed) {}
  TemplateManager& Catalogue() noexcept { return templates; }
  Instance::RecordingListener& Recorder() noexcept { return recorder; }
  void Step(int32_t ticks, int32_t intervalMS) {
    for (int32_t i = 0; i < ticks; ++i) Update(intervalMS);
  }
};

}  // namespace CommonAI::Zone::testing

// The map's grouped unit animations: the rebuild (leaves before joins, the
// plan by file and act), the 45 ms gathering, the 40-a-frame spread of
// own-mesh advances with growing intervals, shared meshes, and the units
// component. Passes run as routines on a stepped engine; the stopwatch
// reads a fake clock, so every interval is exact.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/time/clock.h"
#include "map/frame/map_all_unit_animations.h"
#include "map/frame/map_units_comp.h"
#include "map/tests/render_skeleton_fixture.h"
#include "map/tests/test_map.h"
#include "platform/engine/component.h"
#include "platform/engine/runtime.h"

namespace {

using MapRenderTesting::RenderUnit;

constexpr float kGroupsFrame = 1.0f / 32;  // 31 whole ms

class UnitGroupsHost : public Platform::Engine::Behaviour {};

class UnitAnimationGroupsTest : public ::testing::Test {
 protected:
  UnitAnimationGroupsTest() {
    MapRenderTesting::RegisterRenderUnitTypes(mEngine);
    mEngine.Registry().Register<UnitGroupsHost, Platform::Engine::Behaviour>("UnitGroupsHost",
                                                                             "Tests.Map.UnitGroupsHost");
    mHost = mEngine.CreateObject("groups")->AddComponent<UnitGroupsHost>();
    mEngine.Step(kGroupsFrame);
  }

  RenderUnit& Add(const std::string& file, bool useSelfMesh) {
    mUnits.push_back(MapRenderTesting::MakeRenderUnit(mEngine, file, useSelfMesh));
    mGroups.AppendAnimation(mUnits.back().animation);
    return mUnits.back();
  }
  // Starts one pass after `elapsedMS` on the clock; its first step runs
  // now. Returns true iff the pass ended within that step.
  bool Pass(int64_t elapsedMS) {
    mClock.AdvanceMS(elapsedMS);
    mPass = mHost->StartRoutine(mGroups.UpdateAnimations());
    return mPass.IsEmpty();
  }
  void Frame() { mEngine.Step(kGroupsFrame); }
  int64_t Advanced() const {
    int64_t n = 0;
    for (const RenderUnit& u : mUnits) n += u.Advances();
    return n;
  }
  bool InGroup(const RenderUnit& u) const {
    const std::shared_ptr<UnitAnimationGroup>* group = mGroups.allRunningAnimations.Find(u.animation->ResName);
    return group != nullptr && (*group)->allAnimations.ContainsKey(u.animation->ID);
  }

  Platform::Engine::Runtime mEngine;
  Platform::Engine::Handle<UnitGroupsHost> mHost;
  CommonLang::FakeClock mClock;
  MapAllUnitAnimations mGroups{33, mClock};
  Platform::Engine::RoutineHandle mPass;
  std::deque<RenderUnit> mUnits;  // references stay valid as units are added
};

TEST_F(UnitAnimationGroupsTest, SharedMeshUnitsOfOneActCostOneAdvance) {
  for (int i = 0; i < 3; ++i) Add("hero", false);
  EXPECT_TRUE(Pass(0));  // rebuild
  EXPECT_EQ(Advanced(), 0);
  EXPECT_TRUE(Pass(50));
  EXPECT_EQ(mUnits[0].Advances(), 1);
  EXPECT_FLOAT_EQ(mUnits[0].PlayedTime(), 0.05f);
  for (int i = 1; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(mUnits[i].Advances(), 0);
    EXPECT_EQ(mUnits[i].DrawnMesh(), mUnits[0].DrawnMesh());
    EXPECT_EQ(mUnits[i].DrawnMaterial(), mUnits[0].material);
  }
  EXPECT_TRUE(mGroups.isSetState);
  EXPECT_EQ(mGroups.passMS, 0);
}

// 100 own-mesh units: 40, 40 and 20 on three frames; each later frame
// advances by the time gathered plus the frames waited (31 ms each).
TEST_F(UnitAnimationGroupsTest, OwnMeshUnitsSpreadFortyAFrame) {
  for (int i = 0; i < 100; ++i) Add("hero", true);
  EXPECT_TRUE(Pass(0));
  EXPECT_FALSE(Pass(50));
  struct FrameCase {
    int64_t advanced;
    float interval;  // of the units advanced on this frame
  };
  const FrameCase frames[] = {{40, 0.050f}, {80, 0.081f}, {100, 0.112f}};
  for (size_t f = 0; f < std::size(frames); ++f) {
    SCOPED_TRACE(f);
    if (f > 0) Frame();
    EXPECT_EQ(Advanced(), frames[f].advanced);
    for (size_t i = f == 0 ? 0 : static_cast<size_t>(frames[f - 1].advanced);
         i < static_cast<size_t>(frames[f].advanced); ++i)
      EXPECT_FLOAT_EQ(mUnits[i].PlayedTime(), frames[f].interval);
  }
  EXPECT_FALSE(mPass.IsRunning());
  EXPECT_TRUE(mGroups.isSetState);
  Frame();
  EXPECT_EQ(Advanced(), 100);
}

// Passes gather time until 45 ms: none of them advances anything. The
// pass after a cycle reads the cycle's stopwatch once more.
TEST_F(UnitAnimationGroupsTest, CycleWaitsForFortyFiveMilliseconds) {
  Add("hero", true);
  struct PassCase {
    int64_t elapsedMS;
    int32_t passMS;  // after the pass
    int64_t advanced;
    float played;
  };
  const PassCase passes[] = {
      {0, 0, 0, 0},          // rebuild
      {44, 44, 0, 0},        // short
      {1, 0, 1, 0.045f},     // 45: a cycle
      {0, 1, 1, 0.045f},     // rebuild, reading the last 1 ms again
      {30, 31, 1, 0.045f},   // short
      {14, 0, 2, 0.045f + 0.045f},  // 1 + 30 + 14 = 45: a cycle
  };
  for (size_t p = 0; p < std::size(passes); ++p) {
    SCOPED_TRACE(p);
    EXPECT_TRUE(Pass(passes[p].elapsedMS));
    EXPECT_EQ(mGroups.passMS, passes[p].passMS);
    EXPECT_EQ(Advanced(), passes[p].advanced);
    EXPECT_FLOAT_EQ(mUnits[0].PlayedTime(), passes[p].played);
  }
}

// Group membership across rebuilds: leaves are applied before joins, a
// render-disabled unit stays but is not advanced, a unit that went away is
// dropped.
TEST_F(UnitAnimationGroupsTest, RebuildAppliesLeavesBeforeJoins) {
  RenderUnit& kept = Add("hero", true);
  RenderUnit& hidden = Add("hero", true);
  RenderUnit& other = Add("mage", true);
  struct RebuildCase {
    const char* name;
    std::function<void()> change;
    std::vector<bool> inGroup;  // kept, hidden, other
    std::vector<int64_t> advances;
  };
  const RebuildCase cases[] = {
      {"all join their file's group", [] {}, {true, true, true}, {1, 1, 1}},
      {"a leave and a join before one rebuild keep it",
       [&] {
         mGroups.AppendAnimation(kept.animation);
         mGroups.RemoveAnimation(kept.animation);
       },
       {true, true, true},
       {2, 2, 2}},
      {"a render-disabled unit stays unadvanced", [&] { hidden.animation->SetRenderEnabled(false); },
       {true, true, true}, {3, 2, 3}},
      {"a leave takes it out", [&] { mGroups.RemoveAnimation(other.animation); }, {true, true, false}, {4, 2, 3}},
      {"a join brings it back", [&] { mGroups.AppendAnimation(other.animation); }, {true, true, true}, {5, 2, 4}},
  };
  for (const RebuildCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    EXPECT_TRUE(Pass(0));  // rebuild
    EXPECT_TRUE(Pass(45));  // cycle
    EXPECT_EQ((std::vector<bool>{InGroup(kept), InGroup(hidden), InGroup(other)}), c.inGroup);
    EXPECT_EQ((std::vector<int64_t>{kept.Advances(), hidden.Advances(), other.Advances()}), c.advances);
    EXPECT_TRUE(mGroups.appendAnimations.empty());
    EXPECT_TRUE(mGroups.removeAnimations.empty());
  }
  EXPECT_EQ(mGroups.allRunningAnimations.Count(), 2);
}

TEST_F(UnitAnimationGroupsTest, UnitThatWentAwayIsDropped) {
  Add("hero", true);
  RenderUnit gone = Add("hero", true);
  mUnits.pop_back();
  EXPECT_TRUE(Pass(0));
  EXPECT_EQ(mGroups.allRunningAnimations.At("hero")->allAnimations.Count(), 2);
  gone.animation.reset();
  EXPECT_TRUE(Pass(45));
  EXPECT_TRUE(Pass(0));
  EXPECT_EQ(mGroups.allRunningAnimations.At("hero")->allAnimations.Count(), 1);
  EXPECT_EQ(Advanced(), 1);
}

TEST_F(UnitAnimationGroupsTest, OnlyPresentValidAnimationsAreQueued) {
  RenderUnit& unit = Add("hero", true);
  mGroups.AppendAnimation(nullptr);
  mGroups.RemoveAnimation(nullptr);
  auto unbound = std::make_shared<UnitAnimation>();
  mGroups.AppendAnimation(unbound);
  EXPECT_EQ(mGroups.appendAnimations.size(), 1u);
  EXPECT_TRUE(Pass(0));
  EXPECT_TRUE(InGroup(unit));
}

TEST(MapUnitsCompTest, IsAnEmptyUnitsComponent) {
  MapLogicTesting::TestMap map;
  MapUnitsComp* comp = map.AddComponent<MapUnitsComp>();
  ASSERT_NE(comp, nullptr);
  EXPECT_EQ(comp->GetMapCompType(), MapCompType::MapUnitsComp);
  EXPECT_EQ(static_cast<int32_t>(comp->GetMapCompType()), 5);
  EXPECT_TRUE(map.HasComponent(MapCompType::MapUnitsComp));
  EXPECT_EQ(&comp->GetBaseMap(), &map);
  comp->Reset();
}

}  // namespace

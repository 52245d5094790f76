// Scripted AI routes: back and forth, looped, occupied next points and the
// refused one-point walk.

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "map/tests/unit_map_fixture.h"
#include "map/unit_ai_move_comp.h"

namespace {

using Leg = std::pair<int32_t, int32_t>;
using Offsets = std::vector<Platform::Engine::Vector2Int>;

class UnitAIMoveCompTest : public UnitMapFixture {
 protected:
  UnitAIMoveCompTest() : mUnit(MakeUnit(1, 33)), mAI(mUnit->AddComponent<UnitAIMoveComp>()) {
    // A fixed seed makes the drawn waits the same on each run. The source is static, so the
    // destructor clears it again for the tests that follow.
    UnitAIMoveComp::SetSeedSource([] { return 11; });
  }
  ~UnitAIMoveCompTest() override { UnitAIMoveComp::SetSeedSource(nullptr); }

  static UnitAIMoveComp::AIMoveSet Set(bool isContinue) {
    UnitAIMoveComp::AIMoveSet set;
    set.moveSpeed = 100;
    set.waitTimeMS = {20, 60};
    set.isContinue = isContinue;
    return set;
  }

  // Steps every 10 ms until `count` legs have started; returns them.
  std::vector<Leg> Walk(size_t count) {
    // A leg is counted when the step changes to Move, so one already under way at the call is not
    // listed. Two legs with no other step between them would count as one.
    std::vector<Leg> legs;
    UnitAIMoveComp::Step before = mAI->AIStep();
    // The time limit keeps a stuck route from looping forever: the walk returns fewer legs and the
    // comparison in the test fails.
    for (int64_t t = 1000; legs.size() < count && t < 100000; t += 10) {
      Step(*mUnit, t);
      if (mAI->AIStep() == UnitAIMoveComp::Step::Move && before != UnitAIMoveComp::Step::Move)
        legs.emplace_back(mAI->CurrentRoute().at(0), mAI->CurrentRoute().at(1));
      before = mAI->AIStep();
    }
    return legs;
  }

  std::shared_ptr<BaseMapUnit> mUnit;
  std::shared_ptr<UnitAIMoveComp> mAI;
};

// A, B, C = cells 33, 34, 35.
const Offsets kAbc{{0, 0}, {1, 0}, {2, 0}};

TEST_F(UnitAIMoveCompTest, BackAndForthTurnsAtBothEnds) {
  ASSERT_TRUE(mAI->SetAIRoutes(kAbc, Set(false), nullptr));
  // The offsets are resolved against the unit's own cell: 33 + 0, 33 + 1 and 33 + 2.
  EXPECT_EQ(mAI->AIRoutePoint(), (std::vector<int32_t>{33, 34, 35}));
  mAI->StartWait();
  EXPECT_EQ(mAI->AIStep(), UnitAIMoveComp::Step::Wait);
  // The end points are not repeated: after 34 to 35 the next leg is 35 to 34.
  EXPECT_EQ(Walk(5), (std::vector<Leg>{{33, 34}, {34, 35}, {35, 34}, {34, 33}, {33, 34}}));
  EXPECT_EQ(StatusOf(*mUnit), UnitStatusEnum::Move);
}

TEST_F(UnitAIMoveCompTest, ALoopGoesBackToTheFirstPoint) {
  ASSERT_TRUE(mAI->SetAIRoutes(kAbc, Set(true), nullptr));
  mAI->StartWait();
  // The closing leg runs straight from 35 to 33 without passing through 34 as a point. The fourth
  // leg shows the second lap starting.
  EXPECT_EQ(Walk(4), (std::vector<Leg>{{33, 34}, {34, 35}, {35, 33}, {33, 34}}));
}

TEST_F(UnitAIMoveCompTest, WaitsAreDrawnInTheSetsRange) {
  ASSERT_TRUE(mAI->SetAIRoutes(kAbc, Set(false), nullptr));
  for (int32_t i = 0; i < 20; ++i) {
    mMap.InitCurrentTimeMS(1000);
    mAI->StartWait();
    // The wait is added to the current time, 1000, and the range {20, 60} leaves out its upper
    // end, so the results lie between 1020 and 1059.
    EXPECT_GE(mAI->WaitFinalMS(), 1020);
    EXPECT_LT(mAI->WaitFinalMS(), 1060);
  }
}

TEST_F(UnitAIMoveCompTest, AnOccupiedNextPointMakesTheUnitWaitAndTryTheSameLeg) {
  int32_t asked = 0;
  ASSERT_TRUE(mAI->SetAIRoutes(kAbc, Set(false), [&](BaseMapUnit&, int32_t cell) {
    EXPECT_EQ(cell, 34);
    // Reports the cell as occupied for the first two questions and free for the third. The unit
    // waits again after each refusal and asks about the same cell, 34.
    return ++asked <= 2;
  }));
  mAI->StartWait();
  EXPECT_EQ(Walk(1), (std::vector<Leg>{{33, 34}}));
  EXPECT_EQ(asked, 3);
  // The two refusals have not moved the route on.
  EXPECT_EQ(mAI->RouteStep(), 1);
}

TEST_F(UnitAIMoveCompTest, ARouteWithoutALegIsRefusedAtRequestTime) {
  struct Case {
    Offsets points;
    bool isContinue;
    bool accepted;
  };
  // An empty list is refused with or without looping. A single point is refused for back and forth
  // but accepted as a loop, though the unit then stays on its cell.
  const Case cases[] = {{{{0, 0}}, false, false},
                        {{}, false, false},
                        {{}, true, false},
                        {{{0, 0}}, true, true},
                        {{{0, 0}, {1, 0}}, false, true}};
  for (const Case& c : cases) {
    auto unit = MakeUnit(2, 33);
    auto ai = unit->AddComponent<UnitAIMoveComp>();
    EXPECT_EQ(ai->SetAIRoutes(c.points, Set(c.isContinue), nullptr), c.accepted) << c.points.size();
    mMap.InitCurrentTimeMS(1000);
    ai->StartWait();
    // Twenty steps, from 1000 to 1190 ms. StartWait is called even after a refusal, to show that a
    // refused route leaves the unit at 33.
    for (int64_t t = 1000; t < 1200; t += 10) Step(*unit, t);
    EXPECT_EQ(unit->Location()->GridIndex(), c.points.size() == 2 ? 34 : 33);
  }
}

TEST_F(UnitAIMoveCompTest, StopIdlesAMovingUnit) {
  ASSERT_TRUE(mAI->SetAIRoutes(kAbc, Set(false), nullptr));
  mAI->StartWait();
  // Walk returns at the moment the first leg starts, so Stop meets a unit that is moving.
  Walk(1);
  mAI->Stop();
  EXPECT_EQ(mAI->AIStep(), UnitAIMoveComp::Step::Stop);
  EXPECT_EQ(StatusOf(*mUnit), UnitStatusEnum::Idle);
}

}  // namespace

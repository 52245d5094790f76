// Path following: holds, the no-way walk and its jittered re-plan, way
// point walking, the direct look at a unit target, and the side-steps
// around objects and along walls, with every random draw scripted.

#include "zone/units/move_ai.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/tests/support/scripted_random.h"
#include "base/time/time_pools.h"
#include "zone/instance/instance_zone.h"
#include "zone/tests/support/move_test_units.h"
#include "zone/tests/terrain_test_util.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::testing::RandomCall;
using CommonLang::testing::ScriptedRandom;
using MWayPoint = Helper::AstarManhattan::MWayPoint;

constexpr int32_t kInterval = 33;
constexpr float kHalfPi = 1.5707964f;

bool Has(const MoveBlockResult& r, MoveResult flag) {
  return r.HasFlag(flag);
}

class MoveAITest : public ::testing::Test {
 protected:
  void SetUp() override {
    zone.UseRandom(random);
    zone.Update(kInterval);
  }
  // A 4 × 4 terrain of 10 × 10 cells.
  void Terrain(const std::vector<std::string>& rows) {
    zone.SetupTerrain(testing::TerrainOf(rows));
  }
  template <class T = MoveBody>
  Ref<T> Unit(float x, float y, float speed = 10.0f) {
    auto u = Spawn<T>(zone, x, y);
    u->SetMoveSpeed(speed);
    return u;
  }
  std::vector<RandomCall> Draws() const { return random->Calls(); }

  Ref<ScriptedRandom> random = New<ScriptedRandom>();
  RandomTestZone zone;
};

const std::vector<std::string> kOpen = {"....", "....", "....", "...."};
// A wall in column 2 over the two top rows: from the top left to the top
// right the path bends down and round.
const std::vector<std::string> kBend = {"..#.", "..#.", "....", "...."};

TEST_F(MoveAITest, HoldsUntilFindPathThenMovesAtOnce) {
  Terrain(kOpen);
  auto unit = Unit(6.0f, 5.0f);
  MoveAI ai(*unit, true, 1000);
  EXPECT_TRUE(ai.IsPaused());
  EXPECT_TRUE(ai.IsTurnLR());
  EXPECT_EQ(ai.Update().result, MoveResult::MOVE_RESULT_HOLD);
  EXPECT_EQ(unit->X(), 6.0f);

  ai.FindPath(35.0f, 5.0f);
  EXPECT_FALSE(ai.IsPaused());
  EXPECT_FALSE(ai.IsNoWay);
  ASSERT_NE(ai.NextPath(), nullptr);
  // On open ground the simplified path runs straight along the row.
  ASSERT_EQ(ai.NextPath()->PosY(), 5.0f);
  ASSERT_GT(ai.NextPath()->PosX(), 6.0f);
  unit->SetActionStatus(UnitActionStatus::Pause);
  const MoveBlockResult r = ai.Update();
  EXPECT_FALSE(Has(r, MoveResult::MOVE_RESULT_HOLD));
  // One step of 0.33 towards the first way point.
  EXPECT_NEAR(unit->X(), 6.33f, 1e-5f);
  EXPECT_EQ(unit->CurrentActionStatus(), UnitActionStatus::Move);
  EXPECT_TRUE(Draws().empty());

  // Paused again: holds, and the path is gone.
  ai.Pause();
  EXPECT_EQ(ai.NextPath(), nullptr);
  EXPECT_EQ(ai.Update().result, MoveResult::MOVE_RESULT_HOLD);
  EXPECT_NEAR(unit->X(), 6.33f, 1e-5f);
}

TEST_F(MoveAITest, HoldSetsIdleAndRandomHoldsSpanHalfToFullHoldTime) {
  Terrain(kOpen);
  auto unit = Unit(5.0f, 5.0f);
  MoveAI ai(*unit, true, 1000);
  EXPECT_EQ(ai.HoldMinTimeMS(), 500);
  EXPECT_EQ(ai.HoldMaxTimeMS(), 1000);
  ai.FindPath(35.0f, 5.0f);
  random->QueueInts({777});
  ai.Hold(0);
  EXPECT_EQ(Draws(), (std::vector<RandomCall>{RandomCall::Range(500, 1000)}));
  EXPECT_EQ(ai.HoldTime().TotalTimeMS(), 777);
  EXPECT_EQ(ai.Update().result, MoveResult::MOVE_RESULT_HOLD);
  EXPECT_EQ(unit->CurrentActionStatus(), UnitActionStatus::Idle);
  EXPECT_EQ(unit->X(), 5.0f);
  // A given length draws nothing.
  ai.Hold(40);
  EXPECT_EQ(ai.HoldTime().TotalTimeMS(), 40);
  EXPECT_EQ(Draws().size(), 1u);

  MoveAI odd(*unit, false, 1001);
  EXPECT_EQ(odd.HoldMinTimeMS(), 500);
  MoveAI configured(*unit, false);
  EXPECT_EQ(configured.HoldTimeMS(), 1000);
}

TEST_F(MoveAITest, TheHoldTimerGoesBackToItsPool) {
  auto unit = Unit(5.0f, 5.0f);
  auto& pool = CommonLang::IntTimeExpirePool::TimePool;
  int32_t idle = 0;
  {
    MoveAI ai(*unit, false, 1000);
    idle = pool.Count();
  }
  EXPECT_EQ(pool.Count(), idle + 1);
}

TEST_F(MoveAITest, NoWayWalksStraightUntilTheHoldEndsThenReplansFromJitteredPoints) {
  // Cell (2, 1) blocks: a target in it has no path, a point nine units to
  // its right has one.
  Terrain({"....", "..#.", "....", "...."});
  auto unit = Unit(5.0f, 15.0f, 1.0f);
  MoveAI ai(*unit, false, 100);
  ai.FindPath(25.0f, 15.0f);
  EXPECT_TRUE(ai.IsNoWay);
  EXPECT_EQ(ai.NextPath(), nullptr);

  // 100 ms of hold at 33 ms a tick: four straight steps reporting NO_WAY.
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const MoveBlockResult r = ai.Update();
    EXPECT_EQ(r.result, MoveResult::MOVE_RESULT_NO_WAY);
    EXPECT_NEAR(unit->X(), 5.0f + 0.033f * static_cast<float>(i + 1), 1e-5f);
  }
  EXPECT_TRUE(Draws().empty());

  random->QueueDoubles({0.0, 0.0, 0.9, 0.0});
  const MoveBlockResult r = ai.Update();
  EXPECT_EQ(Draws(), std::vector<RandomCall>(4, RandomCall::Double()));
  EXPECT_FALSE(ai.IsNoWay);
  EXPECT_FALSE(Has(r, MoveResult::MOVE_RESULT_NO_WAY));
  ASSERT_NE(ai.NextPath(), nullptr);
  MWayPoint* tail = ai.NextPath()->Tail();
  EXPECT_NEAR(tail->PosX(), 34.0f, 1e-4f);
  EXPECT_NEAR(tail->PosY(), 15.0f, 1e-4f);

  // Without the automatic re-plan the straight walk goes on for good.
  auto other = Unit(5.0f, 35.0f, 1.0f);
  MoveAI stubborn(*other, false, 100);
  stubborn.IsNoWayAutoFindNear = false;
  stubborn.FindPath(25.0f, 15.0f);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(stubborn.Update().result, MoveResult::MOVE_RESULT_NO_WAY);
  EXPECT_EQ(Draws().size(), 4u);
}

TEST_F(MoveAITest, WayPointsWithMoreLeftDoNotReportArrival) {
  Terrain(kBend);
  auto unit = Unit(5.0f, 5.0f, 100000.0f);  // every step reaches the next point
  MoveAI ai(*unit, false, 1000);
  ai.FindPath(35.0f, 5.0f);
  ASSERT_NE(ai.NextPath(), nullptr);
  std::vector<std::pair<float, float>> points;
  for (MWayPoint& p : *ai.NextPath()) points.emplace_back(p.PosX(), p.PosY());
  ASSERT_GE(points.size(), 2u);

  for (size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(i);
    const MoveBlockResult r = ai.Update();
    EXPECT_NEAR(unit->X(), points[i].first, 1e-4f);
    EXPECT_NEAR(unit->Y(), points[i].second, 1e-4f);
    EXPECT_EQ(Has(r, MoveResult::MOVE_RESULT_ARRIVED), i + 1 == points.size());
  }
  EXPECT_EQ(ai.NextPath(), nullptr);
  // Walking straight now, already there.
  EXPECT_EQ(ai.Update().result, MoveResult::MOVE_RESULT_ARRIVED);
  EXPECT_TRUE(Draws().empty());
}

TEST_F(MoveAITest, AUnitTargetInGuardRangeWithAClearLineDropsThePath) {
  Terrain(kOpen);
  auto unit = Unit(5.0f, 5.0f);
  unit->Info()->GuardRange = 50.0f;
  auto target = Unit(35.0f, 5.0f);
  MoveAI ai(*unit, false, 1000);
  ai.FindPath(target);
  ASSERT_NE(ai.NextPath(), nullptr);
  EXPECT_TRUE(ai.IsDirectLookTarget());
  EXPECT_EQ(ai.Update().result, MoveResult::MOVE_SMOOTH);
  EXPECT_EQ(ai.NextPath(), nullptr);
  EXPECT_EQ(unit->X(), 5.0f);
  ai.Update();  // straight at the target
  EXPECT_NEAR(unit->X(), 5.33f, 1e-5f);

  // Out of guard range, or the same point as a plain target: the path stays.
  unit->Info()->GuardRange = 10.0f;
  ai.FindPath(target);
  EXPECT_FALSE(ai.IsDirectLookTarget());
  unit->Info()->GuardRange = 50.0f;
  ai.FindPath(35.0f, 5.0f);
  EXPECT_FALSE(ai.IsDirectLookTarget());
}

TEST_F(MoveAITest, TerrainBetweenKeepsTheWayPoints) {
  Terrain(kBend);
  auto unit = Unit(5.0f, 5.0f);
  unit->Info()->GuardRange = 50.0f;
  auto target = Unit(35.0f, 5.0f);
  MoveAI ai(*unit, false, 1000);
  ai.FindPath(target);
  ASSERT_NE(ai.NextPath(), nullptr);
  EXPECT_FALSE(ai.IsDirectLookTarget());
  ai.Update();
  EXPECT_NE(ai.NextPath(), nullptr);
}

TEST_F(MoveAITest, AGoneTargetHolds) {
  Terrain(kOpen);
  auto unit = Unit(5.0f, 5.0f);
  auto target = Unit(35.0f, 5.0f);
  MoveAI ai(*unit, false, 1000);
  ai.FindPath(target);
  zone.Registry().RemoveObject(*target);
  target.reset();
  EXPECT_EQ(ai.Target(), nullptr);
  EXPECT_EQ(ai.Update().result, MoveResult::MOVE_RESULT_HOLD);
}

// The side-step around an object: contacts during one side-step are
// bypassed near (one draw) the first time and at random (three draws)
// once the object was met before.
TEST_F(MoveAITest, SecondContactDuringASideStepUsesTheRandomBypass) {
  Terrain(kOpen);
  auto unit = Unit<ScriptedMover>(5.0f, 15.0f, 1000.0f);
  auto rock = Unit(7.0f, 15.0f);
  MoveAI ai(*unit, false, 1000);
  ai.FindPath(35.0f, 15.0f);
  ASSERT_NE(ai.NextPath(), nullptr);
  const float wx = ai.NextPath()->PosX();
  const float wy = ai.NextPath()->PosY();

  // Blocked on the way point: the side-step starts (no hold draw, nothing
  // was bypassed yet) with the near bypass.
  unit->Queue(MoveResult::MOVE_RESULT_BLOCK_OBJ, rock.get());
  random->QueueDoubles({0.5});
  MoveBlockResult r = ai.Update();
  EXPECT_EQ(r.result, MoveResult::MOVE_RESULT_BLOCK_OBJ);
  EXPECT_FALSE(ai.TurnLR().IsEnd());
  EXPECT_EQ(ai.TurnLR().TargetPos().x, wx);
  EXPECT_EQ(ai.TurnLR().TargetPos().y, wy);
  // s = 1, d = 1.5; the direction from the rock to the unit is π, so the
  // points lie at ±y; equally far from the goal, the tie takes a − π/2
  // (+y).
  EXPECT_NEAR(ai.TurnLR().TargetX, 5.0f, 1e-5f);
  EXPECT_NEAR(ai.TurnLR().TargetY, 16.5f, 1e-5f);
  EXPECT_EQ(ai.TurnLR().TouchCount(), 0);

  // First contact inside the side-step: near bypass, remembered.
  unit->Queue(MoveResult::MOVE_RESULT_BLOCK_OBJ, rock.get());
  random->QueueDoubles({0.0});
  r = ai.Update();
  EXPECT_EQ(r.obj, rock.get());
  EXPECT_EQ(ai.TurnLR().TouchCount(), 1);
  EXPECT_EQ(unit->calls.back().x, 5.0f);
  EXPECT_NEAR(unit->calls.back().y, 16.5f, 1e-5f);
  EXPECT_NEAR(ai.TurnLR().TargetY, 16.0f, 1e-5f);

  // Second contact with the same rock: the random bypass.
  unit->Queue(MoveResult::MOVE_RESULT_BLOCK_OBJ, rock.get());
  random->QueueDoubles({0.5, 1.0}).QueueInts({3});
  r = ai.Update();
  EXPECT_EQ(Draws(), (std::vector<RandomCall>{RandomCall::Double(), RandomCall::Double(),
                                              RandomCall::Double(), RandomCall::Double(),
                                              RandomCall::Range(0, 10)}));
  // s = 2, distance 3; k odd: turn −(π/2 + π/4) from the rock-to-unit
  // direction (π).
  const float a = 3.1415927f - (kHalfPi + 0.7853982f);
  EXPECT_NEAR(ai.TurnLR().TargetX, 5.0f + 3.0f * std::cos(a), 1e-4f);
  EXPECT_NEAR(ai.TurnLR().TargetY, 15.0f + 3.0f * std::sin(a), 1e-4f);
  EXPECT_EQ(ai.TurnLR().TouchCount(), 1);
  EXPECT_EQ(random->Remaining(), 0u);
}

TEST_F(MoveAITest, ASideStepThatArrivesEndsWithoutArrivalAndLaterContactsMayHold) {
  Terrain(kOpen);
  auto unit = Unit<ScriptedMover>(5.0f, 15.0f, 1000.0f);
  auto rock = Unit(7.0f, 15.0f);
  MoveAI ai(*unit, false, 1000);
  ai.FindPath(35.0f, 15.0f);
  unit->Queue(MoveResult::MOVE_RESULT_BLOCK_OBJ, rock.get());
  unit->Queue(MoveResult::MOVE_RESULT_BLOCK_OBJ, rock.get());
  random->QueueDoubles({0.5, 0.5});
  ai.Update();  // starts the side-step
  ai.Update();  // meets the rock once inside it
  ASSERT_EQ(ai.TurnLR().TouchCount(), 1);

  // The next step lands on the side-step point: it ends, ARRIVED removed.
  const MoveBlockResult arrived = ai.Update();
  EXPECT_TRUE(ai.TurnLR().IsEnd());
  EXPECT_FALSE(Has(arrived, MoveResult::MOVE_RESULT_ARRIVED));
  EXPECT_EQ(unit->X(), unit->calls.back().x);

  // Back on the way point and blocked again: one raw draw; even holds.
  unit->Queue(MoveResult::MOVE_RESULT_BLOCK_OBJ, rock.get());
  random->QueueInts({4, 600});
  const float x = unit->X();
  EXPECT_EQ(ai.Update().result, MoveResult::MOVE_RESULT_BLOCK_OBJ);
  EXPECT_TRUE(ai.TurnLR().IsEnd());
  EXPECT_EQ(ai.HoldTime().TotalTimeMS(), 600);
  EXPECT_EQ(ai.Update().result, MoveResult::MOVE_RESULT_HOLD);
  EXPECT_EQ(unit->X(), x);
  const std::vector<RandomCall> draws = Draws();
  const std::vector<RandomCall> tail(draws.end() - 2, draws.end());
  EXPECT_EQ(tail, (std::vector<RandomCall>{RandomCall::Raw(), RandomCall::Range(500, 1000)}));

  // Odd: the side-step starts over (one near-bypass draw).
  MoveAI again(*unit, false, 1000);
  again.FindPath(35.0f, 15.0f);
  // Carry a touched object into the new side-step helper's list.
  unit->Queue(MoveResult::MOVE_RESULT_BLOCK_OBJ, rock.get());
  unit->Queue(MoveResult::MOVE_RESULT_BLOCK_OBJ, rock.get());
  unit->Queue(MoveResult::MOVE_RESULT_BLOCK_MAP);
  random->QueueDoubles({0.5, 0.5}).QueueInts({700});
  again.Update();
  again.Update();
  // A side-step ended by terrain holds at random.
  EXPECT_EQ(again.Update().result, MoveResult::MOVE_RESULT_BLOCK_MAP);
  EXPECT_EQ(again.HoldTime().TotalTimeMS(), 700);
  again.Hold(1);
  again.Update();  // the 1 ms hold runs out
  unit->Queue(MoveResult::MOVE_RESULT_BLOCK_OBJ, rock.get());
  random->QueueInts({5}).QueueDoubles({0.5});
  again.Update();
  EXPECT_FALSE(again.TurnLR().IsEnd());
  EXPECT_EQ(random->Remaining(), 0u);
}

TEST_F(MoveAITest, ContactOnAWayPointSideStepsTowardsTargetOrWayPoint) {
  Terrain(kBend);
  struct Case {
    MoveResult answer;
    bool towardsTarget;
  };
  const Case cases[] = {{MoveResult::MOVE_RESULT_TOUCH_OBJ_GETAWAY, true},
                        {MoveResult::MOVE_RESULT_BLOCK_OBJ, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    auto unit = Unit<ScriptedMover>(5.0f, 5.0f, 1.0f);
    auto rock = Unit(6.0f, 6.0f);
    MoveAI ai(*unit, false, 1000);
    ai.FindPath(35.0f, 5.0f);
    ASSERT_NE(ai.NextPath(), nullptr);
    const float wx = ai.NextPath()->PosX();
    const float wy = ai.NextPath()->PosY();
    ASSERT_NE(wx, 35.0f);
    unit->Queue(c.answer, rock.get());
    random->QueueDoubles({0.5});
    EXPECT_EQ(ai.Update().result, c.answer);
    EXPECT_FALSE(ai.TurnLR().IsEnd());
    EXPECT_EQ(ai.TurnLR().TargetPos().x, c.towardsTarget ? 35.0f : wx);
    EXPECT_EQ(ai.TurnLR().TargetPos().y, c.towardsTarget ? 5.0f : wy);
    EXPECT_NE(ai.NextPath(), nullptr);
  }
}

TEST_F(MoveAITest, WayPointResultsTakeTheFirstRuleThatMatches) {
  Terrain(kBend);
  using R = MoveResult;
  enum class Then { SideStep, HoldAndDrop, Drop, Next, WallStep, Nothing };
  struct Case {
    MoveResult answer;
    Then then;
  };
  const Case cases[] = {
      {R::MOVE_RESULT_TOUCH_OBJ_GETAWAY | R::MOVE_RESULT_BLOCK_MAP, Then::SideStep},
      {R::MOVE_RESULT_BLOCK_MAP | R::MOVE_RESULT_BLOCK_OBJ, Then::HoldAndDrop},
      {R::MOVE_RESULT_BLOCK_OBJ | R::MOVE_RESULT_ARRIVED, Then::SideStep},
      {R::MOVE_RESULT_ARRIVED | R::MOVE_RESULT_TOUCH_MAP_ALL | R::MOVE_RESULT_MIN_STEP, Then::Next},
      {R::MOVE_RESULT_TOUCH_MAP_ALL | R::MOVE_RESULT_MIN_STEP | R::MOVE_RESULT_NO_WAY,
       Then::WallStep},
      {R::MOVE_RESULT_NO_WAY, Then::Drop},
      {R::MOVE_RESULT_TOUCH_MAP_ALL, Then::Nothing},
      {R::MOVE_RESULT_MIN_STEP, Then::Nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    auto unit = Unit<ScriptedMover>(6.0f, 4.0f, 1.0f);
    auto rock = Unit(8.0f, 4.0f);
    MoveAI ai(*unit, false, 1000);
    ai.FindPath(35.0f, 5.0f);
    MWayPoint* first = ai.NextPath();
    ASSERT_NE(first, nullptr);
    MWayPoint* second = first->Next();
    unit->Queue(c.answer, rock.get());
    const size_t before = Draws().size();
    switch (c.then) {
      case Then::SideStep:
      case Then::WallStep:
        random->QueueDoubles({0.5});
        break;
      case Then::HoldAndDrop:
        random->QueueInts({600});
        break;
      default:
        break;
    }
    const MoveBlockResult r = ai.Update();
    EXPECT_EQ(ai.TurnLR().IsEnd(), c.then != Then::SideStep);
    EXPECT_EQ(ai.TurnMap().IsEnd(), c.then != Then::WallStep);
    EXPECT_EQ(Draws().size() - before,
              c.then == Then::SideStep || c.then == Then::WallStep || c.then == Then::HoldAndDrop
                  ? 1u
                  : 0u);
    switch (c.then) {
      case Then::HoldAndDrop:
        EXPECT_EQ(ai.HoldTime().TotalTimeMS(), 600);
        [[fallthrough]];
      case Then::Drop:
        EXPECT_EQ(ai.NextPath(), nullptr);
        break;
      case Then::Next:
        EXPECT_EQ(ai.NextPath(), second);
        EXPECT_FALSE(Has(r, R::MOVE_RESULT_ARRIVED));
        break;
      default:
        EXPECT_EQ(ai.NextPath(), first);
        break;
    }
    EXPECT_EQ(random->Remaining(), 0u);
  }
}

TEST_F(MoveAITest, StraightWalkStartsTheSideStepWithoutTheHoldDraw) {
  Terrain(kOpen);
  auto unit = Unit<ScriptedMover>(5.0f, 15.0f, 1000.0f);
  auto rock = Unit(7.0f, 15.0f);
  MoveAI ai(*unit, false, 1000);
  ai.FindPath(6.0f, 15.0f);
  // Reach the only way point, then walk straight.
  while (ai.NextPath() != nullptr) ai.Update();
  unit->Place(5.0f, 15.0f);
  // Make the side-step list non-empty, then end the side-step.
  unit->Queue(MoveResult::MOVE_RESULT_BLOCK_OBJ, rock.get());
  unit->Queue(MoveResult::MOVE_RESULT_BLOCK_OBJ, rock.get());
  random->QueueDoubles({0.5, 0.5});
  ai.Update();
  ai.Update();
  ASSERT_EQ(ai.TurnLR().TouchCount(), 1);
  ai.TurnLR().Stop();

  unit->Queue(MoveResult::MOVE_RESULT_BLOCK_OBJ, rock.get());
  random->QueueDoubles({0.5});
  ai.Update();
  EXPECT_FALSE(ai.TurnLR().IsEnd());
  EXPECT_EQ(Draws().back(), RandomCall::Double());
  EXPECT_EQ(random->Remaining(), 0u);
}

TEST_F(MoveAITest, BlockedTerrainOnAStraightWalkReplans) {
  Terrain(kOpen);
  auto unit = Unit<ScriptedMover>(5.0f, 15.0f, 1000.0f);
  MoveAI ai(*unit, false, 1000);
  ai.FindPath(6.0f, 15.0f);
  while (ai.NextPath() != nullptr) ai.Update();
  unit->Place(5.0f, 15.0f);
  unit->Queue(MoveResult::MOVE_RESULT_BLOCK_MAP);
  EXPECT_EQ(ai.Update().result, MoveResult::MOVE_RESULT_BLOCK_MAP);
  EXPECT_NE(ai.NextPath(), nullptr);
  EXPECT_TRUE(Draws().empty());
}

TEST_F(MoveAITest, WallSideStepGoesAcrossTheMainDirection) {
  Terrain(kOpen);
  auto unit = Unit(15.0f, 15.0f);
  MoveAI ai(*unit, false, 1000);
  struct Case {
    float tx, ty;
    double r;
    float ex, ey;
  };
  const Case cases[] = {
      {20.0f, 25.0f, 0.5, 27.5f, 15.0f},  // mostly vertical: sideways by +x
      {10.0f, 25.0f, 0.0, 5.0f, 15.0f},   // by −x
      {25.0f, 10.0f, 0.5, 15.0f, 2.5f},   // mostly horizontal: by −y
      {15.0f, 25.0f, 0.5, 15.0f, 15.0f},  // straight up: sign 0, no step
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.tx << "," << c.ty);
    random->QueueDoubles({c.r});
    ai.TurnMap().Start(c.tx, c.ty);
    EXPECT_FALSE(ai.TurnMap().IsEnd());
    EXPECT_FLOAT_EQ(ai.TurnMap().tx, c.ex);
    EXPECT_FLOAT_EQ(ai.TurnMap().ty, c.ey);
  }
  // Going nowhere: the next move reports MIN_STEP and ends.
  MoveBlockResult r;
  EXPECT_TRUE(ai.TurnMap().move(10.0f, kInterval, r));
  EXPECT_EQ(r.result, MoveResult::MOVE_RESULT_MIN_STEP);
  EXPECT_TRUE(ai.TurnMap().IsEnd());
}

TEST_F(MoveAITest, TouchingTheWallAtMinStepStartsTheWallSideStep) {
  Terrain(kOpen);
  auto unit = Unit<ScriptedMover>(14.0f, 12.0f, 10.0f);
  MoveAI ai(*unit, false, 1000);
  ai.FindPath(18.0f, 35.0f);
  ASSERT_NE(ai.NextPath(), nullptr);
  // The way point lies mostly along +y, a little to +x.
  const float wdx = ai.NextPath()->PosX() - 14.0f;
  const float wdy = ai.NextPath()->PosY() - 12.0f;
  ASSERT_GT(wdx, 0.0f);
  ASSERT_LT(std::abs(wdx), std::abs(wdy));
  unit->Queue(MoveResult::MOVE_RESULT_TOUCH_MAP_ALL | MoveResult::MOVE_RESULT_MIN_STEP);
  random->QueueDoubles({0.0});
  ai.Update();
  ASSERT_FALSE(ai.TurnMap().IsEnd());
  // Mostly along y to the way point: sideways towards +x by one cell.
  EXPECT_FLOAT_EQ(ai.TurnMap().tx, 24.0f);
  EXPECT_FLOAT_EQ(ai.TurnMap().ty, 12.0f);
  // The wall side-step moves by impact, reporting the impact flags as they
  // are: a smooth step goes on, the last one ends at MIN_STEP.
  EXPECT_EQ(ai.Update().result, MoveResult::MOVE_SMOOTH);
  EXPECT_NEAR(unit->X(), 14.33f, 1e-5f);
  EXPECT_EQ(unit->Direction(), 0.0f);
  unit->Place(23.9f, 12.0f);
  EXPECT_EQ(ai.Update().result, MoveResult::MOVE_RESULT_MIN_STEP);
  EXPECT_TRUE(ai.TurnMap().IsEnd());
}

}  // namespace
}  // namespace CommonAI::Zone::Instance

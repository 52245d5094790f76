// The movement steps of zone objects: blocked moves and their arrival and
// minimum-step rules, impact pushes and their depth limit, linear moves
// against terrain and bodies, blinks, and the elastic push.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <vector>

#include "base/math/vector2.h"
#include "base/pools/list_object_pool.h"
#include "base/tests/support/scripted_random.h"
#include "zone/data/template_records.h"
#include "zone/instance/instance_zone.h"
#include "zone/tests/support/move_test_units.h"
#include "zone/tests/terrain_test_util.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::testing::RandomCall;
using CommonLang::testing::ScriptedRandom;

// The angle literal is a float, so results built from it are compared with a tolerance rather than
// exactly.
constexpr float kPi = 3.1415927f;
// Milliseconds per step: speed 10 gives a step of 10 × 0.033 = 0.33, speed 0.3 gives 0.0099 and
// speed 0.2 gives 0.0066. The expected positions below are reckoned from these.
constexpr int32_t kInterval = 33;

// Counts its plain moves; each answers the next queued flag set (smooth
// when none is queued) and moves unless told to stand.
class CountingBody : public MoveBody {
 public:
  using MoveBody::MoveBody;
  // The base class does the real move but its result is dropped, so the position changes for real
  // while the caller sees the scripted flags alone. That lets a test pair a "blocked" answer with
  // a body that did move, or a smooth one with a body that stood still.
  MoveBlockResult moveBlock(float dx, float dy) override {
    ++moveBlockCalls;
    if (!stand) InstanceZoneObject::moveBlock(dx, dy);
    MoveBlockResult r;
    // With an empty queue the default result is returned, which the tests read as MOVE_SMOOTH with
    // a null obj.
    if (!answers.empty()) {
      r.result = answers.front();
      answers.pop_front();
    }
    return r;
  }
  int32_t moveBlockCalls = 0;
  bool stand = false;
  std::deque<MoveResult> answers;
};

class ObjectMovementTest : public ::testing::Test {
 protected:
  // MinStep follows from the update interval, so one update has to run before a test relies on it.
  // Tests that build their own RandomTestZone repeat this call.
  void SetUp() override { zone.Update(kInterval); }  // MinStep 0.0099
  // GoogleTest builds a new fixture for each test, so bodies spawned in one test cannot touch
  // those of another.
  RandomTestZone zone;
};

// ---- Block moves ----

TEST_F(ObjectMovementTest, MoveBlockToAPointArrivesWithoutMovingWhenThere) {
  auto a = Spawn<CountingBody>(zone, 5.0f, 5.0f);
  const MoveBlockResult r = a->moveBlockTo(5.0f, 5.0f, 10.0f, kInterval);
  EXPECT_EQ(r.result, MoveResult::MOVE_RESULT_ARRIVED);
  EXPECT_EQ(r.obj, nullptr);
  // A count of zero shows that arrival is decided before a move is tried, not by making a move of
  // length zero.
  EXPECT_EQ(a->moveBlockCalls, 0);
}

TEST_F(ObjectMovementTest, MoveBlockToAPointWithinAStepLandsExactlyAndAddsArrived) {
  auto a = Spawn<CountingBody>(zone, 5.0f, 5.0f);
  // The first call uses up this one answer; the second call finds the queue empty and gets a
  // smooth result.
  a->answers.push_back(MoveResult::MOVE_RESULT_TOUCH_MAP_ALL);
  // The step is 0.33; the target lies 0.3 / 0.1 away.
  const MoveBlockResult r = a->moveBlockTo(5.3f, 4.9f, 10.0f, kInterval);
  EXPECT_EQ(r.result, MoveResult::MOVE_RESULT_ARRIVED | MoveResult::MOVE_RESULT_TOUCH_MAP_ALL);
  // The comparison is exact on purpose: a landing within a step must end on the target's own
  // coordinates, without a rounding remainder.
  EXPECT_EQ(a->X(), 5.3f);
  EXPECT_EQ(a->Y(), 4.9f);

  // Farther than a step: one full step along the direction, no arrival.
  const MoveBlockResult far = a->moveBlockTo(5.3f, 14.9f, 10.0f, kInterval);
  EXPECT_EQ(far.result, MoveResult::MOVE_SMOOTH);
  EXPECT_NEAR(a->Y(), 4.9f + 0.33f, 1e-5f);
  EXPECT_NEAR(a->X(), 5.3f, 1e-6f);
  EXPECT_EQ(a->moveBlockCalls, 2);
}

TEST_F(ObjectMovementTest, StopDistanceFormArrivesWithinTheDistanceWithoutMoving) {
  auto a = Spawn<CountingBody>(zone, 5.0f, 5.0f);
  // The target is 0.5 away and the stop distance is 1, so the body is already close enough.
  EXPECT_EQ(a->moveBlockTo(5.5f, 5.0f, 10.0f, kInterval, 1.0f).result,
            MoveResult::MOVE_RESULT_ARRIVED);
  // Same x and a y within 0.000001 also counts as there.
  EXPECT_EQ(a->moveBlockTo(5.0f, 5.0000005f, 10.0f, kInterval, 0.0f).result,
            MoveResult::MOVE_RESULT_ARRIVED);
  EXPECT_EQ(a->moveBlockCalls, 0);
  EXPECT_EQ(a->X(), 5.0f);
}

// A landing adds ARRIVED to a smooth or touching answer, but a blocked or no-way answer is passed
// on alone, so a caller never sees both "arrived" and "blocked".
TEST_F(ObjectMovementTest, StopDistanceFormKeepsAMoveEndItWasGivenWithinAStep) {
  struct Case {
    MoveResult answer;
    MoveResult expected;
  };
  const Case cases[] = {
      {MoveResult::MOVE_SMOOTH, MoveResult::MOVE_RESULT_ARRIVED},
      {MoveResult::MOVE_RESULT_TOUCH_MAP_ALL,
       MoveResult::MOVE_RESULT_TOUCH_MAP_ALL | MoveResult::MOVE_RESULT_ARRIVED},
      {MoveResult::MOVE_RESULT_BLOCK_OBJ, MoveResult::MOVE_RESULT_BLOCK_OBJ},
      {MoveResult::MOVE_RESULT_NO_WAY, MoveResult::MOVE_RESULT_NO_WAY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    // A new body for each case starts at 5 again with an empty queue.
    auto a = Spawn<CountingBody>(zone, 5.0f, 5.0f);
    a->answers.push_back(c.answer);
    // The target is 0.2 away and the step is 0.33, so each case takes the landing branch.
    EXPECT_EQ(a->moveBlockTo(5.2f, 5.0f, 10.0f, kInterval, 0.0f).result, c.expected);
    // The body reaches 5.2 even with a blocking answer, because the scripted flags do not hold
    // back the base move.
    EXPECT_EQ(a->X(), 5.2f);
  }
}

TEST_F(ObjectMovementTest, StopDistanceFormReportsAStepBelowMinStep) {
  // Blocked in place: a full step that did not move.
  auto a = Spawn<CountingBody>(zone, 5.0f, 5.0f);
  // The planned step is 0.33, far above MinStep, so the report has to come from comparing
  // positions before and after the move.
  a->stand = true;
  EXPECT_EQ(a->moveBlockTo(15.0f, 5.0f, 10.0f, kInterval, 0.0f).result,
            MoveResult::MOVE_RESULT_MIN_STEP);
  // Too slow: 33 ms at 0.2/s is 0.0066, below 0.0099 on both axes.
  auto b = Spawn<CountingBody>(zone, 5.0f, 5.0f);
  // On the diagonal the 0.0066 splits into about 0.0047 on each axis.
  EXPECT_EQ(b->moveBlockTo(15.0f, 15.0f, 0.2f, kInterval, 0.0f).result,
            MoveResult::MOVE_RESULT_MIN_STEP);
  // The small step is kept: MIN_STEP reports it and does not undo it.
  EXPECT_GT(b->X(), 5.0f);
  // A step of MinStep on one axis counts as movement.
  auto c = Spawn<CountingBody>(zone, 5.0f, 5.0f);
  // 0.3 × 0.033 is 0.0099, the limit itself, and y does not change at all; reaching the limit on x
  // is enough.
  EXPECT_EQ(c->moveBlockTo(15.0f, 5.0f, 0.3f, kInterval, 0.0f).result, MoveResult::MOVE_SMOOTH);
}

TEST_F(ObjectMovementTest, MoveBlockToTargetTakesTheNearerSideAndFacesTheTarget) {
  auto target = Spawn<MoveBody>(zone, 10.0f, 10.0f);
  // With a range of 2 this puts the front point at (12, 10) and the back point at (8, 10).
  target->faceTo(0.0f);  // its front is +x
  // The mover stands behind the target: it walks to the back point and
  // faces along the target's facing.
  auto behind = Spawn<MoveBody>(zone, 5.0f, 10.0f);
  // Speed 1000 over 1000 ms allows a step of 1000, so a single call lands on the chosen point and
  // its coordinates can be checked directly.
  behind->MoveBlockToTarget(*target, 1000.0f, 1000, 2.0f);
  EXPECT_NEAR(behind->X(), 8.0f, 1e-5f);
  EXPECT_NEAR(behind->Direction(), 0.0f, 1e-6f);
  // Equally far from both points: the front wins; facing target direction + π.
  auto side = Spawn<MoveBody>(zone, 10.0f, 20.0f);
  side->MoveBlockToTarget(*target, 1000.0f, 1000, 2.0f);
  EXPECT_NEAR(side->X(), 12.0f, 1e-5f);
  EXPECT_NEAR(side->Y(), 10.0f, 1e-5f);
  EXPECT_NEAR(side->Direction(), kPi, 1e-6f);
  // A skill range of 0 is 0.6 × both block sizes; the face form stops 0.4
  // short of both sizes in front.
  auto near = Spawn<MoveBody>(zone, 20.0f, 10.0f);
  // Both block sizes are 1, so the gap is 0.6 × 2 = 1.2 and the front point lies at 11.2.
  near->MoveBlockToTarget(*target, 1000.0f, 1000, 0.0f);
  EXPECT_NEAR(near->X(), 11.2f, 1e-5f);
  auto face = Spawn<MoveBody>(zone, 20.0f, 10.0f);
  // Here the gap is 1 + 1 − 0.4 = 1.6, giving 11.6.
  face->MoveBlockToTargetFace(*target, 1000.0f, 1000);
  EXPECT_NEAR(face->X(), 11.6f, 1e-5f);
}

TEST_F(ObjectMovementTest, FreeMovesSnapOrStepTowardsTheTarget) {
  auto a = Spawn<MoveBody>(zone, 1.0f, 1.0f);
  // Offsets of 0.2 and −0.1 lie within the 0.33 step, so the body snaps to the target and the call
  // returns true. The next target is 10 away: one step, and false.
  EXPECT_TRUE(a->flyToTarget(1.2f, 0.9f, 10.0f, kInterval));
  EXPECT_EQ(a->X(), 1.2f);
  EXPECT_EQ(a->Y(), 0.9f);
  EXPECT_FALSE(a->flyToTarget(1.2f, 10.9f, 10.0f, kInterval));
  EXPECT_NEAR(a->Y(), 0.9f + 0.33f, 1e-5f);

  auto b = Spawn<MoveBody>(zone, 1.0f, 1.0f);
  EXPECT_TRUE(b->jumpToTarget(1.2f, 0.9f, 10.0f, kInterval, false));
  EXPECT_EQ(b->X(), 1.0f + (1.2f - 1.0f));
  // jumpTo is given an angle instead of a point; angle 0 adds one whole step to x.
  EXPECT_FALSE(b->jumpTo(0.0f, 10.0f, kInterval, true));
  EXPECT_NEAR(b->X(), 1.2f + 0.33f, 1e-5f);
}

// A scene border at x = 10 that mirrors the x step of a flight crossing it.
class BorderZone : public RandomTestZone {
 public:
  // dx is a reference, so the caller sees the reversed step. The return value tells it whether the
  // border was hit: 0 leaves the step alone, and 1.5 is a value the test can recognise when
  // ReboundFlyTo hands it on.
  float CollidesSceneBorder(const CommonLang::TVector2& pos, float distance, float, float& dx,
                            float&) override {
    if (pos.x + dx <= 10.0f) return 0.0f;
    // Written only on a crossing, so a later flight that stays inside leaves the recorded distance
    // as it was.
    lastDistance = distance;
    dx = -dx;
    return 1.5f;
  }
  // The border line itself counts as inside, in line with the <= in CollidesSceneBorder.
  bool IsInSceneBorder(const CommonLang::TVector2& pos) override { return pos.x <= 10.0f; }
  float lastDistance = 0.0f;
};

TEST(ObjectReboundTest, AppliesTheStepTheZoneRewrites) {
  BorderZone zone;
  auto a = Spawn<MoveBody>(zone, 9.9f, 5.0f);
  EXPECT_TRUE(a->IsInReboundArea());
  // 9.9 + 0.33 = 10.23 would pass the border, so the step becomes −0.33 and the body ends at 9.57.
  EXPECT_EQ(a->ReboundFlyTo(0.0f, 10.0f, kInterval), 1.5f);
  EXPECT_FLOAT_EQ(zone.lastDistance, 0.33f);
  EXPECT_NEAR(a->X(), 9.57f, 1e-5f);
  // Flying towards −x ends at 9.24 without a crossing, so the zone returns 0 and the step is
  // applied unchanged.
  EXPECT_EQ(a->ReboundFlyTo(kPi, 10.0f, kInterval), 0.0f);
  EXPECT_NEAR(a->X(), 9.24f, 1e-5f);
}

// ---- Impact moves ----

TEST_F(ObjectMovementTest, MoveImpactToReportsMinStepWithoutMovingWhenCloseOrSlow) {
  auto a = Spawn<MoveBody>(zone, 5.0f, 5.0f);
  // The point is about 0.22 away, less than the 0.33 step. Unlike moveBlockTo, the impact form
  // does not land on it but stays put.
  EXPECT_EQ(a->moveImpactTo(5.2f, 5.1f, 10.0f, kInterval), MoveImpactResult::MOVE_RESULT_MIN_STEP);
  // The point is far away here, but the step of 0.0066 is below MinStep.
  EXPECT_EQ(a->moveImpactTo(50.0f, 5.0f, 0.2f, kInterval), MoveImpactResult::MOVE_RESULT_MIN_STEP);
  // A negative distance is judged by its size: 0.005 is below 0.0099.
  EXPECT_EQ(a->moveImpactDistance(0.0f, -0.005f), MoveImpactResult::MOVE_RESULT_MIN_STEP);
  EXPECT_EQ(a->X(), 5.0f);
  EXPECT_EQ(a->Y(), 5.0f);
  EXPECT_EQ(a->moveImpactTo(50.0f, 5.0f, 10.0f, kInterval), MoveImpactResult::MOVE_SMOOTH);
  EXPECT_NEAR(a->X(), 5.33f, 1e-5f);
}

TEST_F(ObjectMovementTest, ImpactChainStopsAtTheDepthLimit) {
  // Bodies of size 1 two apart on the x axis; each push moves the pushed
  // body the full overlap (2 − distance), so it reaches exactly the next.
  auto mover = Spawn<MoveBody>(zone, -1.5f, 0.0f);
  std::vector<Ref<MoveBody>> row;
  // Eleven bodies leave one beyond the body at which the limit takes effect.
  for (int i = 0; i < 11; ++i)
    row.push_back(Spawn<MoveBody>(zone, 2.0f * static_cast<float>(i), 0.0f));

  const MoveImpactResult r = mover->moveImpactDistance(0.0f, 1.0f);
  // Pushed bodies report nothing back to the first mover.
  EXPECT_EQ(r, MoveImpactResult::MOVE_RESULT_TOUCH_OBJ);
  EXPECT_EQ(mover->X(), -0.5f);
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    // The last body to move, row[8], goes from 16 to 17.5 and stays there overlapping row[9] at
    // 18.
    EXPECT_FLOAT_EQ(row[i]->X(), 1.5f + 2.0f * static_cast<float>(i));
  }
  // The tenth body in the chain (depth 10) stays where it stood; the next
  // is never reached.
  EXPECT_EQ(row[9]->X(), 18.0f);
  EXPECT_EQ(row[10]->X(), 20.0f);
}

TEST_F(ObjectMovementTest, ImpactAgainstAHeavierOrStaticBodyReturnsAndSlidesOut) {
  struct Case {
    const char* name;
    bool isStatic;
    float weight;
  };
  // The static body gets the small weight, so it can only block by being static and not by being
  // heavy.
  const Case cases[] = {{"heavier", false, 2.0f}, {"static", true, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A zone of its own keeps the bodies of the first case out of the second.
    RandomTestZone z;
    z.Update(kInterval);
    auto mover = Spawn<MoveBody>(z, 0.0f, 0.0f);
    auto wall = Spawn<MoveBody>(z, 0.6f, 0.0f, c.isStatic);
    wall->weight = c.weight;
    // The step to 0.2 is taken back first, and the slide is then reckoned from the old position 0,
    // not from 0.2.
    const MoveImpactResult r = mover->moveImpactDistance(0.0f, 0.2f);
    EXPECT_EQ(r, MoveImpactResult::MOVE_RESULT_TOUCH_OBJ | MoveImpactResult::MOVE_RESULT_BLOCK_OBJ);
    EXPECT_EQ(wall->X(), 0.6f);
    // Back at 0 it still overlaps (0.6 ≤ 1): it slides 1 − 0.6 away from
    // the wall.
    EXPECT_NEAR(mover->X(), -0.4f, 1e-6f);
    // The wall lies exactly on the x axis, so the slide has no y part.
    EXPECT_NEAR(mover->Y(), 0.0f, 1e-6f);
  }
}

TEST_F(ObjectMovementTest, ImpactWithoutObjectCollisionStillStopsAtStaticBlockers) {
  // The map is open everywhere, so whatever stops the mover here has to be a body.
  zone.SetupTerrain(testing::TerrainOf({"....", "....", "....", "...."}));
  auto mover = Spawn<MoveBody>(zone, 5.0f, 5.0f);
  mover->intersectObj = false;
  mover->intersectMap = true;
  auto pillar = Spawn<MoveBody>(zone, 6.0f, 5.0f, true);
  // A step to 5.5 would leave 0.5 between the centres. The mover goes back to 5 and, unlike the
  // case with object collision on, does not slide out.
  EXPECT_EQ(mover->moveImpactDistance(0.0f, 0.5f),
            MoveImpactResult::MOVE_RESULT_TOUCH_OBJ | MoveImpactResult::MOVE_RESULT_BLOCK_OBJ);
  EXPECT_EQ(mover->X(), 5.0f);
  // A plain (non-static) body does not stop it.
  pillar->Place(30.0f, 30.0f);
  auto plain = Spawn<MoveBody>(zone, 6.0f, 5.0f);
  // The same overlap with a plain body is ignored by both: the mover takes its full step and the
  // body is not pushed.
  EXPECT_EQ(mover->moveImpactDistance(0.0f, 0.5f), MoveImpactResult::MOVE_SMOOTH);
  EXPECT_EQ(mover->X(), 5.5f);
  EXPECT_EQ(plain->X(), 6.0f);
}

TEST_F(ObjectMovementTest, ImpactIntoBlockedTerrainStopsBeforeAnyPush) {
  // Column 2 blocks (x from 20 to 30).
  zone.SetupTerrain(testing::TerrainOf({"..#.", "..#.", "..#.", "..#."}));
  // The step would end at 20.5, inside the blocked column.
  auto mover = Spawn<MoveBody>(zone, 19.5f, 15.0f);
  mover->intersectMap = true;
  auto other = Spawn<MoveBody>(zone, 20.3f, 15.0f);
  EXPECT_EQ(mover->moveImpactDistance(0.0f, 1.0f),
            MoveImpactResult::MOVE_RESULT_TOUCH_MAP | MoveImpactResult::MOVE_RESULT_BLOCK_MAP);
  EXPECT_EQ(mover->X(), 19.5f);
  // The other body is well within reach of a push, so its unchanged x shows that the terrain check
  // comes first and ends the move.
  EXPECT_EQ(other->X(), 20.3f);
  // Diagonally into the wall: x is refused, y moves (a touch).
  auto slider = Spawn<MoveBody>(zone, 19.5f, 5.0f);
  slider->intersectMap = true;
  slider->intersectObj = false;
  // Each axis gets about 0.707: x would reach 20.2 in the blocked column, while y reaches 5.707 in
  // free cells. Because one axis still moves, BLOCK_MAP is not set.
  EXPECT_EQ(slider->moveImpactDistance(kPi / 4, 1.0f), MoveImpactResult::MOVE_RESULT_TOUCH_MAP);
  EXPECT_EQ(slider->X(), 19.5f);
  EXPECT_GT(slider->Y(), 5.0f);
}

// ---- Linear moves ----

TEST_F(ObjectMovementTest, MoveLinearEndingOnTheTerrainTouchPointDoesNotMove) {
  zone.SetupTerrain(testing::TerrainOf({"#...", "#...", "#...", "#..."}));
  auto a = Spawn<MoveBody>(zone, 15.0f, 15.0f);
  // The third argument ignores the map and the fourth ignores bodies. The move of 5 from 15 ends
  // exactly on the edge of the blocked column at x = 10.
  const MoveBlockResult r = a->moveLinear(5.0f, kPi, false, true);
  EXPECT_EQ(r.result, MoveResult::MOVE_RESULT_TOUCH_MAP_ALL | MoveResult::MOVE_RESULT_BLOCK_MAP);
  EXPECT_EQ(a->X(), 15.0f);
  EXPECT_EQ(a->Y(), 15.0f);
}

TEST_F(ObjectMovementTest, MoveLinearStopsMinStepBeforeTerrain) {
  zone.SetupTerrain(testing::TerrainOf({"#...", "#...", "#...", "#..."}));
  auto a = Spawn<MoveBody>(zone, 15.0f, 15.0f);
  // The way to 5 crosses the edge at 10. The body stops MinStep short of it, at about 10.0099, so
  // it stays in the free cell; since it did move, the result carries the touch without BLOCK_MAP.
  const MoveBlockResult r = a->moveLinear(10.0f, kPi, false, true);
  EXPECT_EQ(r.result, MoveResult::MOVE_RESULT_TOUCH_MAP_ALL);
  EXPECT_NEAR(a->X(), 10.0f + zone.MinStep(), 1e-5f);
  EXPECT_NEAR(a->Y(), 15.0f, 1e-5f);
  // With the map ignored it goes all the way and arrives.
  auto b = Spawn<MoveBody>(zone, 15.0f, 25.0f);
  EXPECT_EQ(b->moveLinear(10.0f, kPi, true, true).result, MoveResult::MOVE_RESULT_ARRIVED);
  EXPECT_NEAR(b->X(), 5.0f, 1e-5f);
}

TEST_F(ObjectMovementTest, MoveLinearStopsAtTheNearestBodyOnItsWay) {
  auto a = Spawn<MoveBody>(zone, 0.0f, 0.0f);
  // Registered far first, near second: the nearest body blocks whatever
  // the visiting order.
  auto far = Spawn<MoveBody>(zone, 8.0f, 0.5f);
  auto near = Spawn<MoveBody>(zone, 5.0f, 0.0f);
  // It stands 4 to the side of the path, more than the two sizes of 1 together, so it must not
  // count.
  auto aside = Spawn<MoveBody>(zone, 3.0f, 4.0f);
  const MoveBlockResult r = a->moveLinear(10.0f, 0.0f, true, false);
  EXPECT_EQ(r.result, MoveResult::MOVE_RESULT_BLOCK_OBJ);
  // The result names the body that caused the stop. The far one at 8 is also on the way, but
  // further along.
  EXPECT_EQ(r.obj, near.get());
  EXPECT_NEAR(a->X(), 3.0f, 1e-5f);  // 5 − 1 − 1
  EXPECT_EQ(near->X(), 5.0f);
}

TEST_F(ObjectMovementTest, MoveLinearIsNotStoppedByItsOwnBody) {
  auto a = Spawn<MoveBody>(zone, 0.0f, 0.0f);
  // The mover lies on its own path at distance 0, so a search that did not leave it out would
  // block at the start.
  const MoveBlockResult r = a->moveLinear(4.0f, 0.0f, true, false);
  EXPECT_EQ(r.result, MoveResult::MOVE_RESULT_ARRIVED);
  EXPECT_EQ(r.obj, nullptr);
  EXPECT_EQ(a->X(), 4.0f);
}

TEST_F(ObjectMovementTest,
       MoveLinearIgnoringBodiesStillStopsAtStaticBlockersUnlessTheMapIsIgnored) {
  zone.SetupTerrain(testing::TerrainOf({"....", "....", "....", "...."}));
  auto a = Spawn<MoveBody>(zone, 5.0f, 5.0f);
  auto plain = Spawn<MoveBody>(zone, 10.0f, 5.0f);
  auto pillar = Spawn<MoveBody>(zone, 14.0f, 5.0f, true);
  // The plain body at 10 is passed; the pillar stops the move at 14 − 1 − 1 = 12.
  MoveBlockResult r = a->moveLinear(15.0f, 0.0f, false, true);
  EXPECT_EQ(r.result, MoveResult::MOVE_RESULT_BLOCK_OBJ);
  EXPECT_EQ(r.obj, pillar.get());
  EXPECT_NEAR(a->X(), 12.0f, 1e-5f);

  auto b = Spawn<MoveBody>(zone, 5.0f, 25.0f);
  // Moved into b's row, the pillar stands right in the way, so arriving at 20 shows that ignoring
  // the map drops static blockers too.
  pillar->Place(14.0f, 25.0f);
  r = b->moveLinear(15.0f, 0.0f, true, true);
  EXPECT_EQ(r.result, MoveResult::MOVE_RESULT_ARRIVED);
  EXPECT_NEAR(b->X(), 20.0f, 1e-5f);
}

// A body whose size question fails once armed.
class FailingBody : public MoveBody {
 public:
  using MoveBody::MoveBody;
  // It answers normally until armed, so that spawning and the first move succeed and only the
  // chosen move fails.
  float BodyBlockSize() const override {
    if (armed) throw std::runtime_error("size");
    return 1.0f;
  }
  bool armed = false;
};

TEST_F(ObjectMovementTest, MoveLinearGivesItsScratchListBackOnEveryPath) {
  const auto& pool = CommonLang::ListObjectPool<InstanceZoneObject*>::Pool();
  auto a = Spawn<MoveBody>(zone, 0.0f, 0.0f);
  auto failing = Spawn<FailingBody>(zone, 5.0f, 0.0f);
  // The pool is shared, so the test compares against the count taken after spawning instead of
  // expecting zero.
  const int64_t active = pool.countActive();
  a->moveLinear(10.0f, 0.0f, true, false);
  EXPECT_EQ(pool.countActive(), active);
  failing->armed = true;
  // The failing body lies on the path, so the exception leaves moveLinear in the middle of its
  // search. The count matches afterwards only if the list is released while the stack unwinds.
  EXPECT_THROW(a->moveLinear(10.0f, 0.0f, true, false), std::runtime_error);
  EXPECT_EQ(pool.countActive(), active);
}

TEST_F(ObjectMovementTest, MoveLinearMapSlidesToTheTerrainOrTheEnd) {
  zone.SetupTerrain(testing::TerrainOf({"#...", "#...", "#...", "#..."}));
  auto a = Spawn<MoveBody>(zone, 15.0f, 15.0f);
  // True means that terrain cut the slide short; the second slide, away from the wall, covers its
  // full 3 and returns false.
  EXPECT_TRUE(a->moveLinearMap(10.0f, kPi));
  EXPECT_NEAR(a->X(), 10.0f + zone.MinStep(), 1e-5f);
  EXPECT_FALSE(a->moveLinearMap(3.0f, 0.0f));
  EXPECT_NEAR(a->X(), 13.0f + zone.MinStep(), 1e-5f);
}

// ---- Blink ----

class BlinkTest : public ObjectMovementTest {
 protected:
  // NoneTouchObj is on by default here, so bodies do not stop the blink unless a test turns it
  // off.
  Ref<BlinkMove> Blink(BlinkMove::BlinkMoveType type, float distance, float offset = 0.0f) {
    auto b = New<BlinkMove>();
    b->MType = type;
    b->Distance = distance;
    b->DirectionOffset = offset;
    b->NoneTouchObj = true;
    return b;
  }
};

TEST_F(BlinkTest, MovesByKind) {
  using Type = BlinkMove::BlinkMoveType;
  auto a = Spawn<MoveBody>(zone, 10.0f, 10.0f);
  a->faceTo(0.0f);
  // The facing is 0 and the offset π/2, so "forward" leads along +y.
  EXPECT_TRUE(a->moveBlink(*Blink(Type::MoveToForward, 3.0f, kPi / 2), nullptr, nullptr));
  EXPECT_NEAR(a->X(), 10.0f, 1e-5f);
  EXPECT_NEAR(a->Y(), 13.0f, 1e-5f);
  // Ending at x = 7 also shows that the first blink left the facing at 0; had it turned by the
  // offset, this one would run along y.
  EXPECT_TRUE(a->moveBlink(*Blink(Type::MoveToBackward, 3.0f), nullptr, nullptr));
  EXPECT_NEAR(a->X(), 7.0f, 1e-5f);

  // To a point: at least the blink distance, aimed at the point, while the
  // target unit (not the point) is in range.
  auto unit = Spawn<MoveBody>(zone, 9.0f, 13.0f);
  // From (7, 13) the point is 1 away and the blink distance is 5, so the body passes the point and
  // ends at 12. The unit is 2 away, within the 5.
  CommonLang::Vector::Vector2 point(8.0f, 13.0f);
  EXPECT_TRUE(a->moveBlink(*Blink(Type::MoveToTargetPos, 5.0f), &point, unit.get()));
  EXPECT_NEAR(a->X(), 12.0f, 1e-5f);
  EXPECT_NEAR(a->Y(), 13.0f, 1e-5f);
}

TEST_F(BlinkTest, OntoATargetUnitFrontOrBack) {
  using Type = BlinkMove::BlinkMoveType;
  auto target = Spawn<MoveBody>(zone, 20.0f, 10.0f);
  target->faceTo(kPi / 2);
  // Own size 1 plus 1.5 puts the two landing points 2.5 from the target's centre, at y = 12.5 in
  // front and 7.5 behind.
  target->blockSize = 1.5f;

  auto face = Spawn<MoveBody>(zone, 17.0f, 10.0f);
  EXPECT_TRUE(
      face->moveBlink(*Blink(Type::MoveToTargetUnitFace, 5.0f, 0.25f), nullptr, target.get()));
  EXPECT_NEAR(face->X(), 20.0f, 1e-5f);
  EXPECT_NEAR(face->Y(), 12.5f, 1e-5f);
  // In front, the new facing is the target's direction turned by π plus the offset.
  EXPECT_NEAR(face->Direction(), kPi / 2 + kPi + 0.25f, 1e-5f);

  auto back = Spawn<MoveBody>(zone, 17.0f, 10.0f);
  // A facing that differs from the target's shows where the result comes from: behind the target,
  // the body's own facing is turned by π and the offset is not added.
  back->faceTo(1.0f);
  EXPECT_TRUE(
      back->moveBlink(*Blink(Type::MoveToTargetUnitBack, 5.0f, 0.25f), nullptr, target.get()));
  EXPECT_NEAR(back->X(), 20.0f, 1e-5f);
  EXPECT_NEAR(back->Y(), 7.5f, 1e-5f);
  EXPECT_NEAR(back->Direction(), 1.0f + kPi, 1e-5f);
}

TEST_F(BlinkTest, BodiesStopItOnlyWhenBothSidesCollide) {
  using Type = BlinkMove::BlinkMoveType;
  struct Case {
    bool noneTouchObj;
    bool intersectObj;
    float expectedX;
  };
  // Only the first case stops, at 15 − 1 − 1 = 13; the others cover the full 10 and pass the body.
  const Case cases[] = {{false, true, 13.0f}, {false, false, 20.0f}, {true, true, 20.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.noneTouchObj << " " << c.intersectObj);
    RandomTestZone z;
    z.Update(kInterval);
    auto a = Spawn<MoveBody>(z, 10.0f, 10.0f);
    a->intersectObj = c.intersectObj;
    // The returned Ref is not kept; the zone holds the body in place for the blink.
    Spawn<MoveBody>(z, 15.0f, 10.0f);
    auto blink = Blink(Type::MoveToForward, 10.0f);
    blink->NoneTouchObj = c.noneTouchObj;
    EXPECT_TRUE(a->moveBlink(*blink, nullptr, nullptr));
    EXPECT_NEAR(a->X(), c.expectedX, 1e-5f);
  }
}

TEST_F(BlinkTest, RefusesWithoutItsTargetOrOutOfRange) {
  using Type = BlinkMove::BlinkMoveType;
  auto a = Spawn<MoveBody>(zone, 10.0f, 10.0f);
  auto far = Spawn<MoveBody>(zone, 30.0f, 10.0f);
  CommonLang::Vector::Vector2 point(12.0f, 10.0f);
  struct Case {
    Type type;
    const CommonLang::Vector::Vector2* point;
    InstanceZoneObject* unit;
  };
  // MoveToTargetPos needs both a point and a unit, so either alone is refused. With both, the
  // point is only 2 away but the unit is 20 away, so the range of 5 is measured to the unit.
  const Case cases[] = {
      {Type::MoveToTargetUnitFace, nullptr, nullptr},
      {Type::MoveToTargetUnitFace, nullptr, far.get()},
      {Type::MoveToTargetUnitBack, nullptr, nullptr},
      {Type::MoveToTargetPos, &point, nullptr},
      {Type::MoveToTargetPos, nullptr, far.get()},
      {Type::MoveToTargetPos, &point, far.get()},
      {Type::MoveToTargetUnitHorizon, &point, far.get()},
      {Type::MoveToUnitFace, &point, far.get()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_FALSE(a->moveBlink(*Blink(c.type, 5.0f), c.point, c.unit));
    EXPECT_EQ(a->X(), 10.0f);
    EXPECT_EQ(a->Y(), 10.0f);
  }
}

// ---- Elastic push ----

TEST_F(ObjectMovementTest, ElasticPushDrawsFirstAndPushesAlongARandomAngleAtTheSamePoint) {
  auto random = New<ScriptedRandom>();
  // One value for each of the three ElasticOtherObject calls. Only the first sets a direction; the
  // others are drawn and not used, which keeps the random sequence independent of the positions.
  random->QueueDoubles({0.25, 0.9, 0.9});
  auto a = Spawn<MoveBody>(zone, 10.0f, 10.0f);
  a->UseRandom(random);
  auto b = Spawn<MoveBody>(zone, 10.0f, 10.0f);
  // Same point: the angle is 0.25 × 2π = π/2; b moves the full overlap.
  EXPECT_FALSE(a->ElasticOtherObject(*b));
  EXPECT_NEAR(b->X(), 10.0f, 1e-5f);
  // At distance 0 the overlap is the whole 1 + 1 = 2, so b goes from 10 to 12 along y. The false
  // result means that a itself did not move.
  EXPECT_NEAR(b->Y(), 12.0f, 1e-5f);
  EXPECT_EQ(a->X(), 10.0f);

  // Apart and the other heavier: a draws all the same and gives way.
  b->Place(11.0f, 10.0f);
  b->weight = 5.0f;
  EXPECT_TRUE(a->ElasticOtherObject(*b));
  // The centres are 1 apart, so the overlap is 1 and a moves from 10 to 9, away from b.
  EXPECT_NEAR(a->X(), 9.0f, 1e-5f);
  EXPECT_EQ(b->X(), 11.0f);
  // Lighter but not movable: a gives way again.
  b->weight = 0.5f;
  b->moveable = false;
  b->Place(10.0f, 10.0f);
  a->Place(9.0f, 10.0f);
  // Weight alone would make b yield, but it may not be moved, so a takes the whole overlap of 1.
  EXPECT_TRUE(a->ElasticOtherObject(*b));
  EXPECT_NEAR(a->X(), 8.0f, 1e-5f);
  EXPECT_EQ(random->Calls(), std::vector<RandomCall>(3, RandomCall::Double()));
}

TEST_F(ObjectMovementTest, ElasticOtherObjectsVisitsTouchingUnits) {
  auto random = New<ScriptedRandom>();
  random->QueueDoubles({0.0, 0.0});
  auto a = Spawn<MoveBody>(zone, 10.0f, 10.0f);
  a->UseRandom(random);
  auto lighter = Spawn<MoveBody>(zone, 10.5f, 10.0f);
  lighter->weight = 0.5f;
  auto heavier = Spawn<MoveBody>(zone, 10.0f, 9.5f);
  heavier->weight = 3.0f;
  auto apart = Spawn<MoveBody>(zone, 20.0f, 10.0f);
  auto ghost = Spawn<MoveBody>(zone, 10.0f, 10.5f);
  ghost->intersectObj = false;
  EXPECT_TRUE(a->ElasticOtherObjects());
  EXPECT_EQ(random->Remaining(), 0u);  // one draw per touching unit
  // The overlap is 2 − 0.5 = 1.5, so it moves from 10.5 to 12. This needs a still at (10, 10),
  // that is, the lighter unit handled before the heavier one makes a give way.
  EXPECT_NEAR(lighter->X(), 12.0f, 1e-5f);
  EXPECT_EQ(heavier->Y(), 9.5f);
  // It overlaps a as much as the others do, but with its collision off it is neither pushed nor
  // given a draw.
  EXPECT_EQ(ghost->Y(), 10.5f);
  EXPECT_EQ(apart->X(), 20.0f);

  a->intersectObj = false;
  // The mover's own switch ends the call before any draw; the queue is already empty by now.
  EXPECT_FALSE(a->ElasticOtherObjects());
}

}  // namespace
}  // namespace CommonAI::Zone::Instance

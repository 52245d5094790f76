// The AI states: the follow hold/chase rhythm, follow-and-attack ranges,
// launches and keep-range retreat, way-point walks and patrol pauses, the
// walk back to a post, and the forced states' block rules and ends.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include "zone/data/skill_template.h"
#include "zone/editor/point_data.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/zone_way_point.h"
#include "zone/messages/unit_events.h"
#include "zone/tests/kit/kit.h"
#include "zone/tests/kit/probe_unit.h"
#include "zone/units/instance_unit.h"
#include "zone/units/instance_unit_ai_states.h"
#include "zone/units/instance_unit_skills.h"
#include "zone/units/instance_unit_states.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::testing::CountingRandom;
using Zone::testing::ActionBuilder;
using Zone::testing::KitFactoryScope;
using Zone::testing::ScriptedFormula;
using Zone::testing::SkillBuilder;
using Zone::testing::TestZone;
using Zone::testing::UnitBuilder;
using CastTarget = SkillTemplate::CastTarget;
using MoveState = InstanceUnit::StateFollow::MoveState;
using State = InstanceUnit::State;

using AiUnit = Zone::testing::ProbeUnit;

// Counts the follow phases.
class CountingFollow : public InstanceUnit::StateFollowAndAttack {
 public:
  using StateFollowAndAttack::StateFollowAndAttack;
  // The counts are public so a test can read them between ticks. The overrides below do not call
  // the base class, so whatever StateFollowAndAttack does in these three hooks does not happen in
  // a test that uses this class.
  int followed = 0;
  int toMove = 0;
  int toHold = 0;

 protected:
  void onUpdateFollowed(InstanceZoneObject&) override { ++followed; }
  void onChangedToMove(InstanceZoneObject&) override { ++toMove; }
  void onChangedToHold(InstanceZoneObject&) override { ++toHold; }
};

class UnitAiStates : public ::testing::Test {
 protected:
  // The factory gets its formula and its unit maker before the zone is made and before a unit is
  // added. AddUnitAs<AiUnit> relies on makeUnit building that very class.
  void SetUp() override {
    scope.factory->formula = New<ScriptedFormula>();
    scope.factory->makeUnit = [](InstanceZone& zone, const Ref<UnitInfo>& info, const Str& name, uint8_t force,
                                 int32_t level) -> Ref<InstanceUnit> {
      return InstanceUnit::Create<AiUnit>(zone, info, name, force, level);
    };
    zone = New<TestZone>();
    // Ten by ten cells of size 10, so a point such as (15, 5) lies in cell {1, 0}. Tests that need
    // an obstacle call OpenTerrain again with a list of blocked cells.
    zone->OpenTerrain(10, 10, 10);
  }
  void TearDown() override { zone->Dispose(); }

  // An added unit of body 0.5 past its first tick.
  AiUnit* Add(float x, float y, uint8_t force = 1, float hitSize = 0.5f, float speed = 10.0f) {
    auto* u = zone->AddUnitAs<AiUnit>(UnitBuilder(1).HP(100).Body(0.5f, hitSize).Speed(speed).Guard(2), "u", force,
                                      x, y);
    // This ticks the whole zone, so units added earlier also advance by one tick. Add them all
    // before entering a state whose ticks are to be counted.
    zone->Step();
    return u;
  }
  // A skill with one action of 400 ms.
  static SkillBuilder Skill(int32_t id, float range, float keep = 0.0f) {
    SkillBuilder b(id);
    // keep is captured by value because the builder is returned and may run this lambda after the
    // parameter is gone.
    b.Range(range).Action(ActionBuilder(400)).With([keep](SkillTemplate& t) { t.AttackKeepRange = keep; });
    return b;
  }
  ZoneWayPoint& Point(const Str& name, float x, float y) {
    auto data = New<ZoneEditor::PointData>();
    data->Name = name;
    data->X = x;
    data->Y = y;
    // The vector holds references to the points, so the point returned below stays where it is
    // when a later call makes the vector grow.
    points.push_back(New<ZoneWayPoint>(*zone, *data));
    return *points.back();
  }
  // Measured from centre to centre. The bodies are not taken off, so tests compare it with ranges
  // that already include them.
  static float Distance(const InstanceUnit& a, const InstanceUnit& b) {
    return std::hypot(a.X() - b.X(), a.Y() - b.Y());
  }

  // Members are destroyed in reverse order: the points first, then the zone they were made with,
  // and the factory scope last.
  KitFactoryScope scope;
  Ref<TestZone> zone;
  std::vector<Ref<ZoneWayPoint>> points;
};

// --- Follow ---

TEST_F(UnitAiStates, FollowAndAttackHoldsAtOnceInRangeAndMovesOutOfIt) {
  struct Row {
    float targetX;
    MoveState phase;
    UnitActionStatus status;
  };
  // Without skills both ranges are the bodies: 0.5 + 0.5.
  const Row rows[] = {{10.8f, MoveState::Hold, UnitActionStatus::Idle},
                      {30.0f, MoveState::Move, UnitActionStatus::Move}};
  // The first target is 0.8 away, inside the 1.0 of the two bodies, so the state starts by
  // holding. The second is 20 away and is chased from the start. Units of an earlier row stay in
  // the zone.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.targetX);
    AiUnit* u = Add(10, 10);
    AiUnit* t = Add(r.targetX, 10, 2);
    auto s = New<InstanceUnit::StateFollowAndAttack>(*u, *t, CastTarget::Enemy, false);
    u->Enter(s);
    EXPECT_EQ(s->FollowState(), r.phase);
    EXPECT_EQ(u->CurrentActionStatus(), r.status);
    // This hold interval in milliseconds is what the next test counts out in ticks.
    EXPECT_EQ(s->StartMoveHoldTimeMS(), 1000);
  }
}

TEST_F(UnitAiStates, HolderNoticesTheTargetLeftOnlyWhenTheHoldIntervalElapses) {
  AiUnit* u = Add(10, 10);
  AiUnit* t = Add(10.8f, 10, 2);
  auto s = New<CountingFollow>(*u, *t, CastTarget::Enemy, false);
  u->Enter(s);
  ASSERT_EQ(s->FollowState(), MoveState::Hold);
  zone->Step();  // the interval's first tick looks at the range
  EXPECT_EQ(s->followed, 1);
  t->transport(20, 10);
  // Tick 1 looked at the range while the target was still near. Ticks 2 to 10 reach only 900 ms
  // after that look, so the holder stays put though its target is already 10 away, and the
  // followed count goes from 1 to 10.
  zone->Step(9);  // 100 ms ticks: the next look is 1000 ms later
  EXPECT_EQ(s->FollowState(), MoveState::Hold);
  EXPECT_EQ(s->followed, 10);
  EXPECT_EQ(s->toMove, 0);
  // Tick 11 is 1000 ms after the first look, so the range is checked again and the chase starts.
  zone->Step();
  EXPECT_EQ(s->FollowState(), MoveState::Move);
  EXPECT_EQ(s->toMove, 1);
  // The tick that changes to Move does not count as a followed one, so the count stays at 10.
  EXPECT_EQ(s->followed, 10);
  EXPECT_EQ(u->CurrentActionStatus(), UnitActionStatus::Move);
  // The chase ends within the min range, and holds again.
  zone->Step(20);
  EXPECT_EQ(s->FollowState(), MoveState::Hold);
  EXPECT_EQ(s->toHold, 1);
  // The chase stops at the min distance, not merely inside the max. The small margin takes up
  // float rounding.
  EXPECT_LE(Distance(*u, *t), s->MinDistance() + 1e-4f);
}

TEST_F(UnitAiStates, FollowerWithoutAWayHoldsWithinTheMaxRangeAndGivesUpBeyondIt) {
  struct Row {
    float targetX;
    // True when the follower is expected to stand and wait, false when it is expected to leave the
    // state for idle.
    bool holds;
  };
  // A guard band of 1 to 10; the target stands on a blocked cell.
  const Row rows[] = {{15.0f, true}, {35.0f, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.targetX);
    // The terrain is opened anew in each row, with cells {1, 0} and {3, 0} blocked. The targets at
    // x 15 and x 35, y 5, stand in exactly these cells.
    zone->OpenTerrain(10, 10, 10, {{1, 0}, {3, 0}});
    AiUnit* u = Add(5, 5);
    // The target is added on an open cell and only then put on the blocked one by transport.
    AiUnit* t = Add(5, 50, 1);
    t->transport(r.targetX, 5);
    auto s = New<InstanceUnit::StateFollowAndGuard>(*u, *t, 1.0f, 10.0f);
    u->Enter(s);
    // Entering starts the move without judging the way. That there is none shows on the first
    // tick.
    ASSERT_EQ(s->FollowState(), MoveState::Move);
    zone->Step();
    EXPECT_TRUE(s->IsNoWay());
    if (r.holds) {
      EXPECT_EQ(s->FollowState(), MoveState::Hold);
      // The centres are 10 apart, which the max range of 10 still covers, so no other state is
      // queued. In the other row they are 30 apart.
      EXPECT_EQ(u->NextState(), nullptr);
    } else {
      ASSERT_NE(u->NextState(), nullptr);
      EXPECT_NE(dynamic_cast<InstanceUnit::StateIdle*>(u->NextState()), nullptr);
    }
  }
}

TEST_F(UnitAiStates, FollowEndsWhenItsTargetIsGone) {
  AiUnit* u = Add(10, 10);
  AiUnit* t = Add(30, 10, 2);
  auto s = New<InstanceUnit::StateFollowAndAttack>(*u, *t, CastTarget::Enemy, false);
  u->Enter(s);
  t->kill(nullptr, false, nullptr);
  zone->Step();
  // The change to idle may still be queued or may already have been made, depending on where in
  // the tick it was asked for. So the queued state is read if there is one, else the current one.
  EXPECT_NE(dynamic_cast<InstanceUnit::StateIdle*>(u->NextState() != nullptr ? u->NextState() : u->Current()),
            nullptr);
}

// --- Follow and attack: ranges, launch, retreat ---

TEST_F(UnitAiStates, ResetMaxMinRangeTakesTheBodiesAndTheChosenSkill) {
  struct Row {
    const char* name;
    float range;  // 0: no skill
    float keep;
    // No skill: 0.5 + 0.5 = 1. Range 5: halfway between the bodies and the range, (1 + 5) / 2 = 3.
    // Keep range 3 under range 6: 3 + 0.5 = 3.5. Keep range 2 is not below range 2, so halfway
    // again, 1.5. Range 0.8 is shorter than the bodies and gives 0.8 + 0.5 = 1.3, where halfway
    // would be 0.9.
    float min;
    // The max adds the target's hit size, not its body: 5 + 0.75 = 5.75, or 0.5 + 0.75 = 1.25 with
    // no skill.
    float max;
  };
  // Bodies 0.5 and 0.5, the target's hit size 0.75, range without body.
  const Row rows[] = {
      {"no skill keeps the bodies", 0.0f, 0.0f, 1.0f, 1.25f},
      {"halfway to the skill range", 5.0f, 0.0f, 3.0f, 5.75f},
      {"keep range plus the target body", 6.0f, 3.0f, 3.5f, 6.75f},
      {"keep range not below the attack range is ignored", 2.0f, 2.0f, 1.5f, 2.75f},
      {"short skill", 0.8f, 0.0f, 1.3f, 1.55f},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    AiUnit* u = Add(10, 10);
    // The hit size of 0.75 differs from the body of 0.5 on purpose of the table: a mix-up of the
    // two would change both results.
    AiUnit* t = Add(11, 10, 2, 0.75f);
    if (r.range > 0.0f) u->AddSkill(Skill(7, r.range, r.keep), false);
    auto s = New<InstanceUnit::StateFollowAndAttack>(*u, *t, CastTarget::Enemy, false);
    u->Enter(s);
    s->resetMaxMinRange();
    EXPECT_FLOAT_EQ(s->MinDistance(), r.min);
    EXPECT_FLOAT_EQ(s->MaxDistance(), r.max);
    EXPECT_EQ(s->ExpectSkillState() != nullptr, r.range > 0.0f);
  }
}

TEST_F(UnitAiStates, FollowAndAttackLaunchesItsSkillOnceInRange) {
  AiUnit* u = Add(10, 10);
  AiUnit* t = Add(25, 10, 2);
  u->AddSkill(Skill(7, 3.0f), false);
  auto s = New<InstanceUnit::StateFollowAndAttack>(*u, *t, CastTarget::Enemy, false);
  u->Enter(s);
  ASSERT_EQ(s->FollowState(), MoveState::Move);
  // The loop ends as soon as another state takes over. If 40 ticks pass without a launch, the
  // follow state is still current and the cast below gives null, which fails the test.
  for (int i = 0; i < 40 && u->Current() == s.get(); ++i) zone->Step();
  auto* skill = dynamic_cast<InstanceUnit::StateSkill*>(u->Current());
  ASSERT_NE(skill, nullptr);
  EXPECT_EQ(skill->SkillData()->ID, 7);
  // The skill range of 3 plus the target's hit size of 0.5.
  EXPECT_LE(Distance(*u, *t), 3.0f + 0.5f);
}

TEST_F(UnitAiStates, TooCloseRangedAttackerStepsBackToItsKeepRangeAndComesBack) {
  AiUnit* u = Add(10, 10);
  // The target is 1.5 away: nearer than the keep distance of 3 + 0.5 = 3.5, yet inside the max of
  // 6.5. So the state holds, and stepping back is the only move left to it.
  AiUnit* t = Add(11.5f, 10, 2);
  u->AddSkill(Skill(7, 6.0f, 3.0f), false);
  u->silent = true;  // the skill is chosen but cannot be launched
  auto s = New<InstanceUnit::StateFollowAndAttack>(*u, *t, CastTarget::Enemy, false);
  u->Enter(s);
  ASSERT_EQ(s->FollowState(), MoveState::Hold);
  bool retreated = false;
  // Retreat depends on a random draw, which comes up once every ten ticks, as the next test shows.
  // The limit of 200 ticks leaves room for about twenty draws.
  for (int i = 0; i < 200 && !retreated; ++i) {
    zone->Step();
    retreated = dynamic_cast<InstanceUnit::StateMove*>(u->Current()) != nullptr;
  }
  ASSERT_TRUE(retreated);
  for (int i = 0; i < 100 && u->Current() != s.get(); ++i) zone->Step();
  EXPECT_EQ(u->Current(), s.get());  // the same state object again
  // The unit has to be at least the keep range plus the target's body away when it returns, less a
  // margin for rounding.
  EXPECT_GE(Distance(*u, *t), 3.5f - 1e-3f);
}

TEST_F(UnitAiStates, RetreatIsConsideredAtMostOncePerAdjustInterval) {
  auto random = New<CountingRandom>();
  // The counter replaces the zone's random source, so a draw by anything in the zone would be
  // counted. The test therefore keeps just the two units.
  zone->UseRandom(random);
  AiUnit* u = Add(10, 10);
  AiUnit* t = Add(11.5f, 10, 2);
  u->AddSkill(Skill(7, 6.0f, 3.0f), false);
  u->silent = true;
  auto s = New<InstanceUnit::StateFollowAndAttack>(*u, *t, CastTarget::Enemy, false);
  u->Enter(s);
  std::vector<int> drawTicks;
  // A retreat that is really taken replaces the state and ends the loop, so the ticks gathered all
  // belong to one uninterrupted stay in it.
  for (int tick = 0; tick < 100 && u->Current() == s.get(); ++tick) {
    const size_t before = random->Count();
    zone->Step();
    // A changed count means that retreat was considered on this tick, whether or not the unit then
    // moved.
    if (random->Count() != before) drawTicks.push_back(tick);
  }
  // An interval needs two draws. With fewer the loop below would compare nothing and pass.
  ASSERT_GE(drawTicks.size(), 2u);
  EXPECT_EQ(drawTicks.front(), 0);
  // Ten ticks of 100 ms make an interval of 1000 ms.
  for (size_t i = 1; i < drawTicks.size(); ++i) EXPECT_EQ(drawTicks[i] - drawTicks[i - 1], 10);
}

TEST_F(UnitAiStates, AttackerOutsideItsKeepRangeNeverRetreats) {
  AiUnit* u = Add(10, 10);
  // The target is 5 away, beyond the keep distance of 3.5 and within the max of 6.5. The unit
  // neither chases nor steps back.
  AiUnit* t = Add(15, 10, 2);
  u->AddSkill(Skill(7, 6.0f, 3.0f), false);
  u->silent = true;
  auto s = New<InstanceUnit::StateFollowAndAttack>(*u, *t, CastTarget::Enemy, false);
  u->Enter(s);
  // Sixty ticks cover six adjust intervals. The assert is inside the loop so that even a short
  // retreat that came back in time would be seen.
  for (int i = 0; i < 60; ++i) {
    zone->Step();
    ASSERT_EQ(u->Current(), s.get());
  }
}

TEST_F(UnitAiStates, FollowAndLaunchChooserChangesToFollowAndAttack) {
  AiUnit* u = Add(10, 10);
  u->AddSkill(Skill(7, 3.0f), false);
  AiUnit* enemy = Add(12, 10, 2);
  ASSERT_TRUE(u->tryFollowAndLaunchRandomSkillToTargetInRange(0, true));
  // No tick has run since the call, so the new state is still queued and not yet current.
  auto* s = dynamic_cast<InstanceUnit::StateFollowAndAttack*>(u->NextState());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->TargetUnit(), enemy);
  EXPECT_EQ(s->ExpectTarget(), CastTarget::Enemy);
  EXPECT_FALSE(s->IsAutoFocusNearTarget());
}

TEST_F(UnitAiStates, FollowToTakesTheTargetSizeAndTwoBodies) {
  AiUnit* u = Add(10, 10);
  AiUnit* t = Add(20, 10, 2);
  ASSERT_TRUE(u->startFollowTo(*t));
  auto* s = dynamic_cast<InstanceUnit::StateFollowObject*>(u->NextState());
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->Distance(), 0.5f + 2 * 0.5f);
  // The follower has 10 - 1.5 = 8.5 to cover before it may hold.
  zone->Step(20);
  EXPECT_EQ(s->FollowState(), MoveState::Hold);
  EXPECT_LE(Distance(*u, *t), s->Distance() + 1e-4f);
}

// --- Way points ---

TEST_F(UnitAiStates, WayPointWalkEndsOneUpdateAfterTheLastPoint) {
  AiUnit* u = Add(10, 10);
  ZoneWayPoint& a = Point("A", 20, 10);
  ZoneWayPoint& b = Point("B", 30, 10);
  // The link is made before the state is entered, because Enter already takes A as the target and
  // reads B as the rest of the path.
  a.AddNext(b);
  auto s = New<InstanceUnit::StateAttackToZoneWayPoint>(*u, &a);
  EXPECT_FALSE(s->IsDone());  // not started
  u->Enter(s);
  EXPECT_EQ(s->Target(), &a);
  EXPECT_EQ(s->Paths(), &b);
  EXPECT_EQ(u->CurrentActionStatus(), UnitActionStatus::Move);
  bool sawB = false;
  for (int i = 0; i < 60 && s->Target() != nullptr; ++i) {
    zone->Step();
    // B is the target for only part of the walk, so having seen it once is remembered.
    sawB = sawB || s->Target() == &b;
  }
  ASSERT_EQ(s->Target(), nullptr);
  EXPECT_TRUE(sawB);
  EXPECT_EQ(s->Prev(), &b);
  EXPECT_TRUE(s->IsDone());
  EXPECT_NEAR(u->X(), 30.0f, 0.5f);
  // The update that reaches the last point clears the target but queues nothing. The idle state
  // follows from the next update, which is why one more step is made before the check.
  EXPECT_EQ(u->NextState(), nullptr);
  zone->Step();
  EXPECT_NE(dynamic_cast<InstanceUnit::StateIdle*>(u->NextState() != nullptr ? u->NextState() : u->Current()),
            nullptr);
}

TEST_F(UnitAiStates, PatrolPausesLieWithinTheHoldTimes) {
  AiUnit* u = Add(10, 10);
  ZoneWayPoint& a = Point("A", 20, 10);
  // Given max and min in the wrong order: the state orders them.
  auto s = New<InstanceUnit::StatePatrolWayPoint>(*u, &a, 500, 2000);
  EXPECT_EQ(s->HoldMaxTimeMS(), 2000);
  EXPECT_EQ(s->HoldMinTimeMS(), 500);
  u->Enter(s);
  // The first point is popped at the start: a pause while the status reads
  // Move.
  ASSERT_NE(s->HoldTime(), nullptr);
  EXPECT_EQ(u->CurrentActionStatus(), UnitActionStatus::Move);
  std::set<int32_t> seen;
  for (int i = 0; i < 200; ++i) {
    s->Hold();
    const int32_t ms = s->HoldTime()->TotalTimeMS();
    ASSERT_GE(ms, 500);
    // The upper bound is exclusive, so a pause of 2000 ms must not turn up.
    ASSERT_LT(ms, 2000);
    seen.insert(ms);
  }
  // Guards against a pause that is always the same and would still pass both bounds.
  EXPECT_GT(seen.size(), 10u);

  // With equal bounds the half-open range from 700 to 700 is empty, and the pause has to be
  // exactly 700.
  auto equal = New<InstanceUnit::StatePatrolWayPoint>(*u, &a, 700, 700);
  equal->Hold();
  ASSERT_NE(equal->HoldTime(), nullptr);
  EXPECT_EQ(equal->HoldTime()->TotalTimeMS(), 700);
  auto none = New<InstanceUnit::StatePatrolWayPoint>(*u, &a, 0, 0);
  none->Hold();
  // With both times at zero there is no timer at all, instead of one of 0 ms. Readers of HoldTime
  // must be ready for null.
  EXPECT_EQ(none->HoldTime(), nullptr);
}

TEST_F(UnitAiStates, PatrolStandsDuringItsPause) {
  AiUnit* u = Add(10, 10);
  ZoneWayPoint& a = Point("A", 20, 10);
  auto s = New<InstanceUnit::StatePatrolWayPoint>(*u, &a, 1000, 1000);
  u->Enter(s);
  // Nine ticks are 900 ms of a 1000 ms pause, so the unit must still stand on its starting point.
  zone->Step(9);
  EXPECT_FLOAT_EQ(u->X(), 10.0f);
  ASSERT_NE(s->HoldTime(), nullptr);
  zone->Step(2);  // the pause is dropped on the update after it ends
  EXPECT_EQ(s->HoldTime(), nullptr);
  zone->Step(3);
  EXPECT_GT(u->X(), 10.0f);
}

// --- Posts ---

TEST_F(UnitAiStates, BackToPositionLetsOnlyHitsAndDeathThroughUntilBack) {
  AiUnit* u = Add(10, 10);
  auto s = New<InstanceUnit::StateBackToPosition>(*u, CommonLang::TVector2(40, 10));
  u->Enter(s);
  EXPECT_EQ(u->CurrentActionStatus(), UnitActionStatus::Move);
  auto idle = New<InstanceUnit::StateIdle>(*u);
  // onBlock answers whether the given state may replace this one: false keeps the current state,
  // and changeState then refuses too.
  EXPECT_FALSE(s->onBlock(*idle));
  EXPECT_FALSE(u->changeState(idle));
  // The state made here is only asked about and never entered. The temporary reference keeps it
  // alive until the end of the statement.
  EXPECT_TRUE(s->onBlock(*New<InstanceUnit::StateDamage>(*u)));
  EXPECT_TRUE(s->onBlock(*New<InstanceUnit::StateDead>(*u, nullptr, false)));
  for (int i = 0; i < 60 && !s->IsDone(); ++i) zone->Step();
  ASSERT_TRUE(s->IsDone());
  EXPECT_LE(std::fabs(u->X() - 40.0f), u->GuardRange());
  EXPECT_TRUE(s->onBlock(*idle));
  // Once back, the state both lets idle through and has queued it by itself.
  EXPECT_NE(dynamic_cast<InstanceUnit::StateIdle*>(u->NextState()), nullptr);
}

TEST_F(UnitAiStates, GuardInPositionWalksToItsPostAndStays) {
  AiUnit* u = Add(10, 10);
  auto s = New<InstanceUnit::StateGuardInPosition>(*u, CommonLang::TVector2(30, 10));
  u->Enter(s);
  EXPECT_EQ(u->CurrentActionStatus(), UnitActionStatus::Move);
  zone->Step(40);
  // Unlike the walk back above, a guard does not leave its state on arrival. Only its action
  // status turns from Move to Idle.
  EXPECT_EQ(u->Current(), s.get());
  EXPECT_LE(std::fabs(u->X() - 30.0f), u->GuardRange());
  EXPECT_EQ(u->CurrentActionStatus(), UnitActionStatus::Idle);
  EXPECT_TRUE(s->onBlock(*New<InstanceUnit::StateIdle>(*u)));
}

// --- Forced states ---

TEST_F(UnitAiStates, ForcedStatesLetOnlyDeathRebirthAndStunThrough) {
  AiUnit* u = Add(10, 10);
  // The skill request below needs a real skill state to build from. The dead unit's requests
  // borrow this one too, which works here because the states are never entered.
  Ref<InstanceUnit::SkillState> ss = u->AddSkill(Skill(7, 3.0f), false);
  AiUnit* dead = Add(20, 20);
  dead->kill(nullptr, false, nullptr);
  ASSERT_TRUE(dead->IsDead());

  using Make = std::function<Ref<State>(AiUnit&)>;
  struct Kind {
    const char* name;
    Make make;
    // True only for the forced launch, which has to let the skill state it launches take over.
    bool letsSkillThrough;
  };
  const Kind kinds[] = {
      {"move to", [](AiUnit& x) { return New<InstanceUnit::ForceStateMoveTo>(x, 80.0f, 80.0f); }, false},
      {"launch skill", [](AiUnit& x) { return New<InstanceUnit::ForceStateLaunchSkill>(x, 7, false, nullptr); },
       true},
      {"idle time", [](AiUnit& x) { return New<InstanceUnit::ForceStateIdleTime>(x, 10.0f); }, false},
      {"action time", [](AiUnit& x) { return New<InstanceUnit::ForceStateActionTime>(x, 10.0f, "dance"); },
       false},
  };
  struct Request {
    const char* name;
    std::function<Ref<State>(AiUnit&)> make;
    bool always;
  };
  const Request requests[] = {
      {"idle", [](AiUnit& x) { return New<InstanceUnit::StateIdle>(x); }, false},
      {"move", [](AiUnit& x) { return New<InstanceUnit::StateMove>(x, 1.0f, 1.0f); }, false},
      {"damage", [](AiUnit& x) { return New<InstanceUnit::StateDamage>(x); }, false},
      {"skill",
       [&](AiUnit& x) {
         return New<InstanceUnit::StateSkill>(x, *ss, InstanceUnit::LaunchSkillParam(), ss->ActionSpeed(), nullptr);
       },
       false},
      {"dead", [](AiUnit& x) { return New<InstanceUnit::StateDead>(x, nullptr, false); }, true},
      {"rebirth", [](AiUnit& x) { return New<InstanceUnit::StateRebirth>(x, 100, 0); }, true},
      {"stun", [](AiUnit& x) { return New<InstanceUnit::StateStun>(x); }, true},
  };
  for (const Kind& k : kinds) {
    for (const Request& r : requests) {
      SCOPED_TRACE(::testing::Message() << k.name << " <- " << r.name);
      // The name is a C string, so it is turned into a std::string first. Comparing the pointers
      // would not compare the text.
      const bool skill = std::string(r.name) == "skill";
      // Four forced states against seven requests give 28 pairs, each made afresh and asked
      // without being entered.
      EXPECT_EQ(k.make(*u)->onBlock(*r.make(*u)), r.always || (skill && k.letsSkillThrough));
      // On a dead unit the forced states let every one of these requests through, even idle.
      EXPECT_TRUE(k.make(*dead)->onBlock(*r.make(*dead)));
    }
  }
}

TEST_F(UnitAiStates, ForcedMoveToTheSpotTheUnitStandsOnEndsAtItsFirstUpdate) {
  AiUnit* u = Add(10, 10);
  auto s = New<InstanceUnit::ForceStateMoveTo>(*u, 10.0f, 10.0f);
  u->Enter(s);
  EXPECT_EQ(u->CurrentActionStatus(), UnitActionStatus::Move);
  // Entering does not check for arrival, even when the distance is zero. The first update does.
  EXPECT_FALSE(s->IsEnd());
  zone->Step();
  EXPECT_TRUE(s->IsEnd());
  EXPECT_TRUE(s->onBlock(*New<InstanceUnit::StateIdle>(*u)));
  EXPECT_NE(dynamic_cast<InstanceUnit::StateIdle*>(u->NextState()), nullptr);
}

TEST_F(UnitAiStates, ForcedMoveReachesAFarPoint) {
  AiUnit* u = Add(10, 10);
  auto s = New<InstanceUnit::ForceStateMoveTo>(*u, 40.0f, 10.0f);
  u->Enter(s);
  for (int i = 0; i < 60 && !s->IsEnd(); ++i) zone->Step();
  ASSERT_TRUE(s->IsEnd());
  EXPECT_NEAR(u->X(), 40.0f, 0.5f + 1e-4f);
}

TEST_F(UnitAiStates, ForcedLaunchOfAnUnknownSkillLaunchesAnyOtherAndReportsItsEnd) {
  AiUnit* u = Add(10, 10);
  // The zone holds no target, so the skill is allowed to start without one in range.
  u->AddSkill(Skill(7, 3.0f).With([](SkillTemplate& t) { t.AttackMustBeInRange = false; }), false);
  int over = 0;
  auto s = New<InstanceUnit::ForceStateLaunchSkill>(*u, 99, false, [&](InstanceUnit&, State&) { ++over; });
  u->Enter(s);
  zone->Step();
  ASSERT_NE(s->SkillStateStarted(), nullptr);
  EXPECT_EQ(s->SkillStateStarted()->SkillData()->ID, 7);
  EXPECT_EQ(over, 0);
  // The skill's action takes 400 ms, about four ticks. The limit of 20 only keeps a missing
  // callback from looping forever.
  for (int i = 0; i < 20 && over == 0; ++i) zone->Step();
  EXPECT_EQ(over, 1);  // once, when the skill state stopped
}

TEST_F(UnitAiStates, ForcedLaunchReplacedBeforeAnySkillStillReportsItsEnd) {
  AiUnit* u = Add(10, 10);  // no skills: nothing can be launched
  int over = 0;
  auto s = New<InstanceUnit::ForceStateLaunchSkill>(*u, 7, true, [&](InstanceUnit&, State& st) {
    ++over;
    EXPECT_NE(dynamic_cast<InstanceUnit::ForceStateLaunchSkill*>(&st), nullptr);
  });
  u->Enter(s);
  zone->Step(3);
  EXPECT_EQ(s->SkillStateStarted(), nullptr);
  EXPECT_EQ(over, 0);
  // Stun is one of the states that a forced launch lets through, so this change is accepted. The
  // end is then reported although no skill state was ever started.
  ASSERT_TRUE(u->changeState(New<InstanceUnit::StateStun>(*u)));
  zone->Step();
  EXPECT_EQ(over, 1);
}

TEST_F(UnitAiStates, ForcedIdleEndsWithItsTimerAndActionTimeQueuesOneActionEvent) {
  AiUnit* u = Add(10, 10);
  auto idle = New<InstanceUnit::ForceStateIdleTime>(*u, 0.5f);
  EXPECT_EQ(idle->IdleTime().TotalTimeMS(), 500);
  // The status is set to Move first so that the change to Idle made by Enter can be seen.
  u->SetActionStatus(UnitActionStatus::Move);
  u->Enter(idle);
  EXPECT_EQ(u->CurrentActionStatus(), UnitActionStatus::Idle);
  zone->Step(5);
  EXPECT_TRUE(idle->IdleTime().IsEnd());
  EXPECT_EQ(u->NextState(), nullptr);
  zone->Step();  // reported on the update after the time is reached
  EXPECT_NE(dynamic_cast<InstanceUnit::StateIdle*>(u->NextState() != nullptr ? u->NextState() : u->Current()),
            nullptr);

  // Earlier events are dropped so that the count below covers only the action state.
  zone->Recorder().events.clear();
  u->SetActionStatus(UnitActionStatus::Move);
  auto action = New<InstanceUnit::ForceStateActionTime>(*u, 1.0f, "dance");
  u->Enter(action);
  // This forced state leaves the action status as it found it, while the forced idle above sets
  // it.
  EXPECT_EQ(u->CurrentActionStatus(), UnitActionStatus::Move);
  // Three ticks instead of one, so an event sent again on each update would show up as a second
  // entry.
  zone->Step(3);
  const auto events = zone->Recorder().Of<UnitDoActionEvent>();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]->ActionName, "dance");
  EXPECT_EQ(events[0]->object_id, u->ID());
}

}  // namespace
}  // namespace CommonAI::Zone::Instance

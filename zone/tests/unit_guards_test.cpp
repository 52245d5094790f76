// Guard and nature units: enemy intake and hate order, the chase, the
// view, the group alert, the leash, side-stepping and making way.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "base/tests/support/scripted_random.h"
#include "zone/data/attack_prop.h"
#include "zone/data/skill_template.h"
#include "zone/data/unit_info.h"
#include "zone/formula/attack_source.h"
#include "zone/instance/attack_range_helper.h"
#include "zone/editor/point_data.h"
#include "zone/instance/view_trigger.h"
#include "zone/instance/zone_way_point.h"
#include "zone/tests/kit/kit.h"
#include "zone/units/hate_system.h"
#include "zone/units/instance_guard.h"
#include "zone/units/instance_nature.h"
#include "zone/units/instance_unit_states.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::testing::ScriptedRandom;
using Formula::AttackSource;
using Helper::AttackReason;
using Zone::testing::ActionBuilder;
using Zone::testing::KitFactoryScope;
using Zone::testing::SkillBuilder;
using Zone::testing::TestZone;
using Zone::testing::UnitBuilder;

// A guard whose protected answers a test may ask directly.
class ProbeGuard : public InstanceGuard {
 public:
  using InstanceGuard::InstanceGuard;
  using InstanceGuard::onBlockOther;
  using InstanceGuard::tryMoveScatterTarget;
};

// Gives each test a fresh zone of open terrain whose units are made by the factory hook below.
// Armed units can chase; Plain ones have no skill and serve as targets, allies or bystanders.
class GuardUnits : public ::testing::Test {
 protected:
  void SetUp() override {
    // The class is chosen from the info's type, so the type a test asks AddUnitAs for has to
    // match: InstanceNature for neutral infos, ProbeGuard for the rest.
    scope.factory->makeUnit = [](InstanceZone& z, const Ref<UnitInfo>& info, const Str& name, uint8_t force,
                                 int32_t level) -> Ref<InstanceUnit> {
      if (info->UType == UnitInfo::UnitType::TYPE_NEUTRALITY) {
        return InstanceUnit::Create<InstanceNature>(z, info, name, force, level);
      }
      return InstanceUnit::Create<ProbeGuard>(z, info, name, force, level);
    };
    MakeZone();
  }
  // Tests that script the random numbers call this again, which replaces the zone from SetUp. The
  // source goes in before the terrain and the units, so whatever they draw is already scripted.
  void MakeZone(Ref<CommonLang::Random> random = nullptr) {
    zone = New<TestZone>();
    if (random != nullptr) zone->UseRandom(std::move(random));
    zone->OpenTerrain(20, 20, 10);
  }

  // A unit that has one enemy skill (guards without skills never chase).
  template <class T = ProbeGuard>
  T* Armed(UnitBuilder b, const char* name, uint8_t force, float x, float y) {
    T* u = zone->AddUnitAs<T>(b.Build(), name, force, x, y);
    // The range of 2 is far below the 100 units at which many targets stand, so those tests see a
    // chase and not a strike.
    u->AddSkill(SkillBuilder(1).Range(2).Action(ActionBuilder(500)).Build(), true);
    return u;
  }
  ProbeGuard* Plain(UnitBuilder b, const char* name, uint8_t force, float x, float y) {
    return zone->AddUnitAs<ProbeGuard>(b.Build(), name, force, x, y);
  }
  // Sends the damage through DoHitDamage, the path on which hate is booked and the enemy intake
  // runs; calling Hate()->Add would skip that intake. The hp given is what the hate list then
  // shows, such as 25 and 10 below.
  static void Hit(InstanceUnit& from, InstanceUnit& to, int64_t hp) {
    const Ref<AttackSource> source = AttackSource::Get(New<SkillTemplate>(), Zone::testing::AttackOf(0));
    to.DoHitDamage(from, *source, hp);
  }
  // Lists the hated units from the first to the last place. The pointers own nothing, so they hold
  // only while the zone or the test keeps the units.
  static std::vector<InstanceUnit*> HateOrder(HateSystem& hate) {
    std::vector<InstanceUnit*> ret;
    for (const auto& info : hate.GetHateList()) ret.push_back(info->Unit.get());
    return ret;
  }

  // Must stay above the zone: members are destroyed in reverse order, so the zone is let go while
  // the factory scope still stands.
  KitFactoryScope scope;
  Ref<TestZone> zone;
};

// --- Intake and hate order ---

TEST_F(GuardUnits, ChasesTheHardestHitterAndKeepsSeenUnitsBehind) {
  ProbeGuard* g = Armed(UnitBuilder().Guard(5), "g", 1, 50, 50);
  // At distance 2 this unit lies inside the guard range of 5, while the next two stand 100 and
  // more away and can enter the list only by hitting.
  ProbeGuard* seen = Plain(UnitBuilder().Guard(0), "seen", 2, 52, 50);
  ProbeGuard* a = Plain(UnitBuilder().Guard(0), "a", 2, 150, 50);
  ProbeGuard* b = Plain(UnitBuilder().Guard(0), "b", 2, 150, 80);
  zone->Step(12);  // a look or two
  ASSERT_EQ(g->TracingTarget(), seen);

  Hit(*a, *g, 10);
  EXPECT_EQ(g->TracingTarget(), a);
  // 25 outweighs the 10 of the first attacker, and the chase switches inside the hit itself,
  // without a zone step.
  Hit(*b, *g, 25);
  EXPECT_EQ(g->TracingTarget(), b);

  EXPECT_EQ(HateOrder(*g->Hate()), (std::vector<InstanceUnit*>{b, a, seen}));
  const auto& list = g->Hate()->GetHateList();
  EXPECT_EQ(list[0]->HateValue, 25);
  EXPECT_EQ(list[1]->HateValue, 10);
  // A unit that was merely seen stays listed with hate 0, so any hit outranks it.
  EXPECT_EQ(list[2]->HateValue, 0);
}

TEST_F(GuardUnits, LosingTheChasedUnitTurnsToTheNextHatedOneAtOnce) {
  ProbeGuard* g = Armed(UnitBuilder().Guard(0), "g", 1, 50, 50);
  ProbeGuard* a = Plain(UnitBuilder().Guard(0), "a", 2, 150, 50);
  ProbeGuard* b = Plain(UnitBuilder().Guard(0), "b", 2, 150, 80);
  zone->Step(1);
  Hit(*a, *g, 10);
  Hit(*b, *g, 25);
  ASSERT_EQ(g->TracingTarget(), b);

  b->kill(nullptr, false, nullptr);
  zone->Step(1);

  EXPECT_EQ(g->TracingTarget(), a);
  ASSERT_NE(g->TracingState(), nullptr);
  // The target is asked twice, from the guard and from the running state, because a guard that
  // changed only its own answer would still run after the dead unit.
  EXPECT_EQ(g->TracingState()->TargetUnit(), a);
  EXPECT_FALSE(g->Hate()->Contains(*b));
  EXPECT_EQ(g->Hate()->Count(), 1);
}

TEST_F(GuardUnits, AHatedUnitThatLeftTheZoneIsDroppedWhenTheListIsRead) {
  ProbeGuard* g = Armed(UnitBuilder().Guard(0), "g", 1, 50, 50);
  ProbeGuard* a = Plain(UnitBuilder().Guard(0), "a", 2, 150, 50);
  ProbeGuard* b = Plain(UnitBuilder().Guard(0), "b", 2, 150, 80);
  zone->Step(1);
  Hit(*a, *g, 10);
  Hit(*b, *g, 25);
  // Keeps the unit alive after the zone lets it go, so that Contains can still be asked about it.
  const Ref<InstanceUnit> heldB = CommonLang::RefOf<InstanceUnit>(b);

  zone->RemoveObject(*b);  // b stays first in the list until it is read
  // Count does not tidy the list: the removed unit is still included. GetHated on the next line
  // drops it and returns the following one.
  ASSERT_EQ(g->Hate()->Count(), 2);
  EXPECT_EQ(g->Hate()->GetHated().get(), a);
  EXPECT_EQ(g->Hate()->Count(), 1);
  EXPECT_FALSE(g->Hate()->Contains(*heldB));
}

TEST_F(GuardUnits, AGuardWithoutSkillsTakesNoHateAndNeverChases) {
  // The guard range of 5 is no substitute for a skill: neither the hit below nor a direct
  // FollowAndAttack brings this guard to chase.
  ProbeGuard* g = Plain(UnitBuilder().Guard(5), "g", 1, 50, 50);
  ProbeGuard* e = Plain(UnitBuilder().Guard(0), "e", 2, 150, 50);
  zone->Step(1);

  Hit(*e, *g, 10);

  EXPECT_EQ(g->Hate()->Count(), 0);
  EXPECT_EQ(g->TracingTarget(), nullptr);
  EXPECT_FALSE(g->FollowAndAttack(e, AttackReason::Attack));
}

TEST_F(GuardUnits, AnUnattackableTargetLeavesTheHateListWhenTested) {
  ProbeGuard* g = Armed(UnitBuilder().Guard(0), "g", 1, 50, 50);
  ProbeGuard* ally = Plain(UnitBuilder().Guard(0), "ally", 1, 150, 50);
  zone->Step(1);
  // Add takes the ally without asking about forces. It is FollowAndAttack that tests the target,
  // refuses it and strikes it from the list.
  g->Hate()->Add(*ally);

  EXPECT_FALSE(g->FollowAndAttack(ally, AttackReason::Attack));
  EXPECT_FALSE(g->Hate()->Contains(*ally));
  EXPECT_FALSE(g->FollowAndAttack(nullptr, AttackReason::Attack));
}

TEST_F(GuardUnits, ASubscriberMayRefuseAnEnemy) {
  ProbeGuard* g = Armed(UnitBuilder().Guard(0), "g", 1, 50, 50);
  ProbeGuard* e = Plain(UnitBuilder().Guard(0), "e", 2, 150, 50);
  zone->Step(1);
  int32_t asked = 0;
  // The last parameter is both question and answer: it comes in by reference, and writing false
  // turns the enemy down.
  g->OnEnemyAdded().Add([&](InstanceUnit& unit, InstanceUnit& enemy, bool& attack) {
    EXPECT_EQ(&unit, g);
    EXPECT_EQ(&enemy, e);
    ++asked;
    attack = false;
  });

  Hit(*e, *g, 10);

  EXPECT_EQ(asked, 1);
  EXPECT_EQ(g->TracingTarget(), nullptr);
  // The hit itself is booked before the intake is asked.
  EXPECT_TRUE(g->Hate()->Contains(*e));
}

// --- The view ---

TEST_F(GuardUnits, AGuardWithoutGuardRangeIsBlindAndReactsOnlyToHits) {
  ProbeGuard* g = Armed(UnitBuilder().Guard(0), "g", 1, 50, 50);
  ProbeGuard* e = Plain(UnitBuilder().Guard(0), "e", 2, 51, 50);
  // Longer than the 11 steps that bring the next look in the view test below, so an empty hate
  // list is not a matter of timing.
  zone->Step(15);

  ASSERT_NE(g->View(), nullptr);
  // A guard without range still has a view object, one that sees nothing, instead of a null
  // View().
  EXPECT_NE(dynamic_cast<ViewTriggerBlind*>(g->View()), nullptr);
  EXPECT_EQ(g->Hate()->Count(), 0);
  EXPECT_EQ(g->TracingTarget(), nullptr);

  Hit(*e, *g, 1);
  EXPECT_EQ(g->TracingTarget(), e);
}

TEST_F(GuardUnits, TheViewTakesInEnemiesButNotAlliesOrNatureUnits) {
  ProbeGuard* g = Armed(UnitBuilder().Guard(5), "g", 1, 50, 50);
  Plain(UnitBuilder().Guard(0), "ally", 1, 51, 50);
  // This unit belongs to force 2 like the enemy below; it is passed over for its neutral type, not
  // for its force.
  zone->AddUnit(UnitBuilder().Guard(0).Type(UnitInfo::UnitType::TYPE_NEUTRALITY).Build(), "n", 2, 50, 51);
  zone->Step(1);
  EXPECT_EQ(g->Hate()->Count(), 0);

  ProbeGuard* e = Plain(UnitBuilder().Guard(0), "e", 2, 52, 50);
  zone->Step(11);  // the next look comes after the view's check interval
  EXPECT_EQ(g->TracingTarget(), e);
  // The chase closes the view.
  EXPECT_FALSE(g->View()->Enable());
}

// --- The group alert ---

struct AlertCase {
  const char* name;
  float groupRange;    // of the hit guard
  uint8_t otherForce;  // of the two neighbours
  float limitFar;      // the guard limit of the second neighbour
  int32_t nearAsked, farAsked;
};

// GuardUnits already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class GuardAlert : public GuardUnits, public ::testing::WithParamInterface<AlertCase> {};

TEST_P(GuardAlert, AlertsTheGuardsOfItsForceOnceWithoutPassingItOn) {
  const AlertCase& c = GetParam();
  auto limited = [](float limit) {
    UnitBuilder b = UnitBuilder().Guard(1);
    // Build() hands out the builder's own info, so a limit written here is still there when Armed
    // calls Build() again.
    b.Build()->GuardRangeLimit = limit;
    return b;
  };
  // With a guard range of 1 no guard can see the enemy at 60, since the nearest stands at 56.
  // Whatever reaches the neighbours therefore comes from the alert.
  UnitBuilder hitB = UnitBuilder().Guard(1);
  hitB.Build()->GuardRangeGroup = c.groupRange;
  ProbeGuard* hit = Armed(hitB, "hit", 1, 50, 50);
  ProbeGuard* near = Armed(limited(20), "near", c.otherForce, 53, 50);
  ProbeGuard* far = Armed(limited(c.limitFar), "far", c.otherForce, 56, 50);
  ProbeGuard* e = Plain(UnitBuilder().Guard(0), "e", 2, 60, 50);
  zone->Step(1);
  int32_t hitAsked = 0, nearAsked = 0, farAsked = 0;
  // These handlers count and leave the answer alone, so the intake goes on as if nobody listened.
  hit->OnEnemyAdded().Add([&](InstanceUnit&, InstanceUnit&, bool&) { ++hitAsked; });
  near->OnEnemyAdded().Add([&](InstanceUnit&, InstanceUnit&, bool&) { ++nearAsked; });
  far->OnEnemyAdded().Add([&](InstanceUnit&, InstanceUnit&, bool&) { ++farAsked; });

  Hit(*e, *hit, 5);

  // Once, although the neighbours take in the same enemy: an alerted guard that raised the alarm
  // again would ask this one a second time.
  EXPECT_EQ(hitAsked, 1);
  EXPECT_EQ(nearAsked, c.nearAsked);
  EXPECT_EQ(farAsked, c.farAsked);
  EXPECT_EQ(near->TracingTarget(), c.nearAsked > 0 ? e : nullptr);
  EXPECT_EQ(far->TracingTarget(), c.farAsked > 0 ? e : nullptr);
}

// In the last row the enemy at 60 is 7 from the near guard, inside its limit of 20, but 4 from the
// far guard, beyond its limit of 2. So the near one joins and the far one stays out.
INSTANTIATE_TEST_SUITE_P(
    Cases, GuardAlert,
    ::testing::Values(AlertCase{"BothInLimit", 5, 1, 20, 1, 1}, AlertCase{"NoGroupRange", 0, 1, 20, 0, 0},
                      AlertCase{"OtherForce", 5, 3, 20, 0, 0}, AlertCase{"TargetBeyondLimit", 5, 1, 2, 1, 0}),
    [](const ::testing::TestParamInfo<AlertCase>& info) { return info.param.name; });

TEST_F(GuardUnits, ARefusedEnemyAlertsNobody) {
  UnitBuilder hitB = UnitBuilder().Guard(1);
  hitB.Build()->GuardRangeGroup = 5;
  ProbeGuard* hit = Armed(hitB, "hit", 1, 50, 50);
  UnitBuilder nearB = UnitBuilder().Guard(1);
  nearB.Build()->GuardRangeLimit = 20;
  ProbeGuard* near = Armed(nearB, "near", 1, 53, 50);
  ProbeGuard* e = Plain(UnitBuilder().Guard(0), "e", 2, 60, 50);
  zone->Step(1);
  // Apart from this refusal the setup is that of the BothInLimit row, in which the near guard
  // joins. The alert therefore depends on the hit guard accepting the enemy.
  hit->OnEnemyAdded().Add([](InstanceUnit&, InstanceUnit&, bool& attack) { attack = false; });

  Hit(*e, *hit, 5);

  EXPECT_EQ(near->TracingTarget(), nullptr);
  EXPECT_EQ(near->Hate()->Count(), 0);
}

// --- The leash ---

struct LeashCase {
  const char* name;
  float range, limit;
  bool walksBack;
};

class GuardLeash : public GuardUnits, public ::testing::WithParamInterface<LeashCase> {};

TEST_P(GuardLeash, WalksBackOnlyWhenTheLimitExceedsTheGuardRange) {
  const LeashCase& c = GetParam();
  UnitBuilder b = UnitBuilder().Guard(c.range).Speed(5);
  b.Build()->GuardRangeLimit = c.limit;
  ProbeGuard* g = Armed(b, "g", 1, 50, 50);
  int32_t walksBack = 0;
  // Counts entries into the state during the whole run, so a walk back that has already been
  // replaced by another state still shows.
  g->OnStateChanged().Add([&](InstanceUnit&, InstanceUnit::State*, InstanceUnit::State* s) {
    if (dynamic_cast<InstanceUnit::StateBackToPosition*>(s) != nullptr) ++walksBack;
  });
  zone->Step(1);
  // 60 away from the post, beyond the range and the limit of each row, so the rows differ only in
  // how limit and range compare.
  g->transport(110, 50);
  zone->Step(6);  // past one leash check (500 ms)

  EXPECT_EQ(walksBack > 0, c.walksBack);
  // Being transported does not move the post; otherwise there would be nothing to walk back to.
  EXPECT_FLOAT_EQ(g->GetOrginPosition()->x, 50.0f);
}

// The limit has to be strictly greater than the range: 10 against 10 sends nobody home, just as 5
// against 10 does not.
INSTANTIATE_TEST_SUITE_P(Cases, GuardLeash,
                         ::testing::Values(LeashCase{"LimitAboveRange", 5, 10, true},
                                           LeashCase{"LimitEqualsRange", 10, 10, false},
                                           LeashCase{"LimitBelowRange", 10, 5, false}),
                         [](const ::testing::TestParamInfo<LeashCase>& info) { return info.param.name; });

// --- Following a VIP ---

TEST_F(GuardUnits, AGuardOfAnActiveVipFollowsItInsteadOfGoingHome) {
  ProbeGuard* g = Armed(UnitBuilder().Guard(5), "g", 1, 50, 50);
  ProbeGuard* vip = Plain(UnitBuilder().Guard(0), "vip", 1, 70, 50);
  zone->Step(1);
  g->GuardUnit(vip);
  InstanceUnit::StateFollowAndGuard* follow = g->GuardTargetState();
  ASSERT_NE(follow, nullptr);
  zone->Step(1);

  g->backToOrgin();
  EXPECT_EQ(g->BackToPositionState(), nullptr);
  // The same object as before, not a new state of the same kind: going home and guarding both hand
  // over to the follow state that exists.
  EXPECT_EQ(g->GuardTargetState(), follow);
  g->guard();
  EXPECT_EQ(g->GuardTargetState(), follow);
  // The follow state may still be waiting or may already run, depending on the step, so the
  // waiting one is looked at first.
  InstanceUnit::State* s = g->NextState() != nullptr ? g->NextState() : g->CurrentState();
  EXPECT_EQ(s, follow);
  // The post travels with the VIP.
  EXPECT_FLOAT_EQ(g->GetOrginPosition()->x, vip->X());
}

// --- Way-point runs ---

TEST_F(GuardUnits, WayPointOrdersStartRunsAndThePostTravelsWithThem) {
  auto point = [this](const char* name, float x, float y) {
    auto d = New<ZoneEditor::PointData>();
    d->Name = name;
    d->X = x;
    d->Y = y;
    return New<ZoneWayPoint>(*zone, *d);
  };
  const Ref<ZoneWayPoint> a = point("a", 60, 50);
  const Ref<ZoneWayPoint> b = point("b", 70, 50);
  // The link is added to the first point, which leads on to the second.
  a->AddNext(*b);
  ProbeGuard* g = Armed(UnitBuilder().Guard(1).Speed(10), "g", 1, 50, 50);
  zone->Step(1);

  // The orders are given through IGuardUnit, so it is the interface's overrides that are tested.
  IGuardUnit& orders = *g;
  orders.PatrolWith(a.get(), 2000, 500);
  EXPECT_NE(dynamic_cast<InstanceUnit::StatePatrolWayPoint*>(g->RunningPath()), nullptr);
  // Given in the same step as the patrol, this order takes its place: RunningPath is now the
  // attack run, and it is what waits as the next state.
  orders.AttackTo(a.get());
  ASSERT_NE(dynamic_cast<InstanceUnit::StateAttackToZoneWayPoint*>(g->RunningPath()), nullptr);
  EXPECT_EQ(g->NextState(), g->RunningPath());
  zone->Step(3);

  // After a few steps the post equals the guard's present position, no longer the 50 where it was
  // placed.
  EXPECT_FLOAT_EQ(g->GetOrginPosition()->x, g->X());
  EXPECT_FLOAT_EQ(g->GetOrginPosition()->y, g->Y());
}

// --- Side-stepping ---

TEST_F(GuardUnits, OnlyANonCollidingGuardSideSteps) {
  auto random = New<ScriptedRandom>();
  MakeZone(random);
  // Body(1) makes a guard that collides, Body(0) one that does not. Both get a neighbour of their
  // force half a unit away, so the crowding is alike and only the collision differs.
  ProbeGuard* solid = Armed(UnitBuilder().Guard(0).Body(1), "solid", 1, 50, 50);
  ProbeGuard* ghost = Armed(UnitBuilder().Guard(0).Body(0), "ghost", 1, 80, 50);
  Plain(UnitBuilder().Guard(0).Body(2), "crowd1", 1, 50.5f, 50);
  Plain(UnitBuilder().Guard(0).Body(2), "crowd2", 1, 80.5f, 50);
  ProbeGuard* target = Plain(UnitBuilder().Guard(0), "t", 2, 80, 60);
  ASSERT_TRUE(solid->IntersectObj());
  ASSERT_FALSE(ghost->IntersectObj());

  // Creating the units may have drawn numbers already, so draws are counted from here on.
  const size_t before = random->Calls().size();
  EXPECT_FALSE(solid->tryMoveScatterTarget(*target));
  EXPECT_EQ(random->Calls().size(), before);  // refused before the chance draw

  random->QueueDoubles({0.9});  // 90 is not below 25
  EXPECT_FALSE(ghost->tryMoveScatterTarget(*target));
  EXPECT_EQ(random->Calls().size(), before + 1);

  // 0.1 becomes 10, which is below 25, so this time the step is taken.
  random->QueueDoubles({0.1});
  EXPECT_TRUE(ghost->tryMoveScatterTarget(*target));
  auto* move = dynamic_cast<InstanceUnit::StateMove*>(ghost->NextState());
  ASSERT_NE(move, nullptr);
  // The target lies straight ahead (+y); the step is sideways by the two
  // block sizes, to the side nearer the target (ties to the second).
  EXPECT_NEAR(std::fabs(move->Target().x - 80.0f), 2.0f, 1e-4);
  // The step leaves y alone, while x may end at 78 or 82; the check above takes either side.
  EXPECT_NEAR(move->Target().y, 50.0f, 1e-4);
}

// --- Making way ---

TEST_F(GuardUnits, MakesWayOnlyForAnIdleUnitOfItsOwnForce) {
  auto random = New<ScriptedRandom>();
  MakeZone(random);
  ProbeGuard* g = Plain(UnitBuilder().Guard(0).Body(1).Speed(10), "g", 1, 50, 50);
  ProbeGuard* friendUnit = Plain(UnitBuilder().Guard(0).Body(1), "f", 1, 45, 50);
  // Stands on the same spot as the friend, so the different answers can only come from the force.
  ProbeGuard* foe = Plain(UnitBuilder().Guard(0).Body(1), "foe", 2, 45, 50);
  zone->Step(1);
  ASSERT_EQ(g->CurrentActionStatus(), UnitActionStatus::Idle);

  EXPECT_FALSE(g->onBlockOther(*foe));
  EXPECT_TRUE(random->Calls().empty());

  random->QueueDoubles({0.5});  // no side offset: straight away from the friend
  EXPECT_TRUE(g->onBlockOther(*friendUnit));
  auto* away = dynamic_cast<InstanceGuard::StateMoveAway*>(g->NextState());
  ASSERT_NE(away, nullptr);
  // The friend stands at 45, so away from it means towards larger x, and the guard goes one unit
  // from 50 to 51.
  EXPECT_NEAR(away->Target().x, 51.0f, 1e-4);
  EXPECT_NEAR(away->Target().y, 50.0f, 1e-4);

  zone->Step(1);
  EXPECT_EQ(g->CurrentState(), away);
  EXPECT_EQ(g->CurrentActionStatus(), UnitActionStatus::Move);
  // A moving guard lets others through without a new state.
  EXPECT_TRUE(g->onBlockOther(*foe));
  // Still the one draw from the first making way; the second answer came from the guard being on
  // the move.
  EXPECT_EQ(random->Calls().size(), 1u);

  // Holding the state keeps its address from being used for a later state, without which the
  // pointer comparisons below would mean nothing.
  const Ref<InstanceUnit::State> heldAway = CommonLang::RefOf<InstanceUnit::State>(away);
  float leftAt = 0.0f;
  g->OnStateChanged().Add([&](InstanceUnit& u, InstanceUnit::State* old_state, InstanceUnit::State*) {
    // Takes the position at the moment the state ends, because the guard may move on in the
    // remaining steps.
    if (old_state == away) leftAt = u.X();
  });
  zone->Step(3);
  EXPECT_NE(g->CurrentState(), away);  // arrived: the guard decided anew
  EXPECT_NEAR(leftAt, 51.0f, 1e-3);
}

// --- Nature units ---

TEST_F(GuardUnits, ANatureUnitOnlyStrikesBack) {
  auto* n = Armed<InstanceNature>(UnitBuilder().Guard(5).Type(UnitInfo::UnitType::TYPE_NEUTRALITY), "n", 1, 50,
                                  50);
  ProbeGuard* e = Plain(UnitBuilder().Guard(0), "e", 2, 51, 50);
  // The enemy stands 1 away with a guard range of 5, which would make a guard attack. A nature
  // unit looks on until it is hit.
  zone->Step(15);
  EXPECT_TRUE(n->IsNature());
  EXPECT_EQ(n->TracingState(), nullptr);
  EXPECT_FLOAT_EQ(n->BasePos().x, 50.0f);

  Hit(*e, *n, 7);

  ASSERT_NE(n->TracingState(), nullptr);
  EXPECT_EQ(n->TracingState()->TargetUnit(), e);
  EXPECT_EQ(HateOrder(*n->Hate()), (std::vector<InstanceUnit*>{e}));
  EXPECT_EQ(n->Hate()->GetHateList()[0]->HateValue, 7);
}

}  // namespace
}  // namespace CommonAI::Zone::Instance

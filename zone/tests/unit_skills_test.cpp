// The unit's skill book: cool-down lengths, the clock under the
// availability states, the combo step, the ordered launch checks and what
// a refusal leaves behind, launch counts, the book's events and the random
// choosers' draws.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/math/vector2.h"
#include "zone/data/skill_template.h"
#include "zone/data/unit_action_data.h"
#include "zone/instance/attack_range_helper.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/player_events.h"
#include "zone/tests/kit/kit.h"
#include "zone/tests/kit/probe_unit.h"
#include "zone/units/instance_unit.h"
#include "zone/units/instance_unit_skills.h"
#include "zone/units/instance_unit_states.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::testing::CountingRandom;
using CommonLang::testing::RandomCall;
using Zone::testing::ActionBuilder;
using Zone::testing::KitFactoryScope;
using Zone::testing::ScriptedFormula;
using Zone::testing::SkillBuilder;
using Zone::testing::TestZone;
using Zone::testing::UnitBuilder;
using SkillState = InstanceUnit::SkillState;
using Param = InstanceUnit::LaunchSkillParam;
using CastTarget = SkillTemplate::CastTarget;

using SkillUnit = Zone::testing::ProbeUnit;

// A state that lets nothing take over.
class HoldState : public InstanceUnit::State {
 public:
  using State::State;
  // Refusing here makes a later launch fail at the state change, after its own checks have passed.
  bool onBlock(State&) override { return false; }
  Str ToString() const override { return "hold"; }

 protected:
  void onStart() override {}
  void onUpdate() override {}
  void onStop() override {}
};

// Gives each test a fresh zone whose units are probe units and whose rules come from a scripted
// formula. The tests rely on a tick of 100 ms: Step(2) moves a pass time by 200. Many checks
// therefore count ticks, and a cool-down of 1000 ms takes Step(10).
class UnitSkillsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scope.factory->formula = formula;
    // The factory has to return SkillUnit, because the tests ask AddUnitAs for that type and then
    // use its extra members such as `silent` and `Enter`.
    scope.factory->makeUnit = [](InstanceZone& zone, const Ref<UnitInfo>& info, const Str& name, uint8_t force,
                                 int32_t level) -> Ref<InstanceUnit> {
      return InstanceUnit::Create<SkillUnit>(zone, info, name, force, level);
    };
    // The zone is made after the factory has its formula and unit maker, so whatever it creates
    // finds both in place.
    zone = New<TestZone>();
  }
  void TearDown() override { zone->Dispose(); }

  // An added unit past its first tick with the events so far dropped.
  SkillUnit* Settled(Ref<CountingRandom> random = nullptr) {
    // Set before the unit is added, so draws made while adding it also go to this source. Tests
    // that count draws call Clear afterwards. Without a random the zone keeps the one it has.
    if (random != nullptr) zone->UseRandom(random);
    // Several tests depend on these figures: 100 HP and 50 MP for the cost checks, force 1 for
    // telling friend from enemy, and the place (10, 10) for distances.
    auto* u = zone->AddUnitAs<SkillUnit>(UnitBuilder(1).HP(100).MP(50), "u", 1, 10, 10);
    zone->Step();
    zone->Recorder().events.clear();
    return u;
  }
  // A skill with one action of 400 ms that needs no range.
  static SkillBuilder Skill(int32_t id) {
    // Range is switched off so that a launch with no target gets through. Tests about targets or
    // range must set AttackMustBeInRange back to true themselves.
    SkillBuilder b(id);
    b.Action(ActionBuilder(400)).With([](SkillTemplate& t) { t.AttackMustBeInRange = false; });
    return b;
  }
  // Starts the launch of `ss` as the skill execution will: the skill's
  // own bookkeeping (cool-down, combo step).
  Ref<InstanceUnit::StateSkill> Begin(InstanceUnit& u, SkillState& ss) {
    // The execution is handed to the skill but not entered as the unit's state, so no tick
    // finishes it. Begin also bypasses the launch checks, which lets a test restart a skill that
    // is still cooling. A test that needs the end of the execution calls Stop with the returned
    // state.
    auto s = New<InstanceUnit::StateSkill>(u, ss, Param(), ss.ActionSpeed(), nullptr);
    ss.Launch(*s, Param());
    return s;
  }
  // Looks through the events still waiting to go out, while Recorder() holds those a tick has
  // delivered. The pointers are borrowed from the zone's queue, so read them before the next Step.
  template <class T>
  std::vector<T*> Queued() const {
    std::vector<T*> ret;
    for (const auto& e : zone->SendingEvents()) {
      if (auto* t = dynamic_cast<T*>(e.get())) ret.push_back(t);
    }
    return ret;
  }

  // Declaration order matters: members are destroyed in reverse, so the zone reference is released
  // before the formula and the factory scope.
  KitFactoryScope scope;
  Ref<ScriptedFormula> formula = New<ScriptedFormula>();
  Ref<TestZone> zone;
};

// --- Cool-down length ---

TEST_F(UnitSkillsTest, CoolDownLengthTakesFastCastAndDecreaseAndIsNeverNegative) {
  struct Row {
    float fastCast;
    int32_t coolDown;
    int32_t decrease;
    int32_t length;
  };
  // The length is coolDown x (1 - rate) - decrease, with 0 as the floor. 2000 at rate 0.25 gives
  // 1500, rate 1.5 would give -1000 and ends at 0, and 2000 - 3000 ends at 0 too. No row combines
  // a rate with a decrease, so the order of the two isn't pinned here.
  const Row rows[] = {
      {0.0f, 2000, 0, 2000}, {0.25f, 2000, 0, 1500}, {1.0f, 2000, 0, 0},
      {1.5f, 2000, 0, 0},    {0.0f, 2000, 500, 1500}, {0.0f, 2000, 3000, 0},
  };
  SkillUnit* u = Settled();
  // Each row takes a new id because one unit serves all rows and AddSkill answers null for an id
  // already in its book.
  int32_t id = 10;
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "rate " << r.fastCast << " decrease " << r.decrease);
    u->SetFastCastRate(r.fastCast);
    Ref<SkillState> ss = u->AddSkill(Skill(++id).CoolDown(r.coolDown), false);
    ASSERT_NE(ss, nullptr);
    ss->SetDecreaseTotalTimeMS(r.decrease);
    // The length is checked along both ways of starting a cool-down, by launch here and by StartCD
    // below, and they must agree.
    Begin(*u, *ss);
    EXPECT_EQ(ss->TotalCDTime(), r.length);
    ss->StartCD(0);  // below 1: the full length, clamped at 0
    EXPECT_EQ(ss->TotalCDTime(), r.length);
  }
}

TEST_F(UnitSkillsTest, FastCastChangeAffectsTheNextCoolDownNotTheRunningOne) {
  SkillUnit* u = Settled();
  Ref<SkillState> ss = u->AddSkill(Skill(7).CoolDown(2000), false);
  Begin(*u, *ss);
  // The length is fixed when a cool-down starts, so the running one stays at 2000. The second
  // Begin reads the new rate and gets 2000 x 0.5 = 1000.
  u->SetFastCastRate(0.5f);
  EXPECT_EQ(ss->TotalCDTime(), 2000);
  Begin(*u, *ss);
  EXPECT_EQ(ss->TotalCDTime(), 1000);
}

TEST_F(UnitSkillsTest, FirstCoolDownUsesTheRawLengthAndZeroPercentMeansFull) {
  struct Row {
    float percent;
    float fastCast;
    int32_t total;
  };
  // 0.5 x 4000 regardless of the fast-cast rate; percent 0 takes the full
  // (fast-cast shortened) length.
  const Row rows[] = {{0.5f, 0.0f, 2000}, {0.5f, 0.5f, 2000}, {0.0f, 0.0f, 4000}, {0.0f, 0.25f, 3000}};
  SkillUnit* u = Settled();
  int32_t id = 20;
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "percent " << r.percent << " rate " << r.fastCast);
    u->SetFastCastRate(r.fastCast);
    // The flags go into the template before AddSkill because the first cool-down starts with the
    // adding itself; no launch happens in this test.
    Ref<SkillState> ss = u->AddSkill(Skill(++id).CoolDown(4000).With([&](SkillTemplate& t) {
      t.FirstCoolDown = true;
      t.FirstCoolDownPercent = r.percent;
    }),
                                     false);
    ASSERT_NE(ss, nullptr);
    EXPECT_TRUE(ss->IsCD());
    EXPECT_EQ(ss->PassTime(), 0);
    EXPECT_EQ(ss->TotalCDTime(), r.total);
    EXPECT_FALSE(ss->TryLaunch());
  }
}

TEST_F(UnitSkillsTest, NewSkillIsReadyAtOnce) {
  SkillUnit* u = Settled();
  Ref<SkillState> ss = u->AddSkill(Skill(7).CoolDown(2000), false);
  // A new skill starts with a pass time far beyond its 2000 ms length, so it reads as cooled
  // without a cool-down having run.
  EXPECT_EQ(ss->PassTime(), 1073741823);
  EXPECT_FALSE(ss->IsCD());
  EXPECT_TRUE(ss->TryLaunch());
}

// --- The clock ---

TEST_F(UnitSkillsTest, ClearedCoolDownEndsAtTheNextUpdateNotAtOnce) {
  SkillUnit* u = Settled();
  Ref<SkillState> ss = u->AddSkill(Skill(7).CoolDown(1000), false);
  Begin(*u, *ss);
  zone->Step(2);
  EXPECT_EQ(ss->PassTime(), 200);
  // 800 ms are still left here, more than one tick covers, so the readiness after the next Step
  // can only come from the clearing. Code that clears a cool-down and launches within the same
  // tick is still refused.
  ss->ClearCD();
  EXPECT_TRUE(ss->IsCD());
  EXPECT_FALSE(ss->TryLaunch());
  zone->Step();
  EXPECT_FALSE(ss->IsCD());
  EXPECT_TRUE(ss->TryLaunch());
}

TEST_F(UnitSkillsTest, PausedSkillKeepsItsRemainingCoolDownAndDeactiveKeepsCooling) {
  SkillUnit* u = Settled();
  Ref<SkillState> paused = u->AddSkill(Skill(7).CoolDown(1000), false);
  Ref<SkillState> off = u->AddSkill(Skill(8).CoolDown(1000), false);
  Begin(*u, *paused);
  Begin(*u, *off);
  zone->Step(3);
  // The third argument decides whether the clock stops along with the skill: 7 is paused at 300
  // ms, 8 is only switched off and goes on counting.
  u->SetSkillActive(7, false, true);
  u->SetSkillActive(8, false, false);
  EXPECT_EQ(paused->ActiveState(), SkillActiveState::DeactiveAndPause);
  EXPECT_TRUE(paused->IsPauseOnDeactive());
  EXPECT_EQ(off->ActiveState(), SkillActiveState::Deactive);
  zone->Step(10);
  EXPECT_EQ(paused->PassTime(), 300);
  EXPECT_TRUE(paused->IsCD());
  // 300 ms before the switch plus 10 ticks after it. The clock runs on past the 1000 ms length
  // instead of stopping there.
  EXPECT_EQ(off->PassTime(), 1300);
  EXPECT_FALSE(off->IsCD());
  EXPECT_FALSE(off->TryLaunch());  // cooled, but not active
  u->SetSkillActive(7, true, false);
  // Resuming continues from 300: six ticks reach 900, still short of 1000, and the seventh ends
  // the cool-down.
  zone->Step(6);
  EXPECT_EQ(paused->PassTime(), 900);
  EXPECT_TRUE(paused->IsCD());
  zone->Step();
  EXPECT_FALSE(paused->IsCD());
  EXPECT_TRUE(paused->TryLaunch());
}

TEST_F(UnitSkillsTest, HideStatesLaunchLikeTheirPlainForms) {
  SkillUnit* u = Settled();
  Ref<SkillState> ss = u->AddSkill(Skill(7), false);
  // Hiding and being active are separate matters: ActiveAndHide counts as active, plain Hide as
  // inactive. Neither IsActive nor TryLaunch may treat every hidden state alike.
  ss->TrySetActive(SkillActiveState::ActiveAndHide);
  EXPECT_TRUE(ss->IsActive());
  EXPECT_TRUE(ss->TryLaunch());
  ss->TrySetActive(SkillActiveState::Hide);
  EXPECT_FALSE(ss->IsActive());
  EXPECT_FALSE(ss->TryLaunch());
}

TEST_F(UnitSkillsTest, AvailabilityChangesSendOneSnapshotInBookOrderAtTheNextTick) {
  SkillUnit* u = Settled();
  u->AddSkill(Skill(7), false);
  u->AddSkill(Skill(3), false);
  // Sends off what the two additions caused, so that the checks below see only the changes made
  // after this point.
  zone->Step();
  zone->Recorder().events.clear();
  // Setting the state a skill already has answers false and causes no event at the next tick.
  EXPECT_FALSE(u->getSkillState(7)->TrySetActive(SkillActiveState::Active));  // unchanged
  zone->Step();
  EXPECT_TRUE(zone->Recorder().Of<PlayerSkillActiveChangedEvent>().empty());
  // Skill 3 is changed before 7, yet the event lists 7 first, as it was added first. Both changes
  // share one event holding the whole book.
  u->SetSkillActive(3, SkillActiveState::Hide);
  u->SetSkillActive(7, false, true);
  // The second tick shows that the snapshot goes out once and isn't repeated.
  zone->Step(2);
  const auto sent = zone->Recorder().Of<PlayerSkillActiveChangedEvent>();
  ASSERT_EQ(sent.size(), 1u);
  using S = PlayerSkillActiveChangedEvent::State;
  ASSERT_EQ(sent[0]->Skills->Count(), 2);
  EXPECT_EQ((*sent[0]->Skills)[0], (S{7, SkillActiveState::DeactiveAndPause}));
  EXPECT_EQ((*sent[0]->Skills)[1], (S{3, SkillActiveState::Hide}));
}

TEST_F(UnitSkillsTest, DecreaseAndPassTimeAdjustTheRunningCoolDown) {
  SkillUnit* u = Settled();
  Ref<SkillState> ss = u->AddSkill(Skill(7).CoolDown(1000), false);
  Begin(*u, *ss);
  ss->DecreaseSkillCD(300);
  EXPECT_EQ(ss->PassTime(), 300);
  // A negative decrease is accepted and may push the pass time below 0: 300 - 500 = -200, which
  // leaves 1200 ms to wait.
  ss->DecreaseSkillCD(-500);  // lengthens
  EXPECT_EQ(ss->PassTime(), -200);
  // The share is taken from the total length, not from what remains: 0.25 x 1000 = 250, and -200 +
  // 250 = 50. A quarter of the remaining 1200 would have given 100.
  ss->DecreaseSkillCD_Pct(0.25f);
  EXPECT_EQ(ss->PassTime(), 50);
  ss->SetPassTime(2000);
  EXPECT_TRUE(ss->IsCD());  // the next update ends it
  zone->Step();
  EXPECT_FALSE(ss->IsCD());
  // Moving the pass time back below the length puts a finished skill into cool-down at once,
  // whereas moving it past the end waits for an update.
  ss->SetPassTime(100);
  EXPECT_TRUE(ss->IsCD());
  const auto times = Queued<PlayerSkillTimeChangedEvent>();
  ASSERT_EQ(times.size(), 1u);  // the first went out with the tick
  EXPECT_EQ(times[0]->SkillPassTimeMS, 100);
  EXPECT_EQ(times[0]->SkillTotalTimeMS, 1000);
}

TEST_F(UnitSkillsTest, CoolDownWithActionIgnoresDecreasesAndEndsWithItsExecution) {
  SkillUnit* u = Settled();
  Ref<SkillState> ss =
      u->AddSkill(Skill(7).CoolDown(100).With([](SkillTemplate& t) { t.IsCoolDownWithAction = true; }), false);
  // The returned state must be kept, since Stop needs this same execution to end the cool-down.
  auto s = Begin(*u, *ss);
  EXPECT_FALSE(ss->IsDone());
  zone->Step(5);  // far past the length: runs with the execution
  EXPECT_TRUE(ss->IsCD());
  // Both calls must leave the clock alone. It stays at the 500 ms from five ticks, though that is
  // already five times the length of 100.
  ss->DecreaseSkillCD(10000);
  ss->SetPassTime(10000);
  EXPECT_EQ(ss->PassTime(), 500);
  // Stopping ends this kind of cool-down immediately, with no update in between, unlike ClearCD on
  // an ordinary one.
  ss->Stop(*s);
  EXPECT_FALSE(ss->IsCD());
  EXPECT_TRUE(ss->IsDone());
}

TEST_F(UnitSkillsTest, UnitCoolDownOperationsSendOneEventEachAlsoForAnEmptyBook) {
  struct Row {
    std::function<void(InstanceUnit&)> op;
    uint8_t mask;
    int32_t id;
    int32_t ms;
    float pct;
  };
  // The mask combines one bit for the operation with 0x1 when it covers the whole book: 0x8
  // clears, 0x2 takes off milliseconds and 0x4 takes off a share. Clearing everything is thus 0x8
  // + 0x1 = 0x9, with id 0.
  const Row rows[] = {
      {[](InstanceUnit& u) { u.ClearAllSkillCD(); }, 0x9, 0, 0, 0},
      {[](InstanceUnit& u) { u.DecreaseAllSkillCD(250); }, 0x3, 0, 250, 0},
      {[](InstanceUnit& u) { u.DecreaseAllSkillCD_Pct(0.5f); }, 0x5, 0, 0, 0.5f},
      {[](InstanceUnit& u) { u.ClearSkillCD(9); }, 0x8, 9, 0, 0},
      {[](InstanceUnit& u) { u.DecreaseSkillCD(9, 40); }, 0x2, 9, 40, 0},
      {[](InstanceUnit& u) { u.DecreaseSkillCD_Pct(9, 0.1f); }, 0x4, 9, 0, 0.1f},
  };
  // The operations on all skills must send their event on both passes. Those on a single id send
  // one only when that skill is in the book.
  for (const bool withSkill : {false, true}) {
    SkillUnit* u = Settled();
    if (withSkill) u->AddSkill(Skill(9), false);
    for (size_t i = 0; i < std::size(rows); ++i) {
      SCOPED_TRACE(::testing::Message() << "row " << i << " with skill " << withSkill);
      // Empties the queue before each row, so the single event found afterwards belongs to this
      // row's operation.
      zone->Step();
      rows[i].op(*u);
      const auto sent = Queued<PlayerCDEvent>();
      const bool single = rows[i].id != 0;
      if (single && !withSkill) {
        EXPECT_TRUE(sent.empty());  // an id not in the book: nothing
        continue;
      }
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0]->mask, rows[i].mask);
      EXPECT_EQ(sent[0]->skill_template_id, rows[i].id);
      EXPECT_EQ(sent[0]->decrease_timeMS, rows[i].ms);
      EXPECT_EQ(sent[0]->decrease_pct, rows[i].pct);
    }
  }
}

// --- Combo ---

TEST_F(UnitSkillsTest, ComboGoesOnWithinTheWindowAndStartsOverAfterIt) {
  SkillUnit* u = Settled();
  Ref<SkillState> ss = u->AddSkill(SkillBuilder(7)
                                       .CoolDown(1000)
                                       .Action(ActionBuilder(300))
                                       .Action(ActionBuilder(300))
                                       .Action(ActionBuilder(300))
                                       .With([](SkillTemplate& t) {
                                         // Each launch plays one of the three actions, and the
                                         // index moves on from launch to launch.
                                         t.IsSingleAction = true;
                                         t.SingleActionCoolDownMS = 500;
                                       }),
                                   false);
  struct Row {
    int32_t ticksAfterCoolDown;  // 100 ms each, after the cool-down ended
    uint8_t step;
  };
  // The first launch comes long after any previous one: action 0.
  Begin(*u, *ss);
  EXPECT_EQ(ss->ActionIndex(), 0);
  // The window of 500 ms starts when the cool-down ends. A wait of 0 or 400 ms goes on, 500 ms
  // already starts over. The steps run 0, then 1, 2, back to 0 after the third action, 0 again
  // because 500 ms was too late, 1, and 0 after 900 ms.
  const Row rows[] = {{0, 1}, {4, 2}, {0, 0}, {5, 0}, {2, 1}, {9, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "after " << r.ticksAfterCoolDown << " ticks");
    zone->Step(10);
    ASSERT_FALSE(ss->IsCD());
    zone->Step(r.ticksAfterCoolDown);
    Begin(*u, *ss);
    EXPECT_EQ(ss->ActionIndex(), r.step);
  }
  // The last launch used action 0 and the next comes right at the end of the cool-down, so with
  // the automatic step on it would be action 1.
  ss->SetAutoIncreaseActionIndex(false);
  zone->Step(10);
  Begin(*u, *ss);
  EXPECT_EQ(ss->ActionIndex(), 0);
}

// --- Launch checks ---

// What a refused launch must leave as it was.
struct Snapshot {
  // The state pointers are only compared for identity, not followed. The queue is compared by its
  // size, so an event of whatever type sent by a refused launch shows up.
  InstanceUnit::State* current;
  InstanceUnit::State* next;
  Ref<SkillTemplate> zoneLast;
  int32_t count;
  int32_t mp;
  int64_t hp;
  int32_t pass;
  bool cd;
  size_t queued;
};

TEST_F(UnitSkillsTest, EachLaunchRefusalAnswersNullWithoutSideEffects) {
  struct Row {
    const char* name;
    std::function<void(SkillUnit&, SkillState&, SkillTemplate&, Param&)> arrange;
  };
  // Each row breaks one condition of a skill that could otherwise launch. The costs lie one above
  // what the unit has, 51 against 50 MP and 101 against 100 HP. The template edits reach the
  // launch because ss.Data is the unit's own copy.
  const Row rows[] = {
      {"rules refuse", [&](SkillUnit&, SkillState&, SkillTemplate&, Param&) { formula->refused.insert("TryLaunchSkill"); }},
      {"not active", [](SkillUnit&, SkillState& ss, SkillTemplate&, Param&) { ss.TrySetActive(SkillActiveState::Deactive); }},
      {"short of MP", [](SkillUnit&, SkillState&, SkillTemplate& t, Param&) { t.CostMP = 51; }},
      {"short of HP", [](SkillUnit&, SkillState&, SkillTemplate& t, Param&) { t.CostHP = 101; }},
      {"cooling", [](SkillUnit&, SkillState& ss, SkillTemplate&, Param&) { ss.StartCD(500); }},
      {"silenced", [](SkillUnit& u, SkillState&, SkillTemplate&, Param&) { u.silent = true; }},
      {"target missing", [](SkillUnit&, SkillState&, SkillTemplate& t, Param& p) {
         // Skill() turns the range check off. It has to be on again, or the unknown target id
         // would not be looked at.
         t.AttackMustBeInRange = true;
         p.TargetUnitID = 999;
       }},
      {"no actions", [](SkillUnit&, SkillState&, SkillTemplate& t, Param&) { t.ActionQueue->Clear(); }},
      {"moves to nothing", [](SkillUnit&, SkillState&, SkillTemplate& t, Param&) {
         (*t.ActionQueue)[0]->IsMoveToTarget = true;
       }},
      {"charges at nothing", [](SkillUnit&, SkillState&, SkillTemplate& t, Param&) {
         (*t.ActionQueue)[0]->IsChargeByBodyHit = true;
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The formula is shared by all rows. A refusal left over from the first would make the later
    // rows pass for the wrong reason.
    formula->refused.clear();
    SkillUnit* u = Settled();
    Ref<SkillState> ss = u->AddSkill(Skill(7).CoolDown(1000), false);
    u->AddSkill(Skill(1), true);  // a default skill, so silence refuses 7
    Param p;
    r.arrange(*u, *ss, *ss->Data, p);
    // Flushes the events of adding and arranging before the snapshot. One tick uses only 100 of
    // the 500 ms in the cooling row, so that skill is still refused.
    zone->Step();
    auto take = [&] {
      return Snapshot{u->Current(),   u->Next(),       zone->LastLaunchSkill(), u->LaunchSkillCount(7),
                      u->CurrentMP(), u->CurrentHP(),  ss->PassTime(),          ss->IsCD(),
                      zone->SendingEvents().size()};
    };
    const Snapshot before = take();
    // Both forms of the launch, by skill state and by id, have to refuse with nothing changed.
    EXPECT_EQ(u->launchSkill(ss.get(), p), nullptr);
    EXPECT_EQ(u->launchSkill(7, p), nullptr);
    const Snapshot after = take();
    EXPECT_EQ(after.current, before.current);
    EXPECT_EQ(after.next, before.next);
    EXPECT_EQ(after.zoneLast, before.zoneLast);
    EXPECT_EQ(after.count, before.count);
    EXPECT_EQ(after.mp, before.mp);
    EXPECT_EQ(after.hp, before.hp);
    EXPECT_EQ(after.pass, before.pass);
    EXPECT_EQ(after.cd, before.cd);
    EXPECT_EQ(after.queued, before.queued);
  }
}

TEST_F(UnitSkillsTest, AcceptedLaunchStartsAnExecutionAndTellsTheZone) {
  SkillUnit* u = Settled();
  Ref<SkillState> ss = u->AddSkill(Skill(7).CoolDown(1000), false);
  std::vector<int32_t> zoneHeard;
  // The zone's listener runs inside launchSkill, which is why the result can be checked without a
  // tick.
  zone->OnUnitLaunchSkill().Add(
      [&](InstanceZone&, InstanceUnit&, SkillState& s) { zoneHeard.push_back(s.ID()); });
  Ref<InstanceUnit::StateSkill> s = u->launchSkill(7, Param(0, nullptr, false));
  ASSERT_NE(s, nullptr);
  // The accepted execution is only the pending state at this point; it isn't running yet.
  EXPECT_EQ(u->Next(), s.get());
  EXPECT_EQ(s->Skill(), ss.get());
  EXPECT_EQ(zone->LastLaunchSkill(), ss->Data);
  EXPECT_EQ(zoneHeard, std::vector<int32_t>{7});
  // Nothing is paid, counted or cooled until the launch begins.
  EXPECT_EQ(u->LaunchSkillCount(7), 0);
  EXPECT_FALSE(ss->IsCD());
  EXPECT_EQ(u->launchSkill(12345, Param()), nullptr);
  EXPECT_EQ(u->launchSkill(nullptr, Param()), nullptr);
}

TEST_F(UnitSkillsTest, MovingSkillLaunchesWithATargetPoint) {
  SkillUnit* u = Settled();
  // The first launch below has neither a target unit nor a point and is refused. The second names
  // no unit either, so the point alone is enough.
  u->AddSkill(Skill(7).With([](SkillTemplate& t) { (*t.ActionQueue)[0]->IsMoveToTarget = true; }), false);
  EXPECT_EQ(u->launchSkill(7, Param()), nullptr);
  EXPECT_NE(u->launchSkill(7, Param(0, New<CommonLang::Vector::Vector2>(3.0f, 4.0f), false)), nullptr);
}

TEST_F(UnitSkillsTest, SilencedUnitLaunchesOnlyItsDefaultSkill) {
  SkillUnit* u = Settled();
  u->AddSkill(Skill(1), true);
  u->AddSkill(Skill(7), false);
  u->silent = true;
  EXPECT_EQ(u->launchSkill(7, Param()), nullptr);
  EXPECT_NE(u->launchDefaultSkill(Param()), nullptr);
}

TEST_F(UnitSkillsTest, InRangeSkillNeedsItsTargetWithinRange) {
  SkillUnit* u = Settled();
  // The enemies stand 2 and 20 away from the unit at (10, 10), one well inside the range of 3 and
  // the other far outside it.
  auto* near = zone->AddUnitAs<SkillUnit>(UnitBuilder(2).HP(10), "near", 2, 12, 10);
  auto* far = zone->AddUnitAs<SkillUnit>(UnitBuilder(2).HP(10), "far", 2, 30, 10);
  zone->Step();
  u->AddSkill(Skill(7).Range(3).With([](SkillTemplate& t) {
    t.AttackMustBeInRange = true;
    (*t.ActionQueue)[0]->IsCancelableBySkill = true;  // the launch of 8 may follow it
  }),
              false);
  u->AddSkill(Skill(8).Range(3).With([](SkillTemplate& t) {
    t.AttackMustBeInRange = true;
    t.AttackAngle = 1.0f;  // a fan: not range-checked
  }),
              false);
  // The refusal is tested first because it leaves nothing pending that could get in the way of the
  // accepted launch.
  EXPECT_EQ(u->launchSkill(7, Param(far->ID(), nullptr, false)), nullptr);
  EXPECT_NE(u->launchSkill(7, Param(near->ID(), nullptr, false)), nullptr);
  zone->Step();  // 7 runs: a pending skill would refuse the next one
  EXPECT_NE(u->launchSkill(8, Param(far->ID(), nullptr, false)), nullptr);
}

TEST_F(UnitSkillsTest, ZoneHearsOfALaunchThatTheStateChangeThenRefuses) {
  SkillUnit* u = Settled();
  Ref<SkillState> ss = u->AddSkill(Skill(7), false);
  // The hold state refuses at the last stage, after the zone has recorded the launch.
  // LastLaunchSkill therefore tells of an attempt that passed the launch checks, not of a skill
  // that really started.
  u->Enter(New<HoldState>(*u));
  EXPECT_EQ(u->launchSkill(7, Param()), nullptr);
  EXPECT_EQ(zone->LastLaunchSkill(), ss->Data);
  EXPECT_EQ(zone->LastLaunchSkillUnit().get(), u);
  EXPECT_EQ(u->Next(), nullptr);
}

TEST_F(UnitSkillsTest, RunningManuallyCancelableSkillRefusesLaunchesAndRunsOn) {
  SkillUnit* u = Settled();
  Ref<SkillState> ss = u->AddSkill(Skill(7).With([](SkillTemplate& t) { t.IsManuallyCancelable = true; }), false);
  u->AddSkill(Skill(8), false);
  // Built and entered by hand instead of through launchSkill, so that the zone has no last launch
  // and the final check can expect null.
  auto running = New<InstanceUnit::StateSkill>(*u, *ss, Param(), ss->ActionSpeed(), nullptr);
  u->Enter(running);
  EXPECT_EQ(u->launchSkill(8, Param()), nullptr);
  EXPECT_EQ(u->launchSkill(7, Param()), nullptr);
  EXPECT_EQ(u->Current(), running.get());
  EXPECT_EQ(u->Next(), nullptr);
  // This refusal comes before the zone is told, unlike the one by the hold state in the previous
  // test.
  EXPECT_EQ(zone->LastLaunchSkill(), nullptr);
}

TEST_F(UnitSkillsTest, LaunchBeginCountsPaysAndTellsListenersAndCountsOutliveTheBook) {
  SkillUnit* u = Settled();
  Ref<SkillState> ss = u->AddSkill(Skill(7).With([](SkillTemplate& t) {
    t.CostHP = 30;
    t.CostMP = 20;
  }),
                                   false);
  std::vector<int32_t> heard;
  u->OnLaunchSkill().Add([&](InstanceUnit&, SkillState& s) { heard.push_back(s.ID()); });
  Ref<InstanceUnit::StateSkill> s = u->launchSkill(7, Param());
  ASSERT_NE(s, nullptr);
  // Called directly, as no tick runs here to begin the launch. Each call pays and counts anew: 100
  // - 2 x 30 = 40 HP, 50 - 2 x 20 = 10 MP, and a count of 2.
  u->onSkillLaunchBegin(*ss, *s);
  u->onSkillLaunchBegin(*ss, *s);
  EXPECT_EQ(u->LaunchSkillCount(7), 2);
  EXPECT_EQ(u->LaunchSkillCount(8), 0);
  EXPECT_EQ(u->CurrentHP(), 40);
  EXPECT_EQ(u->CurrentMP(), 10);
  EXPECT_EQ(heard, (std::vector<int32_t>{7, 7}));
  u->RemoveSkill(7);
  // Even replacing the book with an empty one keeps the count, so it can't be stored in the
  // skill's state, which is gone by then.
  u->InitSkills(Ref<SkillTemplate>(), {});
  EXPECT_EQ(u->LaunchSkillCount(7), 2);
}

// --- The book ---

TEST_F(UnitSkillsTest, AddAndRemoveAskTellAndKeepTheBookOrder) {
  SkillUnit* u = Settled();
  std::vector<std::string> log;
  // Any listener can veto by answering false. They are asked before the book is searched for the
  // id, so a duplicate also shows up as a try in the log.
  u->OnTryAddSkill().Add([&](InstanceUnit&, SkillTemplate& t) {
    log.push_back("try " + std::to_string(t.ID));
    return t.ID != 13;
  });
  u->OnTryAddSkill().Add([&](InstanceUnit&, SkillTemplate&) {
    log.push_back("try2");  // asked even after a refusal
    return true;
  });
  u->OnSkillAdded().Add([&](InstanceUnit&, SkillState& s) { log.push_back("added " + std::to_string(s.ID())); });
  u->OnSkillRemoved().Add(
      [&](InstanceUnit&, SkillState& s) { log.push_back("removed " + std::to_string(s.ID())); });
  // Logs the default skill's id, or 0 when there is none, and the size of the book after the
  // change.
  u->OnSkillChanged().Add([&](InstanceUnit&, SkillState* base, const std::vector<SkillState*>& all) {
    log.push_back("changed " + std::to_string(base != nullptr ? base->ID() : 0) + "/" + std::to_string(all.size()));
  });
  Ref<SkillTemplate> shared = Skill(5);
  EXPECT_NE(u->AddSkill(Skill(9), false), nullptr);
  Ref<SkillState> five = u->AddSkill(shared, true);
  EXPECT_EQ(u->AddSkill(Skill(13), false), nullptr);
  EXPECT_EQ(u->AddSkill(Skill(9), false), nullptr);  // already in the book
  EXPECT_EQ(log, (std::vector<std::string>{"try 9", "try2", "added 9", "changed 0/1", "try 5", "try2", "added 5",
                                           "changed 5/2", "try 13", "try2", "try 9", "try2"}));
  EXPECT_NE(five->Data, shared);  // the unit's own copy
  EXPECT_EQ(u->DefaultSkill(), five->Data);
  ASSERT_EQ(u->SkillStatus().size(), 2u);
  EXPECT_EQ(u->SkillStatus()[0]->ID(), 9);
  EXPECT_EQ(u->SkillStatus()[1]->ID(), 5);
  const auto added = Queued<PlayerSkillAddedEvent>();
  // Four additions were tried, but the vetoed and the duplicate one send no event.
  ASSERT_EQ(added.size(), 2u);
  EXPECT_TRUE(added[1]->IsDefault);
  // The event carries the template the caller passed in, while the state works on its copy. Later
  // edits to the state's Data therefore don't show in the event.
  EXPECT_EQ(added[1]->Skill, shared);

  log.clear();
  EXPECT_EQ(u->RemoveSkill(77), nullptr);
  EXPECT_EQ(u->RemoveSkill(5), five);
  // Removing the default skill leaves the unit without one; the remaining skill 9 isn't promoted.
  EXPECT_EQ(u->DefaultSkillState(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"removed 5", "changed 0/1"}));
  const auto removed = Queued<PlayerSkillRemovedEvent>();
  ASSERT_EQ(removed.size(), 1u);
  EXPECT_EQ(removed[0]->SkillID, 5);
  EXPECT_FALSE(u->IsNoneSkill());
  u->RemoveSkill(9);
  EXPECT_TRUE(u->IsNoneSkill());
}

TEST_F(UnitSkillsTest, InitSkillsReplacesTheBookAndSendsItsSnapshot) {
  SkillUnit* u = Settled();
  u->AddSkill(Skill(9), false);
  std::vector<std::string> log;
  u->OnSkillRemoved().Add(
      [&](InstanceUnit&, SkillState& s) { log.push_back("removed " + std::to_string(s.ID())); });
  u->OnSkillAdded().Add([&](InstanceUnit&, SkillState& s) { log.push_back("added " + std::to_string(s.ID())); });
  // The default goes in first, the null entry is skipped, and the 1 in the list is dropped because
  // the default already holds that id. The old book is emptied before anything is added.
  u->InitSkills(Ref<SkillTemplate>(Skill(1).Build()), {Skill(2), nullptr, Skill(1), Skill(3)});
  EXPECT_EQ(log, (std::vector<std::string>{"removed 9", "added 1", "added 2", "added 3"}));
  u->getSkillState(3)->Level = 4;
  const auto sent = Queued<PlayerSkillChangedEvent>();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]->baseSkill->ID, 1);
  auto snapshot = u->GetSkillEvent();
  // The snapshot's list leaves out the default skill, so it holds 2 and 3. Levels are read when
  // the snapshot is made and match the skills by index: entry 1 is skill 3 with the level 4 set
  // above.
  ASSERT_EQ(snapshot->skills->Count(), 2);
  EXPECT_EQ((*snapshot->skills)[0]->ID, 2);
  EXPECT_EQ((*snapshot->skillsLv)[1], 4);
  std::vector<Ref<LaunchSkill>> kept;
  // The answer follows the order of the book, not that of the request, and the unknown id 44 is
  // left out.
  u->getKeepSkills({3, 1, 44}, kept);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0]->SkillID, 1);
  EXPECT_EQ(kept[1]->SkillID, 3);
}

// --- Targets ---

TEST_F(UnitSkillsTest, FirstTargetPrefersTheFanThenTheFrontThenTheNearest) {
  SkillUnit* u = Settled();  // at (10, 10), facing +x
  Ref<SkillTemplate> skill = Skill(7).Range(10).With([](SkillTemplate& t) { t.AttackAngle = 1.0f; });
  bool turn = true;
  EXPECT_EQ(u->getSkillAttackableFirstTarget(*skill, Helper::AttackReason::Attack, turn), nullptr);
  EXPECT_TRUE(turn);  // left alone without a target
  auto add = [&](const char* name, float x, float y) {
    // A small body keeps the unit's size from blurring the distances and angles the checks depend
    // on.
    auto* t = zone->AddUnitAs<SkillUnit>(UnitBuilder(2).HP(10).Body(0.1f), name, 2, x, y);
    zone->Step();
    return t;
  };
  add("far behind", 3, 10);
  auto* nearBehind = add("near behind", 7, 10);
  // Stands inside the fan and would win if allies counted. It is added as an enemy and then moved
  // to the unit's own force.
  add("friend in front", 15, 10.5f)->Force(1);
  EXPECT_EQ(u->getSkillAttackableFirstTarget(*skill, Helper::AttackReason::Attack, turn), nearBehind);
  EXPECT_TRUE(turn);
  // At (+3, +4) from the unit it is 5 away and about 0.93 rad off its facing: in front, but
  // outside a fan that reaches 0.5 to either side. It still beats the enemy only 3 away behind.
  auto* side = add("front side", 13, 14);
  // Reset so that the true checked next must have been written by the call.
  turn = false;
  EXPECT_EQ(u->getSkillAttackableFirstTarget(*skill, Helper::AttackReason::Attack, turn), side);
  EXPECT_TRUE(turn);
  // At a distance of 6 it is farther than both the side and the near enemy, yet it wins because it
  // is in the fan, and the unit needn't turn.
  auto* ahead = add("ahead", 16, 10);
  EXPECT_EQ(u->getSkillAttackableFirstTarget(*skill, Helper::AttackReason::Attack, turn), ahead);
  EXPECT_FALSE(turn);
  EXPECT_TRUE(u->IsTargetInSkillRange(*skill, *ahead));
  EXPECT_FALSE(u->IsTargetInSkillRange(*skill, *side));
  // This list goes by range and force and ignores the fan: two enemies behind, one at the side and
  // one ahead, without the friend.
  EXPECT_EQ(u->getSkillAttackableTargets(*skill, Helper::AttackReason::Attack)->Count(), 4);
}

// --- Random choosers ---

TEST_F(UnitSkillsTest, ChoosersWithAnEmptyBookAnswerNullAfterOneDraw) {
  auto random = New<CountingRandom>(7);
  SkillUnit* u = Settled(random);
  random->Clear();
  EXPECT_EQ(u->getRandomLaunchableSkill(), nullptr);
  EXPECT_EQ(u->getRandomLaunchableExpectSkill(CastTarget::Enemy), nullptr);
  EXPECT_EQ(u->launchRandomSkill(CastTarget::Enemy, Param()), nullptr);
  EXPECT_EQ(u->launchRandomSkillForAll(Param()), nullptr);
  // The draw happens even with nothing to choose from. Tests that replay a random sequence depend
  // on the number of draws, so skipping this one for an empty book would shift all later results.
  EXPECT_EQ(random->Calls(), std::vector<RandomCall>(4, RandomCall::Max(0)));
}

TEST_F(UnitSkillsTest, LaunchingChoosersAreRefusedBeforeTheDrawDuringAnUncancelableSkill) {
  auto random = New<CountingRandom>(7);
  SkillUnit* u = Settled(random);
  Ref<SkillState> ss = u->AddSkill(Skill(7), false);
  // Skill 7 sets no flag that would let another skill cancel it, so while it runs the launching
  // choosers give up before touching the random source.
  u->Enter(New<InstanceUnit::StateSkill>(*u, *ss, Param(), ss->ActionSpeed(), nullptr));
  random->Clear();
  EXPECT_EQ(u->launchRandomSkill(CastTarget::Enemy, Param()), nullptr);
  EXPECT_EQ(u->launchRandomSkillForAll(Param()), nullptr);
  EXPECT_FALSE(u->tryLaunchRandomSkillAndCancelCurrentSkill(u, false));
  EXPECT_EQ(random->Count(), 0u);
}

TEST_F(UnitSkillsTest, ChoosersWalkTheRotationAndTakeTheFirstThatPasses) {
  // Each entry pairs the expected call with the number to hand back: a start of 1, 1 and then 0
  // for a book of three.
  auto random = CountingRandom::Replaying({{RandomCall::Max(3), 1, 0}, {RandomCall::Max(3), 1, 0},
                                           {RandomCall::Max(3), 0, 0}});
  SkillUnit* u = Settled(random);
  u->AddSkill(Skill(10), false);
  u->AddSkill(Skill(11).Target(CastTarget::Alias), false);
  u->AddSkill(Skill(12), false);
  random->Clear();
  // r = 1: indices 0, 2, 1 (k = 2, 1, 0).
  EXPECT_EQ(u->getRandomLaunchableSkill()->ID(), 10);
  u->getSkillState(10)->StartCD(1000);
  // Skill 10 is cooling now, so the walk moves on to index 2, skill 12.
  EXPECT_EQ(u->getRandomLaunchableSkill()->ID(), 12);
  // r = 0: indices 2, 1, 0.
  EXPECT_EQ(u->getRandomLaunchableExpectSkill(CastTarget::Alias)->ID(), 11);
  EXPECT_EQ(random->Count(), 3u);
  // The last added ready one of a kind, no draw.
  EXPECT_EQ(u->getAvailableSkill(CastTarget::Enemy)->ID(), 12);
  EXPECT_EQ(random->Count(), 3u);
}

TEST_F(UnitSkillsTest, FollowChooserShufflesSkillsThenCandidatesAndNeedsAnAttackableOne) {
  auto random = New<CountingRandom>(7);
  zone->UseRandom(random);
  // Built without Settled because the unit needs a guard range. At 8 it takes in the enemy placed
  // 2 away later and leaves out the one 20 away.
  auto* u = zone->AddUnitAs<SkillUnit>(UnitBuilder(1).HP(100).Guard(8), "u", 1, 10, 10);
  zone->Step();
  random->Clear();
  EXPECT_FALSE(u->tryFollowAndLaunchRandomSkillToTargetInRange(0, true));  // no skills
  EXPECT_EQ(random->Count(), 0u);
  u->AddSkill(Skill(7), false);
  u->AddSkill(Skill(8).Target(CastTarget::Alias), false);
  u->getSkillState(8)->TrySetActive(SkillActiveState::Deactive);  // not ready
  zone->AddUnitAs<SkillUnit>(UnitBuilder(2).HP(10), "out of guard range", 2, 30, 10);
  zone->Step();
  random->Clear();
  // The only candidate is the unit itself, which skill 7 may not attack.
  EXPECT_FALSE(u->tryFollowAndLaunchRandomSkillToTargetInRange(0, true));
  // Each list costs one draw per entry: two for the skills, one for the single candidate. Skill 8
  // is shuffled as well although it isn't ready, so readiness is checked after the shuffle.
  EXPECT_EQ(random->Calls(), (std::vector<RandomCall>{RandomCall::Range(0, 2), RandomCall::Range(0, 2),
                                                      RandomCall::Range(0, 1)}));
  zone->AddUnitAs<SkillUnit>(UnitBuilder(2).HP(10), "enemy", 2, 12, 10);
  zone->Step();
  random->Clear();
  EXPECT_TRUE(u->tryFollowAndLaunchRandomSkillToTargetInRange(0, true));
  EXPECT_EQ(random->Count(), 4u);  // two skills, two candidates
}

}  // namespace
}  // namespace CommonAI::Zone::Instance

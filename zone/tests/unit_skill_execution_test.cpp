// The skill execution state: the action timeline under an action speed,
// chants (range loss, replacement, a closed event queue), who may
// interrupt a running skill, combos, moves toward the target, body hits,
// spell points, effect events, and attacks that reach the target's hit
// points through the zone.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "base/math/math_vector.h"
#include "base/math/vector2.h"
#include "zone/data/attack_prop.h"
#include "zone/data/launch_effect.h"
#include "zone/data/launch_spell.h"
#include "zone/data/skill_template.h"
#include "zone/data/template_records.h"
#include "zone/data/unit_action_data.h"
#include "zone/formula/attack_source.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/client_actions.h"
#include "zone/messages/object_events.h"
#include "zone/messages/player_events.h"
#include "zone/messages/unit_events.h"
#include "zone/tests/kit/kit.h"
#include "zone/units/instance_unit.h"
#include "zone/units/instance_unit_physical.h"
#include "zone/units/instance_unit_skills.h"
#include "zone/units/instance_unit_states.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::Vector::Vector2;
using Zone::testing::ActionBuilder;
using Zone::testing::AttackOf;
using Zone::testing::FormulaScope;
using Zone::testing::KeyFrameBuilder;
using Zone::testing::SkillBuilder;
using Zone::testing::TestZone;
using Zone::testing::UnitBuilder;
using Param = InstanceUnit::LaunchSkillParam;
using SkillState = InstanceUnit::SkillState;
using StateSkill = InstanceUnit::StateSkill;

// Default length of one update. Tests that pass 100 to Step instead do so to get round sums on the
// timeline.
constexpr int32_t kFrameMS = 33;

// A unit whose state slots the test can reach and whose skill events it
// keeps as short names, in the order they were queued.
class ExecUnit : public InstanceUnit {
 public:
  // The factory installed by SetUp goes through InstanceUnit::Create and passes everything except
  // the key.
  ExecUnit(CreateKey key, InstanceZone& zone, const Ref<UnitInfo>& info, const Str& name, uint8_t force,
           int32_t level)
      : InstanceUnit(key, zone, info, name, force, level) {}

  State* Current() const { return current_state.get(); }
  State* Next() const { return next_state.get(); }
  // Null when the unit is in a state other than a skill execution, which is how the tests see that
  // a skill has been left. The pointer is borrowed from the state slot, so hold a Ref to the
  // execution if it must outlive the next update.
  StateSkill* Running() const { return dynamic_cast<StateSkill*>(current_state.get()); }
  bool IsSkillControllableByServer() const override { return serverDriven; }

  // Read on each query, so a test can hand the unit over to the client after it was created.
  bool serverDriven = true;
};

// A key frame at `ms` that sends one effect.
KeyFrameBuilder EffectFrame(int32_t ms) {
  KeyFrameBuilder k(ms);
  k.With([](UnitActionData::KeyFrame& f) { f.Effects->Add(New<LaunchEffect>()); });
  return k;
}

// A launch of another skill of `u`, as a state to request.
Ref<InstanceUnit::State> SkillRequest(InstanceUnit& u, int32_t id, bool counter, int32_t priority) {
  // Counter and priority take effect only when the skill is first added. A second call with the
  // same ID on the same unit finds the existing skill and ignores them, so rows with different
  // flags use different IDs or a new zone.
  Ref<SkillState> ss = u.getSkillState(id);
  if (ss == nullptr) {
    ss = u.AddSkill(SkillBuilder(id).Action(ActionBuilder(100)).With([&](SkillTemplate& t) {
      t.IsCounter = counter;
      t.ActionPriority = priority;
    }),
                    false);
  }
  // The state is built directly and not through launchSkill, so the result of changeState depends
  // on the takeover rules and not on the launch checks.
  return New<StateSkill>(u, *ss, Param(), 1.0f, nullptr);
}

// A hit on `c` by `a` with an attack of skill 31.
Ref<InstanceUnit::State> SkillHit(InstanceUnit& c, InstanceUnit& a) {
  // Skill 31 is not the skill of the running execution (7), so both IDs can be told apart in the
  // recorded BlockTargetSkill call.
  Ref<Formula::AttackSource> src = Formula::AttackSource::Get(SkillBuilder(31).Build(), AttackOf(1));
  return New<InstanceUnit::StateDamage>(c, *src, a);
}

// Fixture with one zone and one recorded caster. Events of the caster land in `sent` as objects
// and in `log` as short names; other units are not recorded. Table tests call SetUp and TearDown
// themselves for each row, so both must work when called repeatedly.
class UnitSkillExecutionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A table test calls SetUp again right after the framework did, so a zone that is still open
    // is disposed here before it is replaced.
    if (zone != nullptr) zone->Dispose();
    // The raw pointer belongs to a unit of the old zone and must not survive it. It also has to be
    // null while the new caster is being added, see Add.
    caster = nullptr;
    log.clear();
    sent.clear();
    // The rules object lives as long as the fixture, so without this the counts of one table row
    // would run into the next.
    rules.formula->calls.clear();
    // Must be set before the first unit is added: AddUnitAs<ExecUnit> relies on the zone creating
    // units of this class.
    rules.factory->makeUnit = [](InstanceZone& z, const Ref<UnitInfo>& info, const Str& name, uint8_t force,
                                 int32_t level) -> Ref<InstanceUnit> {
      return InstanceUnit::Create<ExecUnit>(z, info, name, force, level);
    };
    zone = New<TestZone>();
  }
  // Leaves zone null, so the framework's own call after a table test's last row finds nothing to
  // dispose.
  void TearDown() override {
    if (zone != nullptr) zone->Dispose();
    zone = nullptr;
  }

  // A unit past its first tick whose skill events are recorded.
  ExecUnit* Add(const char* name, uint8_t force, float x, float y, UnitBuilder b = UnitBuilder(1).HP(100).MP(50)) {
    auto* u = zone->AddUnitAs<ExecUnit>(b.Build(), name, force, x, y);
    // The comparison with `caster` is made when an event arrives, not when the handler is added.
    // AddCaster assigns the pointer after Add returns, so whatever the unit sends during its first
    // tick is dropped and the logs start with the skill.
    u->OnObjectSendingEvent().Add([this, u](InstanceZoneObject&, Ref<ObjectEvent>& e) {
      if (u == caster) Record(e);
    });
    zone->Step(1, kFrameMS);
    return u;
  }
  ExecUnit* AddCaster(float x = 10, float y = 10, UnitBuilder b = UnitBuilder(1).HP(100).MP(50)) {
    caster = Add("caster", 1, x, y, std::move(b));
    return caster;
  }
  // The checks are separate and not an else chain, so an event adds a name for each listed type it
  // matches. An event that matches none still goes into `sent`, which is why Sent can find jump or
  // position events that never appear in `log`.
  void Record(const Ref<ObjectEvent>& e) {
    const ObjectEvent* p = e.get();
    if (dynamic_cast<const UnitChantSkillEvent*>(p)) log.push_back("chant");
    if (dynamic_cast<const UnitLaunchSkillEvent*>(p)) log.push_back("launch");
    if (dynamic_cast<const UnitSkillActionChangeEvent*>(p)) log.push_back("change");
    if (dynamic_cast<const UnitEffectEvent*>(p)) log.push_back("effect");
    if (dynamic_cast<const PlayerSkillBlockEvent*>(p)) log.push_back("block");
    if (dynamic_cast<const PlayerSkillStopEvent*>(p)) log.push_back("stop");
    if (dynamic_cast<const PlayerSkillTimeChangedEvent*>(p)) log.push_back("time");
    sent.push_back(e);
  }
  // Picks the recorded events of one type in the order they were sent. The pointers are borrowed
  // from `sent` and die when SetUp clears it.
  template <class T>
  std::vector<T*> Sent() const {
    std::vector<T*> ret;
    for (const auto& e : sent) {
      if (auto* t = dynamic_cast<T*>(e.get())) ret.push_back(t);
    }
    return ret;
  }
  // Adds the skill to the caster and launches it.
  Ref<StateSkill> Launch(const Ref<SkillTemplate>& t, const Param& p = Param()) {
    // A skill is looked up by ID before it is added. A repeated launch therefore works on the same
    // SkillState, with its cooldown, launch count and combo index, and the template passed the
    // second time is ignored. Tests that need a different template must use another ID.
    Ref<SkillState> ss = caster->getSkillState(t->ID);
    if (ss == nullptr) ss = caster->AddSkill(t, false);
    // Null when no new execution was started, which some tests expect.
    return caster->launchSkill(ss.get(), p);
  }
  void Step(int32_t ticks = 1, int32_t ms = kFrameMS) { zone->Step(ticks, ms); }

  // Declared first, so the rules are in place before the zone is made and are destroyed after the
  // zone and the recorded events.
  FormulaScope rules;
  Ref<TestZone> zone;
  ExecUnit* caster = nullptr;
  std::vector<std::string> log;
  std::vector<Ref<ObjectEvent>> sent;
};

// --- The timeline ---

TEST_F(UnitSkillExecutionTest, ActionSpeedScalesTheTimelineOfKeyFramesAndActions) {
  AddCaster();
  Ref<SkillTemplate> t = SkillBuilder(7)
                             .Action(ActionBuilder(1000).Frame(EffectFrame(0)).Frame(EffectFrame(100)))
                             .With([](SkillTemplate& s) {
                               // Each 33 ms update now counts as 66 ms on the skill's timeline.
                               s.ActionSpeedRate = 2.0f;
                               s.AttackMustBeInRange = false;
                             });
  Ref<StateSkill> s = Launch(t);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->ActionSpeed(), 2.0f);
  std::vector<size_t> effectsAfter;
  int32_t doneAt = 0;
  // The bound is one more than the expected sixteen, so an execution that ends one update late is
  // reported with its number, and one that does not end leaves doneAt at 0.
  for (int32_t update = 1; update <= 17 && doneAt == 0; ++update) {
    Step();
    effectsAfter.push_back(Sent<UnitEffectEvent>().size());
    if (s->IsDone()) doneAt = update;
  }
  // 66 per update: the frame at 0 on the first, the one at 100 on the
  // second (132), and 1000 ms are over on the sixteenth (1056).
  ASSERT_GE(effectsAfter.size(), 2u);
  EXPECT_EQ(effectsAfter[0], 1u);
  EXPECT_EQ(effectsAfter[1], 2u);
  EXPECT_EQ(doneAt, 16);
  // IsDone only marks the execution; the unit gets one more update to leave the state before the
  // slot and the complete log are checked.
  Step();
  EXPECT_EQ(caster->Running(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"launch", "effect", "effect", "block", "stop"}));
}

TEST_F(UnitSkillExecutionTest, ActionsPlayInOrderAndTheLastEndsTheExecution) {
  AddCaster();
  std::vector<std::string> stops;
  Ref<StateSkill> s = Launch(SkillBuilder(7)
                                 .Action(ActionBuilder(100))
                                 .Action(ActionBuilder(200))
                                 .With([](SkillTemplate& t) { t.AttackMustBeInRange = false; }));
  ASSERT_NE(s, nullptr);
  // Notes whether the execution was already finished at the moment the stop was announced, so an
  // early stop would show up as "running" and a double one as a second entry.
  s->OnSkillStoped().Add([&](StateSkill& st) { stops.push_back(st.IsDone() ? "done" : "running"); });
  // The total covers both actions, 100 + 200. The steps below reach 100, 200 and 300 ms, and a
  // fourth update lets the unit leave the finished state.
  EXPECT_EQ(s->ActionTotalTimeMS(), 300);
  Step(1, 100);
  EXPECT_EQ(s->CurrentActionIndex(), 1);  // 100 reached: the second begins
  Step(1, 100);
  EXPECT_FALSE(s->IsDone());
  Step(1, 100);
  EXPECT_TRUE(s->IsDone());
  Step(1, 100);
  EXPECT_EQ(stops, std::vector<std::string>{"done"});
  EXPECT_EQ(rules.formula->Count("SkillStop"), 1);
}

// --- Chants ---

TEST_F(UnitSkillExecutionTest, ChantWhoseTargetLeavesTheRangeEndsWithoutAnyCost) {
  AddCaster();
  // Three units away from the caster and so inside the range of 5 when the chant begins.
  ExecUnit* target = Add("target", 2, 13, 10);
  Ref<SkillTemplate> t = SkillBuilder(7).Range(5).CoolDown(1000).Action(ActionBuilder(300)).With([](SkillTemplate& s) {
    s.ChantTimeMS = 500;
    s.CostMP = 20;
    s.AttackMustBeInRange = true;
  });
  Ref<StateSkill> s = Launch(t, Param(target->ID(), nullptr, false));
  ASSERT_NE(s, nullptr);
  Step(2, 100);
  EXPECT_TRUE(s->IsChanting());
  // Now 30 units away, with 200 of the 500 ms chanted, so the chant is cut short and not
  // completed.
  target->setPos(40, 10);
  Step(2, 100);
  EXPECT_EQ(caster->Running(), nullptr);
  SkillState& ss = *caster->getSkillState(7);
  // Cooldown, launch count and MP are all charged at the launch and not at the start of the chant.
  // MP therefore stays at 50 although the skill costs 20, and the log below has no "launch".
  // SkillStop is still reported once.
  EXPECT_FALSE(ss.IsCD());
  EXPECT_EQ(caster->LaunchSkillCount(7), 0);
  EXPECT_EQ(caster->CurrentMP(), 50);
  EXPECT_EQ(rules.formula->Count("SkillStop"), 1);
  EXPECT_EQ(log, (std::vector<std::string>{"chant", "block", "stop"}));
}

// The chanting row has a fixed action on purpose: it shows that the chant itself gives way to a
// move, whatever the action behind it allows.
TEST_F(UnitSkillExecutionTest, WhatAMoveMayReplaceDependsOnChantAndCancelableAction) {
  struct Row {
    const char* name;
    bool chant;
    bool cancelable;
    bool allowed;
  };
  const Row rows[] = {
      {"chanting", true, false, true},
      {"cancelable action", false, true, true},
      {"fixed action", false, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    AddCaster();
    Ref<SkillTemplate> t = SkillBuilder(7).Action(ActionBuilder(1000).Cancelable(r.cancelable)).With([&](SkillTemplate& s) {
      s.AttackMustBeInRange = false;
      s.ChantTimeMS = r.chant ? 500 : 0;
    });
    Ref<StateSkill> s = Launch(t);
    // One update puts the execution into its chant or first action; the cancelable flag checked
    // below belongs to that running action.
    Step();
    ASSERT_EQ(caster->Running(), s.get());
    // Ask first, move second: onBlock only answers the question, while startMoveTo may really
    // replace the state.
    EXPECT_EQ(s->onBlock(nullptr), r.allowed);  // a plain move
    EXPECT_EQ(caster->startMoveTo(20, 10), r.allowed);
    TearDown();
  }
}

TEST_F(UnitSkillExecutionTest, WithTheEventQueueClosedAChantStillWaitsAndLaunchesOnce) {
  struct Run {
    int32_t launchedAt = 0;
    int32_t launches = 0;
    int32_t heard = 0;
    int32_t mp = 0;
    bool chantEvent = false;
  };
  auto run = [&](bool closed) {
    SetUp();
    // Closed before the caster exists, so the whole run goes without queued events. The counts
    // below come from direct callbacks and from the unit's own state, not from `sent`.
    zone->CloseQueueEvent(closed);
    AddCaster();
    Run out;
    caster->OnLaunchSkill().Add([&](InstanceUnit&, SkillState&) { ++out.heard; });
    Ref<SkillTemplate> t =
        SkillBuilder(7).CoolDown(5000).Action(ActionBuilder(300)).With([](SkillTemplate& s) {
          s.AttackMustBeInRange = false;
          s.ChantTimeMS = 500;
          s.CostMP = 10;
        });
    Ref<StateSkill> s = Launch(t);
    int32_t launchedHeard = 0;
    // Added after Launch returned and still in time, because the 500 ms chant puts the real launch
    // several updates later.
    s->OnSkillLaunched().Add([&](StateSkill&) { ++launchedHeard; });
    // Twelve updates are 1200 ms, enough for the 500 ms chant and the 300 ms action. The cooldown
    // of 5000 ms is still running at the end.
    for (int32_t update = 1; update <= 12; ++update) {
      Step(1, 100);
      if (out.launchedAt == 0 && caster->LaunchSkillCount(7) > 0) out.launchedAt = update;
    }
    EXPECT_EQ(launchedHeard, 1);
    EXPECT_EQ(caster->Running(), nullptr);
    out.launches = caster->LaunchSkillCount(7);
    // Everything is read from the caster before TearDown, which disposes the zone that holds it.
    out.mp = caster->CurrentMP();
    out.chantEvent = !Sent<UnitChantSkillEvent>().empty();
    TearDown();
    return out;
  };
  const Run shown = run(false);
  const Run headless = run(true);
  // The timer reports its end on the update after 500 ms: the sixth.
  EXPECT_EQ(shown.launchedAt, 6);
  EXPECT_EQ(headless.launchedAt, shown.launchedAt);
  for (const Run& r : {shown, headless}) {
    EXPECT_EQ(r.launches, 1);
    EXPECT_EQ(r.heard, 1);
    // 50 MP less one cost of 10. A second charge would leave 30.
    EXPECT_EQ(r.mp, 40);
  }
  EXPECT_TRUE(shown.chantEvent);
  // The single difference expected between the runs is that the announcement is missing; timing,
  // cost and callbacks agree.
  EXPECT_FALSE(headless.chantEvent);
}

// --- Interruptions ---

TEST_F(UnitSkillExecutionTest, RunningSkillDecidesWhoMayTakeOver) {
  // The first three flags set up the running action, `make` builds the state that wants to take
  // over, and the last three are the expected outcome: whether it may, whether the combo index
  // falls back to 0, and whether the rules hear of a blocked skill.
  struct Row {
    const char* name;
    bool noneBlock;
    bool cancelableBySkill;
    bool cancelable;
    // Makes the requested state on the caster; `attacker` may strike.
    Ref<InstanceUnit::State> (*make)(InstanceUnit& caster, InstanceUnit& attacker);
    bool allowed;
    bool resetsCombo;
    bool toldRules;
  };
  // Death and stun get through even a none-block action, while a hit does not. A hit, a stun or
  // death resets the combo; a takeover by another skill or by a move leaves it. The rules are told
  // only when a hit that carries an attack source succeeds, so the plain hit passes unreported.
  const Row rows[] = {
      {"dead", true, false, false, [](InstanceUnit& c, InstanceUnit&) -> Ref<InstanceUnit::State> {
         return New<InstanceUnit::StateDead>(c, nullptr, false);
       }, true, true, false},
      {"stun", true, false, false, [](InstanceUnit& c, InstanceUnit&) -> Ref<InstanceUnit::State> {
         return New<InstanceUnit::StateStun>(c);
       }, true, true, false},
      {"skill hit", false, false, false, SkillHit, true, true, true},
      {"plain hit", false, false, false, [](InstanceUnit& c, InstanceUnit&) -> Ref<InstanceUnit::State> {
         return New<InstanceUnit::StateDamage>(c);
       }, true, true, false},
      {"hit during none-block", true, false, false, SkillHit, false, false, false},
      {"counter skill", false, false, false, [](InstanceUnit& c, InstanceUnit&) { return SkillRequest(c, 8, true, 0); },
       true, false, false},
      {"higher priority", false, false, false, [](InstanceUnit& c, InstanceUnit&) { return SkillRequest(c, 9, false, 2); },
       true, false, false},
      {"same priority", false, false, false, [](InstanceUnit& c, InstanceUnit&) { return SkillRequest(c, 10, false, 1); },
       false, false, false},
      {"same priority, cancelable by skill", false, true, false,
       [](InstanceUnit& c, InstanceUnit&) { return SkillRequest(c, 10, false, 1); }, true, false, false},
      {"move", false, false, false, [](InstanceUnit& c, InstanceUnit&) -> Ref<InstanceUnit::State> {
         return New<InstanceUnit::StateMove>(c, 20.0f, 10.0f);
       }, false, false, false},
      {"move, cancelable", false, false, true, [](InstanceUnit& c, InstanceUnit&) -> Ref<InstanceUnit::State> {
         return New<InstanceUnit::StateMove>(c, 20.0f, 10.0f);
       }, true, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    AddCaster();
    ExecUnit* attacker = Add("attacker", 2, 12, 10);
    // Two actions are needed so that the combo has an index 1 to stand on.
    Ref<SkillTemplate> t = SkillBuilder(7)
                               .Action(ActionBuilder(1000).Cancelable(r.cancelable).With([&](UnitActionData& a) {
                                 a.IsNoneBlock = r.noneBlock;
                                 a.IsCancelableBySkill = r.cancelableBySkill;
                               }))
                               .Action(ActionBuilder(1000))
                               .With([](SkillTemplate& s) {
                                 s.AttackMustBeInRange = false;
                                 s.IsSingleAction = true;
                                 // Requested skills have priority 2 or 1 against this 1, which
                                 // gives the higher and the equal case. The counter skill asks
                                 // with 0 and gets in all the same.
                                 s.ActionPriority = 1;
                               });
    Ref<StateSkill> s = Launch(t);
    Step();
    ASSERT_EQ(caster->Running(), s.get());
    SkillState& ss = *caster->getSkillState(7);
    // Set by hand, because at the initial index 0 a reset could not be told from no change.
    ss.SetActionIndex(1);
    // Drops the events and rule calls of the launch, so what is checked below comes from the
    // takeover alone.
    log.clear();
    rules.formula->calls.clear();
    const Ref<InstanceUnit::State> next = r.make(*caster, *attacker);
    EXPECT_EQ(caster->changeState(next), r.allowed);
    EXPECT_EQ(ss.ActionIndex(), r.resetsCombo ? 0 : 1);
    // An accepted takeover sends the block event at once; "stop" is not in the log at this point
    // because no further update has run. A refused one sends nothing.
    EXPECT_EQ(log, r.allowed ? std::vector<std::string>{"block"} : std::vector<std::string>{});
    EXPECT_EQ(rules.formula->Count("BlockTargetSkill"), r.toldRules ? 1 : 0);
    if (r.toldRules) {
      // The arguments are the striking unit, the unit struck, the skill of the attack and the
      // skill that was blocked.
      EXPECT_EQ(rules.formula->calls.back(), (Zone::testing::FormulaCall{"BlockTargetSkill", "attacker,caster,31,7"}));
    }
    TearDown();
  }
}

TEST_F(UnitSkillExecutionTest, NoneBlockActionHoldsTheUnitsNoneBlockForItsLength) {
  AddCaster();
  Launch(SkillBuilder(7)
             .Action(ActionBuilder(300).With([](UnitActionData& a) { a.IsNoneBlock = true; }))
             .With([](SkillTemplate& t) { t.AttackMustBeInRange = false; }));
  // Launching does not set the flag; the first update, which begins the action, does.
  EXPECT_FALSE(caster->IsNoneBlock());
  Step(1, 100);
  EXPECT_TRUE(caster->IsNoneBlock());
  // 500 ms in all, past the action's 300, so the flag must have been given back.
  Step(4, 100);
  EXPECT_FALSE(caster->IsNoneBlock());
}

// The second launch acts as an off switch. Its null result is not a refusal here: the running
// execution is marked done and idle is queued as the next state.
TEST_F(UnitSkillExecutionTest, SecondLaunchOfARunningManuallyCancelableSkillSwitchesItOff) {
  AddCaster();
  Ref<SkillTemplate> t = SkillBuilder(7)
                             .Action(ActionBuilder(1000).With([](UnitActionData& a) { a.IsCancelableBySkill = true; }))
                             .With([](SkillTemplate& s) {
                               s.AttackMustBeInRange = false;
                               s.IsManuallyCancelable = true;
                             });
  Ref<StateSkill> s = Launch(t);
  Step();
  ASSERT_EQ(caster->Running(), s.get());
  EXPECT_EQ(Launch(t), nullptr);
  EXPECT_TRUE(s->IsDone());
  // Checked in the next slot because no update has run since the switch-off.
  EXPECT_NE(dynamic_cast<InstanceUnit::StateIdle*>(caster->Next()), nullptr);
}

// --- Combo ---

TEST_F(UnitSkillExecutionTest, SingleActionSkillLaunchedThreeTimesPlaysItsActionsInTurn) {
  AddCaster();
  Ref<SkillTemplate> t = SkillBuilder(7)
                             .Action(ActionBuilder(100))
                             .Action(ActionBuilder(100))
                             .Action(ActionBuilder(100))
                             .With([](SkillTemplate& s) {
                               s.AttackMustBeInRange = false;
                               s.IsSingleAction = true;
                               // The launches follow each other after 6 updates of 33 ms, about
                               // 200 ms, well inside this time, so the combo goes on instead of
                               // starting over.
                               s.SingleActionCoolDownMS = 2000;
                             });
  std::vector<int32_t> played;
  std::vector<Ref<StateSkill>> executions;
  for (int32_t i = 0; i < 3; ++i) {
    Ref<StateSkill> s = Launch(t);
    ASSERT_NE(s, nullptr) << "launch " << i;
    // Read after one update, while the 100 ms action still runs.
    Step();
    played.push_back(s->CurrentActionIndex());
    executions.push_back(s);
    Step(5);  // the action ends and the unit is idle again
    EXPECT_TRUE(s->IsDone());
  }
  EXPECT_EQ(played, (std::vector<int32_t>{0, 1, 2}));
  // The launch events must carry the same indexes, so that a client plays the same action as the
  // server.
  std::vector<int32_t> announced;
  for (auto* e : Sent<UnitLaunchSkillEvent>()) announced.push_back(e->action_index());
  EXPECT_EQ(announced, (std::vector<int32_t>{0, 1, 2}));
  // Each launch is an execution of its own; the combo index survives between them in the
  // SkillState. The vector keeps all three alive, so a reused address cannot make two of them look
  // equal.
  EXPECT_NE(executions[0], executions[1]);
  EXPECT_NE(executions[1], executions[2]);
}

// --- Moves toward the target ---

TEST_F(UnitSkillExecutionTest, MoveToTargetActionIsSkippedWhenTheTargetAlreadyTouches) {
  AddCaster();
  // Half a unit away, closer than the two bodies are wide, so they touch from the start.
  ExecUnit* target = Add("target", 2, 10.5f, 10);
  Ref<StateSkill> s = Launch(SkillBuilder(7)
                                 .Action(ActionBuilder(500).With([](UnitActionData& a) { a.IsMoveToTarget = true; }))
                                 .Action(ActionBuilder(500))
                                 .With([](SkillTemplate& t) { t.AttackMustBeInRange = false; }),
                             Param(target->ID(), nullptr, false));
  ASSERT_NE(s, nullptr);
  Step();
  EXPECT_EQ(s->CurrentActionIndex(), 1);
  const auto changes = Sent<UnitSkillActionChangeEvent>();
  // One update of 33 ms is enough although the first action lasts 500 ms: it is skipped, not
  // played. The skip is announced as an ordinary action change, once.
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0]->ActionIndex, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"launch", "change"}));
}

TEST_F(UnitSkillExecutionTest, MoveToTargetActionEndsWhenTheTargetIsReached) {
  AddCaster();
  ExecUnit* target = Add("target", 2, 20, 10);
  Ref<StateSkill> s = Launch(SkillBuilder(7)
                                 .Action(ActionBuilder(5000).With([](UnitActionData& a) {
                                   a.IsMoveToTarget = true;
                                   // 30 per second is 3 per 100 ms update, so X goes 10, 13, 16,
                                   // 19. The action's 5000 ms are far from used up, so only the
                                   // touch can end it.
                                   a.MoveToTargetSpeedSEC = 30;
                                   // Keeps the caster one unit short of the target at 20, hence
                                   // the 19 expected below.
                                   a.MoveToTargetMinIntervalDistance = 1;
                                 }))
                                 .Action(ActionBuilder(500))
                                 .With([](SkillTemplate& t) { t.AttackMustBeInRange = false; }),
                             Param(target->ID(), nullptr, false));
  ASSERT_NE(s, nullptr);
  int32_t changedAt = 0;
  for (int32_t update = 1; update <= 20 && changedAt == 0; ++update) {
    Step(1, 100);
    if (s->CurrentActionIndex() == 1) changedAt = update;
  }
  // 3 per update toward (19, 10), beside the target, reached on the
  // third; the fourth finds the touch and moves on.
  EXPECT_EQ(changedAt, 4);
  EXPECT_NEAR(caster->X(), 19.0f, 1e-4f);
  EXPECT_EQ(Sent<UnitSkillActionChangeEvent>().size(), 1u);
}

TEST_F(UnitSkillExecutionTest, LaunchNeedsAPointForAFirstActionThatClosesInOrCharges) {
  AddCaster();
  for (auto flag : {&UnitActionData::IsMoveToTarget, &UnitActionData::IsChargeByBodyHit}) {
    // Static, so the ID grows over the passes (21, then 22). Launch reuses a known ID, and with a
    // fixed one the second pass would test the first flag again.
    static int32_t id = 20;
    Ref<SkillTemplate> t = SkillBuilder(++id)
                               .Action(ActionBuilder(300).With([&](UnitActionData& a) { a.*flag = true; }))
                               .With([](SkillTemplate& s) { s.AttackMustBeInRange = false; });
    // With neither a target unit nor a point there is nowhere to move. The skill itself has been
    // added by now, so the next line launches the same one and differs only in the point.
    EXPECT_EQ(Launch(t), nullptr);
    EXPECT_NE(Launch(t, Param(0, New<Vector2>(20.0f, 10.0f), false)), nullptr);
    // Twelve updates are 396 ms, more than the action's 300.
    Step(12);  // over before the next launch
  }
}

// --- Body hits ---

TEST_F(UnitSkillExecutionTest, BodyHitStrikesEachUnitOncePerExecution) {
  AddCaster();
  ExecUnit* target = Add("target", 2, 10.5f, 10, UnitBuilder(2).HP(100).DamageTime(0));
  Ref<SkillTemplate> t = SkillBuilder(7)
                             .Action(ActionBuilder(300).BodyHit(10, 1))
                             .Action(ActionBuilder(300).BodyHit(10, 1))
                             .With([](SkillTemplate& s) { s.AttackMustBeInRange = false; });
  ASSERT_NE(Launch(t), nullptr);
  // 1000 ms cover both actions of 300 ms each. The units already struck are remembered for the
  // execution and not for the action, so the second sweep adds nothing.
  Step(10, 100);  // both actions sweep over the target on every update
  // One hit of 10. A memory kept per action would give 80, one kept per update even less.
  EXPECT_EQ(target->CurrentHP(), 90);
  EXPECT_EQ(rules.formula->Count("OnHit"), 1);
  ASSERT_NE(Launch(t), nullptr);  // a new execution strikes again
  Step(10, 100);
  EXPECT_EQ(target->CurrentHP(), 80);
}

// --- Key frames ---

TEST_F(UnitSkillExecutionTest, SpellTargetPointFartherThanTheRangeIsPulledInToExactlyTheRange) {
  AddCaster();
  struct Row {
    float x, y;
    float ex, ey;
  };
  // The caster stands at (10, 10) with range 5. The first point is 20 away along x and becomes 15.
  // The second is off by (30, 40), length 50, and is scaled by 5 / 50 to (3, 4), giving (13, 14).
  // The third is 2 away and stays.
  const Row rows[] = {{30, 10, 15, 10}, {40, 50, 13, 14}, {12, 10, 12, 10}};
  int32_t id = 40;
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.x << "," << r.y);
    Ref<SkillTemplate> t = SkillBuilder(++id).Range(5).Action(ActionBuilder(100).Frame(KeyFrameBuilder(0).Spell(3))).With(
        [](SkillTemplate& s) { s.AttackMustBeInRange = false; });
    // The test keeps this reference because the pull-in changes the very object passed as the
    // parameter.
    auto point = New<Vector2>(r.x, r.y);
    ASSERT_NE(Launch(t, Param(0, point, false)), nullptr);
    Step(3, 100);
    EXPECT_NEAR(point->x, r.ex, 1e-4f);
    EXPECT_NEAR(point->y, r.ey, 1e-4f);
    EXPECT_LE(CommonLang::MathVector::getDistance(10, 10, point->x, point->y), 5.0f + 1e-5f);
    // The spell of the caster's own template copy carries the skill.
    const auto& frame = (*(*caster->getSkill(id)->ActionQueue)[0]->KeyFrames)[0];
    EXPECT_EQ(frame->Spell->FromSkillID, id);
  }
  // One spell per row; moving the point in does not drop the launch.
  EXPECT_EQ(rules.formula->Count("TryLaunchSpell(LaunchSpell)"), 3);
}

TEST_F(UnitSkillExecutionTest, EffectEventsCarryTheTargetOrZero) {
  AddCaster();
  ExecUnit* target = Add("target", 2, 12, 10);
  Ref<SkillTemplate> t = SkillBuilder(7).Action(ActionBuilder(100).Frame(EffectFrame(0))).With([](SkillTemplate& s) {
    s.AttackMustBeInRange = false;
  });
  ASSERT_NE(Launch(t), nullptr);
  // Lets the first execution finish, so the second launch of the same skill starts cleanly.
  Step(3, 100);
  ASSERT_NE(Launch(t, Param(target->ID(), nullptr, false)), nullptr);
  Step(3, 100);
  const auto effects = Sent<UnitEffectEvent>();
  ASSERT_EQ(effects.size(), 2u);
  // The launch without a target must send 0 and not an ID left over from elsewhere.
  EXPECT_EQ(effects[0]->targetId, 0u);
  EXPECT_EQ(effects[1]->targetId, target->ID());
  EXPECT_EQ(effects[0]->skillId, 7);
}

TEST_F(UnitSkillExecutionTest, AttackFrameHitsByTheShapeOfTheSkill) {
  struct Row {
    const char* name;
    // Changes the template before it is launched.
    void (*shape)(SkillTemplate&);
    int64_t frontHP;
    int64_t behindHP;
  };
  // Both enemies stand 3 units from the caster, one on each side and within the range of 5, so
  // distance does not separate them and the shape alone decides. A hit takes 30, which leaves 70.
  // Only the round shape reaches the one behind.
  const Row rows[] = {
      {"single target", [](SkillTemplate&) {}, 70, 100},
      {"fan", [](SkillTemplate& t) { t.AttackAngle = 1.0f; }, 70, 100},
      {"override round", [](SkillTemplate& t) {
         auto shape = New<UnitActionData::AttackShape>();
         shape->AShape = UnitActionData::AttackShape::Shape::Round;
         shape->AttackRange = 5;
         (*t.ActionQueue)[0]->OverrideAttackShape = shape;
       }, 70, 70},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    AddCaster();
    ExecUnit* front = Add("front", 2, 13, 10, UnitBuilder(2).HP(100));
    ExecUnit* behind = Add("behind", 2, 7, 10, UnitBuilder(2).HP(100));
    Ref<SkillTemplate> t = SkillBuilder(7).Range(5).Action(ActionBuilder(300).Frame(KeyFrameBuilder(0).Attack(30)));
    r.shape(*t);
    ASSERT_NE(Launch(t, Param(front->ID(), nullptr, false)), nullptr);
    Step(1, 100);
    EXPECT_EQ(front->CurrentHP(), r.frontHP);
    EXPECT_EQ(behind->CurrentHP(), r.behindHP);
    TearDown();
  }
}

TEST_F(UnitSkillExecutionTest, StatusFrameChangesTheFlagsForTheRestOfTheAction) {
  AddCaster();
  Ref<SkillTemplate> t = SkillBuilder(7)
                             .Action(ActionBuilder(1000).Frame(KeyFrameBuilder(200).With([](UnitActionData::KeyFrame& k) {
                               // The action starts with neither flag set by the builder, so the
                               // change seen below comes from this frame.
                               k.ChangeStatus = New<UnitActionData::StatusChange>();
                               k.ChangeStatus->IsCancelable = true;
                               k.ChangeStatus->IsCancelableBySkill = true;
                             })))
                             .With([](SkillTemplate& s) { s.AttackMustBeInRange = false; });
  Ref<StateSkill> s = Launch(t);
  // At 100 ms the frame at 200 has not been reached; the next update lands on it exactly, which
  // already counts.
  Step(1, 100);
  EXPECT_FALSE(s->IsCancelableByMove());
  Step(1, 100);
  EXPECT_TRUE(s->IsCancelableByMove());
  EXPECT_TRUE(s->IsCancelableBySkill());
  // The flags are not just reported: a real move is accepted while the 1000 ms action is still
  // running.
  EXPECT_TRUE(caster->startMoveTo(30, 10));
}

TEST_F(UnitSkillExecutionTest, JumpToTargetArcsAndLandsBesideTheTarget) {
  AddCaster();
  ExecUnit* target = Add("target", 2, 20, 10);
  Ref<StateSkill> s = Launch(SkillBuilder(7)
                                 .Action(ActionBuilder(1000).With([](UnitActionData& a) {
                                   a.IsJumpToTarget = true;
                                   a.JumpToTargetHeightZ = 3;
                                 }))
                                 .With([](SkillTemplate& t) { t.AttackMustBeInRange = false; }),
                             Param(target->ID(), nullptr, false));
  ASSERT_NE(s, nullptr);
  // Half of the time gives half of the way: 10 + 8 / 2 = 14.
  Step(5, 100);
  // Bodies of 1 each: 8 of the 10 are covered in 1000 ms.
  EXPECT_NEAR(caster->X(), 14.0f, 1e-4f);
  EXPECT_NEAR(caster->Z(), 3.0f, 1e-4f);  // the top of the arc at 500 ms
  // Eleven updates in total, 1100 ms, so the jump is over and the unit has left the skill. The
  // caster rests at 18, two body widths of 1 short of the target at 20.
  Step(6, 100);
  EXPECT_NEAR(caster->X(), 18.0f, 1e-4f);
  EXPECT_EQ(caster->Running(), nullptr);
  EXPECT_EQ(caster->Z(), 0.0f);
}

TEST_F(UnitSkillExecutionTest, ChargeRunsStraightForItsTime) {
  AddCaster();
  Ref<StateSkill> s = Launch(SkillBuilder(7)
                                 .Action(ActionBuilder(1000).With([](UnitActionData& a) {
                                   a.IsChargeByBodyHit = true;
                                   a.ChargSpeedSEC = 10;
                                   // 10 per second for 300 ms is 3 units, from X 10 to 13. The
                                   // charge is shorter than its action, and the 600 ms stepped
                                   // below would carry the caster to 16 if the action's length
                                   // were used instead.
                                   a.ChargTimeMS = 300;
                                 }))
                                 .With([](SkillTemplate& t) { t.AttackMustBeInRange = false; }),
                             Param(0, New<Vector2>(10.0f, 30.0f), false));
  ASSERT_NE(s, nullptr);
  Step(6, 100);
  // No target unit: along the facing at the launch check, before the
  // launch turned the caster toward the point.
  EXPECT_NEAR(caster->X(), 13.0f, 1e-4f);
  EXPECT_NEAR(caster->Y(), 10.0f, 1e-4f);
}

TEST_F(UnitSkillExecutionTest, MoveFrameStartsAHitMoveWithItsFlightAndTheActionEndStopsIt) {
  AddCaster();
  Ref<SkillTemplate> t = SkillBuilder(7)
                             .Action(ActionBuilder(300).Frame(KeyFrameBuilder(0).With([](UnitActionData::KeyFrame& k) {
                               k.Move = New<StartMove>();
                               k.Move->SpeedSEC = 10;
                               // Longer than both actions together, so within this test only the
                               // end of the action can stop the move.
                               k.Move->KeepTimeMS = 2000;
                               k.Move->ZSpeedSEC = 5;
                             })))
                             .Action(ActionBuilder(300))
                             .With([](SkillTemplate& s) { s.AttackMustBeInRange = false; });
  ASSERT_NE(Launch(t), nullptr);
  Step(1, 100);
  InstanceUnit::HitMoveSpeed* move = caster->CurrentHitMove();
  ASSERT_NE(move, nullptr);
  EXPECT_TRUE(move->IsFly());
  // The vertical speed is what makes the move a flight, and clients learn of it from a single jump
  // event.
  const auto jumps = Sent<UnitJumpEvent>();
  ASSERT_EQ(jumps.size(), 1u);
  EXPECT_EQ(jumps[0]->ZSpeed, 5.0f);
  Step(2, 100);  // the first action ends: its move with it
  // The move is fetched again and not read through `move`, because the unit may have dropped it;
  // both a cleared and an ended move are accepted.
  EXPECT_TRUE(caster->CurrentHitMove() == nullptr || caster->CurrentHitMove()->IsEnd());
}

TEST_F(UnitSkillExecutionTest, SelfBuffFrameAsksTheRulesFirst) {
  AddCaster();
  // Two frames, and only the later one carries a buff. A count of 2 below would mean that the
  // rules are asked for frames that have none.
  Ref<SkillTemplate> t =
      SkillBuilder(7).Action(ActionBuilder(300).Frame(KeyFrameBuilder(0)).Frame(KeyFrameBuilder(100).SelfBuff(4)))
          .With([](SkillTemplate& s) { s.AttackMustBeInRange = false; });
  ASSERT_NE(Launch(t), nullptr);
  Step(3, 100);
  // Asked for the frame with a buff only.
  EXPECT_EQ(rules.formula->Count("TryAddSelfBuff"), 1);
}

TEST_F(UnitSkillExecutionTest, BlinkFrameMovesTheCasterBetweenItsTwoEffects) {
  AddCaster();
  auto begin = New<LaunchEffect>();
  begin->Name = "begin";
  auto end = New<LaunchEffect>();
  end->Name = "end";
  Ref<SkillTemplate> t = SkillBuilder(7)
                             .Action(ActionBuilder(300).Frame(KeyFrameBuilder(0).With([&](UnitActionData::KeyFrame& k) {
                               k.Blink = New<BlinkMove>();
                               k.Blink->Distance = 5;
                               k.Blink->BeginEffect = begin;
                               k.Blink->TargetEffect = end;
                             })))
                             .With([](SkillTemplate& s) { s.AttackMustBeInRange = false; });
  ASSERT_NE(Launch(t), nullptr);
  Step(1, 100);
  // Five units along the facing, from 10 to 15, within the update that plays the frame.
  EXPECT_NEAR(caster->X(), 15.0f, 1e-4f);
  const auto effects = Sent<UnitEffectEvent>();
  ASSERT_EQ(effects.size(), 2u);
  // The order matters: the begin effect has to go out before the one at the destination.
  EXPECT_EQ(effects[0]->effect->Name, Str("begin"));
  EXPECT_EQ(effects[1]->effect->Name, Str("end"));
  // The jump in position is also sent as a forced sync, once.
  EXPECT_EQ(Sent<UnitForceSyncPosEvent>().size(), 1u);
}

// --- Steering ---

TEST_F(UnitSkillExecutionTest, SteeredCasterFacesTheLastSteeredPointAtStop) {
  AddCaster(10, 10, UnitBuilder(1).HP(100).Speed(10));
  Ref<StateSkill> s = Launch(SkillBuilder(7)
                                 .Action(ActionBuilder(300).With([](UnitActionData& a) { a.IsControlMoveable = true; }))
                                 .With([](SkillTemplate& t) { t.AttackMustBeInRange = false; }));
  Step(1, 100);
  // Given after the first update, because steering works only while the running action permits it.
  // From (10, 10) the offset to the point is (0, 20).
  s->setMoveTo(10.0f, 30.0f);  // steps toward (10, 30) while the action lets it
  Step(1, 100);
  const float y = caster->Y();
  EXPECT_GT(y, 10.0f);
  // Runs past the end of the 300 ms action, so the stop has turned the caster.
  Step(5, 100);
  ASSERT_EQ(caster->Running(), nullptr);
  // The point given by the caster's position at stop plus the offset to
  // the steered point, seen from that position: along +y.
  EXPECT_NEAR(caster->Direction(), CommonLang::MathVector::getDegree(0.0f, 1.0f), 1e-5f);
  ASSERT_NE(s->StopFaceTo(), nullptr);
  // 20 is the offset 30 - 10 and not a place on the map; a stored map point would give 30.
  EXPECT_NEAR(s->StopFaceTo()->y, 20.0f, 1e-4f);
}

TEST_F(UnitSkillExecutionTest, ClientDrivenCasterTakesItsPositionFromTheClient) {
  AddCaster();
  // Switched before the launch, so the whole execution is driven by the client.
  caster->serverDriven = false;
  Ref<StateSkill> s = Launch(SkillBuilder(7)
                                 .Action(ActionBuilder(300).With([](UnitActionData& a) { a.IsControlMoveable = true; }))
                                 .With([](SkillTemplate& t) { t.AttackMustBeInRange = false; }));
  Step(1, 100);
  s->setMoveTo(10.0f, 30.0f);  // ignored: the client drives
  // The reported position and facing replace the server's own; they are compared after one more
  // update, which must not undo them.
  s->doUpdatePosByClient(UnitUpdatePosAction(caster->ID(), false, 14, 12, 1.5f, 0));
  Step(1, 100);
  EXPECT_FLOAT_EQ(caster->X(), 14.0f);
  EXPECT_FLOAT_EQ(caster->Y(), 12.0f);
  EXPECT_FLOAT_EQ(caster->Direction(), 1.5f);
  // The ignored setMoveTo must not leave a point behind, since turning toward it at the stop would
  // override the client's facing.
  EXPECT_EQ(s->StopFaceTo(), nullptr);
}

}  // namespace
}  // namespace CommonAI::Zone::Instance

// The unit's events, hooks, per-unit variables and flat accessors.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "zone/data/item_template.h"
#include "zone/data/launch_effect.h"
#include "zone/data/unit_info.h"
#include "zone/instance/instance_item.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/message_bases.h"
#include "zone/messages/object_events.h"
#include "zone/messages/player_events.h"
#include "zone/messages/unit_events.h"
#include "zone/units/environment_var.h"
#include "zone/tests/kit/scripted_formula.h"
#include "zone/units/instance_guard.h"
#include "zone/units/instance_unit_buffs.h"
#include "zone/units/unit_statistic.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::Dyn;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using Log = std::vector<std::string>;

// A unit kind that opens the protected raisers and hooks and logs the
// hooks it overrides.
class HookUnit : public InstanceGuard {
 public:
  // Passes the creation key through to the base, since units are made by InstanceUnit::Create and
  // not directly.
  HookUnit(CreateKey key, InstanceZone& zone, const Ref<UnitInfo>& info, const Str& name,
           uint8_t force, int32_t level)
      : InstanceGuard(key, zone, info, name, force, level) {}

  using InstanceUnit::beAttackedUnit;
  using InstanceUnit::onAttackedUnit;
  using InstanceUnit::onCuredUnit;
  using InstanceUnit::onResetAI;
  using InstanceUnit::onTryToStageDamage;
  using InstanceUnit::raiseAdded;
  using InstanceUnit::raiseLaunchSkill;
  using InstanceUnit::raisePickUnit;
  using InstanceUnit::raiseRemoved;
  using InstanceUnit::raiseSkillAdded;
  using InstanceUnit::raiseSkillChanged;
  using InstanceUnit::raiseSkillRemoved;
  using InstanceUnit::raiseStateChanged;
  using InstanceUnit::raiseTryAddSkill;
  using InstanceUnit::raiseTryPickUnit;
  using InstanceUnit::raiseUpdate;

  // Logs without calling the guard's version, so the guard's own decisions don't mix into the hook
  // tests.
  void doSomething() override { log.push_back("doSomething"); }
  void onAction(ObjectAction&) override { log.push_back("onAction"); }

  Log log;
};

// A zone without catalogue or scene whose units are HookUnits.
class HookZone : public InstanceZone {
 public:
  HookZone() : InstanceZone(nullptr, nullptr, nullptr, 1, 100, 7) {}
  // Whatever the info says, the zone makes HookUnits. The fixture's AddUnit relies on this when it
  // casts without a check.
  Ref<InstanceUnit> CreateUnit(const Ref<UnitInfo>& info, const Str& name, uint8_t force,
                               int32_t level) override {
    return InstanceUnit::Create<HookUnit>(*this, info, name, force, level);
  }
};

// The 100 health points are the base for the sums in the hp test; turnable matters to the
// direction test alone.
Ref<UnitInfo> MakeInfo(bool turnable = true) {
  auto info = New<UnitInfo>();
  info->UType = UnitInfo::UnitType::TYPE_MONSTER;
  info->HealthPoint = 100;
  info->IsTurnable = turnable;
  return info;
}

class UnitHooksTest : public ::testing::Test {
 protected:
  // Places a unit of force 1 at (10, 10) facing 0. The static_cast holds because HookZone creates
  // no other class. EXPECT_NE is used since the ASSERT macros don't work in a function that
  // returns a value.
  HookUnit& AddUnit(bool turnable = true) {
    InstanceUnit* unit = zone->AddUnit(MakeInfo(turnable), "hook", 1, 1, 10, 10, 0);
    EXPECT_NE(unit, nullptr);
    return static_cast<HookUnit&>(*unit);
  }

  // Picks the events of one type, or of a type derived from it, out of the zone's sending queue
  // and keeps their order. The queue owns them, so the pointers last no longer than the events
  // stay queued or are held elsewhere. Tests read differences or exact counts from the size.
  template <class T>
  std::vector<T*> Queued() const {
    std::vector<T*> ret;
    for (const Ref<Event>& e : zone->SendingEvents()) {
      if (auto* t = dynamic_cast<T*>(e.get())) ret.push_back(t);
    }
    return ret;
  }

  // GoogleTest builds a new fixture for each test, so each one starts with its own zone and an
  // empty history. Tests that need another zone simply assign a new one.
  Ref<HookZone> zone = New<HookZone>();
};

// Puts the process-wide switch back however the test ends.
class AlwaysSyncScope {
 public:
  // The old value is saved in the initialiser list, which runs before the body overwrites the
  // switch.
  explicit AlwaysSyncScope(bool on) : mSaved(EnvironmentVar::ALWAYS_SYNC_ENVIRONMENT_VAR) {
    EnvironmentVar::ALWAYS_SYNC_ENVIRONMENT_VAR = on;
  }
  ~AlwaysSyncScope() { EnvironmentVar::ALWAYS_SYNC_ENVIRONMENT_VAR = mSaved; }

 private:
  bool mSaved;
};

// --- Per-unit variables ---

struct SetStep {
  Dyn value;
  bool sync;
};

// One row sets a single variable several times in a row. The events number counts what those sets
// queue, and finalSync is the flag the variable holds after the last of them.
struct SyncCase {
  const char* name;
  bool always;
  bool closeQueue;
  std::vector<SetStep> steps;
  size_t events;
  bool finalSync;
};

TEST_F(UnitHooksTest, EnvironmentVarSyncFollowsIdentityAndTheCreationFlag) {
  const Str text("hello");
  // Made once and used by both steps of its row, because the rule for objects looks at whether the
  // reference is the same one.
  const Ref<CommonLang::Object> object = New<UnitInfo>();
  // Two rules show here. The flag given at creation decides for good: a later false doesn't stop
  // the third number from being sent, and a later true doesn't wake a variable created with false.
  // And setting the same text, object or null again is no change, while a number or truth value
  // counts as changed on each set, even 5 after 5.
  const std::vector<SyncCase> cases = {
      {"same text again sends once", false, false, {{text, true}, {text, true}}, 1, true},
      {"another text sends again", false, false, {{text, true}, {Str("bye"), true}}, 2, true},
      {"a number set anew always counts",
       false,
       false,
       {{int32_t{5}, true}, {int32_t{5}, true}, {int32_t{5}, false}},
       3,
       true},
      {"a truth value set anew counts", false, false, {{true, true}, {true, true}}, 2, true},
      {"same object again sends once", false, false, {{object, true}, {object, true}}, 1, true},
      {"null again sends once", false, false, {{Dyn(), true}, {Dyn(), true}}, 1, true},
      {"unsynchronised never sends",
       false,
       false,
       {{int32_t{1}, false}, {int32_t{2}, true}, {int32_t{3}, true}},
       0,
       false},
      {"always sends unsynchronised and unchanged",
       true,
       false,
       {{text, false}, {text, false}, {int32_t{3}, false}},
       3,
       false},
      {"sent while the zone holds back events", false, true, {{int32_t{1}, true}}, 1, true},
  };
  for (const SyncCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new zone per row, so no variable or queued event carries over from the row before.
    zone = New<HookZone>();
    HookUnit& unit = AddUnit();
    zone->CloseQueueEvent(c.closeQueue);
    // Lives for one pass of the loop, so a row with the switch on can't affect the next.
    AlwaysSyncScope always(c.always);
    // Adding the unit may have queued events already; only those after this mark are judged.
    const size_t before = Queued<PlayerSyncEnvironmentVarEvent>().size();
    for (const SetStep& step : c.steps) unit.SetEnvironmentVar("v", step.value, step.sync);

    const auto events = Queued<PlayerSyncEnvironmentVarEvent>();
    ASSERT_EQ(events.size() - before, c.events);
    for (size_t i = before; i < events.size(); ++i) {
      EXPECT_EQ(events[i]->object_id, unit.ID());
      EXPECT_EQ(events[i]->Key, "v");
    }
    auto vars = unit.ListEnvironmentVars();
    ASSERT_EQ(vars->Count(), 1);
    EXPECT_EQ((*vars)[0]->SyncToClient, c.finalSync);
    // The value is stored whether or not it was sent: the unsynchronised row ends with 3 and no
    // event.
    EXPECT_TRUE((*vars)[0]->Value.Equals(c.steps.back().value));
  }
  // The last scope has ended with the loop, so the switch is back at its value from before.
  EXPECT_FALSE(EnvironmentVar::ALWAYS_SYNC_ENVIRONMENT_VAR);
}

TEST_F(UnitHooksTest, EnvironmentVarEventCarriesTheNewValue) {
  HookUnit& unit = AddUnit();
  unit.SetEnvironmentVar("hp", int32_t{5}, true);
  // Sent despite the false, because the variable was created as synchronised.
  unit.SetEnvironmentVar("hp", int32_t{7}, false);
  const auto events = Queued<PlayerSyncEnvironmentVarEvent>();
  ASSERT_EQ(events.size(), 2u);
  // The first event still says 5 after the variable has moved to 7: an event keeps the value of
  // its own moment.
  EXPECT_EQ(events[0]->Value.Signed(), 5);
  EXPECT_EQ(events[1]->Value.Signed(), 7);
  EXPECT_EQ(unit.GetEnvironmentVarAs<int32_t>("hp"), 7);
}

TEST_F(UnitHooksTest, EnvironmentVarWithoutKeyIsIgnored) {
  // With the switch on, any variable that was stored would also be sent, so the empty queue below
  // can't be put down to a missing flag.
  AlwaysSyncScope always(true);
  HookUnit& unit = AddUnit();
  unit.SetEnvironmentVar(Str(), int32_t{1}, true);
  unit.SetEnvironmentVar("", int32_t{1}, true);
  EXPECT_EQ(unit.ListEnvironmentVars()->Count(), 0);
  EXPECT_TRUE(Queued<PlayerSyncEnvironmentVarEvent>().empty());
}

TEST_F(UnitHooksTest, GetEnvironmentVarAsGivesDefaultsAndRefusesOtherTypes) {
  HookUnit& unit = AddUnit();
  HookUnit& other = AddUnit();
  unit.SetEnvironmentVar("text", Str("five"), false);
  unit.SetEnvironmentVar("num", int32_t{5}, false);
  // Holds 5, which would fit into 32 bits, yet reading it as int32_t throws below: the type has to
  // match exactly, no number is converted.
  unit.SetEnvironmentVar("long", int64_t{5}, false);
  unit.SetEnvironmentVar("none", Dyn(), false);
  unit.SetEnvironmentVar("unit", Ref<InstanceUnit>(CommonLang::RefOf<InstanceUnit>(&other)), false);

  // A missing, empty or null key gives the default of the asked type: 0, false or a null text.
  EXPECT_EQ(unit.GetEnvironmentVarAs<int32_t>("missing"), 0);
  EXPECT_EQ(unit.GetEnvironmentVarAs<int32_t>(""), 0);
  EXPECT_EQ(unit.GetEnvironmentVarAs<int32_t>(Str()), 0);
  EXPECT_FALSE(unit.GetEnvironmentVarAs<bool>("missing"));
  EXPECT_TRUE(unit.GetEnvironmentVarAs<Str>("missing").IsNull());
  EXPECT_EQ(unit.GetEnvironmentVarAs<int32_t>("num"), 5);
  EXPECT_EQ(unit.GetEnvironmentVarAs<Str>("text"), "five");
  EXPECT_EQ(unit.GetEnvironmentVarAs<Ref<InstanceUnit>>("unit").get(), &other);
  // A stored null reads as null for texts and objects.
  EXPECT_TRUE(unit.GetEnvironmentVarAs<Str>("none").IsNull());
  EXPECT_EQ(unit.GetEnvironmentVarAs<Ref<InstanceUnit>>("none"), nullptr);

  EXPECT_THROW(unit.GetEnvironmentVarAs<int32_t>("text"), CommonLang::InvalidCastException);
  EXPECT_THROW(unit.GetEnvironmentVarAs<int32_t>("long"), CommonLang::InvalidCastException);
  // A stored null is not the same as a missing key. The missing one gives 0, but a null can't be
  // turned into a number and throws, while texts and objects above simply read as null.
  EXPECT_THROW(unit.GetEnvironmentVarAs<int32_t>("none"), CommonLang::InvalidCastException);
  EXPECT_THROW(unit.GetEnvironmentVarAs<float>("none"), CommonLang::InvalidCastException);
  EXPECT_THROW(unit.GetEnvironmentVarAs<Str>("num"), CommonLang::InvalidCastException);
  // The stored object is a unit, so asking for an item throws instead of giving a null reference.
  EXPECT_THROW(unit.GetEnvironmentVarAs<Ref<InstanceItem>>("unit"),
               CommonLang::InvalidCastException);
}

TEST_F(UnitHooksTest, CurrentUnitVarsAndListsFollowTheMapOrder) {
  HookUnit& unit = AddUnit();
  // Without variables the result is an array of length 0, not null.
  EXPECT_EQ(unit.GetCurrentUnitVars()->Length(), 0);

  // "b" goes in before "a" so that the order below shows insertion order; sorted keys would come
  // out the other way round.
  unit.SetEnvironmentVar("b", int32_t{2}, true);
  unit.SetEnvironmentVar("a", Str("x"), false);
  auto vars = unit.GetCurrentUnitVars();
  ASSERT_EQ(vars->Length(), 2);
  EXPECT_EQ((*vars)[0]->Key, "b");
  EXPECT_EQ((*vars)[0]->Value.Signed(), 2);
  EXPECT_TRUE((*vars)[0]->SyncToClient);
  EXPECT_EQ((*vars)[1]->Key, "a");
  EXPECT_EQ((*vars)[1]->Value.Text(), "x");
  // Unsynchronised variables are listed too; the flag travels with them for the caller to judge.
  EXPECT_FALSE((*vars)[1]->SyncToClient);

  CommonLang::List<Ref<EnvironmentVar>> list;
  // An entry that was there before: the call must append behind it and return the number it added,
  // 2, not the list's new length of 3.
  list.Add(New<EnvironmentVar>("old", false, Dyn()));
  EXPECT_EQ(unit.ListEnvironmentVars(list), 2);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list[1]->Key, "b");
  EXPECT_EQ(list[2]->Key, "a");
}

TEST_F(UnitHooksTest, DisposedUnitDropsAVariableHoldingItself) {
  // Created directly and not added to the zone, so this reference and the variable are what keep
  // it alive.
  Ref<InstanceUnit> unit = InstanceUnit::Create<HookUnit>(*zone, MakeInfo(), "self", 1, 1);
  // Makes a cycle: the unit owns its variables and one of them owns the unit. Reference counting
  // alone would never free it, so Dispose has to drop the variables.
  unit->SetEnvironmentVar("self", unit, false);
  CommonLang::WeakRef<InstanceUnit> weak = unit;
  unit->Dispose();
  unit = nullptr;
  // Once the local reference is gone, an expired weak reference means that nothing else still
  // holds the unit.
  EXPECT_TRUE(weak.expired());
}

// --- Events ---

TEST_F(UnitHooksTest, EachRaiserCallsOnlyItsOwnEvent) {
  HookUnit& unit = AddUnit();
  Log log;
  // Builds a handler that takes any arguments, so the same helper fits events with different
  // signatures. The name is captured by value, since the parameter is gone when the handler runs.
  auto note = [&log](const char* name) { return [&log, name](auto&&...) { log.push_back(name); }; };
  unit.OnActivated().Add(note("activated"));
  unit.OnAttack().Add(note("attack"));
  unit.OnDamage().Add(note("damage"));
  unit.OnDead().Add(note("dead"));
  unit.OnRebirth().Add(note("rebirth"));
  // No row below raises this event, so its handler has to stay silent throughout.
  unit.OnGotInstanceItem().Add(note("got instance item"));
  unit.OnGotInventoryItem().Add(note("got inventory item"));
  unit.OnLostInventoryItem().Add(note("lost inventory item"));
  unit.OnUseItem().Add(note("use item"));
  unit.OnGotBuff().Add(note("got buff"));

  ItemTemplate item;
  InstanceUnit::BuffState buff(nullptr, unit, nullptr, 0, false);
  auto other = New<HookZone>();  // the zone argument is not passed on
  struct Case {
    const char* name;
    std::function<void()> raise;
  };
  const std::vector<Case> cases = {
      {"activated", [&] { unit.callback_onActivated(*other); }},
      {"attack", [&] { unit.callback_onAttack(*other, &unit, 1, nullptr); }},
      {"damage", [&] { unit.callback_onDamage(*other, nullptr, 1, nullptr); }},
      {"dead", [&] { unit.callback_onDead(*other, nullptr); }},
      {"rebirth", [&] { unit.callback_onRebirth(*other); }},
      {"got inventory item", [&] { unit.callback_onGotInventoryItem(*other, item); }},
      {"lost inventory item", [&] { unit.callback_onLostInventoryItem(*other, item); }},
      {"use item", [&] { unit.callback_onUseItem(*other, item, nullptr); }},
      {"got buff", [&] { unit.callback_onGotBuff(*other, buff); }},
  };
  for (const Case& c : cases) {
    log.clear();
    c.raise();
    // Comparing the whole log checks two things at once: the event meant was raised exactly once,
    // and no other listed one along with it.
    EXPECT_EQ(log, Log{c.name});
  }
}

TEST_F(UnitHooksTest, DamageAndAttackCarryLargeAmountsWhole) {
  HookUnit& unit = AddUnit();
  // Above 4,294,967,296, so a cut to 32 bits on the way would arrive as 705,032,704. The negative
  // amount below checks that the sign survives as well.
  const int64_t big = int64_t{5'000'000'000};
  int64_t damage = 0;
  int64_t attack = 0;
  InstanceUnit* attacker = nullptr;
  unit.OnDamage().Add([&](InstanceUnit& u, InstanceUnit* a, int64_t hp, Formula::AttackSource*) {
    EXPECT_EQ(&u, &unit);
    attacker = a;
    damage = hp;
  });
  unit.OnAttack().Add(
      [&](InstanceUnit&, InstanceUnit*, int64_t hp, Formula::AttackSource*) { attack = hp; });
  unit.callback_onDamage(*zone, &unit, big, nullptr);
  unit.callback_onAttack(*zone, &unit, -big, nullptr);
  EXPECT_EQ(damage, big);
  EXPECT_EQ(attack, -big);
  EXPECT_EQ(attacker, &unit);
}

TEST_F(UnitHooksTest, AnsweringEventsAskEveryHandler) {
  HookUnit& unit = AddUnit();
  HookUnit& other = AddUnit();
  EXPECT_TRUE(unit.raiseTryPickUnit(other));  // nobody objects

  Log asked;
  // The refusal sits in the middle on purpose. If the last answer won, the result would be true;
  // if asking stopped at the first no, the log would end after two entries.
  for (bool answer : {true, false, true}) {
    unit.TryPickUnit().Add([&asked, answer](InstanceUnit& u, InstanceUnit& picking) {
      EXPECT_NE(&u, &picking);
      asked.push_back(answer ? "yes" : "no");
      return answer;
    });
  }
  EXPECT_FALSE(unit.raiseTryPickUnit(other));
  EXPECT_EQ(asked, (Log{"yes", "no", "yes"}));

  // A unit without the earlier handlers, since the refusing one is still attached to the first.
  HookUnit& third = AddUnit();
  third.TryPickUnit().Add([](InstanceUnit&, InstanceUnit&) { return true; });
  third.TryPickUnit().Add([](InstanceUnit&, InstanceUnit&) { return true; });
  EXPECT_TRUE(third.raiseTryPickUnit(other));
}

TEST_F(UnitHooksTest, ClearEventsEmptiesEveryList) {
  HookUnit& unit = AddUnit();
  int32_t calls = 0;
  auto count = [&calls](auto&&...) { ++calls; };
  // The two events that ask for an answer need handlers that return bool; the others get the one
  // without a result.
  auto yes = [&calls](auto&&...) {
    ++calls;
    return true;
  };
  // An event added to the unit belongs in this list and in the counts below, or a clearEvents that
  // leaves it out would go unnoticed.
  unit.OnUpdate().Add(count);
  unit.OnHandleAction().Add(count);
  unit.OnAdded().Add(count);
  unit.OnRemoved().Add(count);
  unit.OnActivated().Add(count);
  unit.OnDead().Add(count);
  unit.OnDamage().Add(count);
  unit.OnAttack().Add(count);
  unit.OnRebirth().Add(count);
  unit.OnGotInstanceItem().Add(count);
  unit.OnGotInventoryItem().Add(count);
  unit.OnLostInventoryItem().Add(count);
  unit.OnUseItem().Add(count);
  unit.OnGotBuff().Add(count);
  unit.OnStateChanged().Add(count);
  unit.OnSkillChanged().Add(count);
  unit.OnLaunchSkill().Add(count);
  unit.OnPickUnit().Add(count);
  unit.TryPickUnit().Add(yes);
  unit.OnTryAddSkill().Add(yes);
  unit.OnSkillAdded().Add(count);
  unit.OnSkillRemoved().Add(count);
  unit.OnObjectRemoved().Add(count);

  unit.clearEvents();

  const int32_t counts[] = {
      unit.OnUpdate().Count(),          unit.OnHandleAction().Count(),
      unit.OnAdded().Count(),           unit.OnRemoved().Count(),
      unit.OnActivated().Count(),       unit.OnDead().Count(),
      unit.OnDamage().Count(),          unit.OnAttack().Count(),
      unit.OnRebirth().Count(),         unit.OnGotInstanceItem().Count(),
      unit.OnGotInventoryItem().Count(), unit.OnLostInventoryItem().Count(),
      unit.OnUseItem().Count(),         unit.OnGotBuff().Count(),
      unit.OnStateChanged().Count(),    unit.OnSkillChanged().Count(),
      unit.OnLaunchSkill().Count(),     unit.OnPickUnit().Count(),
      unit.TryPickUnit().Count(),       unit.OnTryAddSkill().Count(),
      unit.OnSkillAdded().Count(),      unit.OnSkillRemoved().Count(),
      unit.OnObjectRemoved().Count(),
  };
  for (int32_t n : counts) EXPECT_EQ(n, 0);

  // Nothing hears the unit any more.
  unit.callback_onDamage(*zone, nullptr, 10, nullptr);
  unit.callback_onAttack(*zone, nullptr, 10, nullptr);
  unit.raiseUpdate();
  unit.raiseAdded();
  unit.raiseRemoved();
  // With its handlers gone, the question is answered with true again, as for a unit nobody ever
  // listened to.
  EXPECT_TRUE(unit.raiseTryPickUnit(unit));
  EXPECT_EQ(calls, 0);
}

TEST_F(UnitHooksTest, DoActionRunsTheHookBeforeTheEvent) {
  HookUnit& unit = AddUnit();
  ObjectAction act(unit.ID());
  ObjectAction* seen = nullptr;
  unit.OnHandleAction().Add([&](InstanceUnit&, ObjectAction& a) {
    // Writes into the unit's own log, where the overridden hook writes too, so one log shows the
    // order of both.
    unit.log.push_back("OnHandleAction");
    seen = &a;
  });
  unit.doAction(act);
  EXPECT_EQ(unit.log, (Log{"onAction", "OnHandleAction"}));
  // The same address: handlers get the action that was passed in, not a copy.
  EXPECT_EQ(seen, &act);
}

// --- Hooks ---

TEST_F(UnitHooksTest, ResetAiHookDefaultsToDoSomething) {
  HookUnit& unit = AddUnit();
  // The default hook leaves no mark of its own; the entry comes from the override of doSomething
  // that it calls.
  unit.onResetAI();
  EXPECT_EQ(unit.log, Log{"doSomething"});
}

TEST_F(UnitHooksTest, ValueHooksDefaultToTheGivenAmount) {
  HookUnit& unit = AddUnit();
  // 2 to the power of 40 doesn't fit into 32 bits. The amounts pass through hooks that may return
  // another one, and the default has to hand back size and sign unchanged.
  const int64_t big = int64_t{1} << 40;
  EXPECT_EQ(unit.onAttackedUnit(unit, unit, nullptr, -7), -7);
  EXPECT_EQ(unit.beAttackedUnit(unit, unit, nullptr, big), big);
  EXPECT_EQ(unit.onCuredUnit(unit, unit, nullptr, -big), -big);
  // The default agrees to the damage stage even when it is given nothing to look at.
  EXPECT_TRUE(unit.onTryToStageDamage(nullptr, nullptr));
}

// --- Accessors ---

TEST_F(UnitHooksTest, SetDirectionTurnsOnlyTurnableUnits) {
  for (bool turnable : {true, false}) {
    SCOPED_TRACE(turnable ? "turnable" : "not turnable");
    HookUnit& unit = AddUnit(turnable);
    const float before = unit.get_direction();
    // The argument comes back even from a unit that can't turn, so the return value doesn't tell
    // whether the direction changed; get_direction does.
    EXPECT_EQ(unit.set_direction(1.5f), 1.5f);
    EXPECT_EQ(unit.get_direction(), turnable ? 1.5f : before);
  }
}

TEST_F(UnitHooksTest, FlatAccessorsReachTheirMembers) {
  HookUnit& unit = AddUnit();
  EXPECT_EQ(unit.get_name(), "hook");
  EXPECT_EQ(unit.get_force(), 1);
  EXPECT_EQ(unit.get_id(), unit.ID());
  EXPECT_EQ(unit.get_x(), 10.0f);
  // Compares the objects themselves: the flat accessor hands out the same info as Info(), not a
  // copy.
  EXPECT_EQ(unit.get_info(), unit.Info());
  EXPECT_EQ(unit.get_random(), unit.RandomN());
  EXPECT_TRUE(unit.is_enable());
  EXPECT_EQ(unit.set_unit_tag("tag"), "tag");
  EXPECT_EQ(unit.get_unit_tag(), "tag");
  unit.set_attribute("k", int32_t{3});
  EXPECT_TRUE(unit.is_attribute("k"));
  EXPECT_EQ(unit.get_attribute("k").Signed(), 3);
  unit.pause(true);
  EXPECT_TRUE(unit.is_paused());
  unit.pause(false);
  EXPECT_FALSE(unit.is_paused());
}

TEST_F(UnitHooksTest, RemoveFromParentTakesTheUnitOut) {
  HookUnit& unit = AddUnit();
  // The zone gives up its reference on removal; this one keeps the unit alive for the questions
  // that follow.
  Ref<InstanceUnit> keep = CommonLang::RefOf<InstanceUnit>(&unit);
  unit.removeFromParent();
  EXPECT_FALSE(keep->is_enable());
  // The unit object still exists at this point, but the zone no longer finds it under its ID.
  EXPECT_EQ(zone->getUnit(keep->ID()), nullptr);
}

TEST_F(UnitHooksTest, AddHpHealsAndANegativeAmountKillsThroughReduceHp) {
  HookUnit& unit = AddUnit();
  unit.add_hp(-30);
  EXPECT_EQ(unit.get_current_hp(), 70);
  unit.add_hp(20);
  EXPECT_EQ(unit.get_current_hp(), 90);
  ASSERT_EQ(Queued<UnitHitEvent>().size(), 2u);
  // The event counts damage as positive, the reverse of add_hp: taking 30 from 100 leaves 70 and
  // sends 30, and healing 20 gives 90 and sends -20.
  EXPECT_EQ(Queued<UnitHitEvent>()[0]->hp, 30);
  EXPECT_EQ(Queued<UnitHitEvent>()[1]->hp, -20);

  InstanceUnit* killer = nullptr;
  int32_t deaths = 0;
  unit.OnDead().Add([&](InstanceUnit&, InstanceUnit* a) {
    ++deaths;
    killer = a;
  });
  // More than the 90 points left. The unit dies once, and the third hit event carries the death
  // mark.
  unit.add_hp(-500);
  EXPECT_TRUE(unit.is_dead());
  EXPECT_TRUE(unit.IsStateDead());
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(killer, &unit);  // the unit hurt itself
  const auto hits = Queued<UnitHitEvent>();
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_TRUE(hits[2]->isDead());
  ASSERT_EQ(Queued<UnitDeadEvent>().size(), 1u);
  // The hit with the death mark goes before the dead event.
  const auto& sent = zone->SendingEvents();
  size_t hitAt = 0;
  size_t deadAt = 0;
  // Finds the places of the two events in the queue. The third hit is looked up by its address
  // because the earlier hits have the same type; the dead event is the only one, as asserted
  // above.
  for (size_t i = 0; i < sent.size(); ++i) {
    if (sent[i].get() == hits[2]) hitAt = i;
    if (dynamic_cast<UnitDeadEvent*>(sent[i].get()) != nullptr) deadAt = i;
  }
  EXPECT_LT(hitAt, deadAt);
}

TEST_F(UnitHooksTest, SettersReturnTheirArgument) {
  HookUnit& unit = AddUnit();
  EXPECT_EQ(unit.set_level(4), 4);
  EXPECT_EQ(unit.get_level(), 4);
  // 2 to the power of 33 shows that setter and getter keep 64 bits.
  EXPECT_EQ(unit.set_max_hp(int64_t{1} << 33), int64_t{1} << 33);
  EXPECT_EQ(unit.get_max_hp(), int64_t{1} << 33);
  EXPECT_EQ(unit.set_current_hp(50), 50);
  EXPECT_EQ(unit.get_current_hp(), 50);
  // The maximum is set first, so that 20 and later 25 lie below it.
  EXPECT_EQ(unit.set_max_mp(30), 30);
  EXPECT_EQ(unit.set_current_mp(20), 20);
  EXPECT_EQ(unit.get_current_mp(), 20);
  unit.add_mp(5);
  EXPECT_EQ(unit.get_current_mp(), 25);
}

// --- Items ---

TEST_F(UnitHooksTest, UseItemQueuesItsEventsAndReportsTheCreator) {
  HookUnit& unit = AddUnit();
  HookUnit& creator = AddUnit();
  auto item = New<ItemTemplate>();
  item->ID = 42;
  // The use effect is what the UnitEffectEvent below is sent for.
  item->UseEffect = New<LaunchEffect>();
  InstanceUnit* reported = nullptr;
  // Listens at the zone, the last stop of the use, and notes which creator arrives there.
  zone->OnUnitUseItem().Add([&](InstanceZone&, InstanceUnit& u, ItemTemplate& it, InstanceUnit* c) {
    EXPECT_EQ(&u, &unit);
    EXPECT_EQ(&it, item.get());
    reported = c;
  });

  EXPECT_TRUE(unit.UseItem(item, nullptr));
  EXPECT_EQ(reported, &unit);  // no creator: the unit itself
  EXPECT_EQ(zone->LastUnitUseItem(), item);
  ASSERT_EQ(Queued<UnitEffectEvent>().size(), 1u);
  // One use queues both kinds of event: one for the effect and one for the use itself, which names
  // the item and the user.
  ASSERT_EQ(Queued<UnitUseItemEvent>().size(), 1u);
  EXPECT_EQ(Queued<UnitUseItemEvent>()[0]->ItemTemplateID, 42);
  EXPECT_EQ(Queued<UnitUseItemEvent>()[0]->object_id, unit.ID());

  // The effect is held back with the zone's events; the use event is not.
  zone->CloseQueueEvent(true);
  EXPECT_TRUE(unit.UseItem(item, &creator));
  EXPECT_EQ(reported, &creator);
  // Still the single effect from the first use, while the use events have grown to two. UseItem
  // returns true all the same, so its result doesn't depend on the closed queue.
  EXPECT_EQ(Queued<UnitEffectEvent>().size(), 1u);
  EXPECT_EQ(Queued<UnitUseItemEvent>().size(), 2u);

  EXPECT_FALSE(unit.UseItem(nullptr, nullptr));
  unit.use_item(42);  // no catalogue: nothing
  // Neither the null item nor the unknown id has queued anything: the number is unchanged since
  // the second use.
  EXPECT_EQ(Queued<UnitUseItemEvent>().size(), 2u);
}

TEST_F(UnitHooksTest, UseItemRunsTheRulesBeforeTheUseEventAndTheCallback) {
  Zone::testing::FormulaScope rules;
  zone = New<HookZone>();  // made inside the scope: uses its rules
  HookUnit& unit = AddUnit();
  // Has a name of its own, so that user and creator can be told apart in the recorded arguments.
  InstanceUnit* maker = zone->AddUnit(MakeInfo(), "maker", 1, 1, 10, 10, 0);
  auto item = New<ItemTemplate>();
  item->ID = 42;
  Log log;
  unit.OnUseItem().Add([&](InstanceUnit&, ItemTemplate& it, InstanceUnit* creator) {
    EXPECT_EQ(&it, item.get());
    EXPECT_EQ(creator, maker);
    // Checked inside the handler, because afterwards everything has happened in any order. At this
    // moment the rules have run once and the use event is already queued.
    EXPECT_EQ(rules.formula->Count("OnUseItem"), 1);
    EXPECT_EQ(Queued<UnitUseItemEvent>().size(), 1u);
    log.push_back("unit OnUseItem");
  });
  zone->OnUnitUseItem().Add(
      [&](InstanceZone&, InstanceUnit&, ItemTemplate&, InstanceUnit*) { log.push_back("zone"); });

  EXPECT_TRUE(unit.UseItem(item, maker));
  EXPECT_EQ(log, (Log{"unit OnUseItem", "zone"}));
  const auto calls = rules.formula->calls;
  ASSERT_EQ(rules.formula->Count("OnUseItem"), 1);
  for (const auto& c : calls) {
    // Making the units may have called other hooks of the formula, so the calls are filtered by
    // name.
    if (c.hook == "OnUseItem") {
      // The name of the user, the ID of the item and the name of the creator, in that order.
      EXPECT_EQ(c.args, "hook,42,maker");
    }
  }
}

// --- The zone's callbacks and the unit events ---

TEST_F(UnitHooksTest, ZoneCallbacksRecordThenRaiseTheUnitThenTheZone) {
  HookUnit& unit = AddUnit();
  Log log;
  auto item = New<ItemTemplate>();
  // Built directly with null parts, since the callback only has to hand it on to the handlers.
  InstanceUnit::BuffState buff(nullptr, unit, nullptr, 0, false);

  unit.OnActivated().Add([&](InstanceUnit& u) {
    // Asked while the unit's handler runs: the zone must have noted the unit before telling
    // anyone, so handlers can rely on the record.
    EXPECT_EQ(zone->LastActivatedUnit().get(), &u);
    log.push_back("unit activated");
  });
  zone->OnUnitActivated().Add([&](InstanceZone&, InstanceUnit&) { log.push_back("zone activated"); });
  unit.OnRebirth().Add([&](InstanceUnit& u) {
    EXPECT_EQ(zone->LastRebirthUnit().get(), &u);
    log.push_back("unit rebirth");
  });
  zone->OnUnitRebirth().Add([&](InstanceZone&, InstanceUnit&) { log.push_back("zone rebirth"); });
  unit.OnUseItem().Add([&](InstanceUnit&, ItemTemplate&, InstanceUnit*) {
    // The used item is recorded before the handlers run as well, not after them.
    EXPECT_EQ(zone->LastUnitUseItem(), item);
    log.push_back("unit use item");
  });
  zone->OnUnitUseItem().Add(
      [&](InstanceZone&, InstanceUnit&, ItemTemplate&, InstanceUnit*) { log.push_back("zone use item"); });
  unit.OnGotBuff().Add([&](InstanceUnit&, InstanceUnit::BuffState&) { log.push_back("unit buff"); });
  zone->OnUnitGotBuff().Add(
      [&](InstanceZone&, InstanceUnit&, InstanceUnit::BuffState&) { log.push_back("zone buff"); });
  unit.OnGotInventoryItem().Add([&](InstanceUnit&, ItemTemplate&) { log.push_back("unit got"); });
  zone->OnUnitGotInventoryItem().Add(
      [&](InstanceZone&, InstanceUnit&, ItemTemplate&, int32_t) { log.push_back("zone got"); });
  unit.OnLostInventoryItem().Add([&](InstanceUnit&, ItemTemplate&) { log.push_back("unit lost"); });
  zone->OnUnitLostInventoryItem().Add(
      [&](InstanceZone&, InstanceUnit&, ItemTemplate&, int32_t) { log.push_back("zone lost"); });

  zone->cb_unitActivatedCallBack(unit);
  zone->cb_unitRebirthCallBack(unit);
  zone->cb_unitUseItemCallBack(unit, item, nullptr);
  zone->cb_unitGotBuffCallBack(unit, buff);
  // The amount of 1 reaches the zone's handler as a fourth argument; the unit's handler is told
  // the item alone.
  zone->cb_unitGotInventoryItemCallBack(unit, item, 1);
  zone->cb_unitLostInventoryItemCallBack(unit, item, 1);
  // The pairs show that for each callback the unit's listeners hear of it before the zone's.
  EXPECT_EQ(log, (Log{"unit activated", "zone activated", "unit rebirth", "zone rebirth",
                      "unit use item", "zone use item", "unit buff", "zone buff", "unit got",
                      "zone got", "unit lost", "zone lost"}));
}

TEST_F(UnitHooksTest, DamageCallbackTellsTheAttackerBeforeTheTarget) {
  HookUnit& attacker = AddUnit();
  HookUnit& target = AddUnit();
  Log log;
  attacker.OnAttack().Add([&](InstanceUnit& u, InstanceUnit* t, int64_t hp, Formula::AttackSource*) {
    EXPECT_EQ(&u, &attacker);
    EXPECT_EQ(t, &target);
    EXPECT_EQ(hp, int64_t{1} << 35);
    // The zone has recorded the hit unit before the attacker, the first to be told, is called.
    EXPECT_EQ(zone->LastHittedUnit().get(), &target);
    log.push_back("attacker OnAttack");
  });
  target.OnDamage().Add([&](InstanceUnit& u, InstanceUnit* a, int64_t, Formula::AttackSource*) {
    EXPECT_EQ(&u, &target);
    EXPECT_EQ(a, &attacker);
    log.push_back("target OnDamage");
  });
  zone->OnUnitDamage().Add([&](InstanceZone&, InstanceUnit&, InstanceUnit*, int64_t,
                               Formula::AttackSource*) { log.push_back("zone damage"); });
  // The target comes first and the attacker second, though the attacker is told first.
  zone->cb_unitDamageCallBack(target, &attacker, int64_t{1} << 35, nullptr);
  EXPECT_EQ(log, (Log{"attacker OnAttack", "target OnDamage", "zone damage"}));
}

}  // namespace
}  // namespace CommonAI::Zone::Instance

namespace CommonAI::Zone::Instance {
namespace {

// Counts the item uses booked on it.
class ItemUseStatistic : public UnitStatistic {
 public:
  using UnitStatistic::UnitStatistic;
  // Item IDs in the order they were booked; a use booked twice would appear twice.
  std::vector<int32_t> used;

 protected:
  void onUseItem(ItemTemplate& item) override { used.push_back(item.ID); }
};

// Reuses the fixture from above: unnamed namespaces within one source file are one and the same,
// so the class is visible here.
TEST_F(UnitHooksTest, UseItemBooksTheUseInTheStatistics) {
  HookUnit& unit = AddUnit();
  auto stats = New<ItemUseStatistic>(unit);
  // Replaces the unit's statistic, so that the following use is booked on the counting one.
  unit.Statistic(stats);
  auto item = New<ItemTemplate>();
  item->ID = 42;
  ASSERT_TRUE(unit.UseItem(item, nullptr));
  // Compares the whole list, so the use must be booked exactly once and under the ID of the item.
  EXPECT_EQ(stats->used, (std::vector<int32_t>{42}));
}

}  // namespace
}  // namespace CommonAI::Zone::Instance

// Unit triggers: readiness by cool-down and launch count, the AND/OR test
// and its draws, what a firing does and in which order, the three event
// passes, triggers brought by buffs and by the unit template, and the
// list operations.

#include "zone/units/instance_unit_triggers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/binding/property_util.h"
#include "zone/data/buff_template.h"
#include "zone/data/launch_effect.h"
#include "zone/data/launch_spell.h"
#include "zone/data/skill_template.h"
#include "zone/data/spell_template.h"
#include "zone/data/template_manager.h"
#include "zone/data/template_records.h"
#include "zone/data/unit_info.h"
#include "zone/editor/editor_attributes.h"
#include "zone/formula/attack_source.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/unit_events.h"
#include "zone/tests/kit/kit.h"
#include "zone/units/instance_unit_buffs.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::Formula::NumericComparisonOP;
using CommonLang::Formula::TriggerCondition;
using CommonLang::testing::CountingRandom;
using Formula::AttackSource;
using Zone::testing::ActionBuilder;
using Zone::testing::BuffBuilder;
using Zone::testing::CatalogueZone;
using Zone::testing::KitFactoryScope;
using Zone::testing::ScriptedFormula;
using Zone::testing::SkillBuilder;
using Zone::testing::TriggerBuilder;
using Zone::testing::UnitBuilder;
using Strings = std::vector<std::string>;

// Zone time moves in steps of this many milliseconds, so the firing times expected below are
// mostly multiples of it, such as 32 * 33 = 1056.
constexpr int32_t kTick = 33;
// NewZone puts this skill and the spell below into each fresh catalogue; the expected hook
// arguments print the ids, as in TryLaunchSpell(v,80).
constexpr int32_t kSkill = 70;
constexpr int32_t kSpell = 80;

// A unit without AI or damage state, so a test's hits are all that
// happens to it.
class Carrier : public InstanceUnit {
 public:
  Carrier(CreateKey key, InstanceZone& zone, const Ref<UnitInfo>& info, const Str& name,
          uint8_t force, int32_t level)
      : InstanceUnit(key, zone, info, name, force, level) {}
};

// The recorded rules, plus what a firing hands on: whether the effect
// was queued before the spell, and where the skill is aimed.
class OrderFormula : public ScriptedFormula {
 public:
  // Counts the effect events already in the zone's queue when the spell is asked for, so an entry
  // of 1 shows that the effect went first. The entry is pushed before the base class records the
  // call, which puts it directly ahead of TryLaunchSpell.
  bool TryLaunchSpell(Unit& launcher, Ref<SpellTemplate>& spell) override {
    int32_t effects = 0;
    // Each comparison adds 1 for an effect event and 0 for an event of another type.
    for (const auto& e : zone->SendingEvents())
      effects += dynamic_cast<UnitEffectEvent*>(e.get()) != nullptr;
    calls.push_back({"effects queued", std::to_string(effects)});
    return ScriptedFormula::TryLaunchSpell(launcher, spell);
  }
  // Notes the aim as "unit id@x,y", or "unit id@none" without a position. Coordinates are cut to
  // whole numbers, which loses nothing here because the units stand at whole positions.
  bool TryLaunchSkill(Unit& attacker, Unit::SkillState& skill,
                      Unit::LaunchSkillParam& param) override {
    const auto& p = param.SpellTargetPos;
    aims.push_back(
        std::to_string(param.TargetUnitID) + "@" +
        (p == nullptr ? "none" : std::to_string(int(p->x)) + "," + std::to_string(int(p->y))));
    return ScriptedFormula::TryLaunchSkill(attacker, skill, param);
  }

  // The base class records the start before the callback runs, so a callback that changes the
  // unit's triggers acts in the middle of a pass with its own firing already in the list.
  void OnTriggerStart(Unit& unit, Unit::TriggerState& trigger, Unit* target, int64_t value,
                      AttackSource* attackSource) override {
    ScriptedFormula::OnTriggerStart(unit, trigger, target, value, attackSource);
    if (onTriggerStart) onTriggerStart(unit, trigger);
  }

  // Not owned. NewZone must point it at the current zone before a spell is launched, since
  // TryLaunchSpell uses it without a null check.
  InstanceZone* zone = nullptr;
  // Grows for the whole test: clearing the recorded calls does not empty it.
  Strings aims;
  // Optional; an empty function tests false and is skipped.
  std::function<void(Unit&, Unit::TriggerState&)> onTriggerStart;
};


// Holds while the unit has hit points: passes at every hit.
Ref<BaseTriggerEvent> Alive() {
  auto e = New<OnDamageHpChanged>();
  // The test is hit points > 0. With pools of 1000000 and strikes of at most 37 it holds
  // throughout a test.
  e->OP = NumericComparisonOP::GREATER_THAN;
  e->ExpectHP = 0;
  return e;
}
// Passes by chance: when tested it rolls Next(100) against the percentage, so 100 is a sure pass
// and 0 a sure failure, and either way one draw is used up.
Ref<BaseTriggerEvent> Hit(float percent) {
  auto e = New<OnDamageTrigger>();
  e->Percent = percent;
  return e;
}
// Names a trigger by id together with the skill and buff it came from. The origins are set so
// tests can see who keeps them: a trigger brought by a buff does, one from the unit template ends
// with 0 for both.
Ref<LaunchTrigger> Record(int32_t triggerID, int32_t fromSkill = 0, int32_t fromBuff = 0) {
  auto r = New<LaunchTrigger>(triggerID);
  r->FromSkillID = fromSkill;
  r->FromBuffID = fromBuff;
  return r;
}

// The factory settings are filled in before NewZone runs, so the formula, the random source and
// the unit maker are in place before a zone exists. Tests that loop over cases call NewZone
// themselves to start over.
class UnitTriggersTest : public ::testing::Test {
 protected:
  UnitTriggersTest() {
    scope.factory->formula = formula;
    scope.factory->random = random;
    // Makes the zone's units Carriers, so nothing but the test's own strikes touches their hit
    // points.
    scope.factory->makeUnit = [](InstanceZone& z, const Ref<UnitInfo>& info, const Str& name,
                                 uint8_t force, int32_t level) -> Ref<InstanceUnit> {
      return InstanceUnit::Create<Carrier>(z, info, name, force, level);
    };
    NewZone();
  }
  // Runs before the members are destroyed, so the zone is disposed while the formula and the
  // factory scope are still alive.
  ~UnitTriggersTest() override { zone->Dispose(); }

  // Gives a zone at time 0 with just the standard skill and spell in its catalogue. The formula is
  // shared by all zones of a test: its calls are emptied here, but its refusals, hit answer and
  // aims carry over.
  void NewZone() {
    // The first call comes from the constructor, when there is no zone yet.
    if (zone != nullptr) zone->Dispose();
    zone = New<CatalogueZone>();
    // The assignment above let go of the old zone, so the formula's raw pointer has to be moved to
    // the new one at once.
    formula->zone = zone.get();
    formula->calls.clear();
    // The range demand is switched off so that the distance between the units does not decide
    // whether a trigger's skill starts.
    auto skill = SkillBuilder(kSkill).Action(ActionBuilder(400)).With([](SkillTemplate& t) {
      t.AttackMustBeInRange = false;
    });
    zone->Catalogue().addSkill(skill.Build());
    auto spell = New<SpellTemplate>();
    spell->ID = kSpell;
    zone->Catalogue().addSpell(spell);
  }
  // Adds `t` to the catalogue; returns it.
  Ref<UnitTriggerTemplate> Catalogue(const TriggerBuilder& t) {
    // Build is called twice and is relied on to give the same object: tests compare the returned
    // reference with the Data() of a trigger state.
    zone->Catalogue().addUnitTrigger(t.Build());
    return t.Build();
  }
  void Catalogue(const BuffBuilder& b) { zone->Catalogue().addBuff(b.Build()); }
  // Units cannot move, so they keep the given x and y = 10, and an aim such as "@20,10" can be
  // written down in advance. The default template also has enough hit points to outlast the
  // strikes.
  InstanceUnit* Add(const char* name, float x,
                    UnitBuilder b = UnitBuilder(1).HP(1000000).Skill(kSkill)) {
    return zone->AddUnit(b.Moveable(false).Build(), name, 1, 1, x, 10, 0);
  }
  // `attacker` hits `target` with a skill's attack for `value`.
  static void Strike(InstanceUnit& attacker, InstanceUnit& target, int32_t value = 1) {
    // Hits directly, without launching a skill or stepping the zone, so several strikes can share
    // one zone time. The value reaches the triggers as the amount, unless the formula's hitAnswer
    // replaces it.
    const Ref<AttackSource> source =
        AttackSource::Get(New<SkillTemplate>(), Zone::testing::AttackOf(value));
    target.doHitAttack(attacker, *source);
  }
  // The OnTriggerStart calls as "unit,trigger,target,value".
  Strings Starts() const {
    // Keeps the order of firing. Tests that clear the formula's calls start this list afresh too.
    Strings ret;
    for (const auto& c : formula->calls)
      if (c.hook == "OnTriggerStart") ret.push_back(c.args);
    return ret;
  }
  // Steps the zone to `timeMS` in ticks of at most 33 ms.
  void StepTo(int64_t timeMS) {
    // The last step is shortened to land exactly on the wanted time: from 33 to 1033 it takes 30
    // steps of 33 and one of 10. A time already reached causes no update, so asking for 33 twice
    // stays within one zone time.
    while (zone->PassTimeMS() < timeMS)
      zone->Update(static_cast<int32_t>(std::min<int64_t>(kTick, timeMS - zone->PassTimeMS())));
  }

  // Members are destroyed in reverse order: the zone goes first, then the scope, and the formula
  // and random source they use go last.
  Ref<OrderFormula> formula = New<OrderFormula>();
  // The fixed seed makes the draws the same in each run.
  Ref<CountingRandom> random = New<CountingRandom>(7);
  KitFactoryScope scope;
  Ref<CatalogueZone> zone;
};

TEST_F(UnitTriggersTest, ReadinessByCoolDownAndLaunchCount) {
  struct Case {
    const char* name;
    int32_t coolDown, launchCount;
    // Zone times of the strikes, in rising order because StepTo cannot go back, and the times at
    // which the trigger is expected to start. Equal times mean several strikes at the same zone
    // time.
    std::vector<int64_t> hits, fired;
  };
  std::vector<int64_t> everyTick;
  // 2112 is 64 ticks, one past the third expected firing at 2079, so the list also shows that the
  // trigger is quiet again right after it.
  for (int64_t t = kTick; t <= 2112; t += kTick) everyTick.push_back(t);
  // A trigger's launch time begins at minus its cool-down, and the time passed since must be
  // greater than the cool-down. With 1000, a hit at 0 gives 1000, not enough, while one at 33
  // gives 1033 and fires. With 0, a second hit at 33 has 0 passed and is refused. A positive
  // launch count replaces this test by a plain limit on firings.
  const Case cases[] = {
      // Ready again once the zone time exceeds 1033; the first such tick is 1056.
      {"cool-down 1000, hit every tick", 1000, 0, everyTick, {33, 1056, 2079}},
      {"the cool-down must be exceeded", 1000, 0, {33, 1033, 1034}, {33, 1034}},
      {"never at zone time 0", 1000, 0, {0, 0, 33}, {33}},
      {"cool-down 0: once per zone time", 0, 0, {33, 33, 66}, {33, 66}},
      {"a negative count is no limit", 0, -1, {33, 33, 66}, {33, 66}},
      {"count 2 ignores the cool-down", 100000, 2, {33, 66, 99, 200000}, {33, 66}},
      {"count 2 even at zone time 0", 100000, 2, {0, 0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewZone();
    // The event passes at each hit, so readiness alone decides whether the trigger fires.
    Catalogue(TriggerBuilder(1).CoolDown(c.coolDown).LaunchCount(c.launchCount).When(Alive()));
    InstanceUnit* a = Add("a", 10);
    InstanceUnit* v = Add("v", 20);
    v->addTrigger(1);
    std::vector<int64_t> fired;
    for (int64_t at : c.hits) {
      StepTo(at);
      // Comparing the number of starts before and after the strike ties each firing to the strike
      // that caused it.
      const size_t before = Starts().size();
      Strike(*a, *v);
      if (Starts().size() > before) fired.push_back(zone->PassTimeMS());
    }
    EXPECT_EQ(fired, c.fired);
    // Firings are counted even where the launch count sets no limit.
    EXPECT_EQ(v->findTrigger(1)->LaunchCount(), static_cast<int32_t>(c.fired.size()));
  }
}

TEST_F(UnitTriggersTest, ConditionsStopAtTheDecidingEventAndDrawOnlyForEventsTested) {
  struct Case {
    const char* name;
    TriggerCondition condition;
    float first, second;
    bool rulesRefuse;
    // The two numbers differ because the rules are asked before the roll: a refused event counts
    // as asked but draws nothing, so OR with both refused gives 2 asked and 0 draws.
    size_t draws, asked;
    bool fires;
  };
  // Stands for a value that is neither AND nor OR; with it no event is even asked about.
  const TriggerCondition kOther = static_cast<TriggerCondition>(2);
  const Case cases[] = {
      {"OR: the first passes, the second is not tested", TriggerCondition::OR, 100, 100, false, 1,
       1, true},
      {"OR: the first fails, the second decides", TriggerCondition::OR, 0, 100, false, 2, 2, true},
      {"OR: none passes", TriggerCondition::OR, 0, 0, false, 2, 2, false},
      {"OR: refused events draw nothing", TriggerCondition::OR, 100, 100, true, 0, 2, false},
      {"AND: the first fails, the second is not tested", TriggerCondition::AND, 0, 100, false, 1, 1,
       false},
      {"AND: all pass", TriggerCondition::AND, 100, 100, false, 2, 2, true},
      {"AND: a refused event stops the test", TriggerCondition::AND, 100, 100, true, 0, 1, false},
      {"another condition never passes", kOther, 100, 100, false, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewZone();
    Catalogue(TriggerBuilder(1)
                  .CoolDown(0)
                  .Condition(c.condition)
                  .When(Hit(c.first))
                  .When(Hit(c.second)));
    InstanceUnit* a = Add("a", 10);
    InstanceUnit* v = Add("v", 20);
    v->addTrigger(1);
    // With cool-down 0 the zone time must exceed 0 before the trigger is ready, so a strike
    // without this tick would test nothing.
    zone->Update(kTick);
    // NewZone leaves the refusals alone, so without this line the case where the rules refuse
    // would spoil the ones after it.
    formula->refused.clear();
    if (c.rulesRefuse) formula->refused.insert("TryLaunchTrigger");
    // Calls and draws made while adding the units and running the tick must not count towards the
    // strike.
    formula->calls.clear();
    random->Clear();
    Strike(*a, *v);
    // The events roll Next(100); the hit's own chance roll is a NextDouble.
    size_t rolls = 0;
    for (const auto& d : random->Draws())
      rolls += d.call == CommonLang::testing::RandomCall::Max(100);
    EXPECT_EQ(rolls, c.draws);
    EXPECT_EQ(static_cast<size_t>(formula->Count("TryLaunchTrigger")), c.asked);
    EXPECT_EQ(Starts().size(), c.fires ? 1u : 0u);
  }
}

TEST_F(UnitTriggersTest, FiringRunsEffectSpellBuffSkillThenTellsTheRules) {
  // Kept outside the template so that the queued event can be checked to hold this same object.
  auto effect = New<LaunchEffect>();
  // The actions are given to the builder as buff, skill, effect, spell, which differs from the
  // expected order; the order of running thus belongs to the firing and not to the setup.
  Catalogue(TriggerBuilder(1).CoolDown(0).When(Alive()).DoBuff(50).DoSkill(kSkill).With(
      [&](UnitTriggerTemplate& t) {
        t.DoEffect = effect;
        t.DoSpell = New<LaunchSpell>();
        t.DoSpell->SpellID = kSpell;
      }));
  Catalogue(BuffBuilder(50).LifeTime(100000));
  InstanceUnit* a = Add("a", 10);
  InstanceUnit* v = Add("v", 20);
  v->addTrigger(1);
  zone->Update(kTick);
  // A strike also makes the formula record hooks of the hit itself; this keeps just the ones a
  // firing causes, in the order they came.
  auto seen = [&] {
    const Strings kinds{"effects queued", "TryLaunchSpell", "TryAddBuff",
                        "OnBuffBegin",    "TryLaunchSkill", "OnTriggerStart"};
    Strings ret;
    for (const auto& c : formula->calls) {
      if (std::find(kinds.begin(), kinds.end(), c.hook) != kinds.end())
        ret.push_back(c.hook + "(" + c.args + ")");
    }
    return ret;
  };
  // The pointers belong to the zone's queue and are good only as long as the zone keeps those
  // events.
  auto effects = [&] {
    std::vector<UnitEffectEvent*> ret;
    for (const auto& e : zone->SendingEvents()) {
      if (auto* u = dynamic_cast<UnitEffectEvent*>(e.get())) ret.push_back(u);
    }
    return ret;
  };
  // The buff begins inside the firing, before the skill is tried, and the rules hear of the start
  // last, with the attacker as target and the amount 5 of the strike. Just the number of queued
  // effects differs between the two strikes.
  auto order = [&](const char* queuedEffects) {
    return Strings{std::string("effects queued(") + queuedEffects + ")",
                   "TryLaunchSpell(v,80)",
                   "TryAddBuff(v,v,50)",
                   "OnBuffBegin(v,50,v)",
                   "TryLaunchSkill(v,70," + std::to_string(a->ID()) + ")",
                   "OnTriggerStart(v,1,a,5)"};
  };
  formula->calls.clear();
  Strike(*a, *v, 5);
  EXPECT_EQ(seen(), order("1"));
  ASSERT_EQ(effects().size(), 1u);
  EXPECT_EQ(effects()[0]->object_id, v->ID());
  EXPECT_EQ(effects()[0]->effect, effect);

  // With the zone's events closed the effect is skipped, the rest runs.
  zone->Update(kTick);
  // The tick before this also makes the trigger ready again, as cool-down 0 allows one firing per
  // zone time.
  zone->CloseQueueEvent(true);
  formula->calls.clear();
  Strike(*a, *v, 5);
  EXPECT_EQ(seen(), order("0"));
  EXPECT_TRUE(effects().empty());
}

// Both units carry both triggers, so each quiet one shows that a pass tests the side it belongs to
// and not the other.
TEST_F(UnitTriggersTest, AttackAndDamagePassesAimAtTheOtherUnitWithTheAmount) {
  auto attackEvent = New<OnAttackTrigger>();
  attackEvent->Percent = 100;
  Catalogue(TriggerBuilder(4).CoolDown(0).When(attackEvent).DoSkill(kSkill));
  Catalogue(TriggerBuilder(5).CoolDown(0).When(Hit(100)).DoSkill(kSkill));
  InstanceUnit* a = Add("a", 10);
  InstanceUnit* v = Add("v", 20);
  a->addTrigger(4);
  a->addTrigger(5);  // a is not hit: its damage trigger stays quiet
  v->addTrigger(4);  // v does not attack: its attack trigger stays quiet
  v->addTrigger(5);
  zone->Update(kTick);
  formula->calls.clear();
  // The strike itself is worth 1. The triggers must report 37, which shows that they get the
  // amount the rules answered and not the attack's raw value.
  formula->hitAnswer = 37;
  Strike(*a, *v);
  // The attacker hears of the hit first.
  EXPECT_EQ(Starts(), (Strings{"a,4,v,37", "v,5,a,37"}));
  // Each skill goes to the other party at its position: the attacker's to v at x = 20, the
  // victim's to a at x = 10.
  EXPECT_EQ(formula->aims,
            (Strings{std::to_string(v->ID()) + "@20,10", std::to_string(a->ID()) + "@10,10"}));

  // A cure is a hit of a negative amount: no damage and no attack event.
  formula->calls.clear();
  formula->hitAnswer = -10;
  Strike(*a, *v);
  EXPECT_TRUE(Starts().empty());
}

TEST_F(UnitTriggersTest, UpdateTriggersFireOnlyWhenTheUnitsUpdateEventIsRaised) {
  // The condition already holds for u, so the trigger stays quiet just because its event is not
  // raised, not because its test fails.
  auto lowMana = New<OnMPChangedTrigger>();
  lowMana->OP = NumericComparisonOP::LESS_THAN;
  lowMana->ExpectMP = 1000;
  Catalogue(TriggerBuilder(3).CoolDown(0).When(lowMana).DoSkill(kSkill));
  InstanceUnit* a = Add("a", 10);
  InstanceUnit* u = Add("u", 20);
  u->addTrigger(3);
  zone->Step(5, kTick);  // the engine never raises it
  Strike(*a, *u);        // nor does a hit
  EXPECT_TRUE(Starts().empty());
  // Raised by hand, the event fires the trigger with the unit itself as target and an amount of 0,
  // and the skill is aimed at the unit's own position.
  u->OnUpdate().Invoke(*u);
  EXPECT_EQ(Starts(), (Strings{"u,3,u,0"}));
  EXPECT_EQ(formula->aims, (Strings{std::to_string(u->ID()) + "@20,10"}));
}

// Cool-downs of 100000 let each trigger fire once in this test, so a second start in the list can
// come only from the trigger that the buff brought.
TEST_F(UnitTriggersTest, ATriggerABuffBringsInAPassIsFirstTestedInTheNextPass) {
  Catalogue(TriggerBuilder(1).CoolDown(100000).When(Alive()).DoBuff(50));
  Catalogue(TriggerBuilder(2).CoolDown(100000).When(Alive()));
  Catalogue(
      BuffBuilder(50).LifeTime(100000).With([](BuffTemplate& b) { b.UnitTrigger = Record(2); }));
  InstanceUnit* a = Add("a", 10);
  InstanceUnit* v = Add("v", 20);
  v->addTrigger(1);
  zone->Update(kTick);
  Strike(*a, *v);
  // Trigger 2 is on the unit by now and its cool-down does not hold it back: its launch time
  // starts at -100000, so 100033 ms have passed at time 33. It is silent because the pass goes
  // through the triggers present when it began.
  EXPECT_EQ(Starts(), (Strings{"v,1,a,1"}));
  EXPECT_TRUE(v->containsTrigger(2));
  zone->Update(kTick);
  Strike(*a, *v);
  EXPECT_EQ(Starts(), (Strings{"v,1,a,1", "v,2,a,1"}));
}

TEST_F(UnitTriggersTest, ATriggerAFiringRemovesIsStillTestedInThatPass) {
  Catalogue(TriggerBuilder(1).CoolDown(0).When(Alive()));
  Catalogue(TriggerBuilder(2).CoolDown(0).When(Alive()));
  InstanceUnit* a = Add("a", 10);
  InstanceUnit* v = Add("v", 20);
  v->addTrigger(1);
  v->addTrigger(2);
  // Removes trigger 2 while trigger 1 is starting, before the pass has come to trigger 2. Changing
  // the unit's list during a pass must not disturb the triggers still to be tested.
  formula->onTriggerStart = [](InstanceUnit& u, InstanceUnit::TriggerState& t) {
    if (t.ID() == 1) u.removeTrigger(2);
  };
  zone->Update(kTick);
  Strike(*a, *v);
  EXPECT_EQ(Starts(), (Strings{"v,1,a,1", "v,2,a,1"}));
  EXPECT_FALSE(v->containsTrigger(2));
  zone->Update(kTick);
  Strike(*a, *v);
  // The second strike adds one start, for trigger 1: the removal takes effect from the next pass
  // on.
  EXPECT_EQ(Starts(), (Strings{"v,1,a,1", "v,2,a,1", "v,1,a,1"}));
}

TEST_F(UnitTriggersTest, ABuffsTriggerIsAPrivateCopyAndLeavesWithTheBuff) {
  const Ref<UnitTriggerTemplate> shared = Catalogue(TriggerBuilder(2).CoolDown(0).When(Alive()));
  // The origins 9 and 50 are given here to be found again on the trigger state.
  Catalogue(BuffBuilder(50).LifeTime(100000).With(
      [](BuffTemplate& b) { b.UnitTrigger = Record(2, 9, 50); }));
  InstanceUnit* v = Add("v", 20);
  zone->Update(kTick);
  ASSERT_TRUE(v->AddBuff(50));
  const Ref<InstanceUnit::TriggerState> state = v->findTrigger(2);
  ASSERT_NE(state, nullptr);
  // The state has its own template object with the same id, so it is not tied to the catalogue's
  // shared one.
  EXPECT_NE(state->Data(), shared);
  EXPECT_EQ(state->ID(), 2);
  EXPECT_EQ(state->FromSkillID, 9);
  EXPECT_EQ(state->FromBuffID, 50);
  v->removeBuff(50, "code");
  EXPECT_FALSE(v->containsTrigger(2));
}

TEST_F(UnitTriggersTest, ABuffBringingATemplateTriggerAddsNoSecondAndTakesItAwayAtItsEnd) {
  const Ref<UnitTriggerTemplate> shared = Catalogue(TriggerBuilder(2).CoolDown(0).When(Alive()));
  Catalogue(
      BuffBuilder(50).LifeTime(100000).With([](BuffTemplate& b) { b.UnitTrigger = Record(2); }));
  InstanceUnit* a = Add("a", 10);
  InstanceUnit* v = Add("v", 20, UnitBuilder(1).HP(1000000).Trigger(2));
  zone->Update(kTick);
  // Held across the buff's arrival so that the check below can tell the same state from a replaced
  // one.
  const Ref<InstanceUnit::TriggerState> fromTemplate = v->findTrigger(2);
  ASSERT_NE(fromTemplate, nullptr);
  EXPECT_EQ(fromTemplate->Data(), shared);
  ASSERT_TRUE(v->AddBuff(50));
  // Trigger 2 is already on the unit, so the buff's copy is dropped and the state from the
  // template stays, still on the shared data.
  EXPECT_EQ(v->findTrigger(2), fromTemplate);
  Strike(*a, *v);
  EXPECT_EQ(Starts(), (Strings{"v,2,a,1"}));  // one state, one firing
  // Kept as given: the buff's end takes the template's trigger with it.
  v->removeBuff(50, "code");
  EXPECT_FALSE(v->containsTrigger(2));
}

TEST_F(UnitTriggersTest, ActivationAddsTheTemplatesTriggersByIdOnTheSharedTemplates) {
  const Ref<UnitTriggerTemplate> two = Catalogue(TriggerBuilder(2).When(Alive()));
  const Ref<UnitTriggerTemplate> three = Catalogue(TriggerBuilder(3).When(Alive()));
  auto units = UnitBuilder(1).HP(100).With([](UnitInfo& u) {
    // These origins are expected to be lost: activation goes by the trigger id alone, and the
    // state ends with 0 for both.
    u.Triggers->Add(Record(2, 9, 50));
    u.Triggers->Add(Record(999));  // not in the catalogue
    u.Triggers->Add(Record(3));
    // A repeated id, which must do no harm, just as the unknown 999 must not stop the records
    // after it.
    u.Triggers->Add(Record(2));
  });
  InstanceUnit* now = Add("now", 10, units);
  // With a spawn time of 100 this unit is not active at the first tick, at 33, when the other one
  // is.
  InstanceUnit* later = Add("later", 20, UnitBuilder(1).HP(100).SpawnTime(100).Trigger(3));
  EXPECT_FALSE(now->containsTrigger(2));  // not before activation
  zone->Update(kTick);
  ASSERT_NE(now->findTrigger(2), nullptr);
  EXPECT_EQ(now->findTrigger(2)->Data(), two);
  EXPECT_EQ(now->findTrigger(2)->FromSkillID, 0);
  EXPECT_EQ(now->findTrigger(2)->FromBuffID, 0);
  ASSERT_NE(now->findTrigger(3), nullptr);
  EXPECT_EQ(now->findTrigger(3)->Data(), three);
  EXPECT_FALSE(now->containsTrigger(999));
  EXPECT_FALSE(later->containsTrigger(3));  // still spawning
  // Five more ticks bring the zone time from 33 to 198, beyond the spawn time of 100.
  zone->Step(5, kTick);
  EXPECT_TRUE(later->containsTrigger(3));
}

TEST_F(UnitTriggersTest, ListOperationsWithKnownAndUnknownIds) {
  const Ref<UnitTriggerTemplate> seven =
      Catalogue(TriggerBuilder(7).CoolDown(1000).When(Alive()).DoSkill(kSkill));
  InstanceUnit* u = Add("u", 20);
  InstanceUnit* other = Add("o", 10);
  zone->Update(kTick);

  EXPECT_FALSE(u->addTrigger(999));  // unknown: nothing added
  EXPECT_FALSE(u->containsTrigger(999));
  EXPECT_FALSE(u->addTrigger(Record(999)));
  EXPECT_FALSE(u->containsTrigger(999));
  // An empty record is refused without a crash.
  EXPECT_FALSE(u->addTrigger(Ref<LaunchTrigger>()));
  // The return value does not tell whether a trigger was added; callers have to look with
  // findTrigger or containsTrigger.
  EXPECT_FALSE(u->addTrigger(7));  // added, and still false
  const Ref<InstanceUnit::TriggerState> state = u->findTrigger(7);
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->Data(), seven);
  u->addTrigger(7);
  u->addTrigger(Record(7));
  // Adding a known id again, by number or by record, keeps the first state, and with it that
  // state's launch time and count.
  EXPECT_EQ(u->findTrigger(7), state);  // one per id
  EXPECT_EQ(u->findTrigger(999), nullptr);

  // Removing an id that is not on the unit does nothing.
  u->removeTrigger(999);
  EXPECT_FALSE(u->startTrigger(999, other));
  // Started by hand without a target, the trigger reports null and an amount of 0, and its skill
  // gets target id 0.
  EXPECT_TRUE(u->startTrigger(7, nullptr));
  EXPECT_EQ(Starts(), (Strings{"u,7,null,0"}));
  EXPECT_EQ(formula->aims, (Strings{"0@20,10"}));  // the owner's own position
  // The zone time is still 33, so 0 of the 1000 ms have passed since the start above; starting by
  // hand keeps to the cool-down as well.
  EXPECT_FALSE(u->startTrigger(7, other));         // cooling down
  EXPECT_EQ(Starts().size(), 1u);

  u->removeTrigger(7);
  EXPECT_FALSE(u->containsTrigger(7));
  u->removeTrigger(7);

  // A template outside the catalogue is taken as it is.
  auto own = TriggerBuilder(8).When(Alive()).Build();
  // Put back so that clearTriggers has two triggers to remove, one from the catalogue and one from
  // outside it.
  u->addTrigger(7);
  EXPECT_FALSE(u->addTrigger(own));
  EXPECT_EQ(u->findTrigger(8)->Data(), own);
  u->clearTriggers();
  EXPECT_FALSE(u->containsTrigger(7));
  EXPECT_FALSE(u->containsTrigger(8));
  EXPECT_FALSE(u->startTrigger(7, other));
}

TEST_F(UnitTriggersTest, UpdateTriggersCallsTheRulesWithTheLastInterval) {
  InstanceUnit* u = Add("u", 20);
  zone->Update(kTick);
  // Drops the calls made by the tick, so that the list below holds what updateTriggers alone
  // causes.
  formula->calls.clear();
  u->updateTriggers();
  EXPECT_EQ(formula->Hooks(), (Strings{"OnUpdateTriggerSkill"}));
  EXPECT_EQ(formula->calls[0].args, "u,33");
}

// Which passes a kind of event belongs to is written down twice, in its declared attribute and in
// the table behind ListensOf; this keeps the two in step. A new kind is covered only once it is
// added to the list here.
TEST(UnitTriggersListens, TheTableAgreesWithTheKindsDeclaredEvents) {
  const Ref<BaseTriggerEvent> kinds[] = {
      New<OnDamageHpChanged>(),       New<OnDamageHpPctChanged>(), New<OnDamageTrigger>(),
      New<OnAttackTrigger>(),         New<OnMPChangedTrigger>(),   New<OnUnitHasBuffTrigger>(),
      New<OnUnitLaunchSkillTrigger>()};
  for (const Ref<BaseTriggerEvent>& kind : kinds) {
    SCOPED_TRACE(kind->GetTypeMeta().FullName());
    const auto declared =
        CommonLang::PropertyUtil::GetAttribute<ZoneEditor::UnitTriggerEventTypeAttribute>(
            kind->GetTypeMeta());
    ASSERT_NE(declared, nullptr);
    TriggerEventListens want;
    // A kind may name more than one handler, so the flags are joined and not overwritten.
    for (const Str& handler : declared->DelegateTypes()) {
      want.Damage |= handler == Str("DamageHandler");
      want.Attack |= handler == Str("AttackHandler");
      want.Update |= handler == Str("UpdateHandler");
    }
    const TriggerEventListens got = ListensOf(kind.get());
    EXPECT_EQ(got.Damage, want.Damage);
    EXPECT_EQ(got.Attack, want.Attack);
    EXPECT_EQ(got.Update, want.Update);
  }
  // A missing event listens to nothing and must not crash.
  const TriggerEventListens none = ListensOf(nullptr);
  EXPECT_FALSE(none.Damage || none.Attack || none.Update);
}

// A trigger's flags are the union of those of its events, so one with a damage and an attack event
// takes part in both passes, and one without events in none.
TEST_F(UnitTriggersTest, ATriggerListensToEveryEventItsEventsName) {
  struct Case {
    const char* name;
    std::vector<Ref<BaseTriggerEvent>> events;
    bool damage, attack, update;
  };
  const Case cases[] = {
      {"none", {}, false, false, false},
      {"damage", {Hit(50)}, true, false, false},
      {"damage and attack", {Hit(50), New<OnAttackTrigger>()}, true, true, false},
      {"launch count and buff held",
       {New<OnUnitLaunchSkillTrigger>(), New<OnUnitHasBuffTrigger>()},
       false,
       true,
       true},
  };
  InstanceUnit* u = Add("u", 20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TriggerBuilder t(1);
    for (const auto& e : c.events) t.When(e);
    // Built directly and not added to the unit, so the constructor's work is seen alone.
    InstanceUnit::TriggerState state(t.Build(), *u);
    EXPECT_EQ(state.IsDamageTrigger(), c.damage);
    EXPECT_EQ(state.IsAttackTrigger(), c.attack);
    EXPECT_EQ(state.IsUnitUpdateTrigger(), c.update);
    EXPECT_EQ(state.LaunchCount(), 0);
    // Starting at minus the cool-down lets a new trigger fire at the first tick instead of waiting
    // out a full cool-down.
    EXPECT_EQ(state.LaunchTime(), -t.Build()->CoolDownTimeMS);
  }
}

}  // namespace
}  // namespace CommonAI::Zone::Instance

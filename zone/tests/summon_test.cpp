/*
 * Runs the zone's summon calls (spellSummonUnit, unitSummonUnit and summonUnit) on a real
 * InstanceZone whose factory supplies recording units and a recording rule set. A typical test
 * adjusts the record from Ring, places a spell, summons, and reads the outcome back from the unit
 * registry, the pending events and the formula's lists. Random sources and unit limits have to be
 * settled through MakeZone first, because it builds a new zone and launcher. Unit pointers taken
 * from an earlier zone must not be used after that.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "base/lang/object.h"
#include "base/math/c_math.h"
#include "base/tests/support/scripted_random.h"
#include "zone/data/launch_effect.h"
#include "zone/data/spell_template.h"
#include "zone/data/template_manager.h"
#include "zone/data/template_records.h"
#include "zone/data/unit_info.h"
#include "zone/instance/instance_spell.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/zone_events.h"
#include "zone/tests/support/item_unit_stub.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::CMath;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::testing::RandomCall;
using CommonLang::testing::ScriptedRandom;

constexpr float kPi = 3.1415927f;
// The ID the fixture registers; the hook test uses 999 as one that is not found.
constexpr int32_t kSummonTemplate = 100;

class SummonTest : public ::testing::Test {
 protected:
  // Some tests change info's life time after this registration and expect the summon to see it, so
  // the manager has to hold this same object, not a copy.
  SummonTest() {
    info->ID = kSummonTemplate;
    templates.addUnit(info);
    MakeZone();
  }

  // Replaces the zone and the launcher. The launcher takes one of the maxUnits places, so
  // MakeZone(3) leaves room for two summoned units.
  void MakeZone(int32_t maxUnits = 100, Ref<CommonLang::Random> random = nullptr) {
    // Set before the zone is built, because the zone gets its random source from the factory. The
    // null default also drops a source left by an earlier call.
    scope.factory->random = std::move(random);
    zone = New<InstanceZone>(&templates, nullptr, nullptr, 1, maxUnits, 7);
    launcher = AddLauncher(0, 0);
  }

  // Adds a unit of force 3 and level 1. It does not touch the launcher member, so a test can use
  // it for a second unit, which Summoned will then list too.
  Ref<ItemUnit> AddLauncher(float x, float y) {
    auto unit = MakeUnit<ItemUnit>(*zone, Zone::testing::UnitBuilder().Build(), CommonLang::Str("caster"), 3, 1);
    // EXPECT and not ASSERT, since gtest's fatal checks cannot be used in a function that returns
    // a value.
    EXPECT_TRUE(unit->tryAdd(x, y, 0.0f));
    zone->Registry().AddObject(unit);
    return unit;
  }

  // Uses the current launcher, so call it after MakeZone. In a call such as
  // spellSummonUnit(*Spell(...), ...) the temporary reference keeps the spell alive until the
  // statement ends.
  Ref<InstanceSpell> Spell(float x, float y, float facing) {
    auto data = New<SpellTemplate>();
    data->BodySize = 0.0f;  // the ring is the record's radius alone
    auto spell = New<InstanceSpell>(*zone, data, nullptr, launcher.get(), launcher.get());
    EXPECT_TRUE(spell->tryAdd(x, y, facing));
    return spell;
  }

  // A ring of `count` units around the spell, two units out, not random.
  Ref<SummonUnit> Ring(int32_t count) {
    auto s = New<SummonUnit>(kSummonTemplate);
    s->Count = count;
    s->UnitLevel = 4;
    // Centres the ring on the spell, despite the name; IsAroundSpellLauncher is the flag that
    // centres it on the launching unit.
    s->IsAroundLauncher = true;
    s->AroundRadio = 2.0f;
    s->RandomAround = false;
    s->UseLauncherDirection = false;
    s->IsTargetSelectFromLauncher = false;
    return s;
  }

  // The summoned units, in registry order.
  std::vector<ItemUnit*> Summoned() {
    // Borrowed pointers. An entry would be null if the registry held a unit that is not an
    // ItemUnit.
    std::vector<ItemUnit*> out;
    for (const Ref<InstanceUnit>& u : zone->AllUnits()) {
      if (u != launcher) out.push_back(dynamic_cast<ItemUnit*>(u.get()));
    }
    return out;
  }

  std::vector<AddEffectEvent*> EffectEvents() {
    std::vector<AddEffectEvent*> out;
    for (const Ref<Event>& e : zone->SendingEvents()) {
      if (auto* a = dynamic_cast<AddEffectEvent*>(e.get())) out.push_back(a);
    }
    return out;
  }

  // Belongs to the factory, not the zone, so its lists and settings survive MakeZone; tests that
  // need a fresh record clear them by hand.
  RecordingFormula& formula() { return *scope.factory->formula; }

  // Declared first so the factory is installed before a zone is made. Members are destroyed in
  // reverse, so the zone also goes before templates, which it was given by plain pointer.
  ItemFactoryScope scope;
  TemplateManager templates;
  Ref<UnitInfo> info = New<UnitInfo>();
  Ref<InstanceZone> zone;
  Ref<ItemUnit> launcher;
};

TEST_F(SummonTest, BaseAngleIsZeroOnlyForFacingsInTheFirstQuarterTurn) {
  struct Case {
    float facing;
    float baseAngle;
  };
  for (const Case& c : {Case{0.1f, 0.0f}, Case{0.0f, 0.0f}, Case{1.5f, 0.0f}, Case{-0.1f, -kPi},
                        Case{kPi, -kPi}, Case{2.0f, -kPi}}) {
    MakeZone();
    auto spell = Spell(10, 10, c.facing);
    zone->spellSummonUnit(*spell, *Ring(1));
    auto units = Summoned();
    ASSERT_EQ(units.size(), 1u) << c.facing;
    // With facing 2.0 the base angle is -kPi, so the unit stands at (10 - 2, 10) = (8, 10); with
    // 0.1 it stands at (12, 10).
    EXPECT_NEAR(units[0]->X(), 10 + 2 * std::cos(c.baseAngle), 1e-5) << c.facing;
    EXPECT_NEAR(units[0]->Y(), 10 + 2 * std::sin(c.baseAngle), 1e-5) << c.facing;
  }
}

TEST_F(SummonTest, ArcOfThreeSpreadsOverTheAngleEachFacingTheCentre) {
  auto summon = Ring(3);
  summon->Angle = kPi;
  summon->Effect = New<LaunchEffect>();
  auto spell = Spell(10, 10, 0.0f);
  zone->spellSummonUnit(*spell, *summon);
  auto units = Summoned();
  ASSERT_EQ(units.size(), 3u);
  auto effects = EffectEvents();
  ASSERT_EQ(effects.size(), 3u);
  // Both ends of the arc are occupied, so the step is Angle / (3 - 1) = a quarter turn, giving
  // (12, 10), (10, 12) and (8, 10).
  const float angles[] = {0.0f, kPi / 2, kPi};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(units[i]->X(), 10 + 2 * std::cos(angles[i]), 1e-5);
    EXPECT_NEAR(units[i]->Y(), 10 + 2 * std::sin(angles[i]), 1e-5);
    const float toCentre = std::atan2(10 - units[i]->Y(), 10 - units[i]->X());
    EXPECT_NEAR(units[i]->Direction(), toCentre, 1e-5);
    EXPECT_FLOAT_EQ(effects[i]->x, units[i]->X());
    EXPECT_FLOAT_EQ(effects[i]->y, units[i]->Y());
    // The events refer to the record's own effect object; it is not copied per unit.
    EXPECT_EQ(effects[i]->effect.get(), summon->Effect.get());
    // On the launcher's side, at the record's level, summoned by it.
    EXPECT_EQ(units[i]->Force(), 3);
    EXPECT_EQ(units[i]->Level(), 4);
    EXPECT_EQ(units[i]->SummonerUnit(), launcher);
    EXPECT_NE(units[i]->Info(), info);  // its own copy
  }
}

// A lone unit has no spread: Angle is set but must not move it, and a step of Angle / (count - 1)
// would divide by zero. At 0.5 it stands near (1.76, 0.96).
TEST_F(SummonTest, SingleUnitStandsAtBaseAnglePlusStartAngle) {
  auto summon = Ring(1);
  summon->Angle = kPi;
  summon->StartAngle = 0.5f;
  zone->spellSummonUnit(*Spell(0, 0, 0.0f), *summon);
  auto units = Summoned();
  ASSERT_EQ(units.size(), 1u);
  EXPECT_NEAR(units[0]->X(), 2 * std::cos(0.5f), 1e-5);
  EXPECT_NEAR(units[0]->Y(), 2 * std::sin(0.5f), 1e-5);
}

TEST_F(SummonTest, LauncherDirectionIsTheSurroundedObjectsFacing) {
  auto summon = Ring(1);
  summon->IsAroundLauncher = false;
  summon->IsAroundSpellLauncher = true;
  summon->UseLauncherDirection = true;
  // 1.0 lies in the first quarter turn, where the usual rule would give 0, so the result shows the
  // facing is used as it is. The spell's own facing, 3.0, must not count.
  launcher->Face(1.0f);
  zone->spellSummonUnit(*Spell(10, 10, 3.0f), *summon);
  auto units = Summoned();
  ASSERT_EQ(units.size(), 1u);
  EXPECT_NEAR(units[0]->X(), 2 * std::cos(1.0f), 1e-5);
  EXPECT_NEAR(units[0]->Y(), 2 * std::sin(1.0f), 1e-5);
}

TEST_F(SummonTest, AroundTargetWithoutTargetSurroundsTheSpell) {
  auto summon = Ring(1);
  summon->IsAroundLauncher = false;
  summon->IsAroundTarget = true;
  zone->spellSummonUnit(*Spell(10, 10, 0.0f), *summon);
  auto units = Summoned();
  ASSERT_EQ(units.size(), 1u);
  EXPECT_NEAR(units[0]->X(), 12.0f, 1e-5);
  EXPECT_NEAR(units[0]->Y(), 10.0f, 1e-5);
}

TEST_F(SummonTest, AroundTargetSurroundsTheSpellsTargetAndTakesItOver) {
  auto target = AddLauncher(20, 0);
  auto summon = Ring(2);
  summon->IsAroundLauncher = false;
  summon->IsAroundTarget = true;
  summon->IsTargetSelectFromLauncher = true;
  auto spell = Spell(10, 10, 0.0f);
  spell->setTarget(target.get());
  zone->spellSummonUnit(*spell, *summon);
  std::vector<ItemUnit*> units;
  // The target was added with AddLauncher, so it is in the registry and has to be left out.
  for (ItemUnit* u : Summoned()) {
    if (u != target.get()) units.push_back(u);
  }
  ASSERT_EQ(units.size(), 2u);
  for (ItemUnit* u : units) {
    // Only the distance from (20, 0) is checked, not the angles.
    EXPECT_NEAR(std::hypot(u->X() - 20.0f, u->Y()), 2.0f, 1e-5);
    EXPECT_EQ(u->targetUnit, target.get());
  }
}

TEST_F(SummonTest, RandomAroundDrawsTwoPerUnit) {
  auto random = New<ScriptedRandom>();
  random->QueueDoubles({0.25, 0.5, 0.75, 1.0});
  MakeZone(100, random);
  auto summon = Ring(2);
  summon->RandomAround = true;
  zone->spellSummonUnit(*Spell(10, 10, 0.0f), *summon);
  // The list is exact, so a draw made while building the zone, the launcher or the spell would
  // fail here as well.
  EXPECT_EQ(random->Calls(), std::vector<RandomCall>(4, RandomCall::Double()));
  EXPECT_EQ(random->Remaining(), 0u);
  auto units = Summoned();
  ASSERT_EQ(units.size(), 2u);
  // First: angle 0.25 of a turn, distance half the ring.
  EXPECT_NEAR(units[0]->X(), 10.0f, 1e-5);
  EXPECT_NEAR(units[0]->Y(), 11.0f, 1e-5);
  // Second: three quarters of a turn, the full ring.
  EXPECT_NEAR(units[1]->X(), 10.0f, 1e-5);
  EXPECT_NEAR(units[1]->Y(), 8.0f, 1e-5);
}

TEST_F(SummonTest, UnitSummonDrawsThreePerUnitAheadOfTheSummoner) {
  auto random = New<ScriptedRandom>();
  // Three draws per unit, in the order angle, distance, facing. The first unit gets angle 0, half
  // the distance and a quarter-turn facing; the second gets half a turn, the full distance and
  // facing 0.
  random->QueueDoubles({0.0, 0.5, 0.25, 0.5, 1.0, 0.0});
  MakeZone(100, random);
  launcher->SetBodySizes(1.0f, 1.0f);
  launcher->Place(5, 5);
  auto summon = Ring(2);
  summon->Effect = New<LaunchEffect>();
  zone->unitSummonUnit(*launcher, *summon);
  EXPECT_EQ(random->Calls(), std::vector<RandomCall>(6, RandomCall::Double()));
  auto units = Summoned();
  ASSERT_EQ(units.size(), 2u);
  // Centre four body sizes ahead: (9, 5); distance (r + r) x r2.
  EXPECT_NEAR(units[0]->X(), 10.0f, 1e-5);
  EXPECT_NEAR(units[0]->Y(), 5.0f, 1e-5);
  EXPECT_NEAR(units[0]->Direction(), kPi / 2, 1e-5);  // random facing kept
  EXPECT_NEAR(units[1]->X(), 7.0f, 1e-5);
  EXPECT_NEAR(units[1]->Y(), 5.0f, 1e-5);
  EXPECT_NEAR(units[1]->Direction(), 0.0f, 1e-5);
  EXPECT_EQ(units[1]->SummonerUnit(), launcher);
  EXPECT_EQ(EffectEvents().size(), 2u);
  EXPECT_TRUE(formula().buffed.empty());
}

TEST_F(SummonTest, LimitedLifeUnitDiesThroughTheZonesTimeTasks) {
  info->LifeTimeMS = 5000;
  zone->spellSummonUnit(*Spell(0, 0, 0.0f), *Ring(1));
  auto units = Summoned();
  ASSERT_EQ(units.size(), 1u);
  // 151 ticks of 33 ms are 4983 ms; the 152nd reaches 5016.
  for (int i = 0; i < 151; ++i) zone->Update(33);
  EXPECT_EQ(units[0]->kills, 0);
  zone->Update(33);
  EXPECT_EQ(units[0]->kills, 1);
  for (int i = 0; i < 200; ++i) zone->Update(33);
  EXPECT_EQ(units[0]->kills, 1);  // one-shot
}

// Here the caller passes the template itself instead of an ID, along with name, level, position
// and facing; the force still comes from the launcher.
TEST_F(SummonTest, SummonUnitAddsOneWithItsLifeTask) {
  info->LifeTimeMS = 33;
  Ref<InstanceUnit> unit = zone->summonUnit(*launcher, info, CommonLang::Str("imp"), 9, 1, 2, 0.5f);
  ASSERT_NE(unit, nullptr);
  auto* s = dynamic_cast<ItemUnit*>(unit.get());
  EXPECT_EQ(s->Force(), 3);
  EXPECT_EQ(s->Level(), 9);
  EXPECT_FLOAT_EQ(s->X(), 1.0f);
  EXPECT_FLOAT_EQ(s->Direction(), 0.5f);
  EXPECT_EQ(s->SummonerUnit(), launcher);
  zone->Update(33);
  zone->Update(33);
  // Checked after two ticks, so the test does not fix which of them ends a 33 ms life, only that
  // it ends once.
  EXPECT_EQ(s->kills, 1);
}

// A count of 0 stops before TrySummonUnit, but -1 gets past that check, asks both hooks and still
// makes nothing. TrySummonUnit is asked once per summon, not per unit: two units, one call.
TEST_F(SummonTest, HooksAndMissingTemplatesStopTheSummon) {
  struct Case {
    const char* name;
    int32_t count;
    int32_t templateID;
    bool refuse;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"count 0", 0, kSummonTemplate, false, {"TryLaunchSummonSpell"}},
      {"no template", 2, 999, false, {"TryLaunchSummonSpell"}},
      {"refused", 2, kSummonTemplate, true, {"TryLaunchSummonSpell", "TrySummonUnit"}},
      {"negative count", -1, kSummonTemplate, false, {"TryLaunchSummonSpell", "TrySummonUnit"}},
      {"made", 2, kSummonTemplate, false, {"TryLaunchSummonSpell", "TrySummonUnit"}},
  };
  for (const Case& c : cases) {
    MakeZone();
    formula().calls.clear();
    formula().refuse = c.refuse;
    auto summon = Ring(c.count);
    summon->UnitTemplateID = c.templateID;
    zone->spellSummonUnit(*Spell(0, 0, 0.0f), *summon);
    EXPECT_EQ(formula().calls, c.calls) << c.name;
    // The case name decides the expected number, so renaming "made" would change what is checked.
    EXPECT_EQ(Summoned().size(), std::string(c.name) == "made" ? 2u : 0u) << c.name;
  }
}

TEST_F(SummonTest, HookMayReplaceTheTemplateAndNameTheUnits) {
  auto other = New<UnitInfo>();
  other->ID = 200;
  other->LifeTimeMS = 33;
  // This template is not registered in templates; the units can only get it through the hook. It
  // stays set for both passes of the loop.
  formula().replacement = other;
  formula().replacementName = CommonLang::Str("imp");
  for (bool fromSpell : {true, false}) {
    MakeZone();
    if (fromSpell) {
      zone->spellSummonUnit(*Spell(0, 0, 0.0f), *Ring(1));
    } else {
      zone->unitSummonUnit(*launcher, *Ring(1));
    }
    auto units = Summoned();
    ASSERT_EQ(units.size(), 1u) << fromSpell;
    EXPECT_EQ(units[0]->Info()->ID, 200) << fromSpell;
    EXPECT_EQ(units[0]->Name(), CommonLang::Str("imp")) << fromSpell;
    // The replacement's life time decides the life task.
    zone->Update(33);
    zone->Update(33);
    EXPECT_EQ(units[0]->kills, 1) << fromSpell;
  }
}

// The launcher and two summoned units fill the three places, and the third summon throws. Units
// already made stay, and since buffs are bound only after the whole ring exists, none has been
// bound.
TEST_F(SummonTest, FullZoneKeepsTheUnitsMadeAndBindsNoBuffs) {
  MakeZone(3);
  auto summon = Ring(4);
  summon->AddBindBuff(55);
  try {
    zone->spellSummonUnit(*Spell(0, 0, 0.0f), *summon);
    FAIL() << "no failure";
  } catch (const CommonLang::Exception& e) {
    EXPECT_EQ(e.Message(), "Zone Unit is full, MaxUnit=3");
  }
  EXPECT_EQ(Summoned().size(), 2u);
  EXPECT_TRUE(formula().buffed.empty());
}

TEST_F(SummonTest, BuffsAreBoundAroundInCreationOrderButNotOnTheSpell) {
  auto summon = Ring(3);
  summon->AddBindBuff(55);
  zone->spellSummonUnit(*Spell(0, 0, 0.0f), *summon);
  auto units = Summoned();
  ASSERT_EQ(formula().buffed.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(formula().buffed[i], units[i]);

  // No around flag: every unit on the spell, facing 0, no buffs.
  MakeZone();
  // Drops the entries from the first summon, whose units belonged to the replaced zone.
  formula().buffed.clear();
  summon->IsAroundLauncher = false;
  // The spell faces 1.0, so the facing of 0 below shows that the spell's direction is not passed
  // on.
  zone->spellSummonUnit(*Spell(4, 6, 1.0f), *summon);
  units = Summoned();
  ASSERT_EQ(units.size(), 3u);
  for (ItemUnit* u : units) {
    EXPECT_FLOAT_EQ(u->X(), 4.0f);
    EXPECT_FLOAT_EQ(u->Y(), 6.0f);
    EXPECT_FLOAT_EQ(u->Direction(), 0.0f);
  }
  EXPECT_TRUE(formula().buffed.empty());
}

TEST_F(SummonTest, ClosedEventQueueShowsNoSummonEffects) {
  // Must come before the summon: closing the queue suppresses the effect events, while the units
  // themselves are still made.
  zone->CloseQueueEvent(true);
  auto summon = Ring(2);
  summon->Effect = New<LaunchEffect>();
  zone->spellSummonUnit(*Spell(0, 0, 0.0f), *summon);
  EXPECT_EQ(Summoned().size(), 2u);
  EXPECT_TRUE(EffectEvents().empty());
}

}  // namespace
}  // namespace CommonAI::Zone::Instance

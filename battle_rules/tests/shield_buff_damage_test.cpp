// The shield passes of a unit and the damage of buffs without a script
// hit function.

#include <gtest/gtest.h>

#include <vector>

#include "battle_rules/rules/game_formula.h"
#include "battle_rules/rules/halvo_buff.h"
#include "battle_rules/tests/kit/buff_unit_kit.h"

namespace HalvoCommon {
namespace {

using Testing::BuffUnitKit;

// Shields are buffs whose EffectValue is the amount they can still absorb. The tests give them to
// a unit, pass damage through the shield methods, and read back the damage left over, the
// remaining value and the events sent.
class ShieldTest : public ::testing::Test {
 protected:
  void TearDown() override { kit.scene->Dispose(); }

  // A physical shield buff of `id` worth `value`, on `unit`.
  void Shield(HalvoUnit* unit, int32_t id, int32_t value,
              BuffConType kind = BuffConType::PhyShield) {
    kit.Buff(id, [&](HalvoBuffProp& p) { p.ConType = kind; });
    ASSERT_TRUE(kit.Give(unit, id));
    // The value is set on the buff the unit now holds, after it has been given, so two shields can
    // have different amounts.
    BuffUnitKit::V(unit).GetBuff(id)->Prop->EffectValue = value;
  }
  // Returns the values of the unit's shield events in the order in which the scene holds them, so
  // a test can check both the amounts and the sequence. Other events and other units' shields are
  // skipped.
  std::vector<int32_t> ShieldEvents(const HalvoUnit* unit) const {
    std::vector<int32_t> ret;
    for (const auto& e : kit.scene->SendingEvents())
      if (const auto* s = dynamic_cast<const HalvoShieldEvent*>(e.get()); s != nullptr && s->object_id == unit->ID())
        ret.push_back(s->value);
    return ret;
  }

  BuffUnitKit kit;
};

TEST_F(ShieldTest, AShieldAbsorbsUntilItIsUsedUpAndThenGoes) {
  HalvoUnit* u = kit.AddUnit(0);
  HalvoUnitVirtual& v = BuffUnitKit::V(u);
  Shield(u, 301, 100);
  ASSERT_TRUE(v.IsPhyShield);

  EXPECT_EQ(v.CalShield(30, HalvoAttackType::Physical), 0);
  EXPECT_EQ(v.GetBuff(301)->Prop->EffectValue, 70);
  // The shield has 70 left after the first hit, so 80 uses it up and 10 gets through. The events
  // report what was absorbed, 30 and then 70, not the damage dealt.
  EXPECT_EQ(v.CalShield(80, HalvoAttackType::Physical), 10);
  EXPECT_EQ(ShieldEvents(u), (std::vector<int32_t>{30, 70}));
  EXPECT_FALSE(v.ContainBuff(301));
  EXPECT_FALSE(v.IsPhyShield);
  // Without a shield the damage passes; below 1 is nothing.
  EXPECT_EQ(v.CalShield(80, HalvoAttackType::Physical), 80);
  EXPECT_EQ(v.CalShield(0, HalvoAttackType::Physical), 0);
}

TEST_F(ShieldTest, TwoShieldsShareOneHitInTheOrderTheyBegan) {
  HalvoUnit* u = kit.AddUnit(0);
  HalvoUnitVirtual& v = BuffUnitKit::V(u);
  Shield(u, 301, 40);
  Shield(u, 302, 100);
  // The first shield gives its whole 40 and is removed; the second takes the other 30 and keeps 70
  // of its 100.
  EXPECT_EQ(v.CalPhyShield(70), 0);
  EXPECT_EQ(ShieldEvents(u), (std::vector<int32_t>{40, 30}));
  EXPECT_FALSE(v.ContainBuff(301));
  EXPECT_EQ(v.GetBuff(302)->Prop->EffectValue, 70);
}

TEST_F(ShieldTest, TheAttackTypeChoosesThePassAndAnAllShieldTakesEverything) {
  HalvoUnit* u = kit.AddUnit(0);
  HalvoUnitVirtual& v = BuffUnitKit::V(u);
  Shield(u, 311, 50, BuffConType::MagShield);
  EXPECT_EQ(v.CalShield(20, HalvoAttackType::Physical), 20);
  // A hit without an attack type passes a magic shield untouched, just as a physical one does. The
  // magic hit below takes the shield from 50 to 30.
  EXPECT_EQ(v.CalShield(20, HalvoAttackType::None), 20);
  EXPECT_EQ(v.CalShield(20, HalvoAttackType::Magic), 0);

  Shield(u, 321, 10, BuffConType::AllShield);
  // The all-shield pass runs alone: once it is used up, the magic shield
  // does not take the rest in the same call.
  EXPECT_EQ(v.CalShield(25, HalvoAttackType::Magic), 15);
  EXPECT_FALSE(v.ContainBuff(321));
  EXPECT_EQ(v.GetBuff(311)->Prop->EffectValue, 30);
}

TEST_F(ShieldTest, SuppressedEventsStillAbsorb) {
  HalvoUnit* u = kit.AddUnit(0);
  Shield(u, 301, 100);
  kit.scene->CloseQueueEvent(true);
  // Closing the event queue stops the report but not the absorption, so the damage is still
  // reduced to 0.
  EXPECT_EQ(BuffUnitKit::V(u).CalPhyShield(30), 0);
  kit.scene->CloseQueueEvent(false);
  EXPECT_TRUE(ShieldEvents(u).empty());
}

class BuffDamageTest : public ::testing::Test {
 protected:
  void TearDown() override { kit.scene->Dispose(); }

  // Runs the formula from attacker to hitter with a fixed base of 1000, so results can be read
  // against that number.
  int32_t Damage(BuffDamType type) {
    return GameFormula::GetBuffDamage(BuffUnitKit::V(attacker), BuffUnitKit::V(hitter), 1000, type);
  }

  // The kit has to be declared before the two units, because their initialisers call it and
  // members are initialised in order of declaration.
  BuffUnitKit kit;
  HalvoUnit* attacker = kit.AddUnit(0, [](HalvoActorProp& p) { p.Race = RaceEnum::RaceGround; });
  HalvoUnit* hitter = kit.AddUnit(1, [](HalvoActorProp& p) {
    p.Def = 500;
    p.Race = RaceEnum::RaceFire;
  });
};

TEST_F(BuffDamageTest, WorkedValues) {
  EXPECT_EQ(Damage(BuffDamType::PhyDamage), 999);
  EXPECT_EQ(Damage(BuffDamType::MagDamage), 999);

  // Water counters fire: times 2.25.
  BuffUnitKit::V(attacker).Prop->Race = RaceEnum::RaceWater;
  EXPECT_EQ(GameFormula::GetRaceAddition(BuffUnitKit::V(attacker), BuffUnitKit::V(hitter)), 12500);
  // An addition of 12500 in 10000 is 1.25 on top of 1, hence 2.25. Applied to the finished 999 it
  // would give 2247, so the factor works on a value that has not yet been cut to 999.
  EXPECT_EQ(Damage(BuffDamType::PhyDamage), 2249);
  // The race is put back so that the level term below is measured without the race factor.
  BuffUnitKit::V(attacker).Prop->Race = RaceEnum::RaceGround;

  // Ten levels ahead (term 300), a type without shields or mitigation.
  BuffUnitKit::V(attacker).Prop->Lv = 10;
  EXPECT_EQ(GameFormula::GetActorLevel(BuffUnitKit::V(attacker), BuffUnitKit::V(hitter)), 300);
  EXPECT_EQ(Damage(BuffDamType::Cure), 1029);
}

TEST_F(BuffDamageTest, NoDefenceMakesTheTermInfiniteAndTheShieldStepZero) {
  BuffUnitKit::V(hitter).Prop->Def = 0;
  // Without defence the full 1000 does not get through: the result is 0 for physical and magic
  // damage alike. Anyone changing the defence step must keep this edge in mind.
  EXPECT_EQ(Damage(BuffDamType::PhyDamage), 0);
  EXPECT_EQ(Damage(BuffDamType::MagDamage), 0);
}

TEST_F(BuffDamageTest, RatesAndReductionsApplyInTheirSteps) {
  BuffUnitKit::V(attacker).Prop->ADDamUpRate = 2000;
  BuffUnitKit::V(hitter).Prop->ADDamRedRate = 1000;
  // From a base of 10000 the attacker's 2000 is added and the hitter's 1000 taken off, giving
  // 11000. FinDamage ignores both rates and stays at 10000.
  EXPECT_EQ(GameFormula::GetMitigateDamage(BuffUnitKit::V(attacker), BuffUnitKit::V(hitter),
                                           BuffDamType::PhyDamage),
            11000);
  EXPECT_EQ(GameFormula::GetMitigateDamage(BuffUnitKit::V(attacker), BuffUnitKit::V(hitter),
                                           BuffDamType::FinDamage),
            10000);
  EXPECT_EQ(Damage(BuffDamType::PhyDamage), 1098);  // 999 x 11000 / 10000
  BuffUnitKit::V(hitter).Prop->RedDamRate = 5000;
  // The general reduction of 5000 in 10000 halves the mitigated 1098 to 549.
  EXPECT_EQ(Damage(BuffDamType::PhyDamage), 549);
}

TEST_F(BuffDamageTest, TheLevelTermIsCappedAndNeverNegative) {
  BuffUnitKit::V(attacker).Prop->Lv = 100;
  // A lead of 100 levels reaches the ceiling of 20000, whereas ten levels gave 300. An attacker
  // below the hitter gets 0, so a lower level brings no penalty through this term.
  EXPECT_EQ(GameFormula::GetActorLevel(BuffUnitKit::V(attacker), BuffUnitKit::V(hitter)), 20000);
  BuffUnitKit::V(attacker).Prop->Lv = 0;
  BuffUnitKit::V(hitter).Prop->Lv = 5;
  EXPECT_EQ(GameFormula::GetActorLevel(BuffUnitKit::V(attacker), BuffUnitKit::V(hitter)), 0);
}

TEST_F(BuffDamageTest, ABuffWithoutAHitFunctionDealsTheFormulasDamage) {
  kit.Buff(401, [](HalvoBuffProp& p) { p.DamType = BuffDamType::PhyDamage; }, true);
  ASSERT_TRUE(kit.Give(hitter, 401, attacker));
  HalvoBuff* buff = BuffUnitKit::V(hitter).GetBuff(401);
  ASSERT_NE(buff, nullptr);
  buff->Prop->EffectValue = 1000;
  // The result matches the direct formula call with the same base of 1000 and damage type, which
  // shows that the buff falls back on the formula.
  EXPECT_EQ(buff->OnHit(&BuffUnitKit::V(attacker), &BuffUnitKit::V(hitter), nullptr), 999);
}

}  // namespace
}  // namespace HalvoCommon

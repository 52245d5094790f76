// The target's part of a hit and the formula's hit hook.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/lang/exceptions.h"
#include "battle_rules/rules/game_formula.h"
#include "battle_rules/rules/halvo_attack_prop.h"
#include "battle_rules/rules/halvo_buff.h"
#include "battle_rules/rules/halvo_config_prop.h"
#include "battle_rules/scenes/halvo_unit_report.h"
#include "battle_rules/tests/kit/buff_unit_kit.h"
#include "battle_rules/tests/kit/debug_log_capture.h"
#include "zone/data/attack_prop.h"
#include "zone/data/skill_template.h"
#include "zone/formula/attack_source.h"

namespace HalvoCommon {
namespace {

using CommonAI::Zone::Formula::AttackSource;
using CommonLang::New;
using CommonLang::Ref;
using Testing::BuffUnitKit;

// The fixture puts two units on opposite sides of one scene and gives the target buff 501, which
// it holds for the whole test. A test builds an AttackSource from that buff and passes it to the
// target or to the formula. Without a change to the buff the hit is worth 120.
class UnitHitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fire-and-forget damage buff on the target, the hit's source.
    kit.Buff(501, [](HalvoBuffProp& p) {
      p.DamType = BuffDamType::FinDamage;
    }, true);
    // The assert matters beyond the check: if the buff were not given, the next statement would
    // dereference a null lookup.
    ASSERT_TRUE(kit.Give(target, 501, attacker));
    // The amount is set on the held buff's own Prop, which is read when the hit is worked out. A
    // test can therefore change it between two hits, as the sleep test does with 0 and then 10.
    V(target).GetBuff(501)->Prop->EffectValue = 120;
  }
  void TearDown() override {
    // The formula's configuration is static and would leak into later tests. One test here
    // switches scripts off, so it is reset after each test, even one that ended early.
    GameFormula::SetConfig(nullptr);
    kit.scene->Dispose();
  }

  static HalvoUnitVirtual& V(HalvoUnit* u) { return BuffUnitKit::V(u); }
  // A hit by buff 501 of the target.
  AttackSource BuffHit() {
    // Each hit needs a fresh source, because OnHit writes its outcome back into it.
    AttackSource source;
    source.Attack = New<CommonAI::Zone::AttackProp>();
    source.Attack->Properties = New<HalvoAttackProp>();
    source.FromBuff = kit.scene->Templates().getBuff(501);
    // Buff 501 must still be on the target when this runs, since the lookup result is dereferenced
    // without a check.
    source.FromBuffState = V(target).GetBuff(501)->State;
    // Starts as true, so a test that later finds it false knows that the hit cleared it.
    source.OutIsDamage = true;
    return source;
  }
  std::vector<FlyWordType> Words(HalvoUnit* u) { return kit.Words(u); }

  // Declared before the two units because their initialisers call into it, and members are
  // initialised in declaration order.
  BuffUnitKit kit;
  HalvoUnit* attacker = kit.AddUnit(0);
  HalvoUnit* target = kit.AddUnit(1);
};

TEST_F(UnitHitTest, ABuffHitTakesTheBuffsDamage) {
  AttackSource hit = BuffHit();
  EXPECT_EQ(V(target).OnHit(&V(attacker), hit), 120);
}

TEST_F(UnitHitTest, PetsAndNonDamagingAttacksTakeNothing) {
  AttackSource hit = BuffHit();
  // The flag sits on a HalvoAttackProp made for this hit alone. The second source gets a new one,
  // so its zero can come from the pet flag and not from this change.
  std::dynamic_pointer_cast<HalvoAttackProp>(hit.Attack->Properties)->IsDamage = false;
  EXPECT_EQ(V(target).OnHit(&V(attacker), hit), 0);
  AttackSource second = BuffHit();
  target->SyncProp->IsPet = true;
  EXPECT_EQ(V(target).OnHit(&V(attacker), second), 0);
}

TEST_F(UnitHitTest, LockedHitPointsShowAWordAndTakeNothing) {
  kit.Buff(502, [](HalvoBuffProp& p) { p.ConType = BuffConType::LockHP; });
  ASSERT_TRUE(kit.Give(target, 502));
  AttackSource hit = BuffHit();
  EXPECT_EQ(V(target).OnHit(&V(attacker), hit), 0);
  // The whole list is compared, so a second word shown for the same hit would fail here too.
  EXPECT_EQ(Words(target), std::vector<FlyWordType>{FlyWordType::LockHP});
}

TEST_F(UnitHitTest, AFatalHitIsHandedToItsInterceptorsAndDealsNothing) {
  int calls = 0;
  const uint64_t token =
      V(target).AddFatalHit([&](HalvoUnitVirtual*, HalvoUnitVirtual* who, AttackSource&) {
        EXPECT_EQ(who, &V(target));
        ++calls;
      });
  AttackSource hit = BuffHit();
  EXPECT_EQ(V(target).OnHit(&V(attacker), hit), 120);  // not lethal
  EXPECT_EQ(calls, 0);
  // Damage equal to the remaining hit points already counts as fatal: 120 against 120 reaches the
  // interceptor, while the same hit before this line did not.
  target->CurrentHP(120);
  AttackSource lethal = BuffHit();
  EXPECT_EQ(V(target).OnHit(&V(attacker), lethal), 0);
  EXPECT_EQ(calls, 1);
  // With the token removed the next blow returns its full 120 and the counter stays at 1, so the
  // zero before came from the interceptor.
  V(target).RemoveFatalHit(token);
  AttackSource unguarded = BuffHit();
  EXPECT_EQ(V(target).OnHit(&V(attacker), unguarded), 120);
  EXPECT_EQ(calls, 1);
}

TEST_F(UnitHitTest, ADamagingHitWakesASleeper) {
  kit.Buff(503, [](HalvoBuffProp& p) { p.ConType = BuffConType::Sleep; }, true);
  ASSERT_TRUE(kit.Give(target, 503));
  // Without this check the later test for being awake could pass on a unit that never slept.
  ASSERT_TRUE(V(target).IsSleep);
  // A hit of nothing lets it sleep on.
  V(target).GetBuff(501)->Prop->EffectValue = 0;
  AttackSource nothing = BuffHit();
  EXPECT_EQ(V(target).OnHit(&V(attacker), nothing), 0);
  EXPECT_TRUE(V(target).IsSleep);
  V(target).GetBuff(501)->Prop->EffectValue = 10;
  AttackSource hit = BuffHit();
  EXPECT_EQ(V(target).OnHit(&V(attacker), hit), 10);
  EXPECT_FALSE(V(target).IsSleep);
  // Waking takes the sleep buff off the unit as well as clearing the flag.
  EXPECT_FALSE(V(target).ContainBuff(503));
}

TEST_F(UnitHitTest, ASkillTheAttackerLacksEndsTheHitWithItsError) {
  Testing::DebugLogCapture capture;
  AttackSource hit = BuffHit();
  // With the buff cleared and a skill set, the damage has to come from the skill, which the
  // attacker was never given.
  hit.FromBuff = nullptr;
  hit.FromSkill = New<CommonAI::Zone::SkillTemplate>();
  hit.FromSkill->ID = 2101;
  EXPECT_EQ(V(target).OnHit(&V(attacker), hit), 0);
  EXPECT_FALSE(hit.OutIsDamage);
  const auto errors = capture.Texts(LogLevel::Error);
  // The unit's lookup names the missing skill first, then the hit.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("不包含技能 skillID = 2101"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("找不到技能 2101"), std::string::npos) << errors[1];

  // Skill id 0 has no script: the formula's fallback fails loudly.
  hit.FromSkill->ID = 0;
  // The exception leaves OnHit even though this source already carries OutIsDamage as false from
  // the call above.
  EXPECT_THROW(V(target).OnHit(&V(attacker), hit), CommonLang::NullReferenceException);
}

TEST_F(UnitHitTest, WithoutScriptsEveryDamageFailsLoudly) {
  auto config = New<HalvoConfigProp>();
  // This is the same hit that yields 120 elsewhere; the switch alone turns it into an exception.
  config->IsUseLua = false;
  GameFormula::SetConfig(config);
  AttackSource hit = BuffHit();
  EXPECT_THROW(V(target).OnHit(&V(attacker), hit), CommonLang::NullReferenceException);
}

TEST_F(UnitHitTest, TheFormulaCountsHitsOnlyInTheFight) {
  GameFormula formula;
  AttackSource early = BuffHit();
  EXPECT_EQ(formula.OnHit(*attacker, early, *target), 0);
  EXPECT_FALSE(early.OutIsDamage);

  // Before this call the formula returned 0 and cleared the flag. After it the same kind of hit
  // returns 120, booked once as dealt by the attacker and once as taken by the target.
  kit.scene->ChangeToGuardState();
  AttackSource hit = BuffHit();
  EXPECT_EQ(formula.OnHit(*attacker, hit, *target), 120);
  EXPECT_EQ(attacker->ReportData()->AttackDamage->total, 120);
  EXPECT_EQ(target->ReportData()->HittedDamage->total, 120);

  // An exiled target runs the computation but takes nothing.
  kit.Buff(504, [](HalvoBuffProp& p) { p.ConType = BuffConType::Exile; }, true);
  ASSERT_TRUE(kit.Give(target, 504));
  AttackSource exiled = BuffHit();
  EXPECT_EQ(formula.OnHit(*attacker, exiled, *target), 0);
  EXPECT_FALSE(exiled.OutIsDamage);
  // The total stays at 120 from the earlier hit, so the exiled hit added nothing to the report.
  EXPECT_EQ(attacker->ReportData()->AttackDamage->total, 120);
}

TEST_F(UnitHitTest, TheEnginesHitRoadReachesTheBuffsAndTheKillIsCounted) {
  int damaged = 0;
  kit.lua->File("Buff/505").Define("OnSkillDamaged_505", [&](const LuaArgs&) {
    ++damaged;
    return LuaValue();
  });
  kit.Buff(505, [](HalvoBuffProp& p) { p.OnSkillDamagedTrigger = true; });
  ASSERT_TRUE(kit.Give(target, 505));

  AttackSource hit = BuffHit();
  V(target).DoHitDamage(&V(attacker), &hit, 10);
  EXPECT_EQ(damaged, 1);
  // Damage over time does not reach the skill-damage hook.
  AttackSource dot = BuffHit();
  dot.IsDotDam = true;
  V(target).DoHitDamage(&V(attacker), &dot, 10);
  EXPECT_EQ(damaged, 1);

  AttackSource blow = BuffHit();
  // Passing all remaining hit points makes the blow lethal. This test never enters the guard
  // state, so the kill is counted without it.
  V(target).DoHitDamage(&V(attacker), &blow, target->CurrentHP());
  ASSERT_TRUE(target->IsDead());
  EXPECT_EQ(attacker->ReportData()->AttackDamage->killCount, 1);
}

}  // namespace
}  // namespace HalvoCommon

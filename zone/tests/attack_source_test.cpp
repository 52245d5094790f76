/*
 * Drives an AttackSource through its life: taken from the pool with Get, filled by Begin against a
 * target, read through its Out fields and handed back with Put. A target with a scripted random
 * queue fixes the crush roll, so the expected results follow from the numbers in the test. Further
 * cases check that a reused source carries no earlier state, that appending target effects leaves
 * the shared attack record alone, and that the origin (skill state, skill, spell or none) decides
 * what a source reports. The last case runs the default formula on a source that has not been
 * through Begin.
 */
#include "zone/formula/attack_source.h"

#include <gtest/gtest.h>

#include "base/tests/support/scripted_random.h"
#include "zone/data/attack_prop.h"
#include "zone/data/launch_effect.h"
#include "zone/data/skill_records.h"
#include "zone/data/skill_template.h"
#include "zone/data/spell_template.h"
#include "zone/data/template_records.h"
#include "zone/formula/simple_formula.h"
#include "zone/instance/instance_spell.h"
#include "zone/tests/support/stub_unit.h"
#include "zone/units/instance_unit_skills.h"

namespace CommonAI::Zone::Formula {
namespace {

using CommonLang::New;
using CommonLang::testing::RandomCall;
using CommonLang::testing::ScriptedRandom;
using Instance::TestUnit;

// A target whose weight, block rule and random source the test sets.
class Target : public TestUnit {
 public:
  Target(CreateKey key, Instance::InstanceZone& zone, float weight, bool noneBlock)
      : TestUnit(key, zone, 2), mWeight(weight), mNoneBlock(noneBlock) {
    // Makes the scripted queue the unit's random source, so the crush roll in Begin draws from it.
    // The member initialisers have run by now, so random is already set.
    mParentRandom = random;
  }
  float Weight() const override { return mWeight; }
  bool IsNoneBlock() const override { return mNoneBlock; }
  Ref<ScriptedRandom> random = New<ScriptedRandom>();

 private:
  float mWeight;
  bool mNoneBlock;
};

// Builds a record with its optional parts filled. If one of them is missing from the source after
// Begin, the weight or block rule withheld it; it was not absent from the record.
Ref<AttackProp> Attack(int32_t attack, int32_t weight) {
  auto a = New<AttackProp>();
  a->Attack = attack;
  a->Weight = weight;
  a->MaskDamage = a->MaskHitFly = a->MaskKnockDown = true;
  a->KnockOutTimeMS = 700;
  a->HitMove = New<StartMove>();
  a->CrushPercent = 50;
  a->Effect = New<LaunchEffect>();
  a->TargetEffects = New<List<Ref<LaunchEffect>>>();
  a->TargetEffects->Add(New<LaunchEffect>());
  return a;
}

class AttackSourceTest : public ::testing::Test {
 protected:
  Ref<Instance::InstanceZone> zone = Instance::MakeTestZone();
  Ref<TestUnit> attacker = Instance::MakeUnit<TestUnit>(*zone, 1);
};

TEST_F(AttackSourceTest, BeginComputesTheHitAgainstTheTarget) {
  struct Case {
    const char* name;
    int32_t attackWeight;
    float targetWeight;
    bool noneBlock;
    bool damage;
  };
  const Case cases[] = {
      {"heavier", 5, 2, false, true},
      {"equal", 2, 2, false, true},
      {"lighter", 1, 2, false, false},
      {"none-block target", 5, 2, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ref<Target> targetRef = Instance::MakeUnit<Target>(*zone, c.targetWeight, c.noneBlock);
    Target& target = *targetRef;
    target.random->QueueDoubles({0.4});  // 40 < 50: crush
    auto source = AttackSource::Get(New<SkillTemplate>(), Attack(30, c.attackWeight));
    source->Begin(target);
    // Exactly one draw, even where the hit does no damage: the crush roll does not depend on the
    // weight rule.
    EXPECT_EQ(target.random->Calls(), std::vector<RandomCall>{RandomCall::Double()});
    EXPECT_TRUE(source->OutIsCrush);
    // 5 - 2 = 3 and 2 - 2 = 0 give damage, 1 - 2 = -1 does not, so the limit is zero inclusive.
    // The none-block target also gets 3, yet its damage stays off.
    EXPECT_EQ(source->OutWeight, static_cast<float>(c.attackWeight) - c.targetWeight);
    EXPECT_EQ(source->OutIsDamage, c.damage);
    EXPECT_EQ(source->OutHasFly, c.damage);
    EXPECT_EQ(source->OutHasKnockDown, c.damage);
    EXPECT_EQ(source->OutKnockDownTimeMS, c.damage ? 700 : 0);
    EXPECT_EQ(source->OutHitMove != nullptr, c.damage);
    // Unlike the hit move, the effect is passed on even when there is no damage.
    EXPECT_EQ(source->OutHitEffect, source->Attack->Effect);
    AttackSource::Put(source);
  }
}

TEST_F(AttackSourceTest, TargetEffectsArePerAttackCopies) {
  Ref<Target> targetRef = Instance::MakeUnit<Target>(*zone, 0, false);
    Target& target = *targetRef;
  const auto attack = Attack(30, 1);
  const auto recordEffect = (*attack->TargetEffects)[0];
  // The second round would show an effect left over from the first, whether in the record or in a
  // reused source.
  for (int round = 0; round < 2; round++) {
    // 90 is not below 50, so this roll gives no crush.
    target.random->QueueDoubles({0.9});
    auto source = AttackSource::Get(New<SkillTemplate>(), attack);
    source->Begin(target);
    ASSERT_EQ(source->TargetEffects->Count(), 1);
    // The list is a copy but its elements are not: both lists point at the same effect.
    EXPECT_EQ((*source->TargetEffects)[0], recordEffect);
    source->TargetEffects->Add(New<LaunchEffect>());  // the hit step's damage effect
    AttackSource::Put(source);
    // The shared record keeps its own list whatever an attack appended.
    ASSERT_EQ(attack->TargetEffects->Count(), 1);
  }
}

TEST_F(AttackSourceTest, PooledSourcesAreLikeNewOnes) {
  AttackSource::Put(nullptr);  // ignored
  auto skill = New<SkillTemplate>();
  skill->ExpectTarget = SkillTemplate::CastTarget::Enemy;
  Instance::InstanceUnit::SkillState state(skill, nullptr, *attacker);

  auto first = AttackSource::Get(state, Attack(1, 1));
  first->OutIsCritical = true;
  first->Mark = 3;
  first->OutClientState = 9;
  AttackSource::Put(first);
  // Compared as a difference, since the pool is static and other tests put sources into it too.
  const int32_t pooled = AttackSource::PoolCount();
  auto again = AttackSource::Get(state, Attack(2, 1));
  EXPECT_EQ(AttackSource::PoolCount(), pooled - 1);
  EXPECT_EQ(again->FromSkillState, &state);
  EXPECT_EQ(again->FromSkill, state.Data);  // the state's own copy
  EXPECT_FALSE(again->OutIsCritical);
  EXPECT_EQ(again->Mark, 0);
  EXPECT_TRUE(again->OutSendEvent);

  // A derived source takes over the origin of the one it came from, and only the attack record is
  // new.
  const auto derived = again->GenAttackSource(Attack(3, 1));
  ASSERT_NE(derived, nullptr);
  EXPECT_EQ(derived->FromSkillState, &state);
  EXPECT_EQ(derived->FromSkill, state.Data);
  EXPECT_EQ(derived->FromExpectTarget(), SkillTemplate::CastTarget::Enemy);
  AttackSource::Put(again);
}

TEST_F(AttackSourceTest, OriginsDecideWeaponAndExpectedTarget) {
  AttackSource none;
  EXPECT_EQ(none.FromExpectTarget(), SkillTemplate::CastTarget::NA);
  EXPECT_EQ(none.Weapon(), nullptr);
  // With no origin to pass on, nothing can be derived and the result is null.
  EXPECT_EQ(none.GenAttackSource(Attack(1, 1)), nullptr);

  auto spell = New<SpellTemplate>();
  spell->ExpectTarget = SkillTemplate::CastTarget::Alias;
  AttackSource fromSpell;
  fromSpell.FromSpell = spell;
  EXPECT_EQ(fromSpell.FromExpectTarget(), SkillTemplate::CastTarget::Alias);
  EXPECT_EQ(fromSpell.Weapon(), spell.get());
}

TEST_F(AttackSourceTest, DefaultRulesTakeTheRecordsAttack) {
  SimpleFormula rules;
  Ref<Target> targetRef = Instance::MakeUnit<Target>(*zone, 0, false);
    Target& target = *targetRef;
  auto source = AttackSource::Get(New<SkillTemplate>(), Attack(30, 1));
  EXPECT_EQ(rules.OnHit(*attacker, *source, target), 30);
  // The source refers to the record itself, so the edit shows in the next OnHit. The negative
  // value passes through without being clamped to zero.
  source->Attack->Attack = -12;  // a heal
  EXPECT_EQ(rules.OnHit(*attacker, *source, target), -12);

  Ref<BuffTemplate> buff;
  // Starts non-null so that the reset to null by TryAddBuff can be seen.
  Ref<CommonLang::Object> tag = New<CommonLang::Object>();
  EXPECT_TRUE(rules.TryAddBuff(target, attacker.get(), buff, tag));
  EXPECT_EQ(tag, nullptr);
  EXPECT_TRUE(rules.TryResetSkill(target));
  EXPECT_FALSE(rules.TryAddSelfBuff(target, *New<LaunchSkill>()));
  EXPECT_FALSE(rules.IsTargetByScenePosByTargetProperties(nullptr));
  EXPECT_EQ(rules.TryGetTargetForRandom(target, {}), nullptr);
  AttackSource::Put(source);
}

}  // namespace
}  // namespace CommonAI::Zone::Formula

// Game buffs on the virtual unit: admission with its immunities, property
// effects, shields and counts, script hooks in cool-down, the adding and
// removing operations and statistics buffs.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle_rules/rules/halvo_buff.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/tests/kit/buff_unit_kit.h"
#include "battle_rules/tests/kit/debug_log_capture.h"

namespace HalvoCommon {
namespace {

using Testing::BuffUnitKit;

// Each row puts one immunity flag on a fresh unit and offers it buff 600 twice, first as a
// question and then for real. Being refused by invincibility shows no word, while the other
// immunities show Immunity or AllImm. A harmful halo buff gets past invincibility even when it
// carries control and damage.
TEST(UnitVirtualBuffsTest, AdmissionFollowsTheImmunities) {
  struct Case {
    const char* name;
    // Sets the flag straight on the virtual unit, so no other buff is involved in the answer.
    std::function<void(HalvoUnitVirtual&)> state;
    bool harmful, halo;
    BuffConType con;
    BuffDamType dam;
    bool admitted;
    // The exact list of words after the real attempt. It is empty both for an admitted buff and
    // for one refused silently, so it has to be read together with admitted.
    std::vector<FlyWordType> words;
  };
  using W = FlyWordType;
  const std::vector<Case> cases = {
      {"invincible, harmful", [](HalvoUnitVirtual& v) { v.IsInvincible = true; }, true, false,
       BuffConType::None, BuffDamType::None, false, {}},
      {"invincible, harmful halo", [](HalvoUnitVirtual& v) { v.IsInvincible = true; }, true, true,
       BuffConType::Stun, BuffDamType::PhyDamage, true, {}},
      {"invincible, helpful", [](HalvoUnitVirtual& v) { v.IsInvincible = true; }, false, false,
       BuffConType::None, BuffDamType::None, true, {}},
      {"control-immune, stun", [](HalvoUnitVirtual& v) { v.IsImmCon = true; }, true, false, BuffConType::Stun,
       BuffDamType::None, false, {W::Immunity}},
      {"control-immune, no control", [](HalvoUnitVirtual& v) { v.IsImmCon = true; }, true, false,
       BuffConType::None, BuffDamType::PhyDamage, true, {}},
      {"physical-immune, physical", [](HalvoUnitVirtual& v) { v.IsPhyImm = true; }, true, false,
       BuffConType::None, BuffDamType::PhyDamage, false, {W::AllImm}},
      {"physical-immune, magic", [](HalvoUnitVirtual& v) { v.IsPhyImm = true; }, true, false, BuffConType::None,
       BuffDamType::MagDamage, true, {}},
      {"magic-immune, magic", [](HalvoUnitVirtual& v) { v.IsMagImm = true; }, true, false, BuffConType::None,
       BuffDamType::MagDamage, false, {W::AllImm}},
      {"all-immune, final", [](HalvoUnitVirtual& v) { v.IsAllImm = true; }, true, false, BuffConType::None,
       BuffDamType::FinDamage, false, {W::AllImm}},
      {"all-immune, cure", [](HalvoUnitVirtual& v) { v.IsAllImm = true; }, true, false, BuffConType::None,
       BuffDamType::Cure, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new kit for each row, because flags, held buffs and shown words would otherwise carry over
    // into the next one.
    BuffUnitKit kit;
    HalvoUnit* u = kit.AddUnit(0);
    HalvoUnit* sender = kit.AddUnit(1);
    HalvoUnitVirtual& v = BuffUnitKit::V(u);
    kit.Buff(600, [&](HalvoBuffProp& p) {
      p.IsHaloBuff = c.halo;
      p.ConType = c.con;
      p.DamType = c.dam;
    }, c.harmful);
    c.state(v);
    // The scripts' question shows no words.
    EXPECT_EQ(v.CheckCanAddBuff(sender->UnitVirtual(), 600), c.admitted);
    // Has to stand before Give. Afterwards the words of the real attempt could not be told from
    // words shown by the question.
    EXPECT_TRUE(kit.Words(u).empty());
    EXPECT_EQ(kit.Give(u, 600, sender), c.admitted);
    EXPECT_EQ(kit.Words(u), c.words);
    // Checks the held buffs as well as the return value, so a refusal that still left the buff on
    // the unit would fail.
    EXPECT_EQ(v.ContainBuff(600), c.admitted);
  }
}

TEST(UnitVirtualBuffsTest, CheckingAnUnknownTemplateAnswersFalse) {
  BuffUnitKit kit;
  HalvoUnit* u = kit.AddUnit(0);
  // No template 4242 is registered in this kit and the sender is null too, so the answer has to
  // come without either of them.
  EXPECT_FALSE(BuffUnitKit::V(u).CheckCanAddBuff(nullptr, 4242));
}

// The script of 611 answers false and that of 612 answers nil. One false is enough to refuse 613,
// and the nil does not overrule it.
TEST(UnitVirtualBuffsTest, EveryHeldBuffVotesOnANewBuff) {
  BuffUnitKit kit;
  HalvoUnit* u = kit.AddUnit(0);
  HalvoUnit* sender = kit.AddUnit(1);
  kit.Buff(611, [](HalvoBuffProp& p) { p.OnAddBuffTrigger = true; });
  kit.Buff(612, [](HalvoBuffProp& p) { p.OnAddBuffTrigger = true; });
  kit.Buff(613);
  // A hook is looked up in the script file of its buff under a name ending in the template ID.
  // Define returns a handle that records the calls, which is how the votes are counted below.
  auto no = kit.lua->File("Buff/611").Define("OnTryAddBuff_611", [](const LuaArgs&) { return LuaValue(false); });
  auto yes = kit.lua->File("Buff/612").Define("OnTryAddBuff_612", [](const LuaArgs&) { return LuaValue(); });
  // Both are given without a sender, so 611 is not asked about 612. Otherwise 612 would be refused
  // here and the count of one call below would not hold.
  ASSERT_TRUE(kit.Give(u, 611));
  ASSERT_TRUE(kit.Give(u, 612));
  EXPECT_FALSE(kit.Give(u, 613, sender));
  // The refusal of the first does not spare the second the question.
  EXPECT_EQ(no->calls.size(), 1u);
  EXPECT_EQ(yes->calls.size(), 1u);
  // A sender that is no game unit is not put to the vote.
  EXPECT_TRUE(kit.Give(u, 613));
}

// One property type with the attributes it is expected to move.
struct EffectCase {
  BuffPropType type;
  // Pairs of a member pointer and the amount added to that attribute. One type may move several
  // attributes, and an empty list means that none may change.
  std::vector<std::pair<int32_t HalvoActorProp::*, int32_t>> changes;
};

// Gives and removes one buff per property type. MaxHP is not in the table, since it also moves the
// cap of the game unit and has its own test.
TEST(UnitVirtualBuffsTest, PropertyBuffsChangeTheWorkingAttributesAndTakeItBack) {
  using P = HalvoActorProp;
  const int32_t v = 50;
  // Most types add the value to one attribute. SlowDownRate adds it as given to two rates, while
  // ReduceSpeedRate subtracts it from the same two and adds it to its own: a value of 50 gives
  // -50, -50 and +50. A new property type needs a row here.
  const std::vector<EffectCase> cases = {
      {BuffPropType::Hp_Per, {{&P::HpRate, v}}},
      {BuffPropType::Atk, {{&P::Atk, v}}},
      {BuffPropType::Atk_Per, {{&P::AtkRate, v}}},
      {BuffPropType::Def, {{&P::Def, v}}},
      {BuffPropType::Def_Per, {{&P::DefRate, v}}},
      {BuffPropType::Cri, {{&P::CriRate, v}}},
      {BuffPropType::ResCri, {{&P::ResCriRate, v}}},
      {BuffPropType::CriMult, {{&P::CriMultRate, v}}},
      {BuffPropType::CriMultRed, {{&P::CriMultRedRate, v}}},
      {BuffPropType::HitRate, {{&P::HitRate, v}}},
      {BuffPropType::DodgeChance, {{&P::DodgeRate, v}}},
      {BuffPropType::HPRec, {{&P::HPRec, v}}},
      {BuffPropType::APDamRed, {{&P::APDamRedRate, v}}},
      {BuffPropType::ADDamRed, {{&P::ADDamRedRate, v}}},
      {BuffPropType::APDamUp, {{&P::APDamUpRate, v}}},
      {BuffPropType::ADDamUp, {{&P::ADDamUpRate, v}}},
      {BuffPropType::SuckBlood, {{&P::SuckBloodRate, v}}},
      {BuffPropType::Insight, {{&P::InsightRate, v}}},
      {BuffPropType::Tenacity, {{&P::TenacityRate, v}}},
      {BuffPropType::CureUp, {{&P::CureUpRate, v}}},
      {BuffPropType::BeCureUp, {{&P::BeCureUpRate, v}}},
      {BuffPropType::AttackSpeed, {{&P::AttackSpeedRate, v}}},
      {BuffPropType::MoveRate, {{&P::MoveRate, v}}},
      {BuffPropType::ActSpace, {{&P::ActSpaceRate, v}}},
      {BuffPropType::SPRec, {{&P::SPRec, v}}},
      {BuffPropType::SPRecPro, {{&P::SPRecRate, v}}},
      {BuffPropType::Shield, {}},
      {BuffPropType::HpUpCriUp, {}},
      {BuffPropType::RedDamRate, {{&P::RedDamRate, v}}},
      {BuffPropType::HpPerDamUpRate, {{&P::HpPerDamUpRate, v}}},
      {BuffPropType::MpPerDamUpRate, {{&P::MpPerDamUpRate, v}}},
      {BuffPropType::IgnoreTargetDefRate, {{&P::IgnoreTargetDefRate, v}}},
      {BuffPropType::BackDamRate, {{&P::BackDamRate, v}}},
      {BuffPropType::RapidlyRate, {{&P::AttackSpeedRate, v}, {&P::MoveRate, v}, {&P::PromoteSpeedRate, v}}},
      {BuffPropType::SlowDownRate, {{&P::AttackSpeedRate, v}, {&P::MoveRate, v}}},
      {BuffPropType::AllDamUp, {{&P::APDamUpRate, v}, {&P::ADDamUpRate, v}}},
      {BuffPropType::AllDamRed, {{&P::APDamRedRate, v}, {&P::ADDamRedRate, v}}},
      {BuffPropType::ReduceSpeedRate, {{&P::AttackSpeedRate, -v}, {&P::MoveRate, -v}, {&P::ReduceSpeedRate, v}}},
  };
  for (const EffectCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    BuffUnitKit kit;
    HalvoUnit* u = kit.AddUnit(0);
    HalvoUnitVirtual& uv = BuffUnitKit::V(u);
    // A separate copy, so that the values from before the buff are still there to compare with
    // after Prop has changed.
    const auto before = uv.Prop->CloneHalvoActorProp();
    kit.Buff(700, [&](HalvoBuffProp& p) {
      p.PropType = c.type;
      p.EffectValue = v;
    });
    ASSERT_TRUE(kit.Give(u, 700));
    auto expected = before->CloneHalvoActorProp();
    // Builds the expected attributes from the copy. For AllDamUp, both damage-up rates grow by 50
    // and the rest stays as it was.
    for (const auto& [field, delta] : c.changes) (*expected).*field += delta;
    // The digest also catches a change to an attribute the row does not list. For Shield and
    // HpUpCriUp, whose lists are empty, it is the only check of the effect. The loop after it
    // shows which listed attribute is off.
    EXPECT_EQ(uv.Prop->ToMd5(), expected->ToMd5());
    for (const auto& [field, delta] : c.changes) EXPECT_EQ((*uv.Prop).*field, (*expected).*field);
    uv.RemoveBuff(700);
    // Taking the buff away has to undo exactly what it added. Only the listed attributes are
    // compared here.
    for (const auto& [field, delta] : c.changes) EXPECT_EQ((*uv.Prop).*field, (*before).*field);
  }
}

// The cap is held in two places, the working attributes and the game unit, and both have to follow
// the buff: 1000 + 500 = 1500, then back to 1000.
TEST(UnitVirtualBuffsTest, AMaxHPBuffRaisesTheUnitsCap) {
  BuffUnitKit kit;
  HalvoUnit* u = kit.AddUnit(0, [](HalvoActorProp& p) { p.InitHP = 1000; });
  kit.Buff(701, [](HalvoBuffProp& p) {
    p.PropType = BuffPropType::MaxHP;
    p.EffectValue = 500;
  });
  ASSERT_TRUE(kit.Give(u, 701));
  EXPECT_EQ(BuffUnitKit::V(u).Prop->MaxHP, 1500);
  EXPECT_EQ(u->MaxHP(), 1500);
  BuffUnitKit::V(u).RemoveBuff(701);
  EXPECT_EQ(BuffUnitKit::V(u).Prop->MaxHP, 1000);
  EXPECT_EQ(u->MaxHP(), 1000);
}

// The old value has to be taken back before the new one counts: 300 + 50 = 350, then 350 - 50 + 80
// = 380 and not 430.
TEST(UnitVirtualBuffsTest, ReplacingTheValueMovesTheEffectAndRestartsTheBuff) {
  BuffUnitKit kit;
  HalvoUnit* u = kit.AddUnit(0, [](HalvoActorProp& p) { p.Atk = 300; });
  kit.Buff(702, [](HalvoBuffProp& p) {
    p.PropType = BuffPropType::Atk;
    p.EffectValue = 50;
  });
  ASSERT_TRUE(kit.Give(u, 702));
  HalvoBuff* buff = BuffUnitKit::V(u).GetBuff(702);
  ASSERT_NE(buff, nullptr);
  EXPECT_EQ(BuffUnitKit::V(u).Prop->Atk, 350);
  // Lets some time pass first. Without it the pass time would be 0 anyway and the check for a
  // restart would prove nothing.
  kit.scene->Update(100);
  buff->ReplaceBuffValue(80);
  EXPECT_EQ(BuffUnitKit::V(u).Prop->Atk, 380);
  EXPECT_EQ(buff->State->PassTimeMS(), 0);
  // Removal has to take back the replaced value of 80. Taking back the template's 50 would leave
  // 330.
  BuffUnitKit::V(u).RemoveBuff(702);
  EXPECT_EQ(BuffUnitKit::V(u).Prop->Atk, 300);
}

// OnShield returns the damage the shield could not take. The remaining strength is kept in the
// EffectValue of the buff itself.
TEST(UnitVirtualBuffsTest, AShieldAbsorbsUntilItIsUsedUp) {
  BuffUnitKit kit;
  HalvoUnit* u = kit.AddUnit(0);
  kit.Buff(710, [](HalvoBuffProp& p) {
    p.ConType = BuffConType::PhyShield;
    p.EffectValue = 100;
  });
  ASSERT_TRUE(kit.Give(u, 710));
  HalvoUnitVirtual& v = BuffUnitKit::V(u);
  HalvoBuff* shield = v.GetBuff(710);
  EXPECT_EQ(shield->OnShield(30), 0);
  EXPECT_EQ(shield->Prop->EffectValue, 70);
  EXPECT_TRUE(shield->IsActive);
  // 70 are left, so 150 - 70 = 80 come through. The value goes below zero to -80, and the buff
  // turns inactive.
  EXPECT_EQ(shield->OnShield(150), 80);
  EXPECT_EQ(shield->Prop->EffectValue, -80);
  EXPECT_FALSE(shield->IsActive);
  // A used-up shield stays but no longer shields.
  v.FreshConBuff();
  EXPECT_FALSE(v.IsPhyShield);
  EXPECT_TRUE(v.ContainBuff(710));
}

// OnHit returns the damage to deal, here the plain effect value of 120, with no attack source
// passed.
TEST(UnitVirtualBuffsTest, AFinalDamageBuffDealsItsValueExceptOnTheInvincible) {
  BuffUnitKit kit;
  HalvoUnit* u = kit.AddUnit(0);
  HalvoUnit* a = kit.AddUnit(1);
  kit.Buff(720, [](HalvoBuffProp& p) {
    p.DamType = BuffDamType::FinDamage;
    p.EffectValue = 120;
  }, true);
  ASSERT_TRUE(kit.Give(u, 720, a));
  HalvoUnitVirtual& v = BuffUnitKit::V(u);
  HalvoBuff* buff = v.GetBuff(720);
  EXPECT_EQ(buff->OnHit(a->UnitVirtual(), &v, nullptr), 120);
  // Set only after the buff is on the unit, because an invincible unit does not admit a harmful
  // buff that is no halo.
  v.IsInvincible = true;
  EXPECT_EQ(buff->OnHit(a->UnitVirtual(), &v, nullptr), 0);
}

// Two ways of counting: 730 and 731 compare launches with MaxLaunchCount, while 732 uses up its
// own EffectValue.
TEST(UnitVirtualBuffsTest, LaunchCountsStopAtTheirLimit) {
  BuffUnitKit kit;
  HalvoUnit* u = kit.AddUnit(0);
  kit.Buff(730, [](HalvoBuffProp& p) { p.MaxLaunchCount = 2; });
  kit.Buff(731, [](HalvoBuffProp& p) { p.MaxLaunchCount = 0; });
  kit.Buff(732, [](HalvoBuffProp& p) {
    p.BuffType = BuffType::LaunchCount;
    p.EffectValue = 1;
  });
  for (int32_t id : {730, 731, 732}) ASSERT_TRUE(kit.Give(u, id));
  HalvoUnitVirtual& v = BuffUnitKit::V(u);
  HalvoBuff* limited = v.GetBuff(730);
  EXPECT_TRUE(limited->AddLaunchCount());
  EXPECT_TRUE(limited->AddLaunchCount());
  EXPECT_FALSE(limited->AddLaunchCount());
  EXPECT_TRUE(limited->IsLimitMaxLaunchCount());
  // A limit of 0 refuses the very first launch; it does not mean unlimited.
  EXPECT_FALSE(v.GetBuff(731)->AddLaunchCount());
  HalvoBuff* counted = v.GetBuff(732);
  // The effect value goes from 1 to 0 and the call succeeds. At 0 the next call is refused.
  EXPECT_TRUE(counted->AddStatisticsCount());
  EXPECT_EQ(counted->Prop->EffectValue, 0);
  EXPECT_FALSE(counted->AddStatisticsCount());
}

// Each script is defined to answer the opposite of the cool-down answer, so a script that was
// asked by mistake would show in the result as well as in the recorded calls.
TEST(UnitVirtualBuffsTest, HooksInTriggerCoolDownAnswerWithoutTheScript) {
  BuffUnitKit kit;
  HalvoUnit* u = kit.AddUnit(0);
  kit.Buff(740, [](HalvoBuffProp& p) { p.TriggerCD = 1000; });
  auto& file = kit.lua->File("Buff/740");
  auto tryLaunch = file.Define("OnUnitTryLaunchSkill_740", [](const LuaArgs&) { return LuaValue(true); });
  auto tryAdd = file.Define("OnTryAddBuff_740", [](const LuaArgs&) { return LuaValue(false); });
  ASSERT_TRUE(kit.Give(u, 740));
  HalvoUnitVirtual& v = BuffUnitKit::V(u);
  HalvoBuff* buff = v.GetBuff(740);
  // The cool-down is started by hand, since no hook has fired yet.
  buff->State->StartTriggerCD();
  ASSERT_TRUE(buff->State->InTriggerCD());
  // During cool-down the two hooks answer differently: the launch hook says false, while the vote
  // on a new buff says true and so lets it in.
  EXPECT_FALSE(buff->OnUnitTryLaunchSkill(&v, nullptr));
  EXPECT_TRUE(buff->OnTryAddBuff(&v, &v, nullptr));
  EXPECT_TRUE(tryLaunch->calls.empty());
  EXPECT_TRUE(tryAdd->calls.empty());
  // Without a function the absent answers hold.
  kit.Buff(741);
  ASSERT_TRUE(kit.Give(u, 741));
  // Outside cool-down a missing function counts as true for the launch hook, the reverse of its
  // cool-down answer. The damage hook adds 0.
  EXPECT_TRUE(v.GetBuff(741)->OnUnitTryLaunchSkill(&v, nullptr));
  EXPECT_EQ(v.GetBuff(741)->OnAttackedUnitDamaged(&v, &v, nullptr, 10), 0);
}

// A plain cast would turn 3.5 into 3, and rounding half away from zero would turn 2.5 into 3; both
// would fail here. Nil becomes 0 as a number and the given default as a bool.
TEST(UnitVirtualBuffsTest, ScriptNumbersRoundHalfToEven) {
  EXPECT_EQ(LuaToS32(LuaValue(2.5), "F"), 2);
  EXPECT_EQ(LuaToS32(LuaValue(3.5), "F"), 4);
  EXPECT_EQ(LuaToS32(LuaValue(-2.5), "F"), -2);
  EXPECT_EQ(LuaToS32(LuaValue(), "F"), 0);
  EXPECT_FALSE(LuaToBool(LuaValue(), false, "F"));
  EXPECT_TRUE(LuaToBool(LuaValue(), true, "F"));
}

// After the template ID, AddSelfBuff takes the skill, the effect value, the life time and the
// launch limit. A life time of 0 keeps the template's 7000, while 2500 replaces it.
TEST(UnitVirtualBuffsTest, SelfBuffsKeepTheTemplatesLifeTimeUnlessGivenOne) {
  BuffUnitKit kit;
  HalvoUnit* u = kit.AddUnit(0);
  HalvoUnitVirtual& v = BuffUnitKit::V(u);
  kit.Buff(750, {}, false, 7000);
  kit.Buff(751, {}, false, 7000);
  v.AddSelfBuff(750, 99, 40, 0, 3, 0);
  v.AddSelfBuff(751, 99, 40, 2500, 3, 0);
  HalvoBuff* kept = v.GetBuff(750);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->State->LifeTimeMS(), 7000);
  EXPECT_EQ(kept->State->LaunchSkillID(), 99);
  EXPECT_EQ(kept->Prop->EffectValue, 40);
  EXPECT_EQ(kept->Prop->FromSkillID, 99);
  EXPECT_EQ(kept->Prop->MaxLaunchCount, 3);
  // With a self buff the unit counts as its own attacker.
  EXPECT_EQ(kept->Attacker(), &v);
  ASSERT_NE(v.GetBuff(751), nullptr);
  EXPECT_EQ(v.GetBuff(751)->State->LifeTimeMS(), 2500);
  // The game unit's own operation always writes the life time, 0 included,
  // which the engine refuses for a timed buff.
  EXPECT_FALSE(u->AddBuffByValue(750, u, 5, 10, 0, 0, 0));
  // With 900 as life time the same operation succeeds, although the unit already holds 751.
  EXPECT_TRUE(u->AddBuffByValue(751, u, 5, 10, 900, 0, 0));
  EXPECT_FALSE(u->AddBuffByValue(4242, u, 5, 10, 900, 0, 0));
}

TEST(UnitVirtualBuffsTest, AMissingTemplateIsLoggedAndAPetTakesNoBuffs) {
  BuffUnitKit kit;
  HalvoUnit* u = kit.AddUnit(0);
  Testing::DebugLogCapture capture;
  BuffUnitKit::V(u).AddSelfBuff(9999, 1, 0, 0, 0, 0);
  // The whole text is compared, including the space before the ID.
  EXPECT_EQ(capture.Texts(LogLevel::Error), std::vector<std::string>{"编辑器不存在Buff模板ID= 9999"});
  EXPECT_TRUE(BuffUnitKit::V(u).Buffs().empty());
  // The template exists this time, so only the pet flag can be the reason that nothing is added.
  kit.Buff(760);
  u->SyncProp->IsPet = true;
  BuffUnitKit::V(u).AddSelfBuff(760, 1, 0, 0, 0, 0);
  EXPECT_TRUE(BuffUnitKit::V(u).Buffs().empty());
}

TEST(UnitVirtualBuffsTest, AnAttackBuffWithoutTheGamesAttackRecordIsLoggedNotAdded) {
  BuffUnitKit kit;
  HalvoUnit* u = kit.AddUnit(0);
  kit.Buff(761);
  Testing::DebugLogCapture capture;
  // Template 761 is registered, so the refusal comes from the null arguments and not from a
  // missing template.
  BuffUnitKit::V(u).AddBuff(nullptr, nullptr, 761, 0, 0, 0, 0);
  EXPECT_FALSE(capture.Texts().empty());
  EXPECT_TRUE(BuffUnitKit::V(u).Buffs().empty());
}

// The four buffs cover harmful or not, each with and without leave to be dispelled.
TEST(UnitVirtualBuffsTest, DispellingKeepsWhatMayNotBeDispelled) {
  BuffUnitKit kit;
  HalvoUnit* u = kit.AddUnit(0);
  HalvoUnitVirtual& v = BuffUnitKit::V(u);
  kit.Buff(801, {}, true);
  kit.Buff(802, [](HalvoBuffProp& p) { p.Dispelled = false; }, true);
  kit.Buff(803);
  kit.Buff(804, [](HalvoBuffProp& p) { p.Dispelled = false; });
  for (int32_t id : {801, 802, 803, 804}) ASSERT_TRUE(kit.Give(u, id));
  EXPECT_TRUE(v.HasHarmfulBuff());
  v.RemoveAllHarmfulBuff();
  EXPECT_FALSE(v.ContainBuff(801));
  EXPECT_TRUE(v.ContainBuff(802));
  v.RemoveAllNotHarmfulBuff();
  EXPECT_FALSE(v.ContainBuff(803));
  EXPECT_TRUE(v.ContainBuff(804));
  // Unlike the two dispelling calls, this one also takes buffs whose Dispelled is false, here 802
  // and 804.
  v.RemoveAllBuff();
  EXPECT_TRUE(v.Buffs().empty());
  EXPECT_FALSE(v.HasHarmfulBuff());
}

// Buffs of the two templates are given in turn, so the two entries of 810 do not lie side by side
// and a removal that stopped at the first match would be caught.
TEST(UnitVirtualBuffsTest, OneTemplateIdRemovesEveryBuffOfIt) {
  BuffUnitKit kit;
  HalvoUnit* u = kit.AddUnit(0);
  HalvoUnit* a = kit.AddUnit(1);
  HalvoUnit* b = kit.AddUnit(1);
  HalvoUnitVirtual& v = BuffUnitKit::V(u);
  // Lets the unit hold the same template once for each sender; the four buffs counted below depend
  // on it.
  kit.Buff(810)->IsDuplicating = true;
  kit.Buff(811)->IsDuplicating = true;
  ASSERT_TRUE(kit.Give(u, 810, a));
  ASSERT_TRUE(kit.Give(u, 811, a));
  ASSERT_TRUE(kit.Give(u, 810, b));
  ASSERT_TRUE(kit.Give(u, 811, b));
  ASSERT_EQ(v.Buffs().size(), 4u);
  v.RemoveBuff(810);
  ASSERT_EQ(v.Buffs().size(), 2u);
  EXPECT_FALSE(v.ContainBuff(810));
  // Removing all walks past entries a removal already took.
  ASSERT_TRUE(kit.Give(u, 810, a));
  v.RemoveAllBuff();
  EXPECT_TRUE(v.Buffs().empty());
}

// The holder's buff 901 watches for 902. With one ally and one enemy carrying 902, all units give
// 2 and either side alone gives 1.
TEST(UnitVirtualBuffsTest, StatisticsBuffsCountBuffsOfTheChosenSide) {
  struct Case {
    StatisticsType type;
    int32_t count;
  };
  for (const Case c : {Case{StatisticsType::AllUnitsBuff, 2}, Case{StatisticsType::OurUnitsBuff, 1},
                       Case{StatisticsType::EnemyUnitsBuff, 1}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    BuffUnitKit kit;
    HalvoUnit* holder = kit.AddUnit(0);
    HalvoUnit* ally = kit.AddUnit(0);
    HalvoUnit* enemy = kit.AddUnit(1);
    HalvoUnitVirtual& v = BuffUnitKit::V(holder);
    kit.Buff(901, [&](HalvoBuffProp& p) {
      p.StatisticsType = c.type;
      p.StatisticsBuffID = 902;
    });
    kit.Buff(902);
    // Without a statistics buff on the holder the count is 0.
    EXPECT_EQ(v.GetStatisticBuffCount(902), 0);
    ASSERT_TRUE(kit.Give(holder, 901));
    EXPECT_TRUE(v.HasStatisticsBuff);
    // Given after 901, so the holder has to notice buffs that arrive on other units later.
    ASSERT_TRUE(kit.Give(ally, 902));
    ASSERT_TRUE(kit.Give(enemy, 902));
    EXPECT_EQ(v.GetStatisticBuffCount(902), c.count);
    // Asserted because the next line dereferences the list.
    ASSERT_NE(v.GetStatisticBuffList(902), nullptr);
    EXPECT_EQ(v.GetStatisticBuffList(902)->Count(), c.count);
    // 903 is not the watched ID, so it counts as 0 even while the statistics buff is held.
    EXPECT_EQ(v.GetStatisticBuffCount(903), 0);
    BuffUnitKit::V(ally).RemoveBuff(902);
    BuffUnitKit::V(enemy).RemoveBuff(902);
    // Buffs that are removed have to leave the count again, or it would only ever grow.
    EXPECT_EQ(v.GetStatisticBuffCount(902), 0);
  }
}

}  // namespace
}  // namespace HalvoCommon

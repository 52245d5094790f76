// The virtual unit: construction, control flags rebuilt from buffs, the
// begin and end actions of control buffs, and the predicates on the flags.

#include <gtest/gtest.h>

#include <vector>

#include "battle_rules/rules/halvo_buff.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/tests/kit/buff_unit_kit.h"
#include "battle_rules/tests/kit/debug_log_capture.h"

namespace HalvoCommon {
namespace {

using Testing::BuffUnitKit;

// With MaxHP at 0 in the record, InitHP stands in for it, so 5000 becomes both the current and the
// maximum HP, and mProp reports 5000 as well. The record gives both MP values here, so they stay
// apart at 300 of 800.
TEST(UnitVirtualTest, ARecordWithoutMaxHPStartsFullAtItsInitialHP) {
  BuffUnitKit kit;
  HalvoUnit* u = kit.AddUnit(0, [](HalvoActorProp& p) {
    p.MaxHP = 0;
    p.InitHP = 5000;
    p.InitSP = 300;
    p.MaxSP = 800;
  });
  ASSERT_NE(u->UnitVirtual(), nullptr);
  HalvoUnitVirtual& v = BuffUnitKit::V(u);
  EXPECT_EQ(v.Unit, u);
  EXPECT_EQ(u->CurrentHP(), 5000);
  EXPECT_EQ(u->MaxHP(), 5000);
  EXPECT_EQ(u->CurrentMP(), 300);
  EXPECT_EQ(u->MaxMP(), 800);
  EXPECT_EQ(v.mProp->MaxHP, 5000);
  // The working attributes are a copy: buffs change them, not the record.
  ASSERT_NE(v.Prop, nullptr);
  EXPECT_NE(v.Prop, v.mProp);
  EXPECT_EQ(v.Prop->MaxHP, 5000);
  // The setup leaves Atk alone, so 100 is the value the kit's units start with; a change to that
  // default breaks this line and not the HP rule.
  EXPECT_EQ(v.InstantProp->Atk, 100);
}

// With plainUnits set, AddUnit has no HalvoUnit to return, yet the scene still holds one unit. The
// test therefore reaches the companion through AllUnits and expects it to exist with Unit and Prop
// both null.
TEST(UnitVirtualTest, AnEngineUnitGetsAnEmptyCompanionAndALogLine) {
  BuffUnitKit kit;
  kit.scene->plainUnits = true;
  // The capture has to be alive before AddUnit, because the error line is expected while the unit
  // is being added.
  Testing::DebugLogCapture capture;
  HalvoUnit* none = kit.AddUnit(0);
  EXPECT_EQ(none, nullptr);
  const auto& units = kit.scene->AllUnits();
  ASSERT_EQ(units.Count(), 1);
  auto* v = dynamic_cast<HalvoUnitVirtual*>(units[0]->Virtual());
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->Unit, nullptr);
  EXPECT_EQ(v->Prop, nullptr);
  EXPECT_FALSE(capture.Texts(LogLevel::Error).empty());
}

// The pointer to member lets one loop body check a different flag for each control type.
// skillChange is the value expected in the unit's IsSkillChange once the buff is on.
struct FlagCase {
  BuffConType type;
  bool HalvoUnitVirtual::*flag;
  bool skillChange;
};

// A buff of each type must raise its flag when given and clear it again when removed. A new
// control type needs a row here with its flag and its effect on IsSkillChange.
TEST(UnitVirtualTest, EachControlTypeSetsItsFlagWhileItsBuffRuns) {
  const std::vector<FlagCase> cases = {
      {BuffConType::Invincible, &HalvoUnitVirtual::IsInvincible, false},
      {BuffConType::ImmCon, &HalvoUnitVirtual::IsImmCon, false},
      {BuffConType::PhyImm, &HalvoUnitVirtual::IsPhyImm, false},
      {BuffConType::PhyShield, &HalvoUnitVirtual::IsPhyShield, false},
      {BuffConType::MagImm, &HalvoUnitVirtual::IsMagImm, false},
      {BuffConType::MagShield, &HalvoUnitVirtual::IsMagShield, false},
      {BuffConType::AllImm, &HalvoUnitVirtual::IsAllImm, false},
      {BuffConType::AllShield, &HalvoUnitVirtual::IsAllShield, false},
      {BuffConType::Stun, &HalvoUnitVirtual::IsStun, true},
      {BuffConType::Frozen, &HalvoUnitVirtual::IsFrozen, true},
      {BuffConType::Seal, &HalvoUnitVirtual::IsSeal, true},
      {BuffConType::Sleep, &HalvoUnitVirtual::IsSleep, true},
      {BuffConType::Liberate, &HalvoUnitVirtual::IsLiberate, true},
      {BuffConType::Silent, &HalvoUnitVirtual::IsSilent, true},
      {BuffConType::Charm, &HalvoUnitVirtual::IsCharm, true},
      {BuffConType::Scoff, &HalvoUnitVirtual::IsScoff, true},
      {BuffConType::LockHP, &HalvoUnitVirtual::IsLockHP, false},
      {BuffConType::Fear, &HalvoUnitVirtual::IsFear, false},
      {BuffConType::Stop, &HalvoUnitVirtual::IsStop, false},
      {BuffConType::Stoic, &HalvoUnitVirtual::IsStoic, false},
      {BuffConType::Hide, &HalvoUnitVirtual::IsHide, false},
      {BuffConType::Exile, &HalvoUnitVirtual::IsExicle, true},
      {BuffConType::Mark, &HalvoUnitVirtual::IsMarked, false},
      {BuffConType::UnMiss, &HalvoUnitVirtual::IsUnMiss, false},
      {BuffConType::Link, &HalvoUnitVirtual::IsLink, false},
      {BuffConType::ShareLife, &HalvoUnitVirtual::IsShareLife, false},
      {BuffConType::Hypnosis, &HalvoUnitVirtual::IsHypnosis, true},
      {BuffConType::UnCure, &HalvoUnitVirtual::IsUnCure, false},
      {BuffConType::UnRecMp, &HalvoUnitVirtual::IsUnRecMp, false},
  };
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // A new kit for each row keeps buff 100, the flags and IsSkillChange of one row from reaching
    // the next.
    BuffUnitKit kit;
    HalvoUnit* u = kit.AddUnit(0);
    HalvoUnitVirtual& v = BuffUnitKit::V(u);
    kit.Buff(100, [&](HalvoBuffProp& p) { p.ConType = c.type; });
    ASSERT_TRUE(kit.Give(u, 100));
    EXPECT_TRUE(v.*c.flag);
    // Read before the removal, so the row's value describes gaining the buff; nothing is asserted
    // about IsSkillChange afterwards.
    EXPECT_EQ(u->IsSkillChange, c.skillChange);
    v.RemoveBuff(100);
    EXPECT_FALSE(v.*c.flag);
    EXPECT_TRUE(v.Buffs().empty());
  }
}

// Both taunts stay on the unit and the one given second settles IsScoffCanSkill. Passive then
// active gives false, active then passive gives true, so the result equals the second buff's
// IsPassive.
TEST(UnitVirtualTest, TheLastTauntDecidesWhetherSkillsStayAllowed) {
  struct Case {
    bool firstPassive, secondPassive, canSkill;
  };
  for (const Case c : {Case{true, false, false}, Case{false, true, true}}) {
    BuffUnitKit kit;
    HalvoUnit* u = kit.AddUnit(0);
    kit.Buff(201, [](HalvoBuffProp& p) { p.ConType = BuffConType::Scoff; })->IsPassive = c.firstPassive;
    kit.Buff(202, [](HalvoBuffProp& p) { p.ConType = BuffConType::Scoff; })->IsPassive = c.secondPassive;
    ASSERT_TRUE(kit.Give(u, 201));
    ASSERT_TRUE(kit.Give(u, 202));
    EXPECT_TRUE(BuffUnitKit::V(u).IsScoff);
    EXPECT_EQ(BuffUnitKit::V(u).IsScoffCanSkill, c.canSkill);
  }
}

// Both flags are set by hand with no buff behind them. A rebuild derives IsStun from the buffs
// held and so drops it, while IsDisarm is left as it was set.
TEST(UnitVirtualTest, ScriptFlagsLastUntilTheNextRebuildButDisarmStays) {
  BuffUnitKit kit;
  HalvoUnit* u = kit.AddUnit(0);
  HalvoUnitVirtual& v = BuffUnitKit::V(u);
  v.IsDisarm = true;
  v.IsStun = true;
  kit.Buff(300);
  ASSERT_TRUE(kit.Give(u, 300));
  v.RemoveBuff(300);
  // Rebuilds directly, so the check does not hang on whether giving or removing a buff without a
  // control type causes a rebuild.
  v.FreshConBuff();
  EXPECT_TRUE(v.IsDisarm);
  EXPECT_TRUE(v.IsIgnoreNormalSkill());
  EXPECT_FALSE(v.IsStun);
}

// The sender is kept as its virtual unit, not as the HalvoUnit passed to Give, and is null again
// once the hypnosis buff goes.
TEST(UnitVirtualTest, HypnosisRemembersItsSender) {
  BuffUnitKit kit;
  HalvoUnit* u = kit.AddUnit(0);
  HalvoUnit* sender = kit.AddUnit(1);
  kit.Buff(310, [](HalvoBuffProp& p) { p.ConType = BuffConType::Hypnosis; }, true);
  ASSERT_TRUE(kit.Give(u, 310, sender));
  EXPECT_EQ(BuffUnitKit::V(u).HypnosisSenderUnit(), sender->UnitVirtual());
  BuffUnitKit::V(u).RemoveBuff(310);
  EXPECT_EQ(BuffUnitKit::V(u).HypnosisSenderUnit(), nullptr);
}

// The last argument of kit.Buff makes a buff harmful. 401 and 402 are harmful and go when 404
// begins, with or without a control type; 403 is not and stays.
TEST(UnitVirtualTest, InvincibilityRemovesEveryHarmfulBuffWhenItBegins) {
  BuffUnitKit kit;
  HalvoUnit* u = kit.AddUnit(0);
  HalvoUnitVirtual& v = BuffUnitKit::V(u);
  kit.Buff(401, [](HalvoBuffProp& p) { p.ConType = BuffConType::Stun; }, true);
  kit.Buff(402, {}, true);
  kit.Buff(403);
  kit.Buff(404, [](HalvoBuffProp& p) { p.ConType = BuffConType::Invincible; });
  for (int32_t id : {401, 402, 403}) ASSERT_TRUE(kit.Give(u, id));
  ASSERT_TRUE(v.IsStun);
  ASSERT_TRUE(kit.Give(u, 404));
  EXPECT_FALSE(v.ContainBuff(401));
  EXPECT_FALSE(v.ContainBuff(402));
  // The removal has to reach the unit's own lookup too, not just the list held by the virtual
  // unit.
  EXPECT_EQ(u->GetBuffByID(401), nullptr);
  EXPECT_TRUE(v.ContainBuff(403));
  EXPECT_TRUE(v.IsInvincible);
  // The stun flag must fall together with its buff, which shows that the flags are rebuilt after
  // the harmful buffs are taken away.
  EXPECT_FALSE(v.IsStun);
}

// Narrower than invincibility: 411 is harmful and has a control type, so it goes, while 412 is
// harmful without one and stays.
TEST(UnitVirtualTest, ImmunityToControlRemovesOnlyHarmfulControlBuffs) {
  BuffUnitKit kit;
  HalvoUnit* u = kit.AddUnit(0);
  HalvoUnitVirtual& v = BuffUnitKit::V(u);
  kit.Buff(411, [](HalvoBuffProp& p) { p.ConType = BuffConType::Silent; }, true);
  kit.Buff(412, {}, true);
  kit.Buff(413, [](HalvoBuffProp& p) { p.ConType = BuffConType::ImmCon; });
  ASSERT_TRUE(kit.Give(u, 411));
  ASSERT_TRUE(kit.Give(u, 412));
  ASSERT_TRUE(kit.Give(u, 413));
  EXPECT_FALSE(v.ContainBuff(411));
  EXPECT_TRUE(v.ContainBuff(412));
}

// Buff 421 is duplicating, so senders a and b each add their own; with 422 the unit holds three.
// One call must empty the list, which fails if the removal stops at the first match or at the
// first buff of a template.
TEST(UnitVirtualTest, RemovingByControlTypeTakesEveryBuffOfEachMatchingTemplate) {
  BuffUnitKit kit;
  HalvoUnit* u = kit.AddUnit(0);
  HalvoUnit* a = kit.AddUnit(1);
  HalvoUnit* b = kit.AddUnit(1);
  HalvoUnitVirtual& v = BuffUnitKit::V(u);
  // One template held twice (once per sender), then a second template.
  kit.Buff(421, [](HalvoBuffProp& p) { p.ConType = BuffConType::Fear; })->IsDuplicating = true;
  kit.Buff(422, [](HalvoBuffProp& p) { p.ConType = BuffConType::Fear; });
  ASSERT_TRUE(kit.Give(u, 421, a));
  ASSERT_TRUE(kit.Give(u, 421, b));
  ASSERT_TRUE(kit.Give(u, 422));
  ASSERT_EQ(v.Buffs().size(), 3u);
  v.RemoveConBuff(BuffConType::Fear);
  EXPECT_TRUE(v.Buffs().empty());
  EXPECT_FALSE(v.IsFear);
  // Nothing is asserted after this call; it checks that None on an empty list returns normally.
  v.RemoveConBuff(BuffConType::None);
}

// The flags are written directly, without buffs, so the predicates are tested apart from the
// rebuild. Each row starts from cleared flags.
TEST(UnitVirtualTest, PredicatesFollowTheFlags) {
  struct Case {
    const char* name;
    std::function<void(HalvoUnitVirtual&)> set;
    bool canMove, canSkill, normalOnly, ignoreDodge, shield;
  };
  // The combined rows matter most. Silent alone leaves normal skills, so canSkill and normalOnly
  // are both true; adding liberate takes those away too and canSkill turns false. A taunt that
  // permits skills lifts the restriction, so liberate no longer blocks anything.
  const std::vector<Case> cases = {
      {"none", [](HalvoUnitVirtual&) {}, true, true, false, false, false},
      {"stun", [](HalvoUnitVirtual& v) { v.IsStun = true; }, false, false, false, true, false},
      {"seal", [](HalvoUnitVirtual& v) { v.IsSeal = true; }, false, false, false, false, false},
      {"fear", [](HalvoUnitVirtual& v) { v.IsFear = true; }, true, false, false, false, false},
      {"silent", [](HalvoUnitVirtual& v) { v.IsSilent = true; }, true, true, true, false, false},
      {"liberate+silent", [](HalvoUnitVirtual& v) { v.IsLiberate = v.IsSilent = true; }, true, false, true,
       false, false},
      {"liberate+taunt", [](HalvoUnitVirtual& v) { v.IsLiberate = v.IsScoff = true; }, true, false, true, false,
       false},
      {"liberate+taunt with skills",
       [](HalvoUnitVirtual& v) { v.IsLiberate = v.IsScoff = v.IsScoffCanSkill = true; }, true, true, false,
       false, false},
      {"magic shield", [](HalvoUnitVirtual& v) { v.IsMagShield = true; }, true, true, false, false, true},
  };
  BuffUnitKit kit;
  HalvoUnit* u = kit.AddUnit(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HalvoUnitVirtual& v = BuffUnitKit::V(u);
    // One unit serves all the rows, so the rebuild has to wipe the flags of the previous row.
    // IsDisarm would survive it and therefore cannot be used in a row here.
    v.FreshConBuff();
    c.set(v);
    EXPECT_EQ(v.CanMove(), c.canMove);
    EXPECT_EQ(v.CanLauSkill(), c.canSkill);
    EXPECT_EQ(v.IsNormalSkill(), c.normalOnly);
    EXPECT_EQ(v.IsIgnoreDodge(), c.ignoreDodge);
    EXPECT_EQ(v.HasShield(), c.shield);
  }
}

// The reversal belongs to the unit that asks. The charmed unit counts its ally as foreign and the
// enemy as its own, while the ally asking about the charmed unit still gets true, so the relation
// is not symmetric.
TEST(UnitVirtualTest, CharmReversesTheCamp) {
  BuffUnitKit kit;
  HalvoUnit* charmed = kit.AddUnit(0);
  HalvoUnit* ally = kit.AddUnit(0);
  HalvoUnit* enemy = kit.AddUnit(1);
  kit.Buff(501, [](HalvoBuffProp& p) { p.ConType = BuffConType::Charm; }, true);
  ASSERT_TRUE(kit.Give(charmed, 501));
  HalvoUnitVirtual& v = BuffUnitKit::V(charmed);
  EXPECT_FALSE(v.IsSameCamp(BuffUnitKit::V(ally)));
  EXPECT_TRUE(v.IsSameCamp(BuffUnitKit::V(enemy)));
  EXPECT_TRUE(BuffUnitKit::V(ally).IsSameCamp(v));
}

// The first argument of the selection calls says whether the one selecting is of the unit's own
// camp. Hiding refuses the other camp for skills and spells alike.
TEST(UnitVirtualTest, AHiddenUnitIsSelectableByItsOwnCampOnly) {
  using Mode = CommonAI::Zone::ModeSelectTargetEnum;
  BuffUnitKit kit;
  HalvoUnit* u = kit.AddUnit(0);
  HalvoUnitVirtual& v = BuffUnitKit::V(u);
  // A unit that has not started cannot be selected at all, so without this line the checks on
  // hiding would fail for another reason.
  u->IsStart = true;
  v.IsHide = true;
  EXPECT_TRUE(v.ModeSkillSelectedAsTarget(true));
  EXPECT_FALSE(v.ModeSkillSelectedAsTarget(false));
  EXPECT_FALSE(v.ModelSpellSelectedAsTarget(false));
  EXPECT_TRUE(v.CanSelectedAsTarget(true, Mode::ModeSkill));
  EXPECT_FALSE(v.CanSelectedAsTarget(false, Mode::ModeSpell));
  // Other modes skip the camp condition.
  EXPECT_TRUE(v.CanSelectedAsTarget(false, static_cast<Mode>(5)));
  // Not started, or exiled: never.
  u->IsStart = false;
  EXPECT_FALSE(v.CanSelectedAsTarget(true, Mode::ModeSkill));
  u->IsStart = true;
  v.IsExicle = true;
  EXPECT_FALSE(v.CanSelectedAsTarget(true, Mode::ModeSkill));
  EXPECT_FALSE(v.ModeSkillSelectedAsTarget(true));
}

}  // namespace
}  // namespace HalvoCommon

/*
 * Holds the battle-side state of one unit and offers it to scripts by name. The constructor ties
 * it to a HalvoUnit and splits the attributes into a base record and a working copy. FreshConBuff
 * derives the control flags from the buff list, and the predicates on moving, launching, camp and
 * targeting only read those flags. ConBuffEffect handles what a control buff does at its edges,
 * such as interrupting the running skill or naming a taunter. IsSkillChange on the unit is the
 * signal back to the skill choice.
 */
#include "battle_rules/rules/script_skill_level.h"
#include "battle_rules/rules/halvo_unit_virtual.h"

#include <string>

#include "base/binding/type_builder.h"
#include "base/lang/exceptions.h"
#include "base/pools/list_object_pool.h"
#include "battle_rules/rules/halvo_base_hate_system.h"
#include "battle_rules/rules/halvo_buff.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/scenes/battle_events.h"
#include "battle_rules/scenes/debug_log.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "battle_rules/scenes/word_reports.h"
#include "battle_rules/rules/halvo_lua_event.h"
#include "battle_rules/rules/halvo_skill.h"
#include "battle_rules/rules/halvo_target_select_prop.h"
#include "zone/data/buff_template.h"
#include "zone/data/launch_spell.h"
#include "zone/formula/attack_source.h"
#include "zone/formula/i_formula.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/message_bases.h"
#include "zone/units/instance_unit_buffs.h"

namespace HalvoCommon {

using CommonLang::Ref;

// The quoted names are the contract with callers that look members up at run time, so renaming a
// C++ member must leave its string alone. A name registered twice stands for two overloads.
CL_TYPE(HalvoUnitVirtual, "HalvoCommon.HalvoUnitVirtual") {
  using V = HalvoUnitVirtual;
  // Plain fields are listed under their own C++ names, so renaming one of these does change what
  // callers see.
  CL_FIELDS(t, mInfo, mProp, Prop, InstantProp, HasStatisticsBuff, IsInvincible, IsImmCon, IsPhyImm,
            IsPhyShield, IsMagImm, IsMagShield, IsAllImm, IsAllShield, IsStun, IsFrozen, IsSeal,
            IsSleep, IsLiberate, IsSilent, IsCharm, IsScoff, IsScoffCanSkill, IsLockHP, IsFear,
            IsStop, IsStoic, IsHide, IsExicle, IsMarked, IsUnMiss, IsDisarm, IsLink, IsShareLife,
            IsHypnosis, IsUnCure, IsUnRecMp);
  // Unit is a raw pointer, so it is turned into a reference before it leaves the object, and there
  // is no setter for it.
  t.PropertyFn<Ref<HalvoUnit>>("Unit", [](const V& v) { return CommonLang::RefIfHeld(v.Unit); });
  // The sender is held weakly: reading gives null once that unit's object is gone, and storing one
  // here doesn't keep it alive.
  t.PropertyFn<Ref<V>>(
      "HypnosisSender", [](const V& v) { return v.HypnosisSender.lock(); },
      [](V& v, Ref<V> sender) { v.HypnosisSender = sender; });
  t.PropertyFn<Ref<CommonAI::Zone::TemplateManager>>("Templates",
                                                     [](const V& v) { return CommonLang::RefIfHeld(v.Templates()); });
  t.PropertyFn<Ref<HalvoBaseScene>>("HalvoScene", [](const V& v) { return CommonLang::RefIfHeld(v.HalvoScene()); });
  t.Property("DesName", &V::DesName);
  t.Property("IsSummon", &V::IsSummon);
  t.Property("LoseHP", &V::LoseHP);
  t.Property("CanMove", &V::CanMove);
  t.Property("CanLauSkill", &V::CanLauSkill);
  t.Property("IsIgnoreDodge", &V::IsIgnoreDodge);
  t.Property("IsNormalSkill", &V::IsNormalSkill);
  t.Property("HasShield", &V::HasShield);
  t.Property("IsIgnoreNormalSkill", &V::IsIgnoreNormalSkill);

  // HP, MP, shields and their events
  t.Method("CalShield", &V::CalShield);
  t.Method("CalPhyShield", &V::CalPhyShield);
  t.Method("CalMagShield", &V::CalMagShield);
  t.Method("CalAllShield", &V::CalAllShield);
  t.Method("CalSuckBlood", &V::CalSuckBlood);
  // ModifyHP has two forms, and the cast picks which one a registration means; without it the name
  // would be ambiguous.
  t.Method("ModifyHP", static_cast<void (V::*)(int32_t)>(&V::ModifyHP));
  t.Method("ModifyHP", static_cast<void (V::*)(int32_t, bool)>(&V::ModifyHP));
  t.Method("SharedSummonHP", &V::SharedSummonHP);
  t.Method("ModifyMP", &V::ModifyMP);
  t.Method("ModifyMPByBuff", &V::ModifyMPByBuff);
  t.Method("ModifyMPBySkill", &V::ModifyMPBySkill);
  t.Method("ModifyHitTypeMP", &V::ModifyHitTypeMP);
  t.Method("KillSelf", &V::KillSelf);
  t.Method("SendModifyHPEvent", &V::SendModifyHPEvent);
  t.Method("SendModifyMPEvent", &V::SendModifyMPEvent);
  t.Method("SendShieldEvent", &V::SendShieldEvent);
  t.Method("SendFlyWordEvent", &V::SendFlyWordEvent);
  t.Method("StatisticMP", &V::StatisticMP);
  t.Method("BeCured", &V::BeCured);

  // buffs
  t.Method("AddSelfBuff", &V::AddSelfBuff);
  // The two forms differ by one extra integer ahead of the bool, so the number of arguments tells
  // them apart.
  t.Method("AddHaloBuff",
           static_cast<void (V::*)(int32_t, int32_t, int32_t, int32_t, bool, int32_t, uint8_t)>(&V::AddHaloBuff));
  t.Method("AddHaloBuff",
           static_cast<void (V::*)(int32_t, int32_t, int32_t, bool, int32_t, uint8_t)>(&V::AddHaloBuff));
  t.Method("AddHaloBuffWhitoutSelf", &V::AddHaloBuffWhitoutSelf);
  t.Method("RemoveBuff", &V::RemoveBuff);
  t.Method("RemoveAllHarmfulBuff", &V::RemoveAllHarmfulBuff);
  t.Method("RemoveAllNotHarmfulBuff", &V::RemoveAllNotHarmfulBuff);
  t.Method("RemoveAllBuff", &V::RemoveAllBuff);
  t.Method("ContainBuff", &V::ContainBuff);
  t.Method("HasHarmfulBuff", &V::HasHarmfulBuff);
  t.Method("ResetBuffPassTime", &V::ResetBuffPassTime);
  t.Method("GetStatisticBuffCount", &V::GetStatisticBuffCount);
  t.Method("GetStatisticBuffList", &V::GetStatisticBuffList);
  t.Method("OnSummonUnitCountChanged", &V::OnSummonUnitCountChanged);

  // spells, units, draws, events
  t.Method("AddSpellByPos", &V::AddSpellByPos);
  t.Method("AddSpell", &V::AddSpell);
  t.Method("AddImmovabilitySpell", &V::AddImmovabilitySpell);
  t.Method("AddFanSpell", &V::AddFanSpell);
  t.Method("AddFormatSpell", &V::AddFormatSpell);
  t.Method("AddCenterSpell", &V::AddCenterSpell);
  t.Method("GetAllinceUnits", &V::GetAllinceUnits);
  t.Method("GetOurUnits", &V::GetOurUnits);
  t.Method("GetEnemyUnits", &V::GetEnemyUnits);
  // One name for both forms: a whole number is a skill id, a native object
  // an attack source.
  t.MethodFn("GetSkillLevel",
             [](const V& u, CommonLang::Dyn key) -> int32_t { return ScriptSkillLevel(u, key); });
  t.Method("RandomRange", &V::RandomRange);
  t.Method("RandomNextInt", &V::RandomNextInt);
  t.Method("SendEvent", &V::SendEvent);
  t.Method("SendConSkill", &V::SendConSkill);
  t.Method("SendWordReportEvent", &V::SendWordReportEvent);
  t.Method("StatisticWordReport", &V::StatisticWordReport);

  // Members taking or handing out raw links or references, through
  // adapters: a null reference from a script is no object, and a method
  // that needs one does nothing (or answers false / 0).
  using AttackSource = CommonAI::Zone::Formula::AttackSource;
  using CommonAI::Zone::Instance::InstanceUnit;
  using CommonLang::RefIfHeld;
  using UnitRef = Ref<V>;
  using SourceRef = Ref<AttackSource>;

  // control state and predicates
  t.Method("FreshConBuff", &V::FreshConBuff);
  t.Method("RemoveConBuff", &V::RemoveConBuff);
  t.Method("OnUnitControlStateChanged", &V::OnUnitControlStateChanged);
  // Without another unit the answer is false, which a script can't tell from a real difference of
  // camp.
  t.MethodFn("IsSameCamp", [](const V& v, UnitRef other) { return other != nullptr && v.IsSameCamp(*other); });
  t.Method("CanSelectedAsTarget", &V::CanSelectedAsTarget);
  t.Method("ModeSkillSelectedAsTarget", &V::ModeSkillSelectedAsTarget);
  t.Method("ModelSpellSelectedAsTarget", &V::ModelSpellSelectedAsTarget);

  // buffs
  t.MethodFn("ConBuffEffect", [](V& v, Ref<HalvoBuff> buff, bool begin) {
    if (buff != nullptr) v.ConBuffEffect(*buff, begin);
  });
  t.Method("GetLinkBuffTargetId", &V::GetLinkBuffTargetId);
  // CheckCanAddBuff takes a pointer, so a missing sender is passed on as null and not stopped
  // here. The adapters that do test for null serve methods that take a reference.
  t.MethodFn("CheckCanAddBuff", [](V& v, UnitRef sender, int32_t buffID) { return v.CheckCanAddBuff(sender.get(), buffID); });
  // Of the two AddBuff forms, this one takes the template itself, and the next finds the buff by
  // id and also carries an attack source, an effect value and a life time.
  t.MethodFn("AddBuff", [](V& v, Ref<CommonAI::Zone::BuffTemplate> buff, UnitRef sender, int32_t launchSkillID,
                           uint8_t overlayLevel) { v.AddBuff(buff, sender.get(), launchSkillID, overlayLevel); });
  t.MethodFn("AddBuff", [](V& v, UnitRef attacker, SourceRef source, int32_t buffID, int32_t effectValue,
                           int32_t lifeTimeMS, int32_t launchCount, uint8_t overlayLevel) {
    v.AddBuff(attacker.get(), source.get(), buffID, effectValue, lifeTimeMS, launchCount, overlayLevel);
  });
  t.MethodFn("AddBuffByValue", [](V& v, int32_t buffID, UnitRef attacker, int32_t launchSkillID,
                                  int32_t effectValue, int32_t lifeTimeMS, int32_t launchCount,
                                  uint8_t overlayLevel) {
    v.AddBuffByValue(buffID, attacker.get(), launchSkillID, effectValue, lifeTimeMS, launchCount, overlayLevel);
  });
  t.MethodFn("AddLinkTargetBuff", [](V& v, int32_t buffID, UnitRef attacker, int32_t launchSkillID,
                                     int32_t lifeTimeMS, bool assignTarget, Ref<HalvoTargetSelectProp> select) {
    v.AddLinkTargetBuff(buffID, attacker.get(), launchSkillID, lifeTimeMS, assignTarget, select);
  });
  t.MethodFn("RemoveSelfBuff", [](V& v, Ref<HalvoBuff> buff) {
    if (buff != nullptr) v.RemoveSelfBuff(*buff);
  });
  t.MethodFn("GetBuff", [](const V& v, int32_t buffID) { return RefIfHeld(v.GetBuff(buffID)); });
  t.MethodFn("GetLinkBuff", [](const V& v) { return RefIfHeld(v.GetLinkBuff()); });
  t.MethodFn("AddBuffStatistic", [](V& v, UnitRef other, Ref<HalvoBuff> buff) {
    if (other != nullptr) v.AddBuffStatistic(*other, buff);
  });
  t.MethodFn("RemoveBuffStatistic", [](V& v, UnitRef other, Ref<HalvoBuff> buff) {
    if (other != nullptr) v.RemoveBuffStatistic(*other, buff);
  });
  t.MethodFn("DoUnitDeadSceneEvent", [](V& v, UnitRef dead) {
    if (dead != nullptr) v.DoUnitDeadSceneEvent(*dead);
  });
  t.Method("ChangeAttackSpeedRate", &V::ChangeAttackSpeedRate);
  t.Method("ChangeMoveSpeedRate", &V::ChangeMoveSpeedRate);

  // skills and spells
  t.MethodFn("TryLaunchIPESkill", [](V& v, Ref<HalvoSkill> skill) { return skill != nullptr && v.TryLaunchIPESkill(*skill); });
  t.MethodFn("TryLaunchSpell", [](V& v, Ref<CommonAI::Zone::LaunchSpell> spell) {
    return spell != nullptr && v.TryLaunchSpell(*spell);
  });
  t.MethodFn("TryCheckSpellLife", [](V& v, Ref<CommonAI::Zone::LaunchSpell> spell) {
    return spell != nullptr && v.TryCheckSpellLife(*spell);
  });
  t.Method("OnLaunchSkill", &V::OnLaunchSkill);
  t.MethodFn("OnBlockTargetSkill", [](V& v, UnitRef target, int32_t skillID) { v.OnBlockTargetSkill(target.get(), skillID); });
  t.MethodFn("OnBlockedSkill", [](V& v, UnitRef attacker, int32_t skillID) { v.OnBlockedSkill(attacker.get(), skillID); });
  t.MethodFn("AddSpellByTarget", [](V& v, int32_t spellID, Ref<HalvoTargetSelectProp> select, int32_t fromSkillID,
                                    UnitRef target, int32_t count) {
    v.AddSpellByTarget(spellID, select, fromSkillID, target.get(), count);
  });
  t.MethodFn("AddSpellToTarget", [](V& v, int32_t spellID, int32_t fromSkillID, UnitRef target, int32_t count) {
    v.AddSpellToTarget(spellID, fromSkillID, target.get(), count);
  });
  // The listener type as its number (OnRebirth 0 ... OnEnemyDead 4).
  t.MethodFn("AddListener", [](V& v, int32_t type, int32_t skillID, CommonLang::Str funcName) {
    // The number is cast without a range test, so callers have to keep to the values listed above.
    v.AddListener(static_cast<ZidLuaSkillEventType>(type), skillID, funcName);
  });
  t.MethodFn("getUnit", [](const V& v, uint32_t id) { return RefIfHeld(v.getUnit(id)); });

  // hit road, cures and statistics
  t.MethodFn("OnHit", [](V& v, UnitRef attacker, SourceRef source) {
    return source != nullptr ? v.OnHit(attacker.get(), *source) : 0;
  });
  t.MethodFn("ExtraAttack", [](V& v, UnitRef attacker, SourceRef source) {
    if (source != nullptr) v.ExtraAttack(attacker.get(), *source);
  });
  t.MethodFn("ParseFromSkill", [](V& v, UnitRef attacker, SourceRef source) {
    return source != nullptr ? v.ParseFromSkill(attacker.get(), *source) : 0;
  });
  t.MethodFn("ParseFromBuff", [](V& v, UnitRef attacker, SourceRef source) {
    return source != nullptr ? v.ParseFromBuff(attacker.get(), *source) : 0;
  });
  t.MethodFn("DoHitDamage", [](V& v, UnitRef attacker, SourceRef source, int64_t damage) {
    v.DoHitDamage(attacker.get(), source.get(), damage);
  });
  t.MethodFn("DoBackHitDamage", [](V& v, UnitRef attacker, int64_t damage) { v.DoBackHitDamage(attacker.get(), damage); });
  t.MethodFn("CalAntiDamage", [](V& v, UnitRef attacker, int32_t reduceHP) { v.CalAntiDamage(attacker.get(), reduceHP); });
  t.MethodFn("StatisticCure", [](V& v, UnitRef healer, int64_t hp) {
    if (healer != nullptr) v.StatisticCure(*healer, hp);
  });
  // Both the unit and the source are taken by reference, so the statistic is skipped when either
  // one is missing.
  t.MethodFn("StatisticAttackDamage", [](V& v, UnitRef target, SourceRef source, int64_t hp) {
    if (target != nullptr && source != nullptr) v.StatisticAttackDamage(*target, *source, hp);
  });
  t.MethodFn("StatisticHittedDamage", [](V& v, UnitRef attacker, SourceRef source, int64_t hp) {
    if (attacker != nullptr && source != nullptr) v.StatisticHittedDamage(*attacker, *source, hp);
  });
  t.MethodFn("StatisticAttackBlock", [](V& v, UnitRef target) {
    if (target != nullptr) v.StatisticAttackBlock(*target);
  });
  t.MethodFn("StatisticHittedBlock", [](V& v, UnitRef attacker) {
    if (attacker != nullptr) v.StatisticHittedBlock(*attacker);
  });
  t.MethodFn("StatisticAddKillCount", [](V& v, UnitRef target) {
    if (target != nullptr) v.StatisticAddKillCount(*target);
  });
  // OnDead and OnKill take the zone's unit and not its HalvoUnitVirtual, unlike the other hit and
  // damage callbacks here.
  t.MethodFn("OnDead", [](V& v, Ref<InstanceUnit> killer, SourceRef source) { v.OnDead(killer.get(), source.get()); });
  t.MethodFn("OnKill", [](V& v, Ref<InstanceUnit> target, SourceRef source) { v.OnKill(target.get(), source.get()); });
  t.MethodFn("OnSkillDamaged", [](V& v, UnitRef attacker, int64_t reduceHP) { v.OnSkillDamaged(attacker.get(), reduceHP); });
  t.MethodFn("OnTryTargetToStageDamage", [](V& v, UnitRef target, SourceRef source) {
    return v.OnTryTargetToStageDamage(target.get(), source.get());
  });
  t.MethodFn("OnAttackedUnit", [](V& v, UnitRef target, SourceRef source, int32_t damage) {
    return v.OnAttackedUnit(target.get(), source.get(), damage);
  });
  t.MethodFn("BeAttackedUnit", [](V& v, UnitRef attacker, SourceRef source, int64_t damage) {
    return v.BeAttackedUnit(attacker.get(), source.get(), damage);
  });
  t.MethodFn("OnCuredUnit", [](V& v, UnitRef target, SourceRef source, int64_t value) {
    return v.OnCuredUnit(target.get(), source.get(), value);
  });
  t.MethodFn("OnBeCured", [](V& v, UnitRef healer, SourceRef source, int64_t value) {
    v.OnBeCured(healer.get(), source.get(), value);
  });
  t.MethodFn("OnRecoveredHP", [](V& v, UnitRef other, int64_t cure, int64_t excess) {
    v.OnRecoveredHP(other.get(), cure, excess);
  });
  t.MethodFn("OnMissAttack", [](V& v, UnitRef attacker, SourceRef source) { v.OnMissAttack(attacker.get(), source.get()); });
  t.MethodFn("OnCrit", [](V& v, UnitRef target, SourceRef source) { v.OnCrit(target.get(), source.get()); });

  // word reports (the rules keep none)
  t.MethodFn("RecordLaunchSkillWR", [](V& v, Ref<HalvoSkill> skill) { v.RecordLaunchSkillWR(skill.get()); });
  t.MethodFn("RecordBlockedSkillWR", [](V& v, Ref<HalvoSkill> blocked, UnitRef attacker, int32_t fromSkillID) {
    v.RecordBlockedSkillWR(blocked.get(), attacker.get(), fromSkillID);
  });
  t.MethodFn("RecordAddBuffWR", [](V& v, UnitRef sender, int32_t fromSkillID, int32_t buffID, int32_t effectValue) {
    v.RecordAddBuffWR(sender.get(), fromSkillID, buffID, effectValue);
  });
  t.MethodFn("RecordKillWR", [](V& v, UnitRef killed, int32_t killMP) { v.RecordKillWR(killed.get(), killMP); });
  t.MethodFn("RecordKilledWR", [](V& v, UnitRef killer) { v.RecordKilledWR(killer.get()); });
}

HalvoUnitVirtual::HalvoUnitVirtual(InstanceUnit& owner) {
  // The owner must be a HalvoUnit. Otherwise the error is logged and the object is left without a
  // unit or attribute records, which is the state that the null tests on Unit and Prop in the
  // methods below answer to.
  Unit = dynamic_cast<HalvoUnit*>(&owner);
  if (Unit == nullptr) {
    DebugLog::Error("HalvoUnitVirtual: unit " + std::to_string(owner.ID()) + " is not a HalvoUnit");
    return;
  }
  mInfo = owner.Info();
  // A unit without an info record and one with a foreign property type both end up null here, and
  // so both in the exception.
  mProp = mInfo != nullptr ? std::dynamic_pointer_cast<HalvoActorProp>(mInfo->Properties) : nullptr;
  if (mProp == nullptr) {
    throw CommonLang::InvalidCastException("HalvoUnitVirtual: the unit's attribute record is not a "
                                           "HalvoActorProp");
  }
  InstantProp = CommonLang::New<HalvoActorProp>();
  // An initial HP above the maximum raises the maximum: 100 with an initial 150 becomes 150. This
  // has to happen before the clone, or the working copy would keep the lower value. It writes to
  // the unit's own attribute record.
  if (mProp->MaxHP < mProp->InitHP) mProp->MaxHP = mProp->InitHP;
  // Prop is the working copy that changes in battle, as ChangeMoveSpeedRate does with MoveRate,
  // while mProp keeps the starting values.
  Prop = mProp->CloneHalvoActorProp();
  // The maxima go in before the current values, so that the starting HP and MP are never set
  // against older limits.
  owner.SetMaxHP(mProp->MaxHP, false);
  owner.SetMaxMP(mProp->MaxSP, false);
  owner.CurrentHP(mProp->InitHP);
  owner.CurrentMP(mProp->InitSP);
}

HalvoUnitVirtual::~HalvoUnitVirtual() = default;

void HalvoUnitVirtual::OnInit(InstanceUnit&) {}

void HalvoUnitVirtual::OnDispose(InstanceUnit&) {}

// ---- Control state ----

void HalvoUnitVirtual::FreshConBuff() {
  // Everything is cleared and then derived afresh from the buffs that remain. That way a flag
  // needs no counting: if two stuns overlap and one ends, the other sets IsStun again.
  HypnosisSender.reset();
  HasStatisticsBuff = false;
  IsInvincible = IsImmCon = IsPhyImm = IsPhyShield = IsMagImm = IsMagShield = false;
  IsAllImm = IsAllShield = IsStun = IsFrozen = IsSeal = IsSleep = IsLiberate = false;
  IsSilent = IsCharm = IsScoff = IsScoffCanSkill = IsLockHP = IsFear = IsStop = false;
  IsStoic = IsHide = IsExicle = IsMarked = IsUnMiss = IsLink = IsShareLife = false;
  IsHypnosis = IsUnCure = IsUnRecMp = false;
  for (const Ref<HalvoBuff>& buff : buffList) {
    // This test stands before the check on IsActive, so an inactive statistics buff counts too.
    if (buff->Prop != nullptr && buff->Prop->IsStatisticsBuff()) HasStatisticsBuff = true;
    // From here on only active control buffs count, and their property block is read without a
    // further null test.
    if (!buff->IsCon() || !buff->IsActive) continue;
    // Asks FreshSkillChange for a new choice. It is called for the controls that bear on which
    // skill may be used, and on every rebuild while such a buff lasts, not just when the flag
    // first goes up.
    auto skillChange = [this] {
      if (Unit != nullptr) Unit->IsSkillChange = true;
    };
    switch (buff->Prop->ConType) {
      case BuffConType::Invincible: IsInvincible = true; break;
      case BuffConType::ImmCon: IsImmCon = true; break;
      case BuffConType::PhyImm: IsPhyImm = true; break;
      case BuffConType::PhyShield: IsPhyShield = true; break;
      case BuffConType::MagImm: IsMagImm = true; break;
      case BuffConType::MagShield: IsMagShield = true; break;
      case BuffConType::AllImm: IsAllImm = true; break;
      case BuffConType::AllShield: IsAllShield = true; break;
      case BuffConType::Stun: IsStun = true; skillChange(); break;
      case BuffConType::Frozen: IsFrozen = true; skillChange(); break;
      case BuffConType::Seal: IsSeal = true; skillChange(); break;
      case BuffConType::Sleep: IsSleep = true; skillChange(); break;
      case BuffConType::Liberate: IsLiberate = true; skillChange(); break;
      case BuffConType::Silent: IsSilent = true; skillChange(); break;
      case BuffConType::Charm: IsCharm = true; skillChange(); break;
      case BuffConType::Scoff:
        IsScoff = true;
        // With several taunts the last one decides.
        if (buff->Template != nullptr && buff->Template->IsPassive) {
          IsScoffCanSkill = true;
        } else {
          IsScoffCanSkill = false;
          skillChange();
        }
        break;
      case BuffConType::LockHP: IsLockHP = true; break;
      case BuffConType::Fear: IsFear = true; break;
      case BuffConType::Stop: IsStop = true; break;
      case BuffConType::Stoic: IsStoic = true; break;
      case BuffConType::Hide: IsHide = true; break;
      case BuffConType::Exile: IsExicle = true; skillChange(); break;
      case BuffConType::Mark: IsMarked = true; break;
      case BuffConType::UnMiss: IsUnMiss = true; break;
      case BuffConType::Link: IsLink = true; break;
      case BuffConType::ShareLife: IsShareLife = true; break;
      case BuffConType::Hypnosis:
        IsHypnosis = true;
        // With several hypnosis buffs the last one in the list names the unit that MoveToTarget
        // walks to.
        HypnosisSender = buff->attacker;
        skillChange();
        break;
      case BuffConType::UnCure: IsUnCure = true; break;
      case BuffConType::UnRecMp: IsUnRecMp = true; break;
      default: break;
    }
  }
  // Comes after the loop so that the buffs told of the change see the finished set of flags and
  // not a half-built one.
  OnUnitControlStateChanged();
}

// Runs the one-time actions of a control buff, with begin true when it starts and false when it
// ends. The flags themselves are not touched here; FreshConBuff derives them.
void HalvoUnitVirtual::ConBuffEffect(HalvoBuff& buff, bool begin) {
  if (buff.Prop == nullptr) return;
  const int32_t lifeTime = buff.Template != nullptr ? buff.Template->LifeTimeMS : 0;
  switch (buff.Prop->ConType) {
    case BuffConType::Invincible:
      // Invincibility clears the harmful buffs the unit already has, and does so only at its
      // start.
      if (begin) RemoveConBuff(BuffConType::Invincible);
      break;
    case BuffConType::ImmCon:
      if (begin) RemoveConBuff(BuffConType::ImmCon);
      break;
    case BuffConType::Stun:
    case BuffConType::Seal:
    case BuffConType::Sleep:
    case BuffConType::Hypnosis:
      // The direction isn't tested, so the running skill is interrupted when the buff starts and
      // again when it ends. BlockCurSkill spares a big skill.
      if (Unit != nullptr) Unit->BlockCurSkill(buff.Attacker(), buff.Prop->FromSkillID);
      break;
    case BuffConType::Frozen:
      if (Unit == nullptr) break;
      if (begin) {
        // The unit can't be interrupted by others for the buff's life time. The task is kept on
        // the buff, so that the end of the buff can take back exactly this one.
        buff.StoicTask = Unit->SetNoneBlockTimeMS(lifeTime);
      } else {
        Unit->RemoveNoneBlock(buff.StoicTask);
      }
      Unit->BlockCurSkill(buff.Attacker(), buff.Prop->FromSkillID);
      break;
    case BuffConType::Liberate:
      // Only a running normal attack is stopped; this fits FreshSkillChange, which moves normal
      // attacks back in the rotation under the same control.
      if (Unit != nullptr) Unit->BlockNormalSkill();
      break;
    case BuffConType::Silent:
    case BuffConType::Charm:
    case BuffConType::Scoff:
      if (Unit == nullptr) break;
      // All three name the taunting unit, kept for result parity.
      if (Unit->HateSystem != nullptr) {
        HalvoUnitVirtual* sender = buff.Attacker();
        // The end of the buff clears the taunting unit by passing null, as does a start whose
        // sender is gone.
        Unit->HateSystem->SetScoffUnit(begin && sender != nullptr ? sender->Unit : nullptr);
      }
      // Harmful buffs stop whatever is running except the normal attack, a big skill included,
      // since the normal attack is what these controls still permit.
      if (begin && buff.Template != nullptr && buff.Template->IsHarmful) Unit->BlockExcNorSkill();
      break;
    case BuffConType::Fear:
      if (Unit == nullptr) break;
      // The fear target is dropped at both edges, so neither the start nor the end of the fear
      // goes on with an older one.
      Unit->ClearFearTarget();
      Unit->BlockExcNorSkill();
      break;
    case BuffConType::Stoic:
      if (Unit == nullptr) break;
      if (begin) {
        buff.StoicTask = Unit->SetNoneBlockTimeMS(lifeTime);
      } else {
        Unit->RemoveNoneBlock(buff.StoicTask);
      }
      break;
    default:
      break;
  }
}

// For two types the argument is not a plain filter. Invincible removes every harmful buff and
// ImmCon the harmful control buffs; other types remove the buffs of that same type, harmful or
// not.
void HalvoUnitVirtual::RemoveConBuff(BuffConType type) {
  if (type == BuffConType::None) return;
  // The id list is borrowed from a pool and goes back when it leaves scope, so no reference to it
  // may be kept.
  auto ids = CommonLang::ListObjectPool<int32_t>::AllocAutoRelease();
  for (const Ref<HalvoBuff>& buff : buffList) {
    const bool harmful = buff->Template != nullptr && buff->Template->IsHarmful;
    bool match = false;
    if (type == BuffConType::Invincible) {
      match = harmful;
    } else if (type == BuffConType::ImmCon) {
      match = harmful && buff->IsCon();
    } else {
      match = buff->Prop != nullptr && buff->Prop->ConType == type;
    }
    // An id is collected once for each matching buff, so two buffs of one template lead to two
    // removals by the same id.
    if (match) ids->Add(buff->TemplateID());
  }
  // Each removal ends buffs and shrinks the list, so only the collected ids
  // are walked.
  for (int32_t i = 0; i < ids->Count(); ++i) RemoveBuff((*ids)[i]);
}

void HalvoUnitVirtual::OnUnitControlStateChanged() {
  // Walks by index, reads the size anew on each step and holds a reference to the buff, because a
  // callback may change buffList; iterators would not survive that.
  for (size_t i = 0; i < buffList.size(); ++i) {
    Ref<HalvoBuff> buff = buffList[i];
    if (buff->Prop != nullptr && buff->Prop->OnUnitControlStateTrigger) buff->OnUnitConStateChanged();
  }
}

bool HalvoUnitVirtual::CanMove() const {
  // Fear is not in this list but is in that of CanLauSkill: a frightened unit can still move, yet
  // it launches nothing.
  return !(IsStun || IsFrozen || IsSeal || IsSleep || IsExicle);
}

bool HalvoUnitVirtual::CanLauSkill() const {
  if (IsStun || IsFrozen || IsSeal || IsSleep || IsExicle || IsFear) return false;
  // Liberate rules out the normal attack, and silence, charm or a strict taunt rule out everything
  // else. Together they leave nothing to launch, while either of them alone still does.
  if (IsLiberate && (IsSilent || IsCharm || (IsScoff && !IsScoffCanSkill))) return false;
  return true;
}

bool HalvoUnitVirtual::IsNormalSkill() const {
  // True when control leaves the unit only its normal attack, which FreshSkillChange then chooses
  // ahead of the rotation. It is a state of the unit and says nothing about a particular skill.
  return IsSilent || IsCharm || (IsScoff && !IsScoffCanSkill);
}

bool HalvoUnitVirtual::IsIgnoreDodge() const { return IsStun || IsFrozen || IsSleep; }

bool HalvoUnitVirtual::HasShield() const { return IsAllShield || IsPhyShield || IsMagShield; }

// IsDisarm is the one control flag that FreshConBuff neither clears nor sets, so a rebuild leaves
// this answer as it was.
bool HalvoUnitVirtual::IsIgnoreNormalSkill() const { return IsDisarm; }

bool HalvoUnitVirtual::IsSameCamp(const HalvoUnitVirtual& other) const {
  const uint8_t mine = Unit != nullptr ? Unit->Force() : 0;
  const uint8_t theirs = other.Unit != nullptr ? other.Unit->Force() : 0;
  const bool same = mine == theirs;
  // Only this unit's own charm turns the answer round. For two units of force 0 of which this one
  // is charmed, it says false, while the other one, asked the same about this unit, says true. The
  // order of the operands therefore matters.
  return IsCharm ? !same : same;
}

bool HalvoUnitVirtual::CanSelectedAsTarget(bool sameCamp,
                                           CommonAI::Zone::ModeSelectTargetEnum mode) const {
  using Mode = CommonAI::Zone::ModeSelectTargetEnum;
  if (Unit == nullptr || mInfo == nullptr) return false;
  // These conditions hold for every mode and for both camps: the unit has to be targetable by its
  // info record, started and not exiled.
  if (!mInfo->IsCanBeTarget || !Unit->IsStart || IsExicle) return false;
  // Hiding and invincibility protect against the other camp only, and only in the skill and spell
  // modes; allies can still pick the unit.
  if (mode == Mode::ModeSkill || mode == Mode::ModeSpell) return sameCamp || (!IsHide && !IsInvincible);
  return true;
}

bool HalvoUnitVirtual::ModeSkillSelectedAsTarget(bool sameCamp) const {
  // Narrower than CanSelectedAsTarget: whether the unit has started or may be a target at all is
  // not asked here, so a caller has to know that already.
  return !IsExicle && (sameCamp || (!IsHide && !IsInvincible));
}

bool HalvoUnitVirtual::ModelSpellSelectedAsTarget(bool sameCamp) const {
  return !IsExicle && (sameCamp || (!IsHide && !IsInvincible));
}

CommonAI::Zone::TemplateManager* HalvoUnitVirtual::Templates() const {
  return Unit != nullptr ? Unit->Parent().Templates() : nullptr;
}

HalvoBaseScene* HalvoUnitVirtual::HalvoScene() const {
  // Null also when the unit lives in a zone of another kind, so callers must test the result even
  // if they hold a unit.
  return Unit != nullptr ? dynamic_cast<HalvoBaseScene*>(&Unit->Parent()) : nullptr;
}

CommonLang::Str HalvoUnitVirtual::DesName() const {
  return Unit != nullptr ? Unit->DesName : CommonLang::Str();
}

bool HalvoUnitVirtual::IsSummon() const { return Unit != nullptr && Unit->IsSummonUnit(); }

float HalvoUnitVirtual::ChangeAttackSpeedRate(int32_t rate) {
  // Rates are in ten-thousandths with 10000 as normal speed: 12000 gives 0.2 and 8000 gives -0.2.
  // The event below carries the whole factor, 1.2 or 0.8, and the offset is returned even without
  // a unit.
  const float s = static_cast<float>(rate - 10000) / 10000.0f;
  if (Unit == nullptr) return s;
  Unit->SetSkillActionSpeedRate(s);
  Unit->ChangeSkillActionSpeedRate(s);
  if (!Unit->Parent().CloseQueueEvent()) {
    Unit->queueEvent(CommonLang::New<HalvoAttackSpeedChangeEvent>(Unit->ID(), s + 1.0f));
  }
  return s;
}

void HalvoUnitVirtual::ChangeMoveSpeedRate(int32_t rate) {
  if (Unit == nullptr || Prop == nullptr) return;
  // The raw rate is kept in the working attributes, while the unit gets the change as a
  // percentage: 12000 is passed on as 20 and 10000 as 0.
  Prop->MoveRate = rate;
  Unit->AddMoveSpeedPct(static_cast<float>(rate - 10000) / 10000.0f * 100.0f);
}

void HalvoUnitVirtual::SendFlyWordEvent(FlyWordType type, int32_t value) {
  // The type is checked first, so a call with None is dropped whatever the state of the unit; with
  // a closed event queue no event object is created.
  if (type == FlyWordType::None || Unit == nullptr || Unit->Parent().CloseQueueEvent()) return;
  Unit->queueEvent(CommonLang::New<HalvoFlyWordEvent>(Unit->ID(), type, value));
}

}  // namespace HalvoCommon

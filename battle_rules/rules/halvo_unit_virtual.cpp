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
#include "zone/data/buff_template.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/message_bases.h"
#include "zone/units/instance_unit_buffs.h"

namespace HalvoCommon {

using CommonLang::Ref;

CL_TYPE(HalvoUnitVirtual, "HalvoCommon.HalvoUnitVirtual") {
  using V = HalvoUnitVirtual;
  CL_FIELDS(t, mInfo, mProp, Prop, InstantProp, HasStatisticsBuff, IsInvincible, IsImmCon, IsPhyImm,
            IsPhyShield, IsMagImm, IsMagShield, IsAllImm, IsAllShield, IsStun, IsFrozen, IsSeal,
            IsSleep, IsLiberate, IsSilent, IsCharm, IsScoff, IsScoffCanSkill, IsLockHP, IsFear,
            IsStop, IsStoic, IsHide, IsExicle, IsMarked, IsUnMiss, IsDisarm, IsLink, IsShareLife,
            IsHypnosis, IsUnCure, IsUnRecMp);
  t.PropertyFn<Ref<HalvoUnit>>("Unit", [](const V& v) { return CommonLang::RefIfHeld(v.Unit); });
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
  t.Method("GetSkillLevel", static_cast<int32_t (V::*)(int32_t) const>(&V::GetSkillLevel));
  t.Method("RandomRange", &V::RandomRange);
  t.Method("RandomNextInt", &V::RandomNextInt);
  t.Method("SendEvent", &V::SendEvent);
  t.Method("SendConSkill", &V::SendConSkill);
  t.Method("SendWordReportEvent", &V::SendWordReportEvent);
  t.Method("StatisticWordReport", &V::StatisticWordReport);
}

HalvoUnitVirtual::HalvoUnitVirtual(InstanceUnit& owner) {
  Unit = dynamic_cast<HalvoUnit*>(&owner);
  if (Unit == nullptr) {
    DebugLog::Error("HalvoUnitVirtual: unit " + std::to_string(owner.ID()) + " is not a HalvoUnit");
    return;
  }
  mInfo = owner.Info();
  mProp = mInfo != nullptr ? std::dynamic_pointer_cast<HalvoActorProp>(mInfo->Properties) : nullptr;
  if (mProp == nullptr) {
    throw CommonLang::InvalidCastException("HalvoUnitVirtual: the unit's attribute record is not a "
                                           "HalvoActorProp");
  }
  InstantProp = CommonLang::New<HalvoActorProp>();
  if (mProp->MaxHP < mProp->InitHP) mProp->MaxHP = mProp->InitHP;
  Prop = mProp->CloneHalvoActorProp();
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
  HypnosisSender.reset();
  HasStatisticsBuff = false;
  IsInvincible = IsImmCon = IsPhyImm = IsPhyShield = IsMagImm = IsMagShield = false;
  IsAllImm = IsAllShield = IsStun = IsFrozen = IsSeal = IsSleep = IsLiberate = false;
  IsSilent = IsCharm = IsScoff = IsScoffCanSkill = IsLockHP = IsFear = IsStop = false;
  IsStoic = IsHide = IsExicle = IsMarked = IsUnMiss = IsLink = IsShareLife = false;
  IsHypnosis = IsUnCure = IsUnRecMp = false;
  for (const Ref<HalvoBuff>& buff : buffList) {
    if (buff->Prop != nullptr && buff->Prop->IsStatisticsBuff()) HasStatisticsBuff = true;
    if (!buff->IsCon() || !buff->IsActive) continue;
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
        HypnosisSender = buff->attacker;
        skillChange();
        break;
      case BuffConType::UnCure: IsUnCure = true; break;
      case BuffConType::UnRecMp: IsUnRecMp = true; break;
      default: break;
    }
  }
  OnUnitControlStateChanged();
}

void HalvoUnitVirtual::ConBuffEffect(HalvoBuff& buff, bool begin) {
  if (buff.Prop == nullptr) return;
  const int32_t lifeTime = buff.Template != nullptr ? buff.Template->LifeTimeMS : 0;
  switch (buff.Prop->ConType) {
    case BuffConType::Invincible:
      if (begin) RemoveConBuff(BuffConType::Invincible);
      break;
    case BuffConType::ImmCon:
      if (begin) RemoveConBuff(BuffConType::ImmCon);
      break;
    case BuffConType::Stun:
    case BuffConType::Seal:
    case BuffConType::Sleep:
    case BuffConType::Hypnosis:
      if (Unit != nullptr) Unit->BlockCurSkill(buff.Attacker(), buff.Prop->FromSkillID);
      break;
    case BuffConType::Frozen:
      if (Unit == nullptr) break;
      if (begin) {
        buff.StoicTask = Unit->SetNoneBlockTimeMS(lifeTime);
      } else {
        Unit->RemoveNoneBlock(buff.StoicTask);
      }
      Unit->BlockCurSkill(buff.Attacker(), buff.Prop->FromSkillID);
      break;
    case BuffConType::Liberate:
      if (Unit != nullptr) Unit->BlockNormalSkill();
      break;
    case BuffConType::Silent:
    case BuffConType::Charm:
    case BuffConType::Scoff:
      if (Unit == nullptr) break;
      // All three name the taunting unit, kept for result parity.
      if (Unit->HateSystem != nullptr) {
        HalvoUnitVirtual* sender = buff.Attacker();
        Unit->HateSystem->SetScoffUnit(begin && sender != nullptr ? sender->Unit : nullptr);
      }
      if (begin && buff.Template != nullptr && buff.Template->IsHarmful) Unit->BlockExcNorSkill();
      break;
    case BuffConType::Fear:
      if (Unit == nullptr) break;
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

void HalvoUnitVirtual::RemoveConBuff(BuffConType type) {
  if (type == BuffConType::None) return;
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
    if (match) ids->Add(buff->TemplateID());
  }
  // Each removal ends buffs and shrinks the list, so only the collected ids
  // are walked.
  for (int32_t i = 0; i < ids->Count(); ++i) RemoveBuff((*ids)[i]);
}

void HalvoUnitVirtual::OnUnitControlStateChanged() {
  for (size_t i = 0; i < buffList.size(); ++i) {
    Ref<HalvoBuff> buff = buffList[i];
    if (buff->Prop != nullptr && buff->Prop->OnUnitControlStateTrigger) buff->OnUnitConStateChanged();
  }
}

bool HalvoUnitVirtual::CanMove() const {
  return !(IsStun || IsFrozen || IsSeal || IsSleep || IsExicle);
}

bool HalvoUnitVirtual::CanLauSkill() const {
  if (IsStun || IsFrozen || IsSeal || IsSleep || IsExicle || IsFear) return false;
  if (IsLiberate && (IsSilent || IsCharm || (IsScoff && !IsScoffCanSkill))) return false;
  return true;
}

bool HalvoUnitVirtual::IsNormalSkill() const {
  return IsSilent || IsCharm || (IsScoff && !IsScoffCanSkill);
}

bool HalvoUnitVirtual::IsIgnoreDodge() const { return IsStun || IsFrozen || IsSleep; }

bool HalvoUnitVirtual::HasShield() const { return IsAllShield || IsPhyShield || IsMagShield; }

bool HalvoUnitVirtual::IsIgnoreNormalSkill() const { return IsDisarm; }

bool HalvoUnitVirtual::IsSameCamp(const HalvoUnitVirtual& other) const {
  const uint8_t mine = Unit != nullptr ? Unit->Force() : 0;
  const uint8_t theirs = other.Unit != nullptr ? other.Unit->Force() : 0;
  const bool same = mine == theirs;
  return IsCharm ? !same : same;
}

bool HalvoUnitVirtual::CanSelectedAsTarget(bool sameCamp,
                                           CommonAI::Zone::ModeSelectTargetEnum mode) const {
  using Mode = CommonAI::Zone::ModeSelectTargetEnum;
  if (Unit == nullptr || mInfo == nullptr) return false;
  if (!mInfo->IsCanBeTarget || !Unit->IsStart || IsExicle) return false;
  if (mode == Mode::ModeSkill || mode == Mode::ModeSpell) return sameCamp || (!IsHide && !IsInvincible);
  return true;
}

bool HalvoUnitVirtual::ModeSkillSelectedAsTarget(bool sameCamp) const {
  return !IsExicle && (sameCamp || (!IsHide && !IsInvincible));
}

bool HalvoUnitVirtual::ModelSpellSelectedAsTarget(bool sameCamp) const {
  return !IsExicle && (sameCamp || (!IsHide && !IsInvincible));
}

CommonAI::Zone::TemplateManager* HalvoUnitVirtual::Templates() const {
  return Unit != nullptr ? Unit->Parent().Templates() : nullptr;
}

HalvoBaseScene* HalvoUnitVirtual::HalvoScene() const {
  return Unit != nullptr ? dynamic_cast<HalvoBaseScene*>(&Unit->Parent()) : nullptr;
}

CommonLang::Str HalvoUnitVirtual::DesName() const {
  return Unit != nullptr ? Unit->DesName : CommonLang::Str();
}

bool HalvoUnitVirtual::IsSummon() const { return Unit != nullptr && Unit->IsSummonUnit(); }

float HalvoUnitVirtual::ChangeAttackSpeedRate(int32_t rate) {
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
  Prop->MoveRate = rate;
  Unit->AddMoveSpeedPct(static_cast<float>(rate - 10000) / 10000.0f * 100.0f);
}

void HalvoUnitVirtual::SendFlyWordEvent(FlyWordType type, int32_t value) {
  if (type == FlyWordType::None || Unit == nullptr || Unit->Parent().CloseQueueEvent()) return;
  Unit->queueEvent(CommonLang::New<HalvoFlyWordEvent>(Unit->ID(), type, value));
}

}  // namespace HalvoCommon

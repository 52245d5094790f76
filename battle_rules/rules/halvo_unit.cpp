#include "battle_rules/rules/halvo_unit.h"

#include <string>

#include "base/math/c_math.h"
#include "battle_rules/rules/halvo_attack_prop.h"
#include "battle_rules/rules/halvo_buff_prop.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "battle_rules/scenes/scene_border.h"
#include "battle_rules/scenes/halvo_unit_report.h"
#include "zone/data/attack_prop.h"
#include "zone/data/buff_template.h"
#include "zone/data/skill_records.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"
#include "zone/formula/attack_source.h"
#include "zone/instance/instance_zone.h"

namespace HalvoCommon {

HalvoUnit::HalvoUnit(CreateKey key, CommonAI::Zone::Instance::InstanceZone& zone,
                     const CommonLang::Ref<CommonAI::Zone::UnitInfo>& info,
                     const CommonLang::Str& name, uint8_t force, int32_t level)
    : InstanceUnit(key, zone, info, name, force, level),
      reportData(CommonLang::New<HalvoUnitReport>()) {
  DesName = MakeDesName();
  constexpr float kPi = 3.1415927f;
  Front = force != 0 ? kPi : 0.0f;
  Rear = force != 0 ? 0.0f : kPi;
}

bool HalvoUnit::IsFaceToRight() const {
  switch (CommonLang::CMath::RadiansFaceTo(Direction())) {
    case 0:
      return true;
    case 1:
      return false;
    default:
      return Force() == 0;
  }
}

bool HalvoUnit::CanRebirth() const {
  return Info() != nullptr && Info()->RebirthTimeMS > 0;
}

void HalvoUnit::Kill(bool showWords) {
  if (showWords) {
    if (HalvoUnitVirtual* self = UnitVirtual()) self->SendModifyHPEvent(-CurrentHP());
  }
  kill(nullptr, true, nullptr);
}

void HalvoUnit::SetUnitDead() {
  if (auto* scene = dynamic_cast<HalvoBaseScene*>(&Parent())) scene->AddDeadUnit(*this);
}

const SceneBorder* HalvoUnit::BattleBorder() const {
  const auto* scene = dynamic_cast<const HalvoBaseScene*>(&Parent());
  return scene != nullptr ? scene->GetSceneBorder() : nullptr;
}

bool HalvoUnit::isInside() {
  const SceneBorder* border = BattleBorder();
  if (border == nullptr) return false;
  if (mHasEnterScene) return true;
  mHasEnterScene = Force() != 0 ? X() <= border->x_rt : X() >= border->x_lt;
  return mHasEnterScene;
}

bool HalvoUnit::isOutside() const {
  const SceneBorder* border = BattleBorder();
  if (border == nullptr) return false;
  return Force() != 0 ? X() > border->x_rt : X() < border->x_lt;
}

CommonLang::Str HalvoUnit::MakeDesName() const {
  return CommonLang::Str(std::string(Force() != 0 ? "敌方" : "我方") +
                         std::string(Info()->Name.view()) + "(" + std::to_string(ID()) + ")");
}

void HalvoUnit::onAdded() {
  InstanceUnit::onAdded();
  DesName = MakeDesName();
  if (auto* scene = dynamic_cast<HalvoBaseScene*>(&Parent())) scene->AddAliveUnit(*this);
}

namespace {

using CommonAI::Zone::Formula::AttackSource;

HalvoUnitVirtual* VirtualOf(CommonAI::Zone::Instance::InstanceUnit* unit) {
  return unit != nullptr ? dynamic_cast<HalvoUnitVirtual*>(unit->Virtual()) : nullptr;
}

bool IsDotOrBuff(const AttackSource* source) {
  return source != nullptr && (source->FromBuff != nullptr || source->IsDotDam);
}

bool IsDotAttack(const AttackSource* source) {
  const HalvoAttackProp* attack = HalvoAttackProp::Of(source);
  return attack != nullptr && attack->IsDotDam;
}

}  // namespace

void HalvoUnit::onDead(InstanceUnit* killer, AttackSource* attackSource) {
  InstanceUnit::onDead(killer, attackSource);
  HalvoUnitVirtual* self = UnitVirtual();
  if (self != nullptr) self->OnDead(killer, attackSource);
  if (auto* k = dynamic_cast<HalvoUnit*>(killer)) {
    if (HalvoUnitVirtual* kv = k->UnitVirtual()) {
      kv->OnKill(this, attackSource);
      if (self != nullptr) kv->StatisticAddKillCount(*self);
    }
  }
  if (auto* scene = dynamic_cast<HalvoBaseScene*>(&Parent())) scene->AddDeadUnit(*this);
}

void HalvoUnit::onDamaged(InstanceUnit* attacker, AttackSource* source, int64_t reduceHP) {
  InstanceUnit::onDamaged(attacker, source, reduceHP);
  if (source == nullptr || source->IsDotDam) return;
  if (HalvoUnitVirtual* self = UnitVirtual()) self->OnSkillDamaged(VirtualOf(attacker), reduceHP);
}

bool HalvoUnit::onTryToStageDamage(InstanceUnit* attacker, AttackSource* source) {
  HalvoUnitVirtual* av = VirtualOf(attacker);
  if (av == nullptr) return InstanceUnit::onTryToStageDamage(attacker, source);
  return av->OnTryTargetToStageDamage(UnitVirtual(), source);
}

int64_t HalvoUnit::onCuredUnit(InstanceUnit&, InstanceUnit& hitter, AttackSource* source, int64_t reduceHP) {
  HalvoUnitVirtual* self = UnitVirtual();
  if (self == nullptr || IsDotOrBuff(source)) return reduceHP;
  return self->OnCuredUnit(VirtualOf(&hitter), source, reduceHP);
}

void HalvoUnit::beCured(InstanceUnit* attacker, AttackSource* source, int64_t reduceHP) {
  InstanceUnit::beCured(attacker, source, reduceHP);
  if (IsDotOrBuff(source)) return;
  if (HalvoUnitVirtual* self = UnitVirtual()) self->OnBeCured(VirtualOf(attacker), source, reduceHP);
}

void HalvoUnit::onMissAttack(InstanceUnit* attacker, AttackSource* source) {
  InstanceUnit::onMissAttack(attacker, source);
  if (HalvoUnitVirtual* self = UnitVirtual()) self->OnMissAttack(VirtualOf(attacker), source);
}

int32_t HalvoUnit::onAttackedUnit(InstanceUnit&, InstanceUnit& hitter, AttackSource* source,
                                  int32_t damageValue) {
  HalvoUnitVirtual* self = UnitVirtual();
  if (self == nullptr || IsDotAttack(source)) return damageValue;
  return self->OnAttackedUnit(VirtualOf(&hitter), source, damageValue);
}

int64_t HalvoUnit::beAttackedUnit(InstanceUnit& attacker, InstanceUnit&, AttackSource* source,
                                  int64_t damageValue) {
  HalvoUnitVirtual* self = UnitVirtual();
  if (self == nullptr || IsDotAttack(source)) return damageValue;
  return self->BeAttackedUnit(VirtualOf(&attacker), source, damageValue);
}

void HalvoUnit::onBuffEnergy(int32_t energyValue) {
  ModifyMP(energyValue, MPRecoverType::Buff, true, false);
}

HalvoUnit::~HalvoUnit() = default;

int32_t HalvoUnit::GetMaxSP() const { return MaxMP(); }

void HalvoUnit::LauConSkill() {}

void HalvoUnit::ModifyMP(int32_t mp, MPRecoverType type, bool show, bool isKill) {
  if (HalvoUnitVirtual* v = UnitVirtual()) v->ModifyMP(mp, type, show, isKill);
}

void HalvoUnit::StartFeature() {}

void HalvoUnit::StopFeature() {}

// ---- Companion and buff support ----

HalvoUnitVirtual* HalvoUnit::UnitVirtual() const { return dynamic_cast<HalvoUnitVirtual*>(Virtual()); }

HalvoSkill* HalvoUnit::GetSkill(int32_t) const { return nullptr; }

void HalvoUnit::BlockCurSkill(HalvoUnitVirtual*, int32_t) {}

void HalvoUnit::BlockNormalSkill() {}

void HalvoUnit::BlockExcNorSkill() {}

void HalvoUnit::ClearFearTarget() {}

void HalvoUnit::SetHP_Per(int32_t) {}

void HalvoUnit::SetAtk_Per(int32_t) {}

void HalvoUnit::SetDef_Per(int32_t) {}

void HalvoUnit::SetAttackSpeed(int32_t) {}

void HalvoUnit::SetMoveRate(int32_t) {}

void HalvoUnit::SetActSpace(int32_t) {}

bool HalvoUnit::AddBuffByValue(int32_t buffID, HalvoUnit* sender, int32_t launchSkillID,
                               int32_t effectValue, int32_t lifeTimeMS, int32_t launchCount,
                               uint8_t overlayLevel) {
  CommonAI::Zone::TemplateManager* templates = Parent().Templates();
  CommonLang::Ref<CommonAI::Zone::BuffTemplate> found =
      templates != nullptr ? templates->getBuff(buffID) : nullptr;
  if (found == nullptr) return false;
  CommonLang::Ref<CommonAI::Zone::BuffTemplate> buff = found->Clone();
  buff->LifeTimeMS = lifeTimeMS;
  if (auto* prop = dynamic_cast<HalvoBuffProp*>(buff->Properties.get())) {
    prop->EffectValue = effectValue;
    prop->FromSkillID = launchSkillID;
    prop->MaxLaunchCount = launchCount;
  }
  CommonAI::Zone::LaunchSkill launch(launchSkillID);
  return addBuff(buff, sender, &launch, false, overlayLevel);
}

}  // namespace HalvoCommon

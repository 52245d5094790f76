#include "battle_rules/rules/halvo_unit.h"

#include <string>

#include "battle_rules/rules/halvo_buff_prop.h"
#include "battle_rules/rules/halvo_unit_virtual.h"
#include "battle_rules/scenes/halvo_base_scene.h"
#include "battle_rules/scenes/halvo_unit_report.h"
#include "zone/data/buff_template.h"
#include "zone/data/skill_records.h"
#include "zone/data/template_manager.h"
#include "zone/instance/instance_zone.h"
#include "zone/data/unit_info.h"

namespace HalvoCommon {

HalvoUnit::HalvoUnit(CreateKey key, CommonAI::Zone::Instance::InstanceZone& zone,
                     const CommonLang::Ref<CommonAI::Zone::UnitInfo>& info,
                     const CommonLang::Str& name, uint8_t force, int32_t level)
    : InstanceUnit(key, zone, info, name, force, level),
      reportData(CommonLang::New<HalvoUnitReport>()) {
  DesName = MakeDesName();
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

void HalvoUnit::onDead(InstanceUnit* killer, CommonAI::Zone::Formula::AttackSource* attackSource) {
  InstanceUnit::onDead(killer, attackSource);
  if (auto* scene = dynamic_cast<HalvoBaseScene*>(&Parent())) scene->AddDeadUnit(*this);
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

#include "battle_rules/rules/halvo_unit.h"

#include <string>

#include "battle_rules/scenes/halvo_base_scene.h"
#include "battle_rules/scenes/halvo_unit_report.h"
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

void HalvoUnit::ModifyMP(int32_t, MPRecoverType, bool, bool) {}

void HalvoUnit::StartFeature() {}

void HalvoUnit::StopFeature() {}

}  // namespace HalvoCommon

#include "battle_rules/rules/halvo_unit.h"

#include <string>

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
}

HalvoUnit::~HalvoUnit() = default;

int32_t HalvoUnit::GetMaxSP() const { return MaxMP(); }

void HalvoUnit::LauConSkill() {}

void HalvoUnit::ModifyMP(int32_t, MPRecoverType, bool, bool) {}

}  // namespace HalvoCommon

#pragma once

// InstanceNature: a neutral unit (unit type TYPE_NEUTRALITY).

#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

class InstanceNature : public InstanceUnit {
 public:
  InstanceNature(CreateKey key, InstanceZone& zone, const CommonLang::Ref<UnitInfo>& info,
                 const CommonLang::Str& name, uint8_t force, int32_t level)
      : InstanceUnit(key, zone, info, name, force, level) {}
};

}  // namespace CommonAI::Zone::Instance

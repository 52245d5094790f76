#pragma once

// InstanceManual: a unit that scripts drive step by step (unit type TYPE_MANUAL).

#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

class InstanceManual : public InstanceUnit {
 public:
  InstanceManual(CreateKey key, InstanceZone& zone, const CommonLang::Ref<UnitInfo>& info,
                 const CommonLang::Str& name, uint8_t force, int32_t level)
      : InstanceUnit(key, zone, info, name, force, level) {}
};

}  // namespace CommonAI::Zone::Instance

#pragma once

// InstanceBuilding: a building of the scene (unit type TYPE_BUILDING).

#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

class InstanceBuilding : public InstanceUnit {
 public:
  InstanceBuilding(CreateKey key, InstanceZone& zone, const CommonLang::Ref<UnitInfo>& info,
                   const CommonLang::Str& name, uint8_t force, int32_t level)
      : InstanceUnit(key, zone, info, name, force, level) {}
};

}  // namespace CommonAI::Zone::Instance

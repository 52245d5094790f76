#pragma once

// InstancePlayer: the unit a player drives (unit type TYPE_PLAYER).

#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

class InstancePlayer : public InstanceUnit {
 public:
  InstancePlayer(CreateKey key, InstanceZone& zone, const CommonLang::Ref<UnitInfo>& info,
                 const CommonLang::Str& name, uint8_t force, int32_t level)
      : InstanceUnit(key, zone, info, name, force, level) {}
};

}  // namespace CommonAI::Zone::Instance

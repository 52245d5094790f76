#pragma once

// InstanceGuard: the default AI unit of a zone, built for every unit type
// without a kind of its own (TYPE_NPC, TYPE_MONSTER, any other value). It
// takes guard orders through IGuardUnit; here the orders change nothing.

#include "zone/units/i_guard_unit.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

class InstanceGuard : public InstanceUnit, public IGuardUnit {
 public:
  InstanceGuard(CreateKey key, InstanceZone& zone, const CommonLang::Ref<UnitInfo>& info,
                const CommonLang::Str& name, uint8_t force, int32_t level)
      : InstanceUnit(key, zone, info, name, force, level) {}

  void AttackTo(ZoneWayPoint*) override {}
  void SetOrginPosition(float, float) override {}
};

}  // namespace CommonAI::Zone::Instance

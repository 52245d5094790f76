/*
 * Chooses the C++ class of a unit from its template's unit type. The cases differ in the class
 * alone: zone, template, name, force and level go unchanged to InstanceUnit::Create, so a new kind
 * of unit needs just its own case here.
 */
#include "zone/units/default_units.h"

#include "zone/data/unit_info.h"
#include "zone/units/instance_building.h"
#include "zone/units/instance_guard.h"
#include "zone/units/instance_manual.h"
#include "zone/units/instance_nature.h"
#include "zone/units/instance_pet.h"
#include "zone/units/instance_player.h"
#include "zone/units/instance_summon.h"
#include "zone/units/instance_trigger_unit.h"

namespace CommonAI::Zone::Instance {

CommonLang::Ref<InstanceUnit> CreateDefaultUnit(InstanceZone& zone,
                                                const CommonLang::Ref<UnitInfo>& info,
                                                const CommonLang::Str& name, uint8_t force,
                                                int32_t level) {
  // The template is read without a null check, so the caller must have resolved it before asking
  // for a unit.
  switch (info->UType) {
    case UnitInfo::UnitType::TYPE_PLAYER:
      return InstanceUnit::Create<InstancePlayer>(zone, info, name, force, level);
    case UnitInfo::UnitType::TYPE_PET:
      return InstanceUnit::Create<InstancePet>(zone, info, name, force, level);
    case UnitInfo::UnitType::TYPE_SUMMON:
      return InstanceUnit::Create<InstanceSummon>(zone, info, name, force, level);
    case UnitInfo::UnitType::TYPE_BUILDING:
      return InstanceUnit::Create<InstanceBuilding>(zone, info, name, force, level);
    case UnitInfo::UnitType::TYPE_MANUAL:
      return InstanceUnit::Create<InstanceManual>(zone, info, name, force, level);
    case UnitInfo::UnitType::TYPE_TRIGGER:
      return InstanceUnit::Create<InstanceTriggerUnit>(zone, info, name, force, level);
    case UnitInfo::UnitType::TYPE_NEUTRALITY:
      return InstanceUnit::Create<InstanceNature>(zone, info, name, force, level);
    // A unit type without a case above lands here and quietly becomes a guard. Because of this
    // default, compilers usually give no warning when a new enum value is left out of the switch.
    default:
      return InstanceUnit::Create<InstanceGuard>(zone, info, name, force, level);
  }
}

}  // namespace CommonAI::Zone::Instance

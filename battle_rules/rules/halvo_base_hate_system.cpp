#include "battle_rules/rules/halvo_base_hate_system.h"

#include "battle_rules/rules/halvo_unit.h"

namespace HalvoCommon {

HalvoBaseHateSystem::HalvoBaseHateSystem(CommonAI::Zone::Instance::InstanceUnit& owner)
    : HateSystem(owner), unit(dynamic_cast<HalvoUnit*>(&owner)) {}

HalvoBaseHateSystem::~HalvoBaseHateSystem() = default;

void HalvoBaseHateSystem::AddUnit(HalvoUnit&) {}

void HalvoBaseHateSystem::RemoveUnit(HalvoUnit&) {}

bool HalvoBaseHateSystem::HasAliveAllianceUnit() const { return false; }

}  // namespace HalvoCommon

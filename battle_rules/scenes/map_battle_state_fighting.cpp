/*
 * Defines a unit state that does no work of its own and decides which state may replace it.
 */
#include "battle_rules/scenes/map_battle_state_fighting.h"

#include "battle_rules/scenes/map_battle_unit.h"

namespace HalvoCommon {

using InstanceUnit = CommonAI::Zone::Instance::InstanceUnit;

StateFighting::StateFighting(MapBattleUnit& unit) : State(unit), owner(&unit) {}

// The cast also lets through states derived from StateIdle; any other is refused.
bool StateFighting::onBlock(State& newState) { return dynamic_cast<InstanceUnit::StateIdle*>(&newState) != nullptr; }

void StateFighting::UnitMoveToMapPoint(int32_t) { (void)owner->IsPaused(); }

void StateFighting::UnitMoveToTargetUnit(MapBattleUnit&) { (void)owner->IsPaused(); }

}  // namespace HalvoCommon

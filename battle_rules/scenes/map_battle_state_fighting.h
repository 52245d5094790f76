#pragma once

// StateFighting: a state of a map battle unit that only lets the unit go
// idle. Nothing enters it yet; its moves only read the paused flag.

#include <cstdint>
#include <memory>

#include "battle_rules/rules/unit_move_ai.h"
#include "zone/instance/move_result.h"
#include "zone/units/instance_unit_states.h"

namespace HalvoCommon {

class MapBattleUnit;

class StateFighting : public CommonAI::Zone::Instance::InstanceUnit::State {
 public:
  explicit StateFighting(MapBattleUnit& unit);

  MapBattleUnit& Owner() const noexcept { return *owner; }
  // Only a change to StateIdle passes.
  bool onBlock(State& newState) override;
  void UnitMoveToMapPoint(int32_t mapGridIndex);
  void UnitMoveToTargetUnit(MapBattleUnit& mapUnit);

 protected:
  void onStart() override {}
  void onUpdate() override {}
  void onStop() override {}

 private:
  MapBattleUnit* owner;
  std::shared_ptr<IUnitMoveAI> unitMoveAI;
  CommonAI::Zone::Instance::MoveBlockResult moveResult;
};

}  // namespace HalvoCommon

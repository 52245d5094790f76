#include "battle_rules/rules/unit_move_ai.h"

#include "battle_rules/rules/halvo_unit.h"
#include "zone/instance/instance_zone.h"

namespace HalvoCommon {

HalvoMoveAI::HalvoMoveAI(HalvoUnit& owner) : unit(&owner), moveSpeedSEC(owner.MoveSpeedSEC()) {}

CommonAI::Zone::Instance::MoveBlockResult HalvoMoveAI::MoveToTargetPoint(
    const CommonLang::Vector::Vector2& targetPoint) {
  moveResult = unit->moveBlockTo(targetPoint.x, targetPoint.y, moveSpeedSEC,
                                 unit->Parent().UpdateIntervalMS());
  return moveResult;
}

CommonAI::Zone::Instance::MoveBlockResult HalvoMoveAI::MoveToTargetUnit(HalvoUnit& target,
                                                                        float) {
  // The surrounding positions come from the grid scene, which this zone
  // kind does not have; the target's own position stands in for them.
  moveToX = target.X();
  moveToY = target.Y();
  moveResult = unit->moveBlockTo(moveToX, moveToY, moveSpeedSEC, unit->Parent().UpdateIntervalMS());
  unit->moveToPos.x = moveToX;
  unit->moveToPos.y = moveToY;
  return moveResult;
}

}  // namespace HalvoCommon

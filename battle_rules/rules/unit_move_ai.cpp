/*
 * Moves a unit by one zone update per call, either straight to a point or to a place beside
 * another unit. Both ways go through the unit's moveBlockTo with the speed stored at construction
 * and keep the outcome in moveResult. The approach to a unit also leaves its chosen destination in
 * the unit's moveToPos.
 */
#include "battle_rules/rules/unit_move_ai.h"

#include <limits>

#include "base/math/c_math.h"
#include "battle_rules/rules/halvo_unit.h"
#include "battle_rules/scenes/halvo_scene.h"
#include "battle_rules/scenes/halvo_scene_base_info.h"
#include "zone/instance/instance_zone.h"

namespace HalvoCommon {

// In a zone that is not a HalvoScene the cast gives null, which MoveToTargetUnit handles.
HalvoMoveAI::HalvoMoveAI(HalvoUnit& owner)
    : unit(&owner),
      halvoScene(dynamic_cast<HalvoScene*>(&owner.Parent())),
      moveSpeedSEC(owner.MoveSpeedSEC()) {}

CommonAI::Zone::Instance::MoveBlockResult HalvoMoveAI::MoveToTargetPoint(
    const CommonLang::Vector::Vector2& targetPoint) {
  moveResult = unit->moveBlockTo(targetPoint.x, targetPoint.y, moveSpeedSEC,
                                 unit->Parent().UpdateIntervalMS());
  return moveResult;
}

CommonAI::Zone::Instance::MoveBlockResult HalvoMoveAI::MoveToTargetUnit(HalvoUnit& target,
                                                                        float distance) {
  const HalvoSceneBaseInfo* info = halvoScene != nullptr ? halvoScene->BaseInfo() : nullptr;
  if (info != nullptr) {
    const float aroundDis = unit->BodyHitSize();
    info->TargetAroundByPos(target, aroundPos, aroundDis);
    // A member, so it must be reset: a smaller value from an earlier call would keep every place
    // from being chosen.
    minDis = std::numeric_limits<float>::max();
    int chosen = 0;
    for (int i = 0; i < AroundCount; ++i) {
      disForPos = CommonLang::CMath::getDistance(unit->X(), unit->Y(), aroundPos[i].x, aroundPos[i].y);
      if (disForPos < minDis) {  // the first of equal distances stays
        minDis = disForPos;
        chosen = i;
      }
    }
    moveToX = aroundPos[chosen].x;
    moveToY = aroundPos[chosen].y;
    // Places 0 and 1 take their x from distance instead. With target x 10, distance 3 and body
    // size 1, place 0 gives 8 and place 1 gives 12; y stays as found.
    if (chosen == 0) moveToX = target.X() - (distance - aroundDis);
    if (chosen == 1) moveToX = target.X() + (distance - aroundDis);
  } else {
    // Another zone has no cells around the target; the target's own
    // position stands in for them.
    moveToX = target.X();
    moveToY = target.Y();
  }
  moveResult = unit->moveBlockTo(moveToX, moveToY, moveSpeedSEC, unit->Parent().UpdateIntervalMS());
  unit->moveToPos.x = moveToX;
  unit->moveToPos.y = moveToY;
  return moveResult;
}

}  // namespace HalvoCommon

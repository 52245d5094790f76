/*
 * Moves one map battle unit by one update interval per call, either towards a target or point, or
 * along a found route. The target path remembers its destination between calls in the unit's
 * moveToPos and isSetMoveToPos, through WalkTo and Arrive. The route path keeps its place in
 * findRouteResult and curToPoint and leaves its outcome in defaultResult, so SetFindRouteResult
 * has to supply a route before RouteMove does anything.
 */
#include "battle_rules/scenes/map_battle_move_ai.h"

#include "base/lang/numeric.h"
#include "base/math/c_math.h"
#include "base/math/math_wrapper.h"
#include "battle_rules/rules/halvo_skill.h"
#include "battle_rules/scenes/map_battle_scene.h"
#include "battle_rules/scenes/map_battle_unit.h"
#include "battle_rules/scenes/scaled_battle_kinds.h"
#include "zone/data/skill_template.h"
#include "zone/instance/instance_zone.h"

namespace HalvoCommon {

using CommonAI::Zone::Instance::MoveBlockResult;
using CommonAI::Zone::Instance::MoveResult;
using CommonLang::Vector::Vector2;

MapBattleSceneUnitMoveAI::MapBattleSceneUnitMoveAI(MapBattleUnit& mapUnit)
    : unit(&mapUnit),
      mapScene(mapUnit.BattleScene()),
      defaultResult(MoveResult::MOVE_RESULT_ARRIVED) {}

MoveBlockResult MapBattleSceneUnitMoveAI::MoveToTargetPoint(const Vector2& point) {
  return unit->moveBlockTo(point.x, point.y, unit->MoveSpeedSEC(), unit->Parent().UpdateIntervalMS());
}

// Clearing the flag makes the next MoveToTargetUnit choose a destination afresh.
MoveBlockResult MapBattleSceneUnitMoveAI::Arrive() {
  result = MoveBlockResult(MoveResult::MOVE_RESULT_ARRIVED);
  unit->isSetMoveToPos = false;
  return result;
}

// Stores the destination before moving, so later calls keep heading there; arrival in this same
// step clears the flag again.
MoveBlockResult MapBattleSceneUnitMoveAI::WalkTo(float x, float y) {
  moveToX = x;
  moveToY = y;
  unit->moveToPos = Vector2(x, y);
  unit->isSetMoveToPos = true;
  result = unit->moveBlockTo(x, y, unit->MoveSpeedSEC(), unit->Parent().UpdateIntervalMS());
  if (result.result == MoveResult::MOVE_RESULT_ARRIVED) unit->isSetMoveToPos = false;
  return result;
}

MoveBlockResult MapBattleSceneUnitMoveAI::MoveToTargetUnit(HalvoUnit& target, float) {
  HalvoSkill* skill = unit->curSkill.get();
  const float range = skill != nullptr ? skill->AttackRange() : 0.0f;
  const float h = target.BodyHitSize();
  // Equality counts as in reach, and both sides are scaled first so they are compared at the same
  // precision.
  const auto reaches = [&](float fromX, float fromY, float r) {
    const float d = CommonLang::CMath::getDistance(fromX, fromY, target.X(), target.Y());
    return ToTenThousandths(r) >= ToTenThousandths(d);
  };
  const bool dresser = skill != nullptr && skill->Template != nullptr && skill->Template->IsDresserSkill;
  if (!dresser) {
    // With range 5 and body size 0.5 the unit stops at distance 4.5 or less. Without a skill the
    // range is 0.
    if (reaches(unit->X(), unit->Y(), range - h)) return Arrive();
    // A stored point is walked to its end before the target's current position is taken again.
    if (unit->isSetMoveToPos) return WalkTo(unit->moveToPos.x, unit->moveToPos.y);
    return WalkTo(target.X(), target.Y());
  }
  if (unit->isSetMoveToPos) {
    if (reaches(unit->X(), unit->Y(), range - h)) return Arrive();
    // The stored point is kept while the target is within the full range of it; once the target
    // has moved further off, a new point is picked below.
    if (reaches(unit->moveToPos.x, unit->moveToPos.y, range)) return WalkTo(unit->moveToPos.x, unit->moveToPos.y);
  }
  // The radius leaves out two body sizes: range 5 and size 0.5 ask for points at 4.
  if (mapScene != nullptr && mapScene->BaseInfo() != nullptr)
    mapScene->BaseInfo()->GetTargetAroundPos(target, targetAroundPos, range - 2.0f * h);
  targetIndex = NearestAroundIndex(unit->X(), unit->Y(), targetAroundPos, minDis, disForPos);
  const Vector2& chosen = targetAroundPos[static_cast<size_t>(targetIndex)];
  // The points are held in ten-thousandths, so 123456 becomes 12.3456.
  return WalkTo(chosen.x / 10000.0f, chosen.y / 10000.0f);
}

void MapBattleSceneUnitMoveAI::SetFindRouteResult(CommonLang::Ref<HalvoMapBattle::FindRouteResult> route) {
  findRouteResult = std::move(route);
  // A step index outside the route leaves curToPoint as it was.
  if (findRouteResult != nullptr && findRouteResult->route != nullptr && findRouteResult->stepIndex >= 0 &&
      findRouteResult->stepIndex < findRouteResult->route->Count())
    curToPoint = (*findRouteResult->route)[findRouteResult->stepIndex];
}

// Rewinds the route but keeps the object, so any other holder of it sees the reset as well.
void MapBattleSceneUnitMoveAI::ClearFindRouteResult() {
  if (findRouteResult != nullptr) {
    findRouteResult->finalPoint = nullptr;
    findRouteResult->stepIndex = 0;
  }
  defaultResult = MoveBlockResult(MoveResult::MOVE_RESULT_HOLD);
}

void MapBattleSceneUnitMoveAI::RouteMove() {
  if (findRouteResult == nullptr || findRouteResult->route == nullptr) return;
  const int32_t interval = unit->Parent().UpdateIntervalMS();
  tempDis = CommonLang::CMath::getDistance(unit->X(), unit->Y(), curToPoint.x, curToPoint.y);
  // Distance covered in one update: speed 3 at 100 ms gives 3 / 10 = 0.3. It is computed only
  // while still 0, then reused.
  if (intervalMoveDis == 0 && interval != 0)
    intervalMoveDis = unit->MoveSpeedSEC() / (1000.0f / static_cast<float>(interval));
  // Closer than one step counts as reached, which keeps the unit from overshooting the point. At
  // most one point is passed per call.
  if (ToTenThousandths(tempDis) < ToTenThousandths(intervalMoveDis)) {
    findRouteResult->stepIndex += 1;
    if (findRouteResult->stepIndex >= findRouteResult->route->Count()) {
      ClearFindRouteResult();
      // Must follow ClearFindRouteResult, which sets the result to hold.
      defaultResult = MoveBlockResult(MoveResult::MOVE_RESULT_ARRIVED);
      return;
    }
    curToPoint = (*findRouteResult->route)[findRouteResult->stepIndex];
  }
  // The heading is set first because the move below goes by angle, not by point.
  unit->Front = static_cast<float>(CommonLang::MathAtan2(curToPoint.y - unit->Y(), curToPoint.x - unit->X()));
  defaultResult = unit->moveBlockTo(unit->Front, unit->MoveSpeedSEC(), interval);
  unit->moveToPos = Vector2(curToPoint.x, curToPoint.y);
  unit->faceTo(unit->Front);
}

}  // namespace HalvoCommon

#pragma once

// MapBattleSceneUnitMoveAI: how a map battle unit walks to a point or
// toward its current skill's target. A unit walks to where its target
// stood when the walk began and takes the target's new place only once it
// got there; a dresser skill walks to the nearest of eighteen points on a
// ring around the target (left fan first). A unit given a route follows
// it way point by way point.
//
// Threading: owned by its unit on the zone's thread.

#include <cstdint>

#include "base/lang/object.h"
#include "battle_rules/maps/battle_map_route.h"
#include "battle_rules/rules/unit_move_ai.h"
#include "battle_rules/scenes/map_battle_scene_base_info.h"

namespace HalvoCommon {

class MapBattleScene;
class MapBattleUnit;

class MapBattleSceneUnitMoveAI : public CommonLang::Object, public IUnitMoveAI {
 public:
  explicit MapBattleSceneUnitMoveAI(MapBattleUnit& mapUnit);

  CommonAI::Zone::Instance::MoveBlockResult MoveToTargetPoint(const CommonLang::Vector::Vector2& targetPoint) override;
  // `distance` is not used.
  CommonAI::Zone::Instance::MoveBlockResult MoveToTargetUnit(HalvoUnit& targetUnit, float distance) override;

  // One tick along the route given with SetFindRouteResult; the result is
  // in DefaultResult.
  void RouteMove();
  void ClearFindRouteResult();
  void SetFindRouteResult(CommonLang::Ref<HalvoMapBattle::FindRouteResult> route);

  MapBattleUnit& MapUnit() const noexcept { return *unit; }
  MapBattleScene* Scene() const noexcept { return mapScene; }
  const CommonAI::Zone::Instance::MoveBlockResult& Result() const noexcept { return result; }
  const CommonAI::Zone::Instance::MoveBlockResult& DefaultResult() const noexcept { return defaultResult; }
  int32_t MinDis() const noexcept { return minDis; }
  int32_t TargetIndex() const noexcept { return targetIndex; }
  float MoveToX() const noexcept { return moveToX; }
  float MoveToY() const noexcept { return moveToY; }
  const MapBattleSceneBaseInfo::AroundPoints& TargetAroundPos() const noexcept { return targetAroundPos; }

 private:
  CommonAI::Zone::Instance::MoveBlockResult WalkTo(float x, float y);
  CommonAI::Zone::Instance::MoveBlockResult Arrive();

  MapBattleUnit* unit;
  MapBattleScene* mapScene;
  MapBattleSceneBaseInfo::AroundPoints targetAroundPos{};
  CommonAI::Zone::Instance::MoveBlockResult result;
  int32_t minDis = 0;
  int32_t disForPos = 0;
  int32_t targetIndex = 0;
  float moveToX = 0;
  float moveToY = 0;
  CommonLang::Ref<HalvoMapBattle::FindRouteResult> findRouteResult;
  HalvoMapBattle::WayPoint curToPoint;
  float intervalMoveDis = 0;
  float tempDis = 0;
  CommonAI::Zone::Instance::MoveBlockResult defaultResult;
};

}  // namespace HalvoCommon

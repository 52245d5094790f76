/*
 * Moves and animates a unit on the home map by forwarding to a position component for its cell, a
 * route component for the steps and a unit animation for the acts. SetMoveRoute raises the movable
 * flag, without which OnUpdate does nothing, and stores the callback that MoveComplete later runs.
 * A helper that is missing is skipped, so calls on a unit that is being torn down have no effect
 * on it.
 */
#include "home/view/atmosphere_unit_obj.h"

#include <utility>

#include "anim/skeleton/unit_animation.h"
#include "home/home_map_block_comp.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

using Platform::Engine::HandleOf;

HomeUnitObjMoveRouteComp* AtmosphereUnitObj::RouteComp() {
  if (IsDestroy() || selfDestroy) return nullptr;
  if (HomeUnitObjMoveRouteComp* comp = moveRouteComp.Get()) return comp;
  moveRouteComp = GetSceneObject().GetComponent<HomeUnitObjMoveRouteComp>();
  // The lookup before this reuses a route component already on the object, so a second one is not
  // added beside it.
  if (!moveRouteComp) moveRouteComp = GetSceneObject().AddComponent<HomeUnitObjMoveRouteComp>();
  if (HomeUnitObjMoveRouteComp* comp = moveRouteComp.Get()) comp->SetPosComp(PosComp());
  return moveRouteComp.Get();
}

int32_t AtmosphereUnitObj::LogicPoint() {
  HomeUnitObjPosComp* comp = PosComp();
  // 0 also stands for a missing position component, so a caller cannot tell that case from point
  // 0.
  return comp != nullptr ? comp->CurLogicPoint() : 0;
}

void AtmosphereUnitObj::SetMapLocation(int32_t mapLocation) {
  const HomeMapBlockComp* block = BlockComp();
  if (block == nullptr) return;
  SetLogicLocation(block->MapToMiddleLogic(mapLocation));
}

void AtmosphereUnitObj::SetLogicLocation(int32_t logicLocation) {
  if (HomeUnitObjPosComp* comp = PosComp()) comp->SetCurPoint(logicLocation);
}

void AtmosphereUnitObj::SetMoveRoute(const std::vector<int32_t>& routes, float moveSpeed, Action completeCallback) {
  isMoveable = true;
  moveFinishCallback = std::move(completeCallback);
  if (HomeUnitObjPosComp* comp = PosComp()) comp->SetMoveCfgUseTime(moveSpeed);
  if (HomeUnitObjMoveRouteComp* route = RouteComp()) route->SetRoute(routes, moveSpeed);
}

void AtmosphereUnitObj::RegistCheckStopHandler(HomeUnitObjMoveRouteComp::CheckStopHandler handler) {
  if (HomeUnitObjMoveRouteComp* route = RouteComp()) route->RegistCheckStopHandler(std::move(handler));
}

void AtmosphereUnitObj::PlayAct(const std::string& actName, bool isLoop, Action finishFunc) {
  if (const auto& animation = UnitAnimation()) animation->PlayAct(actName, isLoop, std::move(finishFunc));
}

void AtmosphereUnitObj::OnUpdate(float deltaTime) {
  if (!isMoveable) return;
  if (HomeUnitObjMoveRouteComp* route = RouteComp()) route->OnUpdate(deltaTime);
}

void AtmosphereUnitObj::StopMove() {
  OnPlayIdleAct();
  // Reads the stored handle instead of calling RouteComp, so stopping a unit that has not walked
  // does not create a route component.
  if (HomeUnitObjMoveRouteComp* route = moveRouteComp.Get()) route->Stop();
  MoveComplete();
}

void AtmosphereUnitObj::MoveComplete() {
  // A copy: the callback may start the next walk.
  if (Action callback = moveFinishCallback) callback();
}

void AtmosphereUnitObj::Dispose() {
  if (IsDestroy() || selfDestroy || UnitAnimation() == nullptr) return;
  IHomeUnitHost* host = MapObject();
  if (host == nullptr) return;
  host->RemoveUnitDayNight(UnitID());
  if (UnitAnimation()->IsValid()) host->DestroyUnitAnimation(UnitAnimation());
}

void AtmosphereUnitObj::OnRemoved() {
  // Set first: from here on RouteComp returns null, so nothing called during the removal can make
  // a new route component.
  SetIsDestroy(true);
  UnitAnimation(nullptr);
  if (HomeUnitObjMoveRouteComp* route = moveRouteComp.Get()) {
    if (Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current()) runtime->Destroy(route);
  }
  moveRouteComp = {};
  moveFinishCallback = nullptr;
  HomeBaseUnitObj::OnRemoved();
}

#pragma once

// AtmosphereUnitObj: a script-driven walker on the home map (ambient
// characters and the tutorial's guide units). It stands on a map or logic
// cell, walks a route from the home route search one point per step time,
// can be stopped early by the script's check, plays named acts, and runs
// its completion callback once per walk: at the route's end or at a stop.
//
// The route component is made on first use on the same object and bound
// to the position component.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "home/view/home_base_unit_obj.h"

class AtmosphereUnitObj final : public HomeBaseUnitObj {
 public:
  using Action = std::function<void()>;

  bool IsMoveable() const noexcept { return isMoveable; }
  void IsMoveable(bool value) noexcept { isMoveable = value; }
  // Made on first use; null once the unit is destroyed.
  HomeUnitObjMoveRouteComp* RouteComp();
  // The position component's current logic point.
  int32_t LogicPoint();

  // Jumps to the middle logic cell of the map cell.
  void SetMapLocation(int32_t mapLocation);
  void SetLogicLocation(int32_t logicLocation);
  // `moveSpeed`: seconds per route step (and per segment). Replaces the
  // callback of an earlier walk.
  void SetMoveRoute(const std::vector<int32_t>& routes, float moveSpeed, Action completeCallback);
  void RegistCheckStopHandler(HomeUnitObjMoveRouteComp::CheckStopHandler handler);
  void PlayAct(const std::string& actName, bool isLoop, Action finishFunc);
  void OnUpdate(float deltaTime);

  // Idle, the route dropped, then the completion callback (also when not
  // walking: the last walk's callback runs again).
  void StopMove() override;
  void MoveComplete() override;
  // The day-night registration under UnitID goes and the animation goes
  // back to the map view; nothing once destroyed or without an animation.
  void Dispose() override;

 protected:
  void OnRemoved() override;

 private:
  bool isMoveable = false;
  Platform::Engine::Handle<HomeUnitObjMoveRouteComp> moveRouteComp;
  Action moveFinishCallback;
};

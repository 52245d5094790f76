#pragma once

// StageBaseLogic: the logic map of the personal stage map: moving units
// and count-downs, plus a hook for the scene map's custom events. It
// starts outside; while outside, every step discards the moving units and
// their pending requests, and the count-downs wait unstepped, until
// EnterMap.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "map/a_map_base_logic.h"
#include "platform/engine/routine.h"

class M2BCustomEvent;
class MapCountDownComp;
class MapMoveablerComp;

class StageBaseLogic : public AMapBaseLogic {
 public:
  using HandlerInvokeRecvCustomEvent = std::function<void(std::shared_ptr<M2BCustomEvent>)>;

  using AMapBaseLogic::AMapBaseLogic;

  // The base InitMap, then the moveable and the count-down components.
  void InitMap(std::shared_ptr<MapBasicData> basicData) override;
  void EnterMap() noexcept { isOuter = false; }
  void OuterMap() noexcept { isOuter = true; }
  bool IsOuter() const noexcept { return isOuter; }
  void Update(int64_t time) override;
  // The moving units' step spread over frames to its end, then the
  // count-downs' step.
  // REQUIRES: the logic outlives the routine.
  Platform::Engine::Routine UpdateAsync(int64_t time);
  // Moving-unit events to the moveable component, count-down events to
  // the count-down component, custom events to the hook when it is set (a
  // hook that throws is logged); others are ignored.
  void InvokeRecvEvent(const std::shared_ptr<MapM2BBaseEvent>& recvEvent) override;

  MapMoveablerComp* MoveablerComp() const noexcept { return moveablerComp; }
  MapCountDownComp* CountDownComp() const noexcept { return countDownComp; }

  // Set by the owner (the scene map, or its script).
  HandlerInvokeRecvCustomEvent InvokeRecvCustomEventHandler;

 private:
  MapMoveablerComp* moveablerComp = nullptr;
  MapCountDownComp* countDownComp = nullptr;
  bool isOuter = true;
};

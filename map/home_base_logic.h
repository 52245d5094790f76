#pragma once

// HomeBaseLogic: the logic map of the home settlement's scene map: moving
// units only. It starts outside; while outside, every step discards the
// moving units and their pending requests, until EnterMap.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>

#include "map/a_map_base_logic.h"

class MapMoveablerComp;

class HomeBaseLogic : public AMapBaseLogic {
 public:
  using AMapBaseLogic::AMapBaseLogic;

  // The base InitMap, then the moveable component.
  void InitMap(std::shared_ptr<MapBasicData> basicData) override;
  void EnterMap() noexcept { isOuterMap = false; }
  void OuterMap() noexcept { isOuterMap = true; }
  bool IsOuterMap() const noexcept { return isOuterMap; }
  void Update(int64_t time) override;
  // Set-path and stop events go to the moveable component; others are
  // ignored.
  void InvokeRecvEvent(const std::shared_ptr<MapM2BBaseEvent>& recvEvent) override;

  MapMoveablerComp* MoveablerComp() const noexcept { return moveablerComp; }

 private:
  MapMoveablerComp* moveablerComp = nullptr;
  bool isOuterMap = true;
};

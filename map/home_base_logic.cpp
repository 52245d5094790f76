/*
 * Forwards steps and received events to the moveable component that InitMap creates; before that
 * both are ignored, and the outside flag picks whether a step clears the units or advances them.
 */
#include "map/home_base_logic.h"

#include <utility>

#include "map/map_moveabler_comp.h"

void HomeBaseLogic::InitMap(std::shared_ptr<MapBasicData> basicData) {
  AMapBaseLogic::InitMap(std::move(basicData));
  moveablerComp = AddComponent<MapMoveablerComp>();
}

void HomeBaseLogic::Update(int64_t time) {
  if (moveablerComp == nullptr) return;
  if (isOuterMap)
    moveablerComp->OuterMap();
  else
    moveablerComp->Update(time);
}

void HomeBaseLogic::InvokeRecvEvent(const std::shared_ptr<MapM2BBaseEvent>& recvEvent) {
  if (moveablerComp != nullptr) moveablerComp->TakeEvent(recvEvent);
}

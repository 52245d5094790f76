/*
 * Walks a unit along a path measured in milliseconds: moveSpeed is the time per cell and moveDis
 * the time walked, so moveDis / moveSpeed is the position reached on the path. SetPath opens the
 * first leg; Update turns elapsed time into steps of deltaMS, and Check uses each step to glide
 * along the leg, open the next one or end the walk. When a leg opens, the moveNextPoint callback
 * can end the walk by returning true.
 */
#include "map/unit_move_ctrl.h"

#include <string>

#include "game_utils/fun.h"
#include "map/base_map.h"
#include "map/base_map_unit.h"
#include "map/route_positions.h"
#include "map/unit_location_comp.h"

UnitMoveCtrl::UnitMoveCtrl(BaseMapUnit& mapUnit, MoveNextPoint moveNextPoint, int32_t deltaMS)
    : mapUnit(&mapUnit), moveNextPoint(std::move(moveNextPoint)), deltaMS(deltaMS) {}

const MapBasicData* UnitMoveCtrl::Data() const { return mapUnit->GetBaseMap().GetMapBasicData().get(); }

int32_t UnitMoveCtrl::CellAt(int32_t position) const noexcept { return RouteCellAt(route, position); }

int32_t UnitMoveCtrl::IndexOf(int32_t point) const { return RoutePositionOf(route, point); }

void UnitMoveCtrl::SetPath(std::span<const int32_t> pathPoints, int32_t start, int32_t final, int32_t speed) {
  RequireRoutePath(pathPoints);
  if (pathPoints.size() == 1 || start == final) {
    if (moveNextPoint) moveNextPoint(pathPoints[0], pathPoints[0], ForceEnum::ForceNone);
    return;
  }
  const RouteEnds ends = FindRouteEnds(pathPoints, start, final);

  route.assign(pathPoints.begin(), pathPoints.end());
  startPoint = start;
  finalPoint = final;
  moveSpeed = speed;
  totalDis = moveSpeed * (ends.final + 1);
  lastUpdateTime = mapUnit->GetBaseMap().CurrentTimeMS();
  moveIndex = ends.start;
  moveNextIndex = moveIndex + 1;
  // Progress counts from the path's beginning, not from start: at position 2 with 400 ms per cell
  // it begins at 800, and the first leg ends at 1200.
  moveDis = stepDis = moveIndex * moveSpeed;
  SetUpLeg();
  if (moveNextPoint && moveNextPoint(CellAt(moveIndex), CellAt(moveNextIndex), moveForce)) Over();
}

void UnitMoveCtrl::SetUpLeg() {
  const MapBasicData* data = Data();
  moveForce = data != nullptr ? data->GetForce(CellAt(moveIndex), CellAt(moveNextIndex)) : ForceEnum::ForceNone;
  // The leg starts from where the unit is drawn, not from its cell, so a unit between cells does
  // not jump.
  if (const UnitLocationComp* location = mapUnit->Location()) {
    pos1.x = location->Position().x;
    pos1.y = location->Position().y;
  }
  if (data != nullptr) {
    pos2.x = data->PosX(CellAt(moveNextIndex));
    pos2.y = data->PosY(CellAt(moveNextIndex));
  }
  front = {pos2.x - pos1.x, pos2.y - pos1.y, pos2.z - pos1.z};
}

void UnitMoveCtrl::PlaceAlongLeg() {
  // Share of the leg walked: moveDis 500, stepDis 400 and moveSpeed 400 give 0.25.
  percent = moveSpeed > 0 ? static_cast<float>(moveDis - stepDis) / static_cast<float>(moveSpeed) : 0.f;
  if (moveForce != mapUnit->Force()) mapUnit->SetForce(moveForce);
  const Platform::Engine::Vector3 at{pos1.x + front.x * percent, pos1.y + front.y * percent,
                                     pos1.z + percent * front.z};
  if (UnitLocationComp* location = mapUnit->Location()) location->MoveToPosition(at);
}

bool UnitMoveCtrl::Update(int64_t currentTimeMS, int32_t /*frame*/) {
  if (route.empty()) return true;
  passTime = static_cast<int32_t>(currentTimeMS - lastUpdateTime);
  lastUpdateTime = currentTimeMS;
  if (passTime == 0) return false;
  // Late updates are caught up in several steps: 160 ms at a deltaMS of 50 runs Check three times,
  // unless the walk ends sooner.
  tempCount = deltaMS > 0 ? passTime / deltaMS : 1;
  if (tempCount < 2) return Check();
  for (int32_t i = 0; i < tempCount; ++i)
    if (Check()) return true;
  return false;
}

bool UnitMoveCtrl::Check() {
  if (route.empty()) return true;
  moveDis += deltaMS;
  UnitLocationComp* location = mapUnit->Location();
  if (moveDis >= totalDis) {
    if (moveNextPoint) moveNextPoint(finalPoint, finalPoint, moveForce);
    if (location != nullptr) location->SetLocationGrid(finalPoint);
    Over();
    return true;
  }
  moveIndex = moveSpeed > 0 ? moveDis / moveSpeed : moveIndex;
  if (moveIndex != moveNextIndex) {
    PlaceAlongLeg();
    return false;
  }
  if (CellAt(moveNextIndex) == finalPoint) {
    const MapBasicData* data = Data();
    if (data != nullptr) {
      pos2.x = data->PosX(finalPoint);
      pos2.y = data->PosY(finalPoint);
    }
    // The callback runs before the unit's cell is changed here; its answer is ignored because the
    // walk ends anyway.
    if (moveNextPoint) moveNextPoint(finalPoint, finalPoint, moveForce);
    if (location != nullptr) location->SetLocationGrid(finalPoint);
    mapUnit->SetForce(moveForce);
    if (location != nullptr) location->MoveToPosition(pos2);
    Over();
    return true;
  }
  moveNextIndex = moveIndex + 1;
  stepDis = moveIndex * moveSpeed;
  SetUpLeg();
  if (moveNextPoint && moveNextPoint(CellAt(moveIndex), CellAt(moveNextIndex), moveForce)) {
    Over();
    return true;
  }
  // Time beyond the cell counts towards the new leg: 30 ms steps reach 420 on a 400 ms cell, so
  // the unit is placed 20 / 400 = 0.05 along.
  PlaceAlongLeg();
  return false;
}

bool UnitMoveCtrl::ChangeFinalPoint(int32_t point) {
  if (route.empty()) return false;
  if (point == finalPoint) {
    Fun::OutputLog(1, "ChangeFinalPoint unitId = " + std::to_string(mapUnit->ID()) + " finalIndex = point " +
                          std::to_string(point));
    return false;
  }
  const int32_t index = IndexOf(point);
  if (index < 0) {
    Fun::OutputLog(2, "当前路径上没有 " + std::to_string(point));
    return false;
  }
  Fun::OutputLog(1, "UnitAutomateComp  UnitMoveCtrl index = " + std::to_string(index) +
                        "  moveIndex = " + std::to_string(moveIndex) + " stopPoint = " + std::to_string(CellAt(index)));
  UnitLocationComp* location = mapUnit->Location();
  // The unit is on the leg leaving this very cell, so it is set back on it and the walk ends.
  if (index == moveIndex) {
    if (moveNextPoint) moveNextPoint(CellAt(index), CellAt(moveNextIndex), moveForce);
    if (location != nullptr) location->SetLocation(CellAt(moveIndex), 0);
    Over();
    return false;
  }
  // The point is already behind, so the unit stops at the last cell it reached; only this case
  // returns true.
  if (index < moveIndex) {
    if (location != nullptr) location->SetLocation(CellAt(moveIndex), 0);
    Over();
    return true;
  }
  totalDis = index * moveSpeed;
  finalPoint = point;
  return false;
}

void UnitMoveCtrl::Over() {
  if (UnitLocationComp* location = mapUnit->Location()) location->CallMoveFinish();
  // An empty route marks the end: Update and Check then report done, and ChangeFinalPoint returns
  // false at once.
  route.clear();
  moveIndex = -1;
  moveNextIndex = -1;
}

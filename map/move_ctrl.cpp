/*
 * Turns elapsed time into a position on a stored copy of the route, moves the unit's location
 * there and tells the handler. StartRoute fills the state, Update advances routeIndex towards
 * finalIndex, and every way of ending a move goes through Over. A non-empty route is the one sign
 * that a move is running. The handler may call back into this object, so the code looks at the
 * state again after it returns.
 */
#include "map/move_ctrl.h"

#include <algorithm>
#include <limits>

#include "base/lang/exceptions.h"
#include "map/base_map_unit.h"
#include "map/route_positions.h"
#include "map/unit_location_comp.h"

MoveCtrl::MoveCtrl(BaseMapUnit* mapUnit, NextPointHandler nextPointHandler)
    : mapUnit(mapUnit), nextPointHandler(std::move(nextPointHandler)) {
  if (this->mapUnit == nullptr || !this->nextPointHandler)
    throw CommonLang::ArgumentException("mapUnit and nextHandler cannot be null.");
}

int32_t MoveCtrl::CellAt(int32_t position) const noexcept { return RouteCellAt(route, position); }

MoveCtrl::ForceEnum MoveCtrl::ForceBetween(int32_t from, int32_t to) const {
  const MapBasicData* data = mapUnit->Location() != nullptr ? mapUnit->Location()->GetMapBasicData() : nullptr;
  return data != nullptr ? data->GetForce(from, to) : ForceEnum::ForceNone;
}

void MoveCtrl::PlaceUnit(int32_t cell) {
  if (UnitLocationComp* location = mapUnit->Location()) location->SetLocation(cell, 0);
}

void MoveCtrl::StartRoute(std::span<const int32_t> path, int32_t startPoint, int32_t finalPoint, int64_t startMS,
                          int32_t speedMS) {
  RequireRoutePath(path);
  if (startPoint == finalPoint || path.size() == 1) {
    nextPointHandler(path[0], path[0], 0, ForceEnum::ForceNone);
    return;
  }
  // Throws before any member is written, so a refused path leaves the present move untouched.
  const RouteEnds ends = FindRouteEnds(path, startPoint, finalPoint);

  route.assign(path.begin(), path.end());
  this->startPoint = startPoint;
  this->finalPoint = finalPoint;
  this->startMS = startMS;
  this->speedMS = speedMS;
  startIndex = ends.start;
  finalIndex = ends.final;
  routeIndex = startIndex;
  nextRouteIndex = startIndex + 1;
  moveForce = ForceBetween(CellAt(startIndex), CellAt(nextRouteIndex));
  // The unit is not placed on the start cell here, unless the handler returns true and StopMove
  // puts it there.
  if (nextPointHandler(startPoint, CellAt(nextRouteIndex), 1, moveForce)) StopMove();
}

bool MoveCtrl::Update(int64_t currentTimeMS) {
  if (route.empty()) return true;
  const int64_t elapsed = currentTimeMS - startMS;
  if (elapsed < 0) return false;
  // A step time of 0 never leaves the start cell.
  const int64_t advanced = speedMS > 0 ? elapsed / speedMS : 0;
  // With startMS 1000, speedMS 200 and a current time of 1650, elapsed is 650 and advanced is 3,
  // so a start index of 0 gives target 3. The sum is made in 64 bits and capped before the cast,
  // as a very long gap would not fit an int32_t.
  const int64_t target64 = std::min<int64_t>(startIndex + advanced, std::numeric_limits<int32_t>::max());
  const auto target = static_cast<int32_t>(target64);
  const int32_t end = std::min(finalIndex, target);
  if (routeIndex < end) {
    const int32_t from = routeIndex;
    // The bound is re-read: the callback may move the final cell.
    for (int32_t i = routeIndex + 1; i <= std::min(end, finalIndex); ++i) {
      routeIndex = i;
      // The last cell has no successor, so the handler gets that cell as both current and next.
      nextRouteIndex = std::min(finalIndex, i + 1);
      const int32_t cell = CellAt(i);
      const int32_t next = CellAt(nextRouteIndex);
      moveForce = ForceBetween(cell, next);
      PlaceUnit(cell);
      // The interval counts from where this call began: catching up from index 2 to 5 reports 1, 2
      // and 3.
      if (nextPointHandler(cell, next, i - from, moveForce)) {
        StopMove();
        return true;
      }
      if (route.empty()) return true;  // the callback ended the move
    }
    if (routeIndex >= finalIndex) StopMove();
    return false;
  }
  if (target >= finalIndex) StopMove();
  return false;
}

bool MoveCtrl::ChangeFinalPoint(int32_t stopPoint) {
  if (route.empty()) return false;
  const int32_t index = IndexOf(stopPoint);
  if (index > routeIndex) {
    finalIndex = index;
    finalPoint = stopPoint;
  } else if (index >= 0) {
    Stop(stopPoint);
  } else {
    StopMove();
  }
  return false;
}

bool MoveCtrl::IsInNotMoveRoute(int32_t point) const {
  // An unset finalPoint is also -1, so without this test the next line would match it.
  if (point == -1) return false;
  if (point == finalPoint) return true;
  return IndexOf(point) > routeIndex;
}

void MoveCtrl::Stop(int32_t point) {
  if (route.empty()) return;
  PlaceUnit(point);
  Over();
}

void MoveCtrl::StopMove() {
  if (route.empty()) return;
  // The cell has to be read before Over resets routeIndex to -1.
  Stop(CellAt(routeIndex));
}

void MoveCtrl::Over() {
  route.clear();
  startIndex = -1;
  finalIndex = -1;
  routeIndex = -1;
  nextRouteIndex = -1;
}

int32_t MoveCtrl::IndexOf(int32_t point) const { return RoutePositionOf(route, point); }

/*
 * Drives a MoveCtrl as a unit status. SetPath starts it, Update steps it until it reports the end,
 * then runs the finish action and asks for idle; that change calls Over, which stops the mover and
 * runs any will-finish action.
 */
#include "map/unit_status_move.h"

#include <algorithm>

#include "map/base_map_unit.h"
#include "map/route_positions.h"
#include "map/unit_status_comp.h"
#include "map/unit_status_idle.h"

UnitStatusMove::UnitStatusMove(UnitStatusComp& statusComp)
    : UnitStatus(statusComp),
      moveCtrl(&statusComp.MapUnit(), [this](int32_t current, int32_t next, int32_t interval, ForceEnum force) {
        return NextPoint(current, next, interval, force);
      }) {}

void UnitStatusMove::SetPath(std::span<const int32_t> pathPoints, int32_t startIndex, int32_t finalIndex,
                             int32_t speed, int64_t startTime, MoveFinishAction finishAction) {
  willFinish = false;
  // Kept before the start, so a callback made during StartRoute is checked against the new path.
  route.assign(pathPoints.begin(), pathPoints.end());
  moveFinishAction = std::move(finishAction);
  moveCtrl.StartRoute(pathPoints, startIndex, finalIndex, startTime, speed);
}

bool UnitStatusMove::NextPoint(int32_t currentPathIndex, int32_t nextPathIndex, int32_t /*interval*/,
                               ForceEnum force) {
  // False lets the move go on, both without a listener and for a cell outside the given path.
  if (!onMoveNextPoint || RoutePositionOf(route, currentPathIndex) < 0) return false;
  return onMoveNextPoint(*this, MapUnit(), currentPathIndex, nextPathIndex, force);
}

void UnitStatusMove::WillFinished(int32_t point, std::function<void()> finishAction) {
  willFinishEndAction = std::move(finishAction);
  willFinish = true;
  moveCtrl.ChangeFinalPoint(point);
}

void UnitStatusMove::Over() {
  moveCtrl.StopMove();
  // Over also runs when another status cuts the move short, so the action does not prove that the
  // point was reached.
  if (willFinishEndAction) {
    // Moved out and cleared first, so the action runs once even if it leads back here, and may
    // store a successor.
    const std::function<void()> action = std::move(willFinishEndAction);
    willFinishEndAction = nullptr;
    action();
  }
}

void UnitStatusMove::Update(int64_t currentTimeMS, int32_t /*frame*/) {
  if (!moveCtrl.Update(currentTimeMS)) return;
  if (moveFinishAction) {
    const MoveFinishAction action = std::move(moveFinishAction);
    moveFinishAction = nullptr;
    action(MapUnit());
  }
  statusComp->ChangeStatus(std::make_shared<UnitStatusIdle>(*statusComp));
}

std::vector<int32_t> UnitStatusMove::ValidRoute() const {
  if (!moveCtrl.IsMoving()) return {};
  const std::vector<int32_t>& full = moveCtrl.Route();
  // The final index is inclusive: index 3 of 6 cells gives the first 4, and -1 gives none.
  const auto through = static_cast<size_t>(std::clamp<int32_t>(moveCtrl.FinalIndex() + 1, 0,
                                                               static_cast<int32_t>(full.size())));
  return {full.begin(), full.begin() + static_cast<std::ptrdiff_t>(through)};
}

int32_t UnitStatusMove::RouteIntervalLength(int32_t index1, int32_t index2) const {
  if (route.empty()) return 0;
  return std::abs(RoutePositionOf(route, index1) - RoutePositionOf(route, index2));
}

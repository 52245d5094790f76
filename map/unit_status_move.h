#pragma once

// UnitStatusMove: the unit walks a route through its MoveCtrl. After an
// undisturbed end it calls its finish action and switches the unit to
// idle; a status that replaces it stops the mover where the unit stands.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "map/move_ctrl.h"
#include "map/unit_status.h"

class UnitStatusMove : public UnitStatus {
 public:
  using ForceEnum = MoveCtrl::ForceEnum;
  // (status, unit, current cell, next cell, facing) -> true stops the move.
  using MoveNextPoint =
      std::function<bool(UnitStatusMove& status, BaseMapUnit& unit, int32_t current, int32_t next, ForceEnum force)>;
  using MoveFinishAction = std::function<void(BaseMapUnit& unit)>;

  explicit UnitStatusMove(UnitStatusComp& statusComp);

  bool IsMove() const override { return true; }
  UnitStatusEnum StatusEnum() const override { return UnitStatusEnum::Move; }
  void Begin() override { PlayAndNotify(UnitStatusEnum::Move); }
  bool Block(const UnitStatus& /*newStatus*/) override { return true; }
  // Stops the mover at its current cell, then calls the will-finish action
  // once.
  void Over() override;
  void Update(int64_t currentTimeMS, int32_t frame) override;

  // Starts the mover along `pathPoints` from `startIndex` to `finalIndex`
  // (cells). Throws as MoveCtrl::StartRoute, after taking the path.
  void SetPath(std::span<const int32_t> pathPoints, int32_t startIndex, int32_t finalIndex, int32_t speed,
               int64_t startTime, MoveFinishAction moveFinishAction);
  void SetAnotherPath(std::span<const int32_t> pathPoints, int32_t startIndex, int32_t finalIndex, int32_t speed,
                      int64_t startTime, MoveFinishAction moveFinishAction) {
    SetPath(pathPoints, startIndex, finalIndex, speed, startTime, std::move(moveFinishAction));
  }
  const MoveNextPoint& OnMoveNextPoint() const noexcept { return onMoveNextPoint; }
  void SetOnMoveNextPoint(MoveNextPoint value) { onMoveNextPoint = std::move(value); }
  // The mover's callback: asks OnMoveNextPoint for cells of the given path.
  bool NextPoint(int32_t currentPathIndex, int32_t nextPathIndex, int32_t interval, ForceEnum force);
  // Ends the move at `point` and calls `finishAction` when this status
  // ends.
  void WillFinished(int32_t point, std::function<void()> finishAction);
  bool WillFinish() const noexcept { return willFinish; }
  bool IsSameFinal(int32_t index) const noexcept { return moveCtrl.FinalPoint() == index; }

  MoveCtrl& GetMoveCtrl() noexcept { return moveCtrl; }
  // The mover's route; empty while no move runs.
  const std::vector<int32_t>& Route() const noexcept { return moveCtrl.Route(); }
  // The mover's final cell, or -1 while no move runs.
  int32_t FinalIndex() const noexcept { return moveCtrl.IsMoving() ? moveCtrl.FinalPoint() : -1; }
  // The mover's route from its first cell through the final one; empty
  // while no move runs.
  std::vector<int32_t> ValidRoute() const;
  // How many cells apart the two cells lie on the path given last; 0
  // without one.
  int32_t RouteIntervalLength(int32_t index1, int32_t index2) const;
  void StopMoveCtrl() { moveCtrl.Over(); }

 private:
  MoveFinishAction moveFinishAction;
  MoveCtrl moveCtrl;
  std::vector<int32_t> route;
  MoveNextPoint onMoveNextPoint;
  bool willFinish = false;
  std::function<void()> willFinishEndAction;
};

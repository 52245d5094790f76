#pragma once

// WorkerMoveStatus: walks a home worker along a route of logic cells in
// whole steps of moveSpeed milliseconds, from startMS on. A late update
// catches up several steps at once (the remainder of the gap is dropped)
// and tells the view one step with the time it may take. The walk ends at
// the goal, at a -1 marker in the route, or when replaced (Over).
//
// On reaching the goal the worker is switched to a fresh idle status first
// and only then told (onMoveFinished), so a move the finish handler starts
// stays current and chained moves go on.
//
// The goal cell is not written into the worker's logic cell: after a walk
// it holds the cell of the last step started.
//
// Threading: main thread only, inside the home's logic step.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/lang/list.h"
#include "map/unit_status.h"

class HomeWorkerUnit;
class PlayerHome;
class UnitStatusComp;

class WorkerMoveStatus : public UnitStatus {
 public:
  using OnMoveStartHandler = std::function<void(int64_t unitId)>;
  using OnMoveFinishedHandler = std::function<void(int64_t unitId)>;

  WorkerMoveStatus(UnitStatusComp& statusComp, int64_t startMS, std::vector<int32_t> route, int32_t moveSpeed,
                   OnMoveStartHandler moveStart, OnMoveFinishedHandler moveFinishedHandler);

  // A move for the status component's unit; either handler may be empty.
  // The caller makes it current with the status component's ChangeStatus.
  static std::shared_ptr<WorkerMoveStatus> CreateMoveStatus(UnitStatusComp& statusComp, int64_t startMS,
                                                            std::vector<int32_t> route, int32_t moveSpeed,
                                                            OnMoveStartHandler moveStart = {},
                                                            OnMoveFinishedHandler moveFinishedHandler = {});
  // The same from a route the home's route search answered.
  static std::shared_ptr<WorkerMoveStatus> CreateMoveStatus(UnitStatusComp& statusComp, int64_t startMS,
                                                            const CommonLang::List<int32_t>& route, int32_t moveSpeed,
                                                            OnMoveStartHandler moveStart = {},
                                                            OnMoveFinishedHandler moveFinishedHandler = {});

  UnitStatusEnum StatusEnum() const override { return UnitStatusEnum::Move; }
  bool IsMove() const override { return true; }
  bool IsInBattle() const override { return false; }
  bool IsWorkerMoveStatus() const override { return true; }
  void Begin() override;
  // A move can always be replaced.
  bool Block(const UnitStatus& /*newStatus*/) override { return true; }
  // Stops the walk where it is.
  void Over() override { moveSpeed = 0; }
  void Update(int64_t currentTimeMS, int32_t frame) override;

  // True when a route cell after the worker's cell (after its first
  // occurrence; from the start when it is not on the route) is blocked.
  bool CheckRouteIsBlock() const;

  const std::vector<int32_t>& Routes() const noexcept { return routes; }
  // 0 once the walk is over.
  int32_t MoveSpeed() const noexcept { return moveSpeed; }
  int32_t CurrentLogicPoint() const noexcept { return currentLogicPoint; }
  int32_t NextLogicPoint() const noexcept { return nextLogicPoint; }
  bool IsStart() const noexcept { return isStart; }
  HomeWorkerUnit* WorkerUnit() const noexcept { return workerUnit; }

 private:
  void StartMove(int64_t currentTimeMS);
  void MoveStep(int32_t durationMS);
  void FinishMove();

  OnMoveStartHandler onMoveStart;
  OnMoveFinishedHandler onMoveFinished;
  HomeWorkerUnit* workerUnit;
  std::vector<int32_t> routes;
  int32_t moveSpeed;
  int64_t startMS;
  int64_t passMS = 0;
  int64_t lastMS = 0;
  int32_t moveStep = 0;
  int32_t lastPointIndex = 0;
  int32_t currentLogicPoint = 0;
  int32_t nextLogicPoint = 0;
  int32_t currentMoveIndex = 0;
  int32_t nextMoveIndex = -1;
  bool isStart = false;
};

// Walking speeds the orders and actions give their moves.
class HomeWorkerSpeeds {
 public:
  HomeWorkerSpeeds() = delete;
  // Milliseconds per logic cell of a figure strolling on the home map:
  // (LeisureWorkerMoveSpd / LogicSize) x 2, whole numbers; 0 without the
  // constant config.
  static int32_t LeisureMoveSpeed(const PlayerHome& home);
};

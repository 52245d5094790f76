/*
 * Turns elapsed time into positions on a route. Begin fixes the last index, the first Update at or
 * after startMS goes through StartMove, and later ones advance by whole steps until FinishMove.
 * moveSpeed doubles as the running flag: once it is 0 nothing here raises it again, so a status
 * walks only once.
 */
#include "home/worker_move_status.h"

#include "config/config_main.h"
#include "config/constant_config.h"
#include "home/home_map_block_comp.h"
#include "home/home_worker_unit.h"
#include "home/player_home.h"
#include "home/worker_unit_location_comp.h"
#include "map/base_map.h"
#include "map/base_map_unit.h"
#include "map/unit_status_comp.h"
#include "map/unit_status_idle.h"

// For a unit that is not a HomeWorkerUnit the cast gives null: time still runs and the handlers
// still fire, but MoveStep moves nothing and CheckRouteIsBlock answers false.
WorkerMoveStatus::WorkerMoveStatus(UnitStatusComp& statusComp, int64_t startMS, std::vector<int32_t> route,
                                   int32_t moveSpeed, OnMoveStartHandler moveStart,
                                   OnMoveFinishedHandler moveFinishedHandler)
    : UnitStatus(statusComp),
      onMoveStart(std::move(moveStart)),
      onMoveFinished(std::move(moveFinishedHandler)),
      workerUnit(dynamic_cast<HomeWorkerUnit*>(&statusComp.MapUnit())),
      routes(std::move(route)),
      moveSpeed(moveSpeed),
      startMS(startMS) {}

std::shared_ptr<WorkerMoveStatus> WorkerMoveStatus::CreateMoveStatus(UnitStatusComp& statusComp, int64_t startMS,
                                                                      std::vector<int32_t> route, int32_t moveSpeed,
                                                                      OnMoveStartHandler moveStart,
                                                                      OnMoveFinishedHandler moveFinishedHandler) {
  return std::make_shared<WorkerMoveStatus>(statusComp, startMS, std::move(route), moveSpeed, std::move(moveStart),
                                            std::move(moveFinishedHandler));
}

std::shared_ptr<WorkerMoveStatus> WorkerMoveStatus::CreateMoveStatus(UnitStatusComp& statusComp, int64_t startMS,
                                                                      const CommonLang::List<int32_t>& route,
                                                                      int32_t moveSpeed, OnMoveStartHandler moveStart,
                                                                      OnMoveFinishedHandler moveFinishedHandler) {
  return CreateMoveStatus(statusComp, startMS, std::vector<int32_t>(route.begin(), route.end()), moveSpeed,
                          std::move(moveStart), std::move(moveFinishedHandler));
}

// Must run before the first Update, which compares against this index. An empty route gives -1,
// and StartMove finishes it before indexing.
void WorkerMoveStatus::Begin() { lastPointIndex = static_cast<int32_t>(routes.size()) - 1; }

void WorkerMoveStatus::Update(int64_t currentTimeMS, int32_t /*frame*/) {
  // Over and FinishMove set the speed to 0, so this stops further steps and a second finish, and
  // keeps the division below from dividing by zero.
  if (moveSpeed < 1) return;
  if (!isStart) return StartMove(currentTimeMS);
  const int64_t passed = currentTimeMS - lastMS;
  if (passed < moveSpeed) return;
  passMS = passed;
  // With moveSpeed 200 and 450 ms passed this is 2: the index grows by 2, the view gets 400 ms,
  // and the next step counts from now.
  moveStep = static_cast<int32_t>(passed / moveSpeed);
  lastMS = currentTimeMS;
  currentMoveIndex += moveStep;
  if (currentMoveIndex < lastPointIndex) {
    currentLogicPoint = routes[static_cast<size_t>(currentMoveIndex)];
    nextMoveIndex = currentMoveIndex + 1;
    nextLogicPoint = routes[static_cast<size_t>(nextMoveIndex)];
    if (nextLogicPoint == -1) return FinishMove();
    return MoveStep(moveStep * moveSpeed);
  }
  // The index may have run past the end, so the goal is read through lastPointIndex.
  currentLogicPoint = routes[static_cast<size_t>(lastPointIndex)];
  nextLogicPoint = -1;
  FinishMove();
}

void WorkerMoveStatus::StartMove(int64_t currentTimeMS) {
  if (currentTimeMS < startMS) return;
  isStart = true;
  lastMS = GetBaseMap().CurrentTimeMS();
  // A late start skips cells: startMS 1000, map clock 1450 and speed 200 give 2, so the walk
  // begins at routes[2] towards routes[3] with (2 + 1) x 200 = 600 ms.
  moveStep = moveSpeed != 0 ? static_cast<int32_t>((lastMS - startMS) / moveSpeed) : 0;
  // A map clock behind startMS must not index before the route.
  if (moveStep < 0) moveStep = 0;
  currentMoveIndex = moveStep;
  if (routes.empty()) return FinishMove();  // nothing to walk; the goal is reached
  if (lastPointIndex < moveStep) {
    currentMoveIndex = lastPointIndex;
    nextLogicPoint = -1;
  } else {
    nextMoveIndex = moveStep + 1;
    nextLogicPoint = nextMoveIndex <= lastPointIndex ? routes[static_cast<size_t>(nextMoveIndex)] : -1;
  }
  currentLogicPoint = routes[static_cast<size_t>(currentMoveIndex)];
  // Runs after the points are set, so the handler can read them. A one-cell route reports start
  // and then finish; an empty one has already returned and reports only its finish.
  if (const OnMoveStartHandler handler = onMoveStart) handler(MapUnit().ID());
  if (nextLogicPoint < 0) return FinishMove();
  MoveStep((moveStep + 1) * moveSpeed);
}

void WorkerMoveStatus::MoveStep(int32_t durationMS) {
  WorkerUnitLocationComp* location = workerUnit != nullptr ? workerUnit->WorkerLocation() : nullptr;
  if (location == nullptr) return;
  const auto facing = HomeMapBlockComp::LogicGridGetForce(currentLogicPoint, nextLogicPoint);
  location->MoveToLocation(currentLogicPoint, nextLogicPoint, durationMS, facing, 0);
}

void WorkerMoveStatus::FinishMove() {
  moveSpeed = 0;
  // Idle first, so a move the handler starts stays current. (The status
  // component holds this status while it steps.)
  UnitStatusComp& comp = StatusComp();
  // If another status has already replaced this one, it is left in place; the finish handler still
  // runs.
  if (comp.GetUnitStatus() == this) comp.ChangeStatus(std::make_shared<UnitStatusIdle>(comp));
  if (onMoveFinished) {
    const OnMoveFinishedHandler handler = onMoveFinished;
    handler(MapUnit().ID());
  }
}

bool WorkerMoveStatus::CheckRouteIsBlock() const {
  const WorkerUnitLocationComp* location = workerUnit != nullptr ? workerUnit->WorkerLocation() : nullptr;
  const PlayerHome* home = workerUnit != nullptr ? workerUnit->GetPlayerHome() : nullptr;
  const HomeMapBlockComp* grid = home != nullptr ? home->HomeBlockComp() : nullptr;
  if (location == nullptr || grid == nullptr) return false;
  size_t from = 0;
  for (size_t i = 0; i < routes.size(); ++i)
    if (routes[i] == location->LogicLocation()) {
      // On route 10, 11, 12 with the worker on 11, only 12 is tested.
      from = i + 1;
      break;
    }
  for (size_t i = from; i < routes.size(); ++i)
    if (grid->IsLogicBlockByLogicGrid(routes[i])) return true;
  return false;
}

int32_t HomeWorkerSpeeds::LeisureMoveSpeed(const PlayerHome& /*home*/) {
  const ConstantConfig* constant = ConfigMain::constant.get();
  if (constant == nullptr || HomeMapBlockComp::LogicSize == 0) return 0;
  // Dividing first drops the remainder: 505 over a size of 10 would give 50 x 2 = 100, not 101.
  return constant->LeisureWorkerMoveSpd / HomeMapBlockComp::LogicSize * 2;
}

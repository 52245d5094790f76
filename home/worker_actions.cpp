/*
 * Runs the single steps of a figure's routine. Play starts a step, Update ends the timed ones once
 * home time reaches their stored deadline, and the walks end from the finish handler of the
 * WorkerMoveStatus they make current. Steps report their end through FinishAction, which calls
 * into the set and may start the next action before it returns. The worker is looked up through
 * weak links at each use, and late callbacks check both action and worker before touching them.
 */
#include "home/worker_actions.h"

#include <string>
#include <utility>

#include "config/config_records.h"
#include "game_utils/fun.h"
#include "home/home_map_block_comp.h"
#include "home/home_worker_unit.h"
#include "home/player_home.h"
#include "home/worker_action_set.h"
#include "home/worker_move_status.h"
#include "home/worker_unit_comps.h"
#include "home/worker_unit_location_comp.h"
#include "map/unit_status_comp.h"
#include "map/unit_status_idle.h"

namespace {

// The lock on the set lasts only for this call, but the returned pointer keeps the worker alive
// while the caller uses it. Null means either the set or its worker is gone.
std::shared_ptr<HomeWorkerUnit> ActUnitOf(const std::weak_ptr<WorkerActionSet>& set) {
  const auto actionSet = set.lock();
  return actionSet != nullptr ? actionSet->GetHomeWorkerUnit() : nullptr;
}

// The home orders never name a move animation.
void ActFireAct(HomeWorkerUnit& unit, const std::string& actName) {
  if (const WorkerUnitOperateComp* operate = unit.WorkerOperate()) operate->CallAct(actName);
}

void ActToIdle(HomeWorkerUnit& unit) {
  UnitStatusComp* status = unit.Status();
  if (status != nullptr) status->ChangeStatus(std::make_shared<UnitStatusIdle>(*status));
}

int64_t ActHomeTime(const HomeWorkerUnit& unit) {
  const PlayerHome* home = unit.GetPlayerHome();
  return home != nullptr ? home->CurrentTimeMS() : 0;
}

}  // namespace

// ---- WorkerAction ----

WorkerAction::WorkerAction(const std::shared_ptr<WorkerActionSet>& actionSet) : actionSet(actionSet) {}

WorkerAction::~WorkerAction() = default;

// The new action only links to the set and is not entered in its list, so the caller must also
// append it for a pass to reach it. It has to be owned by a shared_ptr: the walking kinds call
// weak_from_this, which is empty otherwise, and their handlers would then do nothing.
std::shared_ptr<WorkerAction> WorkerAction::CreateAction(int32_t actionType,
                                                         const std::shared_ptr<WorkerActionSet>& actionSet) {
  switch (actionType) {
    case 0:
      return std::make_shared<ActionIdle>(actionSet);
    case 1:
      return std::make_shared<ActionPlayAct>(actionSet);
    case 2:
      return std::make_shared<ActionFaceTo>(actionSet);
    case 3:
      return std::make_shared<ActionInBuildingMoveTo>(actionSet);
    case 4:
      return std::make_shared<ActionTalk>(actionSet);
    case 5:
      return std::make_shared<ActionMapMoveTo>(actionSet);
    default:
      return nullptr;
  }
}

// The local lock keeps the set alive through the whole call, in which it may play the next action
// or end the pass and Reset this one.
void WorkerAction::FinishAction() {
  if (const auto set = actionSet.lock()) set->ActionPlayFinish(this);
}

// ---- ActionIdle ----

void ActionIdle::Play() {
  const auto unit = ActUnitOf(actionSet);
  if (unit != nullptr) ActToIdle(*unit);
  // A zero pause ends here, so the next action starts in the same call instead of waiting for an
  // Update.
  if (idleMS == 0) {
    FinishAction();
    return;
  }
  // With home time 50000 and idleMS 1000 the deadline is 51000: an Update at 50990 waits, one at
  // 51000 finishes.
  finalMS = (unit != nullptr ? ActHomeTime(*unit) : 0) + idleMS;
}

void ActionIdle::Update(int64_t currentMS) {
  if (currentMS >= finalMS) FinishAction();
}

// ---- ActionPlayAct ----

void ActionPlayAct::Play() {
  const auto unit = ActUnitOf(actionSet);
  if (unit != nullptr) ActFireAct(*unit, actName);
  playFinalMS = (unit != nullptr ? ActHomeTime(*unit) : 0) + playMS;
}

// The set resets its whole list when a pass ends, so this sets the figure idle again even if the
// action ended earlier. It must not report to the set, which is already ending the pass.
void ActionPlayAct::Reset() {
  playFinalMS = 0;
  if (const auto unit = ActUnitOf(actionSet)) {
    ActFireAct(*unit, "Idle");
    ActToIdle(*unit);
  }
}

void ActionPlayAct::Update(int64_t currentMS) {
  if (currentMS >= playFinalMS) PlayFinished();
}

void ActionPlayAct::PlayFinished() {
  playFinalMS = 0;
  // Idle has to come before FinishAction: the next action may start a walk inside that call, and
  // an idle status set afterwards would replace it.
  if (const auto unit = ActUnitOf(actionSet)) {
    ActFireAct(*unit, "Idle");
    ActToIdle(*unit);
  }
  FinishAction();
}

// ---- ActionFaceTo ----

void ActionFaceTo::Play() {
  if (const auto unit = ActUnitOf(actionSet)) {
    WorkerUnitLocationComp* location = unit->WorkerLocation();
    if (location != nullptr)
      location->SetForce(faceTo == 1 ? MapBasicData::ForceEnum::ForceRight : MapBasicData::ForceEnum::ForceLeft);
  }
  // Reported even when the worker has no location component, so a figure that cannot turn does not
  // hold up the pass.
  FinishAction();
}

// ---- ActionInBuildingMoveTo ----

ActionInBuildingMoveTo::ActionInBuildingMoveTo(const std::shared_ptr<WorkerActionSet>& actionSet)
    : WorkerAction(actionSet),
      configRoutes(std::make_shared<CommonLang::List<CommonLang::Ref<PositionStruct>>>()),
      routes(std::make_shared<CommonLang::List<int32_t>>()) {}

void ActionInBuildingMoveTo::Play() {
  if (configRoutes == nullptr || configRoutes->Count() == 0) {
    FinishAction();
    return;
  }
  const auto unit = ActUnitOf(actionSet);
  WorkerUnitLocationComp* location = unit != nullptr ? unit->WorkerLocation() : nullptr;
  UnitStatusComp* status = unit != nullptr ? unit->Status() : nullptr;
  if (location == nullptr || status == nullptr) return;  // the figure is gone
  const int32_t start = location->LogicLocation();
  routes = std::make_shared<CommonLang::List<int32_t>>();
  routes->Add(start);
  for (int32_t i = 0; i < configRoutes->Count(); ++i) {
    const auto& point = (*configRoutes)[i];
    // From start cell 100, points (1,0) and (3,0) give 100, 101, 103. If every point is null the
    // route is just the start cell, so reading its last entry below stays valid.
    if (point == nullptr) continue;
    routes->Add(start + point->Pos_X + point->Pos_Y * HomeMapBlockComp::LogicMaxCol);
  }
  const int32_t lastCell = (*routes)[routes->Count() - 1];
  const std::weak_ptr<WorkerAction> self = weak_from_this();
  const std::weak_ptr<HomeWorkerUnit> walker = unit;
  auto onFinished = [self, walker, lastCell](int64_t /*unitId*/) {
    const auto action = self.lock();
    const auto worker = walker.lock();
    if (action == nullptr || worker == nullptr) return;
    WorkerUnitLocationComp* at = worker->WorkerLocation();
    if (at != nullptr) at->CallMoveFinished();
    // The cast is valid because self came from this object, and needed because FinishAction is
    // protected and cannot be called here through a WorkerAction reference.
    static_cast<ActionInBuildingMoveTo&>(*action).FinishAction();
    if (at != nullptr) at->SetLocation(lastCell);
  };
  status->ChangeStatus(WorkerMoveStatus::CreateMoveStatus(*status, ActHomeTime(*unit), *routes, moveSpeed,
                                                          nullptr, std::move(onFinished)));
}

// ---- ActionTalk ----

ActionTalk::ActionTalk(const std::shared_ptr<WorkerActionSet>& actionSet)
    : WorkerAction(actionSet), talkConfigsId(std::make_shared<CommonLang::List<int32_t>>()) {}

void ActionTalk::OnStopTalk(int32_t /*configId*/) { FinishAction(); }

// ---- ActionMapMoveTo ----

void ActionMapMoveTo::Play() {
  const auto unit = ActUnitOf(actionSet);
  PlayerHome* home = unit != nullptr ? unit->GetPlayerHome() : nullptr;
  HomeMapBlockComp* block = home != nullptr ? home->HomeBlockComp() : nullptr;
  WorkerUnitLocationComp* location = unit != nullptr ? unit->WorkerLocation() : nullptr;
  if (block == nullptr || location == nullptr) return;  // the figure is gone
  const int32_t start = location->LogicLocation();
  const int32_t target = block->MapToMiddleLogic(moveToMapGrid);
  const std::weak_ptr<WorkerAction> self = weak_from_this();
  const std::weak_ptr<HomeWorkerUnit> walker = unit;
  auto onRoute = [self, walker, start, target](CommonLang::Ref<CommonLang::List<int32_t>> route, int32_t speed) {
    const auto action = self.lock();
    const auto worker = walker.lock();
    if (action == nullptr || worker == nullptr) return;  // answered after the figure or its routine went
    auto& move = static_cast<ActionMapMoveTo&>(*action);
    if (route == nullptr) {
      Fun::LogErr("UnitMoveTo findRoute = null start : " + std::to_string(start) + " final = " +
                  std::to_string(target));
      // Finishing keeps an unreachable cell from stopping the routine for good.
      move.FinishAction();
      return;
    }
    UnitStatusComp* status = worker->Status();
    if (status == nullptr) return;
    auto onFinished = [self, walker](int64_t /*unitId*/) {
      const auto done = self.lock();
      const auto figure = walker.lock();
      if (done == nullptr || figure == nullptr) return;
      if (WorkerUnitLocationComp* at = figure->WorkerLocation()) at->CallMoveFinished();
      static_cast<ActionMapMoveTo&>(*done).FinishAction();
    };
    // The start time is read when the answer arrives; taken before the search, it would make
    // StartMove count the waiting time as cells already walked.
    status->ChangeStatus(WorkerMoveStatus::CreateMoveStatus(*status, ActHomeTime(*worker), *route, speed,
                                                            nullptr, std::move(onFinished)));
  };
  block->FindMoveRoute(start, target, std::move(onRoute), moveSpeed, false);
}

// The home data's operations that change the live home without a request:
// the local home's buildings, cloud areas and scripted workers, and the
// worker records kept in step as workers go to and leave their buildings.

#include <memory>
#include <utility>
#include <vector>

#include "base/binding/dyn.h"
#include "base/lang/array.h"
#include "frame/game_event_manager.h"
#include "home/home_area_comp.h"
#include "home/home_building_comps.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/home_map_block_comp.h"
#include "home/home_map_host.h"
#include "home/home_worker_comp.h"
#include "home/home_worker_unit.h"
#include "home/player_home.h"
#include "home/player_home_data.h"
#include "home/player_home_type.h"
#include "home/worker_move_status.h"
#include "home/worker_unit_location_comp.h"
#include "map/base_map.h"
#include "map/unit_status_comp.h"
#include "map_data/map_basic_data.h"
#include "protocol/gamepb/home_state.pb.h"

namespace {

// Callbacks are optional throughout; an empty one is skipped, since calling an empty std::function
// would throw.
void PhlCall(const PlayerHomeData::Action& action) {
  if (action) action();
}

void PhlWorkerNumChange() {
  // The callback is copied before the call, so a handler that replaces or clears
  // HomeWorkerNumChange while running does not destroy the callable it runs in.
  if (const auto changed = PlayerHomeData::HomeWorkerNumChange) changed();
}

// Stage buildings live outside the home; their listeners hear both ids.
void PhlRaiseStageEvent(const char* key, int64_t buildingUid, int64_t workerUid) {
  // Listeners tell the ids apart by position alone: building at 0, worker at 1. Swapping them
  // would still compile, as both are int64_t.
  auto args = std::make_shared<CommonLang::Array<CommonLang::Dyn>>(2);
  (*args)[0] = CommonLang::Dyn(buildingUid);
  (*args)[1] = CommonLang::Dyn(workerUid);
  GameEventManager::CallEvent(key, true, args);
}

// A null result means no home is on the map. Callers then skip the live part, while changes to the
// stored records still take effect.
PlayerHome* PhlHome(IHomeMapHost* host) {
  return host != nullptr ? host->Home() : nullptr;
}

HomeWorkerComp::UnitRef PhlUnit(PlayerHome* home, int64_t uid) {
  HomeWorkerComp* workers = home != nullptr ? home->Worker() : nullptr;
  return workers != nullptr ? workers->GetWorkerUnitByUid(uid) : nullptr;
}

// Turns only the first unit. The direction is worked out from its logic location towards the
// target's, so the argument order matters, and both units need a location component or nothing
// changes.
void PhlFaceTo(PlayerHome* home, int64_t workerUnitId, int64_t targetUnitId) {
  const auto unit = PhlUnit(home, workerUnitId);
  const auto target = PhlUnit(home, targetUnitId);
  if (unit == nullptr || target == nullptr) return;
  WorkerUnitLocationComp* from = unit->WorkerLocation();
  WorkerUnitLocationComp* to = target->WorkerLocation();
  if (from == nullptr || to == nullptr) return;
  from->SetForce(HomeMapBlockComp::LogicGridGetForce(from->LogicLocation(), to->LogicLocation()));
}

}  // namespace

// ---- Local home buildings.

void PlayerHomeData::LocalAppendBuilding(const BuildingRef& record, Action finishCallback,
                                         bool exist) {
  if (record == nullptr) return;
  // The first record for a uid wins. A repeat counts as done, so its callback runs at once and the
  // live building is left alone.
  if (GetBuildingInfo(record->Uid) != nullptr) {
    PhlCall(finishCallback);
    return;
  }
  AppendBuilding(record);
  PlayerHome* home = PhlHome(homeMap);
  HomeConstructionComp* construction = home != nullptr ? home->Constrcution() : nullptr;
  EntityRef entity;
  if (exist) {
    // With exist set, the entity is expected on the map already, so it is looked up instead of
    // created, and the callback need not wait for construction.
    if (construction != nullptr) entity = construction->Get(record->Uid);
    PhlCall(finishCallback);
  } else if (construction != nullptr) {
    // The record stores one cell index, while creation wants column and row; without a grid both
    // fall back to 0.
    const MapBasicData* grid = home->GetMapBasicData().get();
    const int32_t cell = record->MapGridIndex;
    entity = HomeBuildingDE::CreateExistBuilding(*home, record->Uid, record->UpgradeCid,
                                                 grid != nullptr ? grid->Col(cell) : 0,
                                                 grid != nullptr ? grid->Row(cell) : 0, false);
    // The callback is handed over here and must not be used afterwards. The entity stays in a
    // local for the production setup below.
    construction->AppendBuilding(entity, std::move(finishCallback));
  }
  // A ProductCid of 0 means nothing is being produced, so such a building gets neither product
  // data nor the Working status.
  if (entity == nullptr || record->ProductCid == 0) return;
  if (BuildingCollectComp* collect = entity->CollectComp())
    collect->SetProductInfo(record->LastReceiveTime, record->ProgressFinishTime, record->ProductCid,
                            -1);
  if (BuildingStatusComp* status = entity->StatusComp())
    status->ChangeStatus(BuildingStatusComp::StatusEnum::Working);
}

void PlayerHomeData::LocalRemoveBuilding(int64_t buildingId) {
  // The record goes even when no home is loaded; the map entry is cleared only if there is a
  // construction component.
  allBuildingDic.Erase(buildingId);
  PlayerHome* home = PhlHome(homeMap);
  if (HomeConstructionComp* construction = home != nullptr ? home->Constrcution() : nullptr)
    construction->SetBuilding(buildingId, nullptr);
}

void PlayerHomeData::LocalUnlockCloud(int32_t areaId, CloudCallback callback) {
  PlayerHome* home = PhlHome(homeMap);
  if (::HomeAreaComp* areas = home != nullptr ? home->HomeAreaComp() : nullptr)
    areas->ExploreArea(areaId, std::move(callback));
}

// ---- Scripted workers.

void PlayerHomeData::LocalAppendViewWorker(int64_t workerUnitId, int32_t unitCid,
                                           int32_t mapLocation) {
  // Puts a unit on the map without adding a record to allWorkerDic, so the record methods below do
  // not find it on account of this call. The map location is converted to the logic location the
  // dispatch takes.
  PlayerHome* home = PhlHome(homeMap);
  HomeWorkerComp* workers = home != nullptr ? home->Worker() : nullptr;
  HomeMapBlockComp* grid = home != nullptr ? home->HomeBlockComp() : nullptr;
  if (workers == nullptr || grid == nullptr) return;
  workers->DispatchMapShowWorker(unitCid, "", grid->MapToMiddleLogic(mapLocation), workerUnitId, 0);
}

// Counterpart of LocalAppendViewWorker: it removes the unit and does not touch allWorkerDic.
void PlayerHomeData::RemoveViewWorker(int64_t workerUid) {
  PlayerHome* home = PhlHome(homeMap);
  if (HomeWorkerComp* workers = home != nullptr ? home->Worker() : nullptr)
    workers->RemoveWorkerUnit(workerUid);
}

// Moves in two stages: a route is requested first, and onRoute then gives the unit a move status
// that carries the start and finish callbacks. If the unit, its location or the grid is missing,
// no search begins and neither callback runs.
void PlayerHomeData::LocalWorkerMoveTo(int64_t workerUid, int32_t moveToMapLocation,
                                       int32_t moveSpeed, Action OnMoveStart,
                                       Action OnMoveFinished) {
  PlayerHome* home = PhlHome(homeMap);
  const auto unit = PhlUnit(home, workerUid);
  HomeMapBlockComp* grid = home != nullptr ? home->HomeBlockComp() : nullptr;
  if (unit == nullptr || grid == nullptr || unit->WorkerLocation() == nullptr) return;
  // Held weakly, so a pending search or an unfinished move does not keep a removed unit alive.
  const std::weak_ptr<HomeWorkerUnit> weakUnit = unit;
  // The lambda is not mutable, so its captured callbacks are const; start and finish below take
  // their own copies of them.
  auto onRoute = [weakUnit, OnMoveStart = std::move(OnMoveStart),
                  OnMoveFinished = std::move(OnMoveFinished)](
                     CommonLang::Ref<CommonLang::List<int32_t>> route, int32_t speed) {
    const auto held = weakUnit.lock();
    // A unit that left while the route was searched moves nowhere.
    if (route == nullptr || held == nullptr) return;
    UnitStatusComp* status = held->Status();
    if (status == nullptr) return;
    auto start = [OnMoveStart](int64_t) { PhlCall(OnMoveStart); };
    // The unit's own location component hears of the end before the caller does. The caller's
    // callback runs even if the unit has gone by then.
    auto finish = [weakUnit, OnMoveFinished](int64_t) {
      if (const auto mover = weakUnit.lock())
        if (WorkerUnitLocationComp* location = mover->WorkerLocation())
          location->CallMoveFinished();
      PhlCall(OnMoveFinished);
    };
    // The move starts at the map's current time and uses the speed handed back with the route, not
    // moveSpeed directly.
    status->ChangeStatus(
        WorkerMoveStatus::CreateMoveStatus(*status, held->GetBaseMap().CurrentTimeMS(), *route,
                                           speed, std::move(start), std::move(finish)));
  };
  // Both ends must be logic locations: the unit's is one already, the target is a map location and
  // is converted.
  grid->FindMoveRoute(unit->WorkerLocation()->LogicLocation(),
                      grid->MapToMiddleLogic(moveToMapLocation), std::move(onRoute), moveSpeed,
                      false);
}

void PlayerHomeData::LocalWorkerFaceTo(int64_t workerUnitId, int64_t targetUnitId) {
  PhlFaceTo(PhlHome(homeMap), workerUnitId, targetUnitId);
}

// Turns the worker at once, just as LocalWorkerFaceTo does; it does not wait for a move in
// progress.
void PlayerHomeData::LocalWorkerMoveFinishFaceTo(int64_t workerUnitId, int64_t targetUnitId) {
  PhlFaceTo(PhlHome(homeMap), workerUnitId, targetUnitId);
}

void PlayerHomeData::LocalWorkerFaceToForce(int64_t workerUnitId, int32_t force) {
  // Only -1 (left) and 1 (right) are accepted. Other values, 0 included, leave the facing as it
  // is, which lets the choice below test for -1 alone.
  if (force != -1 && force != 1) return;
  const auto unit = PhlUnit(PhlHome(homeMap), workerUnitId);
  if (unit == nullptr || unit->WorkerLocation() == nullptr) return;
  unit->WorkerLocation()->SetForce(force == -1 ? MapBasicData::ForceEnum::ForceLeft
                                               : MapBasicData::ForceEnum::ForceRight);
}

// Places the unit directly, with no route search or move status. The location is passed on as a
// map location, without the conversion LocalWorkerMoveTo makes.
void PlayerHomeData::LocalWorkerSetMapLocation(int64_t workerUnitId, int32_t mapLocation) {
  const auto unit = PhlUnit(PhlHome(homeMap), workerUnitId);
  if (unit != nullptr && unit->WorkerLocation() != nullptr)
    unit->WorkerLocation()->SetMapLocation(mapLocation);
}

// Each call gives a new, empty list that belongs to the caller; the store keeps no reference to
// it.
PlayerHomeData::RewardInfoListRef PlayerHomeData::CreatePBRewardInfoList() {
  return std::make_shared<RewardInfoList>();
}

std::shared_ptr<gamepb::HomeDispatchWorkerSpeedUpS2C>
PlayerHomeData::CreateHomeDispatchWorkerSpeedUpS2C() {
  return std::make_shared<gamepb::HomeDispatchWorkerSpeedUpS2C>();
}

// ---- Worker bindings.

void PlayerHomeData::BuildingDispatchWorkerSuccess(int64_t buildingUid, int64_t workerUid,
                                                   gamepb::HomeWorkerDispatchType dispatchType,
                                                   bool showInvalid) {
  if (allWorkerDic.empty()) return;
  const WorkerRef worker = GetWorkerInfo(workerUid);
  if (worker == nullptr) return;
  // The binding is written before the type is examined, so it holds for stage buildings and when
  // no home is loaded, and the record passed to the live dispatch already names its building.
  worker->BindBuildingUid = buildingUid;
  if (dispatchType == gamepb::Dispatch_Stage_Build) {
    PhlRaiseStageEvent("SyncStageBuildingDispatch", buildingUid, workerUid);
    return;
  }
  if (dispatchType != gamepb::Dispatch_Home_Build) return;
  // Stage dispatches have returned by now, because their buildings have no record here to look up.
  const BuildingRef building = GetBuildingInfo(buildingUid);
  PlayerHome* home = PhlHome(homeMap);
  HomeWorkerComp* workers = home != nullptr ? home->Worker() : nullptr;
  if (building == nullptr || workers == nullptr) return;
  // The worker's state follows the building: one with a product set gets a working worker, an idle
  // one a sleeping worker.
  const int32_t status = building->ProductCid != 0 ? PlayerHomeType::UnitStatus_Work
                                                   : PlayerHomeType::UnitStatus_Sleep;
  workers->DispatchProductionWorker(worker, status, -1, -1, true, showInvalid);
}

// The two types differ in who updates the record. A stage discharge clears it here, while a home
// discharge leaves it alone and passes the job to the worker component; BuildingWorkerJobFinish is
// what clears a home binding.
void PlayerHomeData::BuildingDischargeWorkerSuccess(int64_t buildingUid, int64_t workerUid,
                                                    gamepb::HomeWorkerDispatchType dispatchType,
                                                    bool showInvalid) {
  if (allWorkerDic.empty()) return;
  if (dispatchType == gamepb::Dispatch_Stage_Build) {
    if (const WorkerRef worker = GetWorkerInfo(workerUid)) {
      worker->BindBuildingUid = 0;
      worker->WorkingPosIndex = -1;
    }
    // The record is already freed when listeners run, so the building uid reaches them as an
    // argument. The event is raised even if no record was found.
    PhlRaiseStageEvent("RemoveStageBuildingDispatch", buildingUid, workerUid);
    PhlWorkerNumChange();
    return;
  }
  if (dispatchType != gamepb::Dispatch_Home_Build) return;
  PlayerHome* home = PhlHome(homeMap);
  if (HomeWorkerComp* workers = home != nullptr ? home->Worker() : nullptr)
    workers->ProductionWorkerJobFinish(workerUid, showInvalid);
}

// Undoes a home binding on both sides, the building and the worker record. With 3 workers and this
// one at index 2, the building drops to 2, console index 2 is released, and the record ends at
// index -1 and building 0.
void PlayerHomeData::BuildingWorkerJobFinish(int64_t workerUid) {
  const WorkerRef worker = GetWorkerInfo(workerUid);
  if (worker == nullptr || GetBuildingInfo(worker->BindBuildingUid) == nullptr) return;
  PlayerHome* home = PhlHome(homeMap);
  HomeConstructionComp* construction = home != nullptr ? home->Constrcution() : nullptr;
  // A building already gone from the map keeps the binding in the record.
  if (const EntityRef building =
          construction != nullptr ? construction->Get(worker->BindBuildingUid) : nullptr) {
    building->SetWorkerNum(building->WorkerNum() - 1);
    if (BuildingConsoleComp* console = building->Console())
      console->CancelConsoleIndex(worker->WorkingPosIndex);
    // Reset last, because the console call above still needs the old index and the lookup needed
    // the old building uid.
    worker->WorkingPosIndex = -1;
    worker->BindBuildingUid = 0;
  }
  PhlWorkerNumChange();
}

void PlayerHomeData::AppendDataWorker(const WorkerRef& record) {
  // A uid already present is ignored completely: no second unit is dispatched and no change is
  // announced.
  if (record == nullptr || GetWorkerInfo(record->Uid) != nullptr) return;
  AppendWorker(record);
  // A record with no building is stored and announced but gets no unit from this method.
  if (record->BindBuildingUid != 0) {
    PlayerHome* home = PhlHome(homeMap);
    if (HomeWorkerComp* workers = home != nullptr ? home->Worker() : nullptr)
      workers->DispatchProductionWorker(record, PlayerHomeType::UnitStatus_Work, -1, -1, true,
                                        false);
  }
  PhlWorkerNumChange();
}

void PlayerHomeData::OnWorkerMergeSuccess(int64_t workerUid, int64_t targetWorkerUid,
                                          const WorkerRef& record, MergeAction callBack) {
  // Both sources are erased before the result is added, as it may reuse one of their uids: merging
  // 5 and 8 into a new 8 would otherwise delete the result.
  allWorkerDic.Erase(workerUid);
  allWorkerDic.Erase(targetWorkerUid);
  if (record != nullptr) AppendWorker(record);
  // Listeners are told once, after the store has settled and before callBack. With a null record
  // the two workers are still removed and announced, but callBack does not run.
  PhlWorkerNumChange();
  if (callBack && record != nullptr) callBack(record->Uid);
}

// The production workers of HomeWorkerComp: the dispatched workers of the
// production buildings, the placeholders that fill a building's four work
// positions while the player looks at it, and the jobless worker waiting at
// a farmland.

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "account/data_main.h"
#include "config/config_params.h"
#include "config/config_records.h"
#include "config/config_main.h"
#include "config/config_tools.h"
#include "config/constant_config.h"
#include "home/home_building_comps.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/home_map_event.h"
#include "home/home_map_order_groups_comp.h"
#include "home/home_worker_comp.h"
#include "home/home_worker_info.h"
#include "home/home_worker_unit.h"
#include "home/player_home.h"
#include "home/player_home_data.h"
#include "home/player_home_type.h"
#include "home/production_order.h"
#include "home/unit_order_groups.h"
#include "home/worker_unit_comps.h"
#include "home/worker_unit_location_comp.h"
#include "map/base_map_unit.h"
#include "map/unit_avatar_comp.h"

namespace {

// A building shows at most this many production workers, valid and
// placeholder together.
constexpr int32_t kHwpShownWorkers = 4;

// Null for a null unit, for a unit without an order and for one doing another kind of work. The
// scans below rely on this to pass over statue heroes, fishermen and the like in the shared worker
// list.
std::shared_ptr<ProductionOrder> HwpOrderOf(const HomeWorkerComp::UnitRef& unit) {
  return unit != nullptr ? unit->CurrentOrder<ProductionOrder>() : nullptr;
}

bool HwpTargets(const HomeWorkerComp::UnitRef& unit, int64_t buildingUid) {
  const auto order = HwpOrderOf(unit);
  return order != nullptr && order->TargetBuildingID() == buildingUid;
}

// A building without a base config gives resident 0. HwpMakeUnit then sets a look only if a
// resident row is found for that id.
int32_t HwpResidentIdOf(const HomeBuildingDE& building) {
  return building.BaseConfig() != nullptr ? building.BaseConfig()->ManRes : 0;
}

// A production unit with the building's resident: its look, no leisure
// effect.
HomeWorkerComp::UnitRef HwpMakeUnit(PlayerHome& home, int64_t uid, int32_t residentId) {
  auto unit = BaseMapUnit::Create<HomeWorkerUnit>(uid, home);
  unit->UnitInfoComp()->SetWorkerType(WorkerType::Production, residentId);
  if (const auto resident = ConfigTools::GetHomeResidentConfigParam(residentId))
    unit->Avatar()->SetUnitCid(resident->UnitCid);
  unit->UnitInfoComp()->IsShowLeisureEffect = false;
  return unit;
}

}  // namespace

// Creates the worker if its uid is not listed, then sets its status, and for a real worker removes
// one placeholder. A second call with the same uid skips the creation block, so it takes no
// further work position and does not raise the building's worker count again.
void HomeWorkerComp::DispatchProductionWorker(const std::shared_ptr<HomeWorkerInfo>& workerInfo, int32_t orderStatus,
                                              int32_t mapGridIndex, int32_t logicGridIndex, bool isValid,
                                              bool /*showInvalid*/) {
  if (workerInfo == nullptr || playerHome == nullptr || playerHome->Constrcution() == nullptr) return;
  const std::shared_ptr<HomeBuildingDE> building = playerHome->Constrcution()->Get(workerInfo->BindBuildingUid);
  if (building == nullptr) return;
  UnitRef unit = GetWorkerUnitByUid(workerInfo->Uid);
  if (unit == nullptr) {
    // A placeholder keeps the index its record brings and takes nothing from the console, so it
    // cannot block a position for a real worker.
    int32_t consoleIndex = workerInfo->WorkingPosIndex;
    if (isValid) {
      BuildingConsoleComp* console = building->Console();
      consoleIndex = console != nullptr ? console->DistributeConsoleIndex() : -1;
      if (consoleIndex == -1) return;  // every work position is held
      // Two different numbers: the record stores the value behind the console index, while the
      // console and the order below get the index itself. The position is taken and counted before
      // the unit exists, and the check above leaves all of this untouched when no position is
      // free.
      workerInfo->WorkingPosIndex = console->GetConsoleIndexValue(consoleIndex);
      console->SetConsoleIndex(consoleIndex);
      building->SetWorkerNum(building->WorkerNum() + 1);
    }
    unit = HwpMakeUnit(*playerHome, workerInfo->Uid, HwpResidentIdOf(*building));
    // The map grid index wins over the logic one, and -1 means not given. With both at -1, as
    // AppendBuildingWorker passes them, no location is set here.
    if (mapGridIndex != -1)
      unit->WorkerLocation()->SetMapLocation(mapGridIndex);
    else if (logicGridIndex != -1)
      unit->WorkerLocation()->SetLocation(logicGridIndex);
    // The view hears of the unit (and whether it is real) before it is listed.
    auto event = std::make_shared<HomeMapEvent::WorkerUnitAppendEvent>(GetBaseMap().CurrentTimeMS());
    event->WorkerUnit = unit;
    event->IsValid = isValid;
    GetBaseMap().SendMapEvent(std::move(event));
    allWorkers.push_back(unit);
    if (HomeMapOrderGroupsComp* groups = playerHome->OrderComp()) {
      if (const auto group = groups->AppendProductionOrder(unit, workerInfo->BindBuildingUid, consoleIndex, isValid))
        group->Start();
    }
    // The mood is read before the status is chosen below, so a worker that is already hungry when
    // it appears starts out hungry.
    if (const std::shared_ptr<PlayerHomeData>& data = DataMain::playerHomeData) {
      unit->SetWorkerMoodType(data->GetWorkerMoodType(workerInfo->Uid));
      // The listener sits in the data store, which can outlive the unit. The weak reference keeps
      // the store from holding a removed worker alive and turns a late mood notice into nothing.
      const std::weak_ptr<HomeWorkerUnit> weakUnit = unit;
      // The store keeps a worker's first listener: a unit that comes back
      // under its uid takes the place of the one that left.
      data->RemoveMoodListener(workerInfo->Uid);
      data->AddMoodListener(workerInfo->Uid, [weakUnit](int32_t mood) {
        if (const auto held = weakUnit.lock()) held->OnMoodChange(mood);
      });
    }
  }
  if (const auto order = HwpOrderOf(unit)) {
    // Mood outranks the requested status. Asked for UnitStatus_Work, a worker with mood 1 gets
    // UnitStatus_Hunger and one with mood 2 gets UnitStatus_Stroll; with any other mood the
    // request stands.
    int32_t status = orderStatus;
    if (unit->WorkerMoodType() == 2) status = PlayerHomeType::UnitStatus_Stroll;
    if (unit->WorkerMoodType() == 1) status = PlayerHomeType::UnitStatus_Hunger;
    order->ChangeStatus(status);
  }
  if (!isValid) return;
  // A real worker takes over from a placeholder of its own building (never
  // another building's): the one with the lowest console index goes.
  std::vector<std::shared_ptr<ProductionOrder>> placeholders;
  // Candidates are gathered first and the removal comes after the loop, because removing a worker
  // while walking allWorkers would invalidate the iteration.
  for (const UnitRef& listed : allWorkers) {
    const auto order = HwpOrderOf(listed);
    if (order != nullptr && !order->IsValid() && order->TargetBuildingID() == workerInfo->BindBuildingUid)
      placeholders.push_back(order);
  }
  if (placeholders.empty()) return;
  // With placeholders at console indexes 3, 1 and 2, the one at 1 goes. On equal indexes
  // min_element returns the first, which is the one listed earlier.
  const auto lowest = std::min_element(placeholders.begin(), placeholders.end(), [](const auto& a, const auto& b) {
    return a->ConsoleIndex() < b->ConsoleIndex();
  });
  const UnitRef placeholder = (*lowest)->WorkerUnit();
  if (placeholder != nullptr && placeholder != unit) RemoveWorkerUnit(placeholder);
}

// Fills the building with as many placeholders as its upgrade row names, without looking at
// workers already there; a count of 0 makes none. Each has a client id, and no console position is
// taken for it.
void HomeWorkerComp::DispatchInvalidProductionWorker(int64_t buildingUid) {
  if (playerHome == nullptr || playerHome->Constrcution() == nullptr) return;
  const std::shared_ptr<HomeBuildingDE> building = playerHome->Constrcution()->Get(buildingUid);
  if (building == nullptr || building->UpgradeConfig() == nullptr) return;
  const int32_t count = building->UpgradeConfig()->WorkerNum;
  for (int32_t i = 0; i < count; ++i) {
    const UnitRef unit = HwpMakeUnit(*playerHome, GetClientWorkerUnitUid(), HwpResidentIdOf(*building));
    auto event = std::make_shared<HomeMapEvent::WorkerUnitAppendEvent>(GetBaseMap().CurrentTimeMS());
    event->WorkerUnit = unit;
    GetBaseMap().SendMapEvent(std::move(event));
    allWorkers.push_back(unit);
    HomeMapOrderGroupsComp* groups = playerHome->OrderComp();
    const auto group = groups != nullptr ? groups->AppendProductionOrder(unit, buildingUid, -1, true) : nullptr;
    if (group == nullptr) continue;
    group->Start();
    // The order is filed as valid and marked invalid once it has started. From then on the flag is
    // what lets the counting, takeover and removal scans of this class recognise the unit as a
    // placeholder.
    if (const auto order = HwpOrderOf(unit)) {
      order->SetIsValid(false);
      order->ChangeStatus(PlayerHomeType::UnitStatus_Work);
    }
  }
}

// Tops the building up to the shown limit. Uid 0 means no building and is ignored, which
// ProductionWorkerJobFinish relies on when the worker had no order.
void HomeWorkerComp::AppendBuildingWorker(int64_t buildingUid) {
  if (buildingUid == 0) return;
  int32_t valid = 0;
  int32_t invalid = 0;
  for (const UnitRef& unit : allWorkers) {
    const auto order = HwpOrderOf(unit);
    if (order == nullptr || order->TargetBuildingID() != buildingUid) continue;
    ++(order->IsValid() ? valid : invalid);
  }
  if (valid >= kHwpShownWorkers) return;
  // Starting at valid and stopping at the limit less invalid makes exactly the missing number.
  // With 1 valid and 1 invalid the index runs over 2 values, 1 and 2, giving 4 figures in all;
  // with 1 valid and 3 invalid the loop does not run.
  for (int32_t index = valid; index < kHwpShownWorkers - invalid; ++index) {
    auto info = std::make_shared<HomeWorkerInfo>();
    info->Uid = GetClientWorkerUnitUid();
    info->BindBuildingUid = buildingUid;
    info->WorkingPosIndex = index;
    DispatchProductionWorker(info, PlayerHomeType::UnitStatus_Work, -1, -1, false, false);
  }
}

void HomeWorkerComp::ProductionWorkerJobFinish(int64_t workerUid, bool showInvalid) {
  // The record hears first, also for a unit that is no longer listed.
  if (const std::shared_ptr<PlayerHomeData>& data = DataMain::playerHomeData)
    data->BuildingWorkerJobFinish(workerUid);
  const UnitRef unit = GetWorkerUnitByUid(workerUid);
  if (unit == nullptr) return;
  int64_t buildingUid = 0;
  if (unit->OrderComp() != nullptr) {
    if (const auto order = unit->CurrentOrder<BaseWorkerOrder>()) {
      // The building is read before the order is finished, since the refill below needs it and the
      // order may be gone from the unit afterwards.
      buildingUid = order->TargetBuildingID();
      order->FinishOrder();
    }
  }
  if (showInvalid) AppendBuildingWorker(buildingUid);
}

// Acts when merging ends, that is on false: production units whose order is idle leave the map. A
// worker put at the farmland by SetWorkerToFarmlandWaitPos is idle as well, so it goes with them
// unless its status has changed since.
void HomeWorkerComp::ProductionWorkerAllMerge(bool isMerge) {
  if (isMerge) return;
  // Removal alters allWorkers, so the walk goes over a copy, which also keeps each unit alive
  // until the loop is done.
  const std::vector<UnitRef> units = allWorkers;
  for (const UnitRef& unit : units) {
    const auto order = HwpOrderOf(unit);
    if (order != nullptr && order->CurrentStatus() == PlayerHomeType::UnitStatus_Idle) RemoveWorkerUnit(unit);
  }
}

// Both workers of the merge are erased straight from the list, without RemoveWorkerUnit. A uid
// that is not listed is passed over.
void HomeWorkerComp::ProductionWorkerMerge(int64_t touchWorkerUid, int64_t dragWorkerUid) {
  for (const int64_t uid : {dragWorkerUid, touchWorkerUid}) {
    const auto it =
        std::find_if(allWorkers.begin(), allWorkers.end(), [uid](const UnitRef& u) { return u->ID() == uid; });
    if (it != allWorkers.end()) allWorkers.erase(it);
  }
}

void HomeWorkerComp::RemoveBuildingWorkers(int64_t buildingId) {
  // Walks from the back so that a removal does not shift the entries still to come. With 5 units,
  // if handling index 4 drops two of them, the size is 3: index 3 is skipped by the check below
  // and the walk goes on at 2.
  for (size_t i = allWorkers.size(); i-- > 0;) {
    if (i >= allWorkers.size()) continue;  // a removal's listeners shortened the list
    // Held by value: a reference into the list would dangle once the removal erases the entry.
    const UnitRef unit = allWorkers[i];
    if (HwpTargets(unit, buildingId)) RemoveWorkerUnit(unit);
  }
}

// Takes away the building's placeholders and leaves its real workers, in contrast to
// RemoveBuildingWorkers, which removes both.
void HomeWorkerComp::RemoveBuildingWorker(int64_t buildingUid) {
  const std::vector<UnitRef> units = allWorkers;
  for (const UnitRef& unit : units) {
    const auto order = HwpOrderOf(unit);
    if (order != nullptr && order->TargetBuildingID() == buildingUid && !order->IsValid()) RemoveWorkerUnit(unit);
  }
}

// Real workers and placeholders are returned together. No match gives null and not an empty list,
// so callers test the pointer before they read it.
std::shared_ptr<std::vector<HomeWorkerComp::UnitRef>> HomeWorkerComp::GetBuildingWorkerUnits(
    int64_t buildingUid) const {
  auto units = std::make_shared<std::vector<UnitRef>>();
  for (const UnitRef& unit : allWorkers)
    if (HwpTargets(unit, buildingUid)) units->push_back(unit);
  return units->empty() ? nullptr : units;
}

int64_t HomeWorkerComp::GetWorkerJobFinishTime(int64_t workerUnitID) const {
  const std::shared_ptr<PlayerHomeData>& data = DataMain::playerHomeData;
  return data != nullptr ? data->GetWorkerJobFinishTime(workerUnitID) : 0;
}

// Picks the first jobless worker afresh on each call and keeps it in farmlandWaitWorkerInfo.
// SetWorkerToFarmlandWaitPos works from that field, so this has to run first; with no store or no
// jobless worker the field becomes null and that call does nothing.
std::shared_ptr<HomeWorkerInfo> HomeWorkerComp::GetFarmlandWaitWorkerInfo() {
  farmlandWaitWorkerInfo = nullptr;
  if (const std::shared_ptr<PlayerHomeData>& data = DataMain::playerHomeData) {
    const auto& jobless = data->AllNoJobWorkerList();
    if (!jobless.empty()) farmlandWaitWorkerInfo = jobless.front();
  }
  return farmlandWaitWorkerInfo;
}

void HomeWorkerComp::SetWorkerToFarmlandWaitPos(const std::shared_ptr<HomeBuildingDE>& building) {
  if (farmlandWaitWorkerInfo == nullptr || building == nullptr || playerHome == nullptr) return;
  const ConstantConfig* constant = ConfigMain::constant.get();
  const auto& wait = constant != nullptr ? constant->HomePlantationWaitWorker : nullptr;
  if (wait == nullptr) return;
  const int32_t cell = building->GetLogicByInsideConfigGrid(wait->GridIndex, wait->SubGridIndex);
  // The config holds offsets as whole ten-thousandths: 5000 becomes 0.5. The cast comes before the
  // division, as integer division would cut such a value to 0.
  const Platform::Engine::Vector3 offset{static_cast<float>(wait->Offset_X) / 10000.0f,
                                         static_cast<float>(wait->Offset_Y) / 10000.0f,
                                         static_cast<float>(wait->Offset_Z) / 10000.0f};
  const int64_t uid = farmlandWaitWorkerInfo->Uid;
  UnitRef unit = GetWorkerUnitByUid(uid);
  if (unit == nullptr) {
    unit = BaseMapUnit::Create<HomeWorkerUnit>(uid, *playerHome);
    unit->UnitInfoComp()->SetWorkerType(WorkerType::Production, 0);
    // The place is set at creation only. A worker who is already listed keeps its position and
    // just has its order rebound below.
    unit->WorkerLocation()->SetLogicGridIndexByOffset(cell, offset);
    const int32_t unitCid = ConfigTools::GetResidentUnitCid(HwpResidentIdOf(*building));
    if (unitCid > 0) unit->Avatar()->SetUnitCid(unitCid);
    unit->UnitInfoComp()->IsShowLeisureEffect = false;
    auto event = std::make_shared<HomeMapEvent::WorkerUnitAppendEvent>(GetBaseMap().CurrentTimeMS());
    event->WorkerUnit = unit;
    GetBaseMap().SendMapEvent(std::move(event));
    allWorkers.push_back(unit);
    if (HomeMapOrderGroupsComp* groups = playerHome->OrderComp()) {
      // Console index -1 means no work position: the waiting worker takes none from the building
      // and is not added to its worker count.
      if (const auto group = groups->AppendProductionOrder(unit, building->InstanceId(), -1, true)) group->Start();
    }
  }
  // Needed for a found unit, whose production order may still point at another building or be
  // marked invalid. For a new unit it repeats the binding and then sets the idle status and the
  // waiting mark.
  if (const auto order = HwpOrderOf(unit)) {
    order->BindBuilding(building->InstanceId(), -1, true);
    order->SetIsValid(true);
    order->ChangeStatus(PlayerHomeType::UnitStatus_Idle);
    order->IsFarmlandWait = true;
  }
}

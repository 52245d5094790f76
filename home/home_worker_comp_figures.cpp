// The figure dispatches of HomeWorkerComp: plain client units, decorative
// figures, fishermen and statue heroes.

#include <string>
#include <utility>

#include "config/config_tools.h"
#include "game_utils/fun.h"
#include "home/fisherman_order.h"
#include "home/home_map_event.h"
#include "home/home_map_order_groups_comp.h"
#include "home/home_worker_comp.h"
#include "home/home_worker_unit.h"
#include "home/player_home.h"
#include "home/statue_show_order.h"
#include "home/unit_order_groups.h"
#include "home/worker_unit_comps.h"
#include "home/worker_unit_location_comp.h"
#include "map/unit_avatar_comp.h"

// The unit gets an id from the client source and no order: it stands at the given cell until a
// caller gives it something to do. Look and cell are set before the append, so the unit is
// complete when it joins the list.
HomeWorkerComp::UnitRef HomeWorkerComp::CreateClientWorkerUnit(WorkerType workerType,
                                                               int32_t unitCid,
                                                               int32_t locationGrid) {
  if (playerHome == nullptr) return nullptr;
  auto unit = BaseMapUnit::Create<HomeWorkerUnit>(GetClientWorkerUnitUid(), *playerHome);
  unit->UnitInfoComp()->SetWorkerType(workerType, 0);
  unit->Avatar()->SetUnitCid(unitCid);
  unit->WorkerLocation()->SetLocation(locationGrid);
  AppendHomeWorkerUnit(unit);
  return unit;
}

// Returns null both without a home and when the id is taken, so a caller has to test the result.
// Unlike DispatchStatueWorker, it does not reuse a unit that is already there.
HomeWorkerComp::UnitRef HomeWorkerComp::DispatchMapShowWorker(int32_t unitCid,
                                                              const std::string& skin,
                                                              int32_t logicLocation,
                                                              int64_t configUnitId,
                                                              int32_t configId) {
  if (playerHome == nullptr) return nullptr;
  // A configured id is used as it stands; 0 means none is configured. For example 7001 gives unit
  // 7001, while 0 draws a fresh client id.
  const int64_t unitId = configUnitId != 0 ? configUnitId : GetClientWorkerUnitUid();
  if (GetWorkerUnitByUid(unitId) != nullptr) {
    Fun::LogErr("DispatchMapShowWorker unit id is taken : " + std::to_string(unitId));
    return nullptr;
  }
  auto unit = BaseMapUnit::Create<HomeWorkerUnit>(unitId, *playerHome);
  unit->UnitInfoComp()->SetWorkerType(WorkerType::MapShow, 0);
  unit->Avatar()->SetUnitCid(unitCid);
  unit->Avatar()->SetSkinName(CommonLang::Str(skin));
  unit->WorkerLocation()->SetLocation(logicLocation);
  AppendHomeWorkerUnit(unit);
  playerHome->OrderComp()->AppendViewOrder(unit, configId)->Start();
  return unit;
}

HomeWorkerComp::UnitRef HomeWorkerComp::DispatchFisherman(int32_t workerUnitCid,
                                                          int32_t mapGridIndex) {
  if (playerHome == nullptr) return nullptr;
  auto unit = BaseMapUnit::Create<HomeWorkerUnit>(GetClientWorkerUnitUid(), *playerHome);
  unit->UnitInfoComp()->SetWorkerType(WorkerType::Fisherman, 0);
  unit->Avatar()->SetUnitCid(workerUnitCid);
  unit->WorkerOperate()->CallChangeAvatar();
  // This takes a map grid index, where the plain and decorative figures pass a logic cell to
  // SetLocation; the two kinds of index are not interchangeable.
  unit->WorkerLocation()->SetMapLocation(mapGridIndex);
  unit->WorkerLocation()->SetForce(MapBasicData::ForceEnum::ForceLeft);
  AppendHomeWorkerUnit(unit);
  playerHome->OrderComp()->AppendFishermanOrder(unit)->Start();
  // The status is changed after Start because the order is fetched through the unit's current
  // order. If that is not a FishermanOrder, the unit is still returned, without the status change.
  if (const auto order = unit->CurrentOrder<FishermanOrder>()) order->ChangeStatus(1);
  return unit;
}

// The hero's uid is the unit id, so a hero has one statue figure. A first call creates and starts
// it; a later call with the same uid skips creation and rebinds the figure to the new building,
// show index and status.
void HomeWorkerComp::DispatchStatueWorker(int64_t buildingUid, int64_t heroUid, int32_t orderStatus,
                                          int32_t showIndex) {
  if (playerHome == nullptr) return;
  UnitRef unit = GetWorkerUnitByUid(heroUid);
  if (unit == nullptr) {
    unit = BaseMapUnit::Create<HomeWorkerUnit>(heroUid, *playerHome);
    unit->UnitInfoComp()->SetWorkerType(WorkerType::StatueShow, 0);
    unit->Avatar()->SetUnitCid(ConfigTools::GetHeroCfgID(heroUid));
    // The view hears of the hero before the list holds him.
    auto event =
        std::make_shared<HomeMapEvent::WorkerUnitAppendEvent>(GetBaseMap().CurrentTimeMS());
    event->WorkerUnit = unit;
    GetBaseMap().SendMapEvent(std::move(event));
    allWorkers.push_back(unit);
    playerHome->OrderComp()->AppendStatueOrder(unit)->Start();
  }
  // Runs for a new and for a found unit. A unit under this uid whose current order is of another
  // kind is left as it is. The building is bound before the status changes, so the new status
  // already works with the new binding.
  if (const auto order = unit->CurrentOrder<StatueShowOrder>()) {
    // The hero's own config id: its animation names and times are looked
    // up by it (no hero has config 0).
    order->BindBuilding(buildingUid, heroUid, unit->Avatar()->UnitCid(), showIndex);
    order->ChangeStatus(orderStatus);
  }
}

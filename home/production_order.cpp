/*
 * Runs a worker's stay at a building as a small state machine. BindBuilding stores the target and
 * places the worker; ChangeStatus then enters a status, whose handler acts at once or sets
 * finalWaitMS and leaves the rest to OnEndWait. Working animations form a loop of their own:
 * PlayWorkAct arms a trigger that comes back through OnDoActionOver and picks the next animation
 * from the one last recorded on the worker. Walks get their route through a callback and report
 * their end to the finish handlers. The builder at the bottom sets the worker and the validity
 * before binding, because placement reads both.
 */
#include "home/production_order.h"

#include <string>
#include <utility>

#include "base/lang/list.h"
#include "config/config_params.h"
#include "config/config_records.h"
#include "config/config_tools.h"
#include "game_utils/time_helper.h"
#include "home/figure_order_tools.h"
#include "home/home_building_comps.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/home_map_block_comp.h"
#include "home/home_map_order_groups_comp.h"
#include "home/home_worker_unit.h"
#include "home/player_home.h"
#include "home/player_home_type.h"
#include "home/unit_order_groups.h"
#include "home/worker_move_status.h"
#include "home/worker_unit_comps.h"
#include "home/worker_unit_location_comp.h"
#include "map/unit_avatar_comp.h"
#include "map/unit_status_comp.h"
#include "map/unit_status_do_action.h"
#include "map/unit_status_idle.h"

namespace {

using ProdForce = MapBasicData::ForceEnum;

// The land area kind of buildings, where idle workers stand and strollers walk.
constexpr int32_t kProdLandArea = 1;
// The building sub kind whose work cycle has the extra Work_1 step in PlayWorkAct.
constexpr int32_t kProdSubFishGround = 5;
// Serves both as the rest after a walk and as the delay before a stroll without a free target
// tries again.
constexpr int32_t kProdStrollPauseMS = 1000;

// Finds the animation entry by its kind, such as "Work"; the first match wins. The pointer belongs
// to the resident row's list, so the caller must hold the row's shared_ptr while using it.
const SkelanTypeParam* ProdEntryOf(const HomeResidentConfigParam& resident, std::string_view kind) {
  if (resident.WorkingTime == nullptr) return nullptr;
  for (const auto& entry : *resident.WorkingTime)
    if (entry != nullptr && entry->SkelanType_Skelan == kind) return entry.get();
  return nullptr;
}

// The reverse lookup: the worker records the animation name it plays, and the entry found here
// tells which kind that was.
const SkelanTypeParam* ProdEntryNamed(const HomeResidentConfigParam& resident, const std::string& name) {
  if (resident.WorkingTime == nullptr) return nullptr;
  for (const auto& entry : *resident.WorkingTime)
    if (entry != nullptr && entry->SkelanType_Name == std::string_view(name)) return entry.get();
  return nullptr;
}

// Null both without a status component and when the current status is of another type, so callers
// can treat the two alike.
UnitStatusDoAction* ProdDoActionOf(const HomeWorkerUnit& worker) {
  UnitStatusComp* status = worker.Status();
  return status != nullptr ? dynamic_cast<UnitStatusDoAction*>(status->GetUnitStatus()) : nullptr;
}

// Replaces whatever status the worker had, a working action included; PlayWorkAct then has to
// build a new action the next time it runs.
void ProdToIdleStatus(HomeWorkerUnit& worker) {
  if (UnitStatusComp* status = worker.Status()) status->ChangeStatus(std::make_shared<UnitStatusIdle>(*status));
}

}  // namespace

ProductionOrder::ProductionOrder(PlayerHome* playerHome) : BaseWorkerOrder(playerHome) {
  type = WorkerOrderType::ProductionOrder;
}

std::shared_ptr<HomeBuildingDE> ProductionOrder::BindBuildingDE() {
  // The kept building counts only if it is still alive and has the wanted id, so a rebind to
  // another building needs no explicit reset. A failed lookup stores null and is repeated on the
  // next call.
  if (auto kept = tempBuildingDE.lock(); kept != nullptr && kept->InstanceId() == targetBuildingId) return kept;
  const WorkerRef worker = WorkerUnit();
  WorkerUnitInfoComp* info = worker != nullptr ? worker->UnitInfoComp() : nullptr;
  std::shared_ptr<HomeBuildingDE> found = info != nullptr ? info->GetBindHomeBuildingDE(targetBuildingId) : nullptr;
  tempBuildingDE = found;
  return found;
}

int32_t ProductionOrder::WorkingPosShowIndex() {
  const auto building = BindBuildingDE();
  if (building == nullptr || building->Console() == nullptr) return -1;
  return building->Console()->GetConsoleIndexValue(consoleIndex);
}

// Read anew on each call, so a changed resident id takes effect at the next step.
std::shared_ptr<HomeResidentConfigParam> ProductionOrder::ResidentConfig() const {
  const WorkerRef worker = WorkerUnit();
  if (worker == nullptr || worker->UnitInfoComp() == nullptr) return nullptr;
  return ConfigTools::GetHomeResidentConfigParam(worker->UnitInfoComp()->HomeResidentCid());
}

// A true result also proves that WorkerUnit() is not null, which the finish handlers rely on when
// they use the worker without another check.
bool ProductionOrder::IsOwnWorker(int64_t unitId) const {
  const WorkerRef worker = WorkerUnit();
  return worker != nullptr && worker->ID() == unitId;
}

// The fields must be set before ToWorkingPos, which reads them. isValid has to be right by then
// too, since it decides how the index is understood.
void ProductionOrder::BindBuilding(int64_t buildingUid, int32_t index, bool gotoCattery) {
  targetBuildingId = buildingUid;
  consoleIndex = index;
  finishGotoCattery = gotoCattery;
  ToWorkingPos();
}

void ProductionOrder::ChangeStatus(int32_t step) {
  // Setting the same status again must not restart its animation or its wait.
  if (step == currentStatus) return;
  const auto self = shared_from_this();  // entering a status may finish the order
  // Stored before the handler runs, because a handler may change the status again:
  // MoveToWorkingPoint can go on to Sleep, and that later value has to remain.
  currentStatus = step;
  // The old trigger is removed first; otherwise a working action that runs out during the new
  // status would start the next work animation.
  if (const WorkerRef worker = WorkerUnit())
    if (UnitStatusDoAction* action = ProdDoActionOf(*worker)) action->TriggerAction = nullptr;
  // The value is matched whole, not bit by bit: 36, which is Work with Hunger, fits no case and is
  // only stored.
  switch (step) {
    case PlayerHomeType::UnitStatus_Idle: ToIdle(); break;
    case PlayerHomeType::UnitStatus_Work: ToWorking(); break;
    case PlayerHomeType::UnitStatus_Sleep: ToSleep(); break;
    case PlayerHomeType::UnitStatus_Stroll: MoveToNextPoint(); break;
    case PlayerHomeType::UnitStatus_Hunger: ToHunger(); break;
    case PlayerHomeType::UnitStatus_MoveToWorkingPoint: MoveToWorkingPoint(); break;
    default: break;  // UnitStatus_Move and unknown values are only stored
  }
}

void ProductionOrder::ToWorkingPos() {
  const WorkerRef worker = WorkerUnit();
  const auto building = BindBuildingDE();
  if (worker == nullptr || building == nullptr || building->BaseConfig() == nullptr) return;
  int32_t index = consoleIndex;
  // A valid order translates its slot key through the console, and a missing console gives -1,
  // which the range check below rejects. An invalid order uses its index as it is.
  if (isValid) index = building->Console() != nullptr ? building->Console()->GetConsoleIndexValue(consoleIndex) : -1;
  const auto& workPos = building->BaseConfig()->WorkPos;
  // With three work positions the indices 0 to 2 pass; -1 or 3 leaves the worker where it is.
  if (index < 0 || workPos == nullptr || index >= workPos->Count()) return;
  const auto pos = ConfigTools::GetBuildingWorkPosByWorkIndex(building->BuildingBaseCid(), index);
  if (pos == nullptr) return;
  FigureOrderTools::PlaceOnWorkPosition(*worker, *building, *pos);
}

void ProductionOrder::PlaceNearRandomLandBuilding(HomeWorkerUnit& worker) {
  WorkerUnitLocationComp* location = worker.WorkerLocation();
  // Only a worker whose map location is 0 is placed, so one that already stands somewhere keeps
  // its spot when it turns idle or falls asleep.
  if (location == nullptr || location->MapLocation() != 0 || playerHome == nullptr) return;
  HomeConstructionComp* construction = playerHome->Constrcution();
  HomeMapBlockComp* block = playerHome->HomeBlockComp();
  if (construction == nullptr || block == nullptr) return;
  // Bounded: when no land building has room the draws never succeed, and
  // the worker stays where it is rather than hanging the logic step.
  for (int32_t draw = 0; draw < ConfigTools::MaxRandomCount; ++draw) {
    const int32_t cell = construction->GetRandomBuildingAroundCanMoveAndNoUserMapGrid(
        kProdLandArea, HomeMapBlockComp::AroundMapGridSize);
    // A draw of -1 found no free cell and only uses up one try; the first usable cell ends the
    // loop.
    if (cell == -1) continue;
    location->SetLocation(block->MapToMiddleLogic(cell));
    return;
  }
}

void ProductionOrder::ToIdle() {
  const WorkerRef worker = WorkerUnit();
  const auto resident = ResidentConfig();
  if (worker == nullptr || resident == nullptr) return;
  PlayIdleAct();
  // The avatar's unit id is set before CallChangeAvatar, so that whoever answers the call finds
  // the new id.
  if (UnitAvatarComp* avatar = worker->Avatar()) avatar->SetUnitCid(resident->UnitCid);
  WorkerUnitOperateComp* operate = worker->WorkerOperate();
  if (operate != nullptr) operate->CallChangeAvatar();
  worker->SetForce(ProdForce::ForceRight);
  if (operate != nullptr) {
    operate->CallVisibleLeisure(true);
    operate->CallKicking(false);
  }
  // PlayIdleAct leaves early when the resident has no Idle entry; this makes the worker stand in
  // that case as well.
  ProdToIdleStatus(*worker);
  PlaceNearRandomLandBuilding(*worker);
  // Shown last, after the placement, so the worker does not appear at its old location first.
  if (operate != nullptr) operate->CallVisible(true);
}

void ProductionOrder::ToWorking() {
  const WorkerRef worker = WorkerUnit();
  const auto building = BindBuildingDE();
  if (worker == nullptr || building == nullptr) return;
  // An order bound without a slot takes a free one from the console here. One that already has a
  // slot keeps it and skips the avatar change.
  if (consoleIndex == -1) {
    BuildingConsoleComp* console = building->Console();
    const int32_t free = console != nullptr ? console->DistributeConsoleIndex() : -1;
    if (free == -1) {
      FinishOrder();  // no slot: the group closes and the worker leaves
      return;
    }
    console->SetConsoleIndex(free);
    consoleIndex = free;
    if (const auto resident = ResidentConfig()) {
      if (UnitAvatarComp* avatar = worker->Avatar()) avatar->SetUnitCid(resident->UnitCid);
      if (WorkerUnitOperateComp* operate = worker->WorkerOperate()) operate->CallChangeAvatar();
    }
  }
  if (WorkerUnitOperateComp* operate = worker->WorkerOperate()) operate->CallVisibleLeisure(false);
  // The first animation waits for a random time between 100 and 1000 ms; OnEndWait then starts it
  // through PlayWorkAct.
  WaitFor(playerHome->CurrentTimeMS() + playerHome->RandomRange(100, 1000));
}

// Unlike ToIdle, this leaves the avatar's unit id and the leisure display as they are.
void ProductionOrder::ToSleep() {
  const WorkerRef worker = WorkerUnit();
  if (worker == nullptr || ResidentConfig() == nullptr) return;
  PlaySleepAct();
  worker->SetForce(ProdForce::ForceRight);
  PlaceNearRandomLandBuilding(*worker);
  if (WorkerUnitOperateComp* operate = worker->WorkerOperate()) operate->CallVisible(true);
}

// The worker goes hungry where it stands: no placement is tried here.
void ProductionOrder::ToHunger() {
  const WorkerRef worker = WorkerUnit();
  if (worker == nullptr) return;
  PlayHungerAct();
  worker->SetForce(ProdForce::ForceRight);
  if (WorkerUnitOperateComp* operate = worker->WorkerOperate()) operate->CallVisible(true);
}

void ProductionOrder::MoveToWorkingPoint() {
  const WorkerRef worker = WorkerUnit();
  if (worker == nullptr) return;
  // The walk stops before the building is looked up, so the worker halts even if the building is
  // gone.
  if (WorkerUnitLocationComp* location = worker->WorkerLocation()) location->CallStopMove();
  const auto building = BindBuildingDE();
  if (building == nullptr) return;
  // A building without a crop (or without production) has nothing to tend.
  const BuildingCollectComp* collect = building->CollectComp();
  if (collect == nullptr || collect->HomePlantationCid() == 0) {
    // Drops a wait left from an earlier status, as nothing is to follow the sleep.
    finalWaitMS = 0;
    ToWorkingPos();
    // currentStatus is already MoveToWorkingPoint here, so this nested change passes the equality
    // check and the order ends up in Sleep.
    ChangeStatus(PlayerHomeType::UnitStatus_Sleep);
    return;
  }
  // With a crop, both the placement and the first animation are left to OnEndWait.
  WaitFor(playerHome->CurrentTimeMS() + playerHome->RandomRange(100, 1000));
}

void ProductionOrder::MoveToNextPoint() {
  const WorkerRef worker = WorkerUnit();
  if (worker == nullptr || playerHome == nullptr) return;
  HomeConstructionComp* construction = playerHome->Constrcution();
  HomeMapBlockComp* block = playerHome->HomeBlockComp();
  int32_t target = -1;
  if (construction != nullptr && block != nullptr) {
    const auto building = construction->RandomBuilding(kProdLandArea);
    const auto& base = building != nullptr ? building->BaseConfig() : nullptr;
    // A home without a land building, or a building without doors, offers
    // no door to walk to: the stroll retries like a door without room.
    if (base != nullptr && base->WallPos != nullptr && base->WallPos->Count() > 0) {
      const auto door = building->GetRandomDoor();
      // The walk aims at a free cell around the door rather than the door's own cell; -1 means
      // there is none.
      target = block->FindAroundMapGridCanMoveNotUserLogicGrid(door->mapGridIndex, HomeMapBlockComp::AroundMapGridSize);
    }
  }
  // OnEndWait calls this method again after the pause, provided the status is still Stroll, so a
  // full home delays the stroll without ending it.
  if (target == -1) {
    WaitFor(TimeHelper::ServerTime() + kProdStrollPauseMS);
    return;
  }
  UnitMoveTo(worker, target, HomeWorkerSpeeds::LeisureMoveSpeed(*playerHome));
}

void ProductionOrder::OnEndWait() {
  // Cleared before the switch, because MoveToNextPoint may set a new wait that a later reset would
  // wipe out.
  finalWaitMS = 0;
  switch (currentStatus) {
    case PlayerHomeType::UnitStatus_Stroll: MoveToNextPoint(); break;
    case PlayerHomeType::UnitStatus_MoveToWorkingPoint:
      ToWorkingPos();
      PlayWorkAct();
      break;
    case PlayerHomeType::UnitStatus_Work: PlayWorkAct(); break;
    default: break;
  }
}

// Advances the cycle by one step: Idle, Sleep and Hunger lead to Work, and Work leads back to
// Idle, by way of Work_1 at the fishing sub kind. Another kind, such as Move, or a name not in the
// resident's table stops here with nothing changed.
void ProductionOrder::PlayWorkAct() {
  const WorkerRef worker = WorkerUnit();
  const auto resident = ResidentConfig();
  if (worker == nullptr || resident == nullptr) return;
  const SkelanTypeParam* current = ProdEntryNamed(*resident, worker->UnitInfoComp()->CurrentAct());
  if (current == nullptr) return;
  const std::string& kind = current->SkelanType_Skelan.str();
  const char* next = nullptr;
  int32_t extra = 0;
  if (kind == "Idle" || kind == "Sleep" || kind == "Hunger") {
    next = "Work";
  } else if (kind == "Work") {
    const auto building = BindBuildingDE();
    if (building != nullptr && building->BuildingSub() == kProdSubFishGround) {
      next = "Work_1";
    } else {
      next = "Idle";
      // Only the Idle step is lengthened. An Idle entry of 2000 with a draw of 700 lasts 2700 ms,
      // so the rest between two work animations varies.
      extra = playerHome->RandomRange(500, 1000);
    }
  } else if (kind == "Work_1") {
    next = "Idle";
    extra = playerHome->RandomRange(500, 1000);
  } else {
    return;
  }
  const SkelanTypeParam* entry = ProdEntryOf(*resident, next);
  if (entry == nullptr) return;
  const std::string animation = entry->SkelanType_Name.str();
  UnitStatusComp* statusComp = worker->Status();
  if (statusComp == nullptr) return;
  // A working action already in place is refilled and keeps running as the current status; only a
  // newly made one goes through ChangeStatus.
  UnitStatusDoAction* action = ProdDoActionOf(*worker);
  std::shared_ptr<UnitStatusDoAction> made;
  if (action == nullptr) {
    made = std::make_shared<UnitStatusDoAction>(*statusComp);
    action = made.get();
  }
  action->ActionMS = entry->SkelanType_Time + extra;
  action->ActionName = animation;
  action->IsLoop = true;
  // The trigger lives in the worker's status, so it holds the order weakly and cannot keep a
  // finished order alive.
  const std::weak_ptr<BaseWorkerOrder> weakSelf = weak_from_this();
  action->TriggerAction = [weakSelf](int64_t currentTime) {
    if (const auto self = weakSelf.lock()) static_cast<ProductionOrder&>(*self).OnDoActionOver(currentTime);
  };
  // Handed over only after its time, name and trigger are filled in, so the status never starts
  // half set up.
  if (made != nullptr) statusComp->ChangeStatus(made);
  if (UnitAvatarComp* avatar = worker->Avatar()) avatar->SetPlayStatus(UnitStatusEnum::DoAction);
  worker->UnitInfoComp()->SetCurrentAct(animation);
  if (WorkerUnitOperateComp* operate = worker->WorkerOperate()) operate->CallAct(animation);
}

void ProductionOrder::OnDoActionOver(int64_t /*currentTime*/) {
  const WorkerRef worker = WorkerUnit();
  // A trigger that outlived its order's run changes nothing.
  if (worker == nullptr || !IsRunningFor(*worker) || ProdDoActionOf(*worker) == nullptr) return;
  PlayWorkAct();
}

void ProductionOrder::PlaySingleAct(const char* kind, bool setIdle, bool moving) {
  const WorkerRef worker = WorkerUnit();
  const auto resident = ResidentConfig();
  if (worker == nullptr || resident == nullptr) return;
  const SkelanTypeParam* entry = ProdEntryOf(*resident, kind);
  if (entry == nullptr) return;
  const std::string animation = entry->SkelanType_Name.str();
  if (UnitAvatarComp* avatar = worker->Avatar())
    avatar->SetPlayStatus(moving ? UnitStatusEnum::Move : UnitStatusEnum::Idle);
  // PlayWorkAct reads this name to choose its next step, so a worker last shown asleep starts the
  // cycle with Work.
  worker->UnitInfoComp()->SetCurrentAct(animation);
  if (WorkerUnitOperateComp* operate = worker->WorkerOperate()) operate->CallAct(animation);
  if (setIdle) ProdToIdleStatus(*worker);
}

void ProductionOrder::OnMoveFinished(int64_t unitId) {
  if (!IsOwnWorker(unitId)) return;
  const WorkerRef worker = WorkerUnit();
  if (WorkerUnitLocationComp* location = worker->WorkerLocation()) location->CallStopMove();
  // Mood type 2 rests and then strolls on through OnEndWait; for other moods the wait is cleared,
  // so no further step follows.
  if (worker->WorkerMoodType() == 2) {
    PlayIdleAct();
    WaitFor(TimeHelper::ServerTime() + kProdStrollPauseMS);
  } else {
    finalWaitMS = 0;  // it stands where it arrived
  }
}

// Pauses whatever the mood, and sets only the idle status: no Idle animation is requested here.
void ProductionOrder::OnMoveNotBlockFinished(int64_t unitId) {
  if (!IsOwnWorker(unitId)) return;
  const WorkerRef worker = WorkerUnit();
  if (WorkerUnitLocationComp* location = worker->WorkerLocation()) location->CallStopMove();
  WaitFor(playerHome->CurrentTimeMS() + kProdStrollPauseMS);
  ProdToIdleStatus(*worker);
}

void ProductionOrder::OnCancelWaitBuildingDrag(int64_t buildingId) {
  if (currentStatus != PlayerHomeType::UnitStatus_Move || buildingId != targetBuildingId) return;
  // Played before the building checks, so the worker stands idle even when no walk back can be
  // started.
  PlayIdleAct();
  const WorkerRef worker = WorkerUnit();
  const auto building = BindBuildingDE();
  if (worker == nullptr || building == nullptr || building->Console() == nullptr) return;
  const int32_t workIndex = building->Console()->GetConsoleIndexValue(consoleIndex);
  if (workIndex < 0) return;
  const WorkerUnitLocationComp* location = worker->WorkerLocation();
  const int32_t start = location != nullptr ? location->LogicLocation() : 0;
  MoveToLogicGridIndex(start, building->GetBuildingWorkPointLogicIndex(workIndex), false);
}

void ProductionOrder::MoveToLogicGridIndex(int32_t startPoint, int32_t finalPoint, bool ignoralBlock) {
  HomeMapBlockComp* block = playerHome != nullptr ? playerHome->HomeBlockComp() : nullptr;
  const WorkerRef worker = WorkerUnit();
  if (block == nullptr || worker == nullptr) return;
  const int32_t speed = HomeWorkerSpeeds::LeisureMoveSpeed(*playerHome);
  const std::weak_ptr<BaseWorkerOrder> weakSelf = weak_from_this();
  const std::weak_ptr<HomeWorkerUnit> weakWorker = worker;
  // The route may arrive after the order or the worker is gone. Both are held weakly and checked
  // again, and IsRunningFor also rejects an order that still exists but no longer runs for this
  // worker.
  auto onRoute = [weakSelf, weakWorker](CommonLang::Ref<CommonLang::List<int32_t>> route, int32_t moveSpeed) {
    const auto self = weakSelf.lock();
    const WorkerRef unit = weakWorker.lock();
    if (self == nullptr || unit == nullptr || route == nullptr) return;
    auto& order = static_cast<ProductionOrder&>(*self);
    if (!order.IsRunningFor(*unit)) return;
    UnitStatusComp* status = unit->Status();
    if (status == nullptr) return;
    const auto finished = [weakSelf](int64_t unitId) {
      if (const auto held = weakSelf.lock()) static_cast<ProductionOrder&>(*held).OnUnitMoveFinished(unitId);
    };
    status->ChangeStatus(WorkerMoveStatus::CreateMoveStatus(*status, order.playerHome->CurrentTimeMS(), *route,
                                                            moveSpeed, {}, finished));
    // Follows the status change and leaves the status alone; an animation that also set the idle
    // status would cancel the walk just begun.
    order.PlayMoveAct();
  };
  block->FindMoveRoute(startPoint, finalPoint, std::move(onRoute), speed, ignoralBlock);
}

void ProductionOrder::OnUnitMoveFinished(int64_t unitId) {
  if (!IsOwnWorker(unitId)) return;
  if (WorkerUnitLocationComp* location = WorkerUnit()->WorkerLocation()) location->CallStopMove();
  // When this wait ends in UnitStatus_Move, OnEndWait merely clears it and the worker stays where
  // it arrived.
  WaitFor(TimeHelper::ServerTime() + kProdStrollPauseMS);
}

// ---- the order-group builder of this kind ----

HomeMapOrderGroupsComp::GroupRef HomeMapOrderGroupsComp::AppendProductionOrder(const WorkerRef& workerUnit,
                                                                               int64_t buildingUid,
                                                                               int32_t consoleIndex, bool isValid) {
  auto order = std::make_shared<ProductionOrder>(playerHome);
  order->SetWorkerUnit(workerUnit);
  order->SetIsValid(isValid);
  order->BindBuilding(buildingUid, consoleIndex, true);
  return FileGroup(workerUnit, order);
}

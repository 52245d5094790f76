/*
 * Keeps a hero at a statue switching between attack and rest. ChangeStatus or a cancelled drag
 * leads to ToWorking, which places the hero and starts the attack through PlayWorkAct. From then
 * on the cycle drives itself: each action's trigger calls OnDoActionOver, which looks at the
 * current act and plays the other one. BindBuilding has to supply the building, hero and position
 * first, as the lookups rest on those ids.
 */
#include "home/statue_show_order.h"

#include "config/config_main.h"
#include "config/config_params.h"
#include "config/config_records.h"
#include "config/config_tools.h"
#include "config/constant_config.h"
#include "home/figure_order_tools.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/home_map_order_groups_comp.h"
#include "home/home_worker_unit.h"
#include "home/player_home.h"
#include "home/player_home_type.h"
#include "home/worker_unit_comps.h"
#include "map/unit_avatar_comp.h"
#include "map/unit_status_do_action.h"

namespace {

// The "Idle" entry of the resident's animation table, or "Idle".
std::string StatueIdleAnimation(int32_t residentCid) {
  // The first matching entry wins. Null entries are skipped, and a missing resident or table falls
  // through to the default.
  const auto resident = ConfigTools::GetHomeResidentConfigParam(residentCid);
  if (resident != nullptr && resident->SkelanTime != nullptr)
    for (const auto& entry : *resident->SkelanTime)
      if (entry != nullptr && entry->SkelanType_Skelan == "Idle")
        return entry->SkelanType_Name.str();
  return "Idle";
}

}  // namespace

// The id is compared as well as the lifetime, because BindBuilding changes the id without clearing
// the cache. The cache is weak, so the order does not keep a removed building alive.
std::shared_ptr<HomeBuildingDE> StatueShowOrder::BindBuildingDE() {
  if (auto cached = tempBuildingDE.lock();
      cached != nullptr && cached->InstanceId() == targetBuildingId)
    return cached;
  HomeConstructionComp* construction = playerHome != nullptr ? playerHome->Constrcution() : nullptr;
  auto found = construction != nullptr ? construction->Get(targetBuildingId) : nullptr;
  // A failed lookup stores null, so the next call searches again instead of remembering the miss.
  tempBuildingDE = found;
  return found;
}

// Only records the ids; the hero neither moves nor changes animation until a status change or a
// drag call follows.
void StatueShowOrder::BindBuilding(int64_t buildingUid, int64_t hero, int32_t cid, int32_t index) {
  targetBuildingId = buildingUid;
  heroUid = hero;
  heroCid = cid;
  showIndex = index;
}

void StatueShowOrder::ChangeStatus(int32_t step) {
  // Any step is recorded, but those other than idle and work start nothing.
  currentStatus = step;
  if (step == PlayerHomeType::UnitStatus_Idle)
    PlayIdleAct();
  else if (step == PlayerHomeType::UnitStatus_Work)
    ToWorking();
}

void StatueShowOrder::OnEndWait() {
  BaseWorkerOrder::OnEndWait();
  ChangeStatus(PlayerHomeType::UnitStatus_Idle);
}

void StatueShowOrder::PlaceOnShowPosition(const HomeBuildingDE& building) {
  const WorkerRef worker = WorkerUnit();
  if (worker == nullptr) return;
  const auto position =
      ConfigTools::GetBuildingWorkPosByWorkIndex(building.BuildingBaseCid(), showIndex);
  // An index with no configured work position leaves the hero where it stands.
  if (position != nullptr) FigureOrderTools::PlaceOnWorkPosition(*worker, building, *position);
}

void StatueShowOrder::ToWorking() {
  const auto building = BindBuildingDE();
  if (building == nullptr) return;
  PlaceOnShowPosition(*building);
  PlayWorkAct("Attack");
}

// Worked out in 64 bits, as the product of two 32-bit values can exceed 32. For 50 per cent of 25
// ms the product 1250 gives 12 remainder 50, and the even 12 stays; for 27 ms, 1350 gives 13
// remainder 50, and the odd 13 becomes 14.
int32_t StatueShowOrder::AttackActionMS(int32_t percent, int32_t timeMS) noexcept {
  // Whole numbers: percent x time is exact, so the half is seen exactly.
  const int64_t product = static_cast<int64_t>(percent) * timeMS;
  int64_t quotient = product / 100;
  int64_t remainder = product % 100;
  // C++ division truncates towards zero, so a negative product is shifted to a floor quotient with
  // a remainder from 0 to 99. For -1250, -12 remainder -50 becomes -13 remainder 50, which the
  // test below rounds to -12.
  if (remainder < 0) {
    remainder += 100;
    quotient -= 1;
  }
  if (remainder > 50 || (remainder == 50 && quotient % 2 != 0)) quotient += 1;
  return static_cast<int32_t>(quotient);
}

void StatueShowOrder::PlayWorkAct(const std::string& playActName) {
  if (BindBuildingDE() == nullptr) return;
  const WorkerRef worker = WorkerUnit();
  if (worker == nullptr) return;
  const int32_t time = ConfigTools::GetHeroCfgSkelanActTime(heroCid, CommonLang::Str(playActName));
  const std::string name =
      ConfigTools::GetHeroCfgSkelanActName(heroCid, CommonLang::Str(playActName)).str();
  const ConstantConfig* constant = ConfigMain::constant.get();
  int32_t actionMS = 0;
  // The attack's length scales with the hero's own animation time, while the rest is a fixed
  // setting. Without the constants, or for any other act, it is 0.
  if (playActName == "Attack")
    actionMS = AttackActionMS(constant != nullptr ? constant->HomeStatueShowActionSpeed : 0, time);
  else if (playActName == "Idle")
    actionMS = constant != nullptr ? constant->HomeStatueShowInterval : 0;
  const std::string animation = name.empty() ? std::string("Attack") : name;
  // The callback holds the order weakly, so a pending action does not keep a dropped order alive.
  const std::weak_ptr<BaseWorkerOrder> weakSelf = weak_from_this();
  FigureOrderTools::PlayDoAction(
      *worker, animation, true, actionMS,
      [weakSelf](int64_t currentMS) {
        const auto self = std::static_pointer_cast<StatueShowOrder>(weakSelf.lock());
        if (self == nullptr) return;
        // The flag is up just while the trigger runs, so the PlayWorkAct reached from
        // OnDoActionOver hands PlayDoAction true, and calls from elsewhere hand it false. The
        // local self keeps the order alive until the flag is lowered.
        self->inTrigger = true;
        self->OnDoActionOver(currentMS);
        self->inTrigger = false;
      },
      inTrigger);
}

void StatueShowOrder::OnDoActionOver(int64_t /*currentTime*/) {
  const WorkerRef worker = WorkerUnit();
  // A late trigger for a hero who left, or of an order no longer running, does nothing.
  if (worker == nullptr || !IsRunningFor(*worker)) return;
  // The else below holds one trigger to one switch: PlayWorkAct may change the current act, and a
  // second separate test could then switch straight back.
  const std::string& act = worker->UnitInfoComp()->CurrentAct();
  if (act == "Attack")
    PlayWorkAct("Idle");
  else if (act == "Idle")
    PlayWorkAct("Attack");
}

// Needs the worker but not the building, so a hero can go idle even when the statue is gone.
void StatueShowOrder::PlayIdleAct() {
  const WorkerRef worker = WorkerUnit();
  if (worker == nullptr) return;
  WorkerUnitInfoComp* info = worker->UnitInfoComp();
  const std::string animation = StatueIdleAnimation(info->HomeResidentCid());
  if (UnitAvatarComp* avatar = worker->Avatar()) avatar->SetPlayStatus(UnitStatusEnum::Idle);
  info->SetCurrentAct(animation);
  worker->WorkerOperate()->CallAct(animation);
  FigureOrderTools::ToIdle(*worker);
}

void StatueShowOrder::BuildingDrag() {
  if (const auto building = BindBuildingDE()) PlaceOnShowPosition(*building);
}

// Goes through the full ToWorking, so the hero is placed again and the cycle restarts from the
// attack; currentStatus is left as it was.
void StatueShowOrder::OnCancelWaitBuildingDrag(int64_t /*buildingId*/) {
  ToWorking();
}

// The new order is filed before it is bound: its hero ids and show index are 0 until BindBuilding
// is called.
HomeMapOrderGroupsComp::GroupRef HomeMapOrderGroupsComp::AppendStatueOrder(
    const WorkerRef& workerUnit) {
  return FileGroup(workerUnit, std::make_shared<StatueShowOrder>(playerHome));
}

// The home's pushes from the game server: their registration on the
// connection, the holding during entry and its replay, the entry chest
// pages, and the updates of level, gold, production and kitchen that the
// controller's handlers and the scripts call back into.

#include <algorithm>
#include <memory>
#include <utility>

#include "frame/all_to_oneself_tasks.h"
#include "frame/game_all_to_oneself_manager.h"
#include "frame/game_event_manager.h"
#include "home/home_building_comps.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/home_map_host.h"
#include "home/home_worker_comp.h"
#include "home/player_home.h"
#include "home/player_home_data.h"

#include <google/protobuf/arena.h>
#include "home/player_home_type.h"
#include "net/server_main.h"
#include "protocol/gamepb/home_facilities.pb.h"
#include "protocol/gamepb/home_state.pb.h"

namespace {

// Binds a store handler for the connection; a handler of a dropped store
// does nothing.
template <class T>
void PhpCatch(PlayerHomeData* data, void (PlayerHomeData::*handler)(const T&)) {
  // Releasing first makes a repeated registration replace the earlier handler of T, whether that
  // belonged to this store or to another.
  ServerMain::Release<T>();
  ServerMain::Catch<T>([data, handler](const T& m) {
    // The captured pointer is only compared until it matches the current owner, and is used after
    // that. This relies on a store giving up ownership through ReleaseHomelandS2C before it is
    // destroyed.
    if (PlayerHomeData::PushOwner() == data) (data->*handler)(m);
  });
}

// `type` is m's descriptor, read once for all the kinds tried.
template <class T>
bool PhpForward(const google::protobuf::Message& m, const google::protobuf::Descriptor* type,
                const PlayerHomeData::PushHandler<T>& handler) {
  // Looked up once: a descriptor read goes through protobuf's lazy init.
  static const google::protobuf::Descriptor* const own = T::descriptor();
  // The result tells whether the type matched, not whether a handler ran. A matching message
  // without a handler still returns true, so the caller stops trying other kinds.
  if (type != own) return false;
  if (handler) handler(static_cast<const T&>(m));
  return true;
}

// Returns null when the map, its home, the construction component or the building is absent, so
// callers need a single check. The raw pointer does not keep the building alive; it is for use
// within the current call, not for storing.
HomeBuildingDE* PhpLiveBuilding(IHomeMapHost* homeMap, int64_t uid) {
  PlayerHome* home = homeMap != nullptr ? homeMap->Home() : nullptr;
  HomeConstructionComp* construction = home != nullptr ? home->Constrcution() : nullptr;
  return construction != nullptr ? construction->Get(uid).get() : nullptr;
}

}  // namespace

PlayerHomeData* PlayerHomeData::PushOwner() noexcept {
  return pushOwner;
}

// ---- Registration.

void PlayerHomeData::RegistHomelandS2C() {
  // One owner is shared by all stores, and the handlers bound below let a message through only for
  // that owner. Registering a second store therefore silences the first.
  pushOwner = this;
  PhpCatch(this, &PlayerHomeData::OnPlayerHomeLevelS2C);
  PhpCatch(this, &PlayerHomeData::OnHomeBuildRewardAutoS2C);
  PhpCatch(this, &PlayerHomeData::OnHomeGoldOutputS2C);
  PhpCatch(this, &PlayerHomeData::OnHomeFisheryRefreshS2C);
  PhpCatch(this, &PlayerHomeData::OnHomeEventS2C);
  PhpCatch(this, &PlayerHomeData::OnPlayerWorkerRewardS2C);
  PhpCatch(this, &PlayerHomeData::OnHomeDispatchWorkerSpeedUpS2C);
  PhpCatch(this, &PlayerHomeData::OnCleanUnlockAreaChestS2C);
  PhpCatch(this, &PlayerHomeData::OnCleanOfflineChestS2C);
  PhpCatch(this, &PlayerHomeData::OnPageForEventChestS2C);
  // Without it the building pages of an entry would reach no one.
  PhpCatch(this, &PlayerHomeData::OnBuildingInfoS2C);
}

void PlayerHomeData::ReleaseHomelandS2C() {
  // A store that has been superseded must leave the connection alone: if A registers, then B, a
  // late release by A would otherwise remove B's handlers. The list below has to name the same
  // message types as RegistHomelandS2C.
  if (pushOwner != this) return;
  pushOwner = nullptr;
  ServerMain::Release<gamepb::PlayerHomeLevelS2C>();
  ServerMain::Release<gamepb::HomeBuildRewardAutoS2C>();
  ServerMain::Release<gamepb::HomeGoldOutputS2C>();
  ServerMain::Release<gamepb::HomeFisheryRefreshS2C>();
  ServerMain::Release<gamepb::HomeEventS2C>();
  ServerMain::Release<gamepb::PlayerWorkerRewardS2C>();
  ServerMain::Release<gamepb::HomeDispatchWorkerSpeedUpS2C>();
  ServerMain::Release<gamepb::HomeCleanEventUnlockAreaChestS2C>();
  ServerMain::Release<gamepb::HomeCleanEventOfflineChestS2C>();
  ServerMain::Release<gamepb::HomeCleanEventChestInfoS2C>();
  ServerMain::Release<gamepb::HomeBuildingInfoS2C>();
}

// ---- Holding.

template <class T>
bool PlayerHomeData::ApplyPushNow(const T& m) {
  // True means the caller applies the push now. False means it was either dropped, because no home
  // info has been loaded yet, or copied into the hold list. The order of the tests matters: a push
  // that arrives before the home info is dropped and not held.
  if (homelandInfo == nullptr) return false;
  if (loadingCacheS2CList == nullptr) return true;
  // The held push being replayed goes on.
  if (&m == replaying) return true;
  // Held copies live on the hold's arena: one block for a whole entry's
  // pushes, freed when the last held message is let go.
  if (holdArena == nullptr) holdArena = std::make_shared<google::protobuf::Arena>();
  // Copied as its own type: the generic copy first walks both messages'
  // fields by reflection.
  T* copy = google::protobuf::Arena::CreateMessage<T>(holdArena.get());
  copy->MergeFrom(m);
  // The reference counts the arena but points at the message, so the message is not deleted on its
  // own. Any held message keeps the whole arena alive, even after holdArena is reset.
  loadingCacheS2CList->push_back(MessageRef(holdArena, copy));
  return false;
}

template <class T>
void PlayerHomeData::HoldOrForward(const T& m, const PushHandler<T>& handler) {
  // A push is held even when no handler is set at that moment; the handler is looked up again at
  // replay. Outside a hold, a push without a handler is dropped.
  if (ApplyPushNow(m) && handler) handler(m);
}

void PlayerHomeData::StartHoldingS2C() {
  // Starting again during a hold changes nothing, so messages already held survive. A fresh hold
  // begins without an arena, and ApplyPushNow makes one for the first message it holds.
  if (loadingCacheS2CList == nullptr) {
    loadingCacheS2CList = std::make_shared<MessageList>();
    holdArena = nullptr;
  }
}

void PlayerHomeData::ReplayS2C(const google::protobuf::Message& m) {
  const google::protobuf::Descriptor* type = m.GetDescriptor();
  // The chain stops at the first matching descriptor, and that match is what makes the cast in
  // PhpForward valid. Each type that goes through ApplyPushNow needs a branch in this function, or
  // its held messages are let go without effect. Chest pages have none because they bypass the
  // hold.
  if (PhpForward(m, type, OnPlayerHomeLevel) || PhpForward(m, type, OnHomeBuildingInfo) ||
      PhpForward(m, type, OnHomeBuildRewardAuto) || PhpForward(m, type, OnHomeFisheryRefresh) ||
      PhpForward(m, type, OnHomeEvent) || PhpForward(m, type, OnHomeDispatchWorkerSpeedUp) ||
      PhpForward(m, type, OnHomeCleanEventUnlockAreaChest) ||
      PhpForward(m, type, OnHomeCleanEventOfflineChest) || PhpForward(m, type, OnHomeGoldOutput))
    return;
  // Worker rewards go to the store itself, which has to create the worker records before any
  // listener is told.
  if (type == gamepb::PlayerWorkerRewardS2C::descriptor()) {
    ApplyWorkerReward(static_cast<const gamepb::PlayerWorkerRewardS2C&>(m));
  }
}

Platform::Engine::Routine PlayerHomeData::TodoCacheS2C() {
  // A handler may hold more, start a new hold or drop the list; each step
  // takes the next message of whatever list is current.
  size_t next = 0;
  // The list being replayed, kept while its messages are handed over.
  std::shared_ptr<MessageList> list;
  // The size is read again at each step because the hold is still on: a push that arrives from
  // within a handler joins the end of the list. With three messages held and a fourth added during
  // the second, the loop runs four times and keeps the order of arrival.
  while (loadingCacheS2CList != nullptr && next < loadingCacheS2CList->size()) {
    // Keeping a reference also keeps the old list's address in use, so a new list cannot appear at
    // the same address and be mistaken for this one in the comparison below.
    if (list != loadingCacheS2CList) list = loadingCacheS2CList;
    // Moved out of the list, so this local is the reference that keeps the message alive while its
    // handler runs, even if the handler drops the list. It is let go at the end of the step.
    const MessageRef m = std::move((*list)[next++]);
    if (m != nullptr) {
      replaying = m.get();
      ReplayS2C(*m);
      // Cleared at once, so that a later message is not taken for the one under replay.
      replaying = nullptr;
    }
    // A handler that started a new hold gets its list replayed from the first message; one that
    // dropped the list ends the loop.
    if (loadingCacheS2CList != list) next = 0;
  }
  list = nullptr;
  // A null list is what lets ApplyPushNow apply pushes directly, so it is cleared only after the
  // last held message. Clearing it earlier would let new pushes overtake held ones.
  loadingCacheS2CList = nullptr;
  holdArena = nullptr;
  // The whole replay runs without a pause; the wait for a frame comes after it.
  co_await Platform::Engine::NextFrame{};
}

// ---- The connection's handlers.

void PlayerHomeData::OnPlayerHomeLevelS2C(const gamepb::PlayerHomeLevelS2C& m) {
  HoldOrForward(m, OnPlayerHomeLevel);
}
void PlayerHomeData::OnBuildingInfoS2C(const gamepb::HomeBuildingInfoS2C& m) {
  HoldOrForward(m, OnHomeBuildingInfo);
}
void PlayerHomeData::OnHomeBuildRewardAutoS2C(const gamepb::HomeBuildRewardAutoS2C& m) {
  HoldOrForward(m, OnHomeBuildRewardAuto);
}
void PlayerHomeData::OnHomeGoldOutputS2C(const gamepb::HomeGoldOutputS2C& m) {
  HoldOrForward(m, OnHomeGoldOutput);
}
void PlayerHomeData::OnHomeFisheryRefreshS2C(const gamepb::HomeFisheryRefreshS2C& m) {
  HoldOrForward(m, OnHomeFisheryRefresh);
}
void PlayerHomeData::OnHomeEventS2C(const gamepb::HomeEventS2C& m) {
  HoldOrForward(m, OnHomeEvent);
}
void PlayerHomeData::OnPlayerWorkerRewardS2C(const gamepb::PlayerWorkerRewardS2C& m) {
  if (ApplyPushNow(m)) ApplyWorkerReward(m);
}
void PlayerHomeData::OnHomeDispatchWorkerSpeedUpS2C(const gamepb::HomeDispatchWorkerSpeedUpS2C& m) {
  HoldOrForward(m, OnHomeDispatchWorkerSpeedUp);
}
void PlayerHomeData::OnCleanUnlockAreaChestS2C(const gamepb::HomeCleanEventUnlockAreaChestS2C& m) {
  HoldOrForward(m, OnHomeCleanEventUnlockAreaChest);
}
void PlayerHomeData::OnCleanOfflineChestS2C(const gamepb::HomeCleanEventOfflineChestS2C& m) {
  HoldOrForward(m, OnHomeCleanEventOfflineChest);
}

// Turns each entry, a worker kind and a count, into that many separate records. Uids are made here
// by counting on from the highest one in the store: with workers 3 and 7 present, an entry with
// num 2 adds 8 and 9. An empty store starts at 1, and an entry with num 0 adds nothing.
void PlayerHomeData::ApplyWorkerReward(const gamepb::PlayerWorkerRewardS2C& m) {
  int64_t uid = 0;
  allWorkerDic.ForEach([&uid](int64_t, const WorkerRef& worker) { uid = std::max(uid, worker->Uid); });
  bool added = false;
  for (const gamepb::HomeWorkerInfo& entry : m.workerlist()) {
    for (int32_t i = 0; i < entry.num(); ++i) {
      auto worker = std::make_shared<HomeWorkerInfo>();
      worker->Uid = ++uid;
      worker->ResidentCid = entry.residentcfgid();
      worker->WorkerSynsCid = entry.cfgid();
      AppendWorker(std::move(worker));
      added = true;
    }
  }
  // The hook is copied first, so a hook that replaces itself does not destroy the function being
  // run. It is called once per push however many workers came, and not at all when none were
  // added.
  if (const DelegateHomeWorkerNumChange changed = HomeWorkerNumChange; added && changed) changed();
  if (OnPlayerWorkerReward) OnPlayerWorkerReward(m);
}

void PlayerHomeData::OnPageForEventChestS2C(const gamepb::HomeCleanEventChestInfoS2C& m) {
  if (enterHomeChests == nullptr) enterHomeChests = std::make_shared<ChestList>();
  enterHomeChests->insert(enterHomeChests->end(), m.unlockareachest().begin(),
                          m.unlockareachest().end());
  // Pages count from zero: with totalpage 3, pages 0 and 1 only add their chests and page 2
  // completes the list. The chests of all pages gather in one list, so the last page has to arrive
  // last.
  if (m.curpage() + 1 != m.totalpage()) return;
  if (homeMap != nullptr && homeMap->IsLoaded() && OnAppendEventChest) {
    OnAppendEventChest(enterHomeChests);
    return;
  }
  // With no loaded map or no listener, the gathered list stays in the store and this flag records
  // that it is complete.
  receiveEventChestComplete = true;
}

// ---- Store-side updates.

void PlayerHomeData::InvokePlayerHomeLevelS2C(const gamepb::PlayerHomeLevelS2C& m) {
  // Compared before SetHomelandLv runs, since afterwards old and new level would be equal. The
  // level hook is also called before that update, while the upgrade task is queued after level and
  // boom are both in place. A push with the same level still refreshes the boom and its listener.
  const bool changed = m.homelevel() != homelandLevel;
  if (changed) CallHomeLvChange(m.homelevel());
  SetHomelandLv(m.homelevel());
  if (homelandInfo != nullptr) homelandInfo->set_level(m.homelevel());
  homelandBoom = m.homeprosperitypoint();
  if (HomelandBoomChangeAction) HomelandBoomChangeAction();
  if (changed)
    GameAllToOneselfManager::Instance()->AppendTaskToLast(
        AllToOneselfTaskGameUpgrade::CreateAllToOneselfTaskGameUpgradeByHomeLv(m.homelevel()));
}

void PlayerHomeData::InvokeHomeGoldOutputS2C(const gamepb::HomeGoldOutputS2C& m) {
  // Skipped when no home info is loaded, but the event is raised either way.
  if (homelandInfo != nullptr) *homelandInfo->mutable_goldoutput() = m.goldoutput();
  GameEventManager::CallEvent("HomeGoldOutputUpdate", true, nullptr);
}

// The reward supplies only the times; the product stays the one on record. A building without a
// record is ignored.
void PlayerHomeData::RefreshBuildingRewardTime(const gamepb::HomeBuildReward& reward) {
  if (BuildingRef record = GetBuildingInfo(reward.buildid()))
    RefreshBuildingCollectInfo(reward.buildid(), reward.rewardtime(), reward.finishtime(),
                               record->ProductCid);
}

// The record takes the new times first, whether or not the building is on the map. The collect
// component, status and workers follow only when a live building is found.
void PlayerHomeData::RefreshBuildingCollectInfo(int64_t uid, int64_t receiveTime,
                                                int64_t finishTime, int32_t productCid) {
  const BuildingRef record = GetBuildingInfo(uid);
  if (record == nullptr) return;
  record->LastReceiveTime = receiveTime;
  record->ProgressFinishTime = finishTime;
  HomeBuildingDE* building = PhpLiveBuilding(homeMap, uid);
  if (building == nullptr) return;
  if (BuildingCollectComp* collect = building->CollectComp())
    collect->SetProductInfo(receiveTime, finishTime, productCid, -1);
  BuildingStatusComp* status = building->StatusComp();
  // A finish time equal to now still counts as working: at 1000, a finish of 1000 keeps the
  // building working and 999 makes it idle. Only the idle case goes on to clear the product and
  // send the building's workers to sleep.
  if (finishTime >= Now()) {
    if (status != nullptr) status->ChangeStatus(BuildingStatusComp::StatusEnum::Working);
    return;
  }
  record->ProductCid = 0;
  if (status != nullptr) status->ChangeStatus(BuildingStatusComp::StatusEnum::Idle);
  HomeWorkerComp* workers = building->GetPlayerHome().Worker();
  if (workers == nullptr) return;
  for (const WorkerRef& worker : GetBuildingWorkerInfoList(uid))
    workers->DispatchProductionWorker(worker, PlayerHomeType::UnitStatus_Sleep, -1, -1, true,
                                      false);
}

void PlayerHomeData::ChangeNextKitchenProgress(int64_t receiveTimeMS, int64_t finishTimeMS,
                                               int32_t intervalTime, bool hasReward,
                                               bool /*isFull*/, int32_t makeTime,
                                               int32_t rewardItemCid) {
  const int64_t uid = GetKitchenBuildingUid();
  const BuildingRef record = GetBuildingInfo(uid);
  if (record == nullptr) return;
  record->LastReceiveTime = receiveTimeMS;
  record->ProgressFinishTime = finishTimeMS;
  HomeBuildingDE* building = PhpLiveBuilding(homeMap, uid);
  if (building == nullptr) return;
  // Zero or a negative finish time means that nothing is cooking, and a time before the home's
  // clock means that the round is over. A finish equal to the clock still counts as working.
  const bool idle = finishTimeMS < 1 || finishTimeMS < building->GetPlayerHome().CurrentTimeMS();
  if (BuildingStatusComp* status = building->StatusComp())
    status->ChangeStatus(idle ? BuildingStatusComp::StatusEnum::Idle
                              : BuildingStatusComp::StatusEnum::Working);
  record->ProductCid = idle ? 0 : rewardItemCid;
  // The map is used without a check because a live building can only have been found through it.
  homeMap->RefreshKitchenFunMenu(uid, finishTimeMS, makeTime, rewardItemCid);
  if (BuildingCollectComp* collect = building->CollectComp()) {
    collect->SetRewardInfo(intervalTime, hasReward);
    collect->SetProductInfo(receiveTimeMS, finishTimeMS, rewardItemCid, -1);
  }
}

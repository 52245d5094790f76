// The controller's side of the home pushes: the store's handler slots it
// fills, what each push changes in the model and the view, the requests
// it carries for the script layer, and its chest and construction
// operations.

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "account/data_main.h"
#include "account/home_event_helper.h"
#include "account/reward_data.h"
#include "config/config_enums.h"
#include "config/config_main.h"
#include "config/config_params.h"
#include "config/config_tools.h"
#include "config/constant_config.h"
#include "frame/game_event_manager.h"
#include "game_utils/fun.h"
#include "home/home_building_de.h"
#include "home/home_building_info.h"
#include "home/home_construction_comp.h"
#include "home/home_event_reward_info.h"
#include "home/home_eventment_comp.h"
#include "home/home_map_reward_box_comp.h"
#include "home/home_reward_box.h"
#include "home/home_selected_building_comp.h"
#include "home/player_home.h"
#include "home/player_home_data.h"
#include "home/player_home_map.h"
#include "map/frame/map_main.h"
#include "protocol/gamepb/home_facilities.pb.h"
#include "protocol/gamepb/home_state.pb.h"
#include "ui/manager/func_ui_state_listener.h"
#include "ui/manager/ui_manager.h"

namespace {

// Building sub kinds that AutoSelectBuildingByFunction selects.
constexpr int32_t kS2cSubGold = 2;
constexpr int32_t kS2cSubFarmland = 3;
constexpr int32_t kS2cSubFishGround = 5;
constexpr int32_t kS2cSubFishpond = 19;
// The reward element kind of an automatic building reward.
constexpr int32_t kS2cAutoRewardElement = 3;

// The store when there is one; the push handlers never make it.
PlayerHomeData* S2cStore() {
  // The pointer is borrowed from its owner in DataMain. The push handlers fetch it anew on each
  // push and test it for null.
  return DataMain::playerHomeData.get();
}

// A store slot calling `fn` on the controller while it lives.
template <class T>
PlayerHomeData::PushHandler<T> S2cBind(PlayerHomeMap* self, const std::shared_ptr<char>& life,
                                       void (PlayerHomeMap::*fn)(const T&)) {
  // The slots live in the store and can outlast the controller. The raw self pointer is therefore
  // used only after the life token proves that the controller still exists; the token is held
  // weakly so that a slot does not prolong it. A push arriving later is dropped silently.
  return [self, alive = std::weak_ptr<char>(life), fn](const T& m) {
    if (!alive.expired()) (self->*fn)(m);
  };
}

// Builds a reward box from a server chest: uid, config id and opening time. The map cell is left
// unset, because the callers decide by push and chest type whether the server's position counts.
std::shared_ptr<HomeRewardBox> S2cBox(PlayerHome* home, const gamepb::HomeCleanEventChest& chest) {
  // The constant config may not be loaded yet; the default opening time is used until it is.
  const int32_t openMS = ConfigMain::constant != nullptr ? ConfigMain::constant->HomeMassOpenTime
                                                         : HomeRewardBox::kDefaultOpenUseMS;
  auto box = std::make_shared<HomeRewardBox>(home, chest.uid(), openMS);
  box->boxConfigId = chest.cid();
  return box;
}

}  // namespace

// ---- Listeners.

void PlayerHomeMap::RegistS2CListener() {
  // The store learns its controller and the local flag before the slots are filled. Assigning a
  // slot replaces the handler it held, so the controller that registers last receives the pushes.
  PlayerHomeData& store = HomeData();
  store.SetPlayerHomeMap(this);
  store.SetIsLocal(isLocal);
  store.OnPlayerHomeLevel = S2cBind(this, life, &PlayerHomeMap::OnPlayerHomeLevelS2C);
  store.OnHomeBuildingInfo = S2cBind(this, life, &PlayerHomeMap::OnHomeBuildingInfoS2C);
  store.OnHomeBuildRewardAuto = S2cBind(this, life, &PlayerHomeMap::OnHomeBuildRewardAutoS2C);
  store.OnHomeGoldOutput = S2cBind(this, life, &PlayerHomeMap::OnHomeGoldOutputS2C);
  store.OnHomeFisheryRefresh = S2cBind(this, life, &PlayerHomeMap::OnHomeFisheryRefreshS2C);
  store.OnHomeEvent = S2cBind(this, life, &PlayerHomeMap::OnHomeEventS2C);
  store.OnPlayerWorkerReward = S2cBind(this, life, &PlayerHomeMap::OnPlayerWorkerRewardS2C);
  store.OnHomeDispatchWorkerSpeedUp =
      S2cBind(this, life, &PlayerHomeMap::OnHomeDispatchWorkerSpeedUpS2C);
  store.OnHomeCleanEventUnlockAreaChest =
      S2cBind(this, life, &PlayerHomeMap::OnCleanUnlockAreaChestS2C);
  store.OnHomeCleanEventOfflineChest =
      S2cBind(this, life, &PlayerHomeMap::OnHomeCleanEventOfflineChestS2C);
  // This slot passes a shared chest list instead of a push message, so the life check of S2cBind
  // is written out here.
  store.OnAppendEventChest = [this, alive = std::weak_ptr<char>(life)](
                                 const std::shared_ptr<PlayerHomeData::ChestList>& chests) {
    if (!alive.expired()) OnAppendEventChestS2C(chests);
  };

  // Without a UI manager only the two function UI notices are missing; the store slots above are
  // already filled.
  UIManager* ui = UIManager::Instance();
  if (ui == nullptr) return;
  auto listener = std::make_shared<FuncUIStateListener>();
  listener->funcTarget = FunctionTagertEnum::FTag_Home;
  listener->onFuncUIOpened = [this, alive = std::weak_ptr<char>(life)](FunctionTagertEnum target,
                                                                       FunctionEnum func) {
    if (!alive.expired()) OnFuncUIOpened(target, func);
  };
  listener->onFuncUIClosed = [this, alive = std::weak_ptr<char>(life)](FunctionTagertEnum target,
                                                                       FunctionEnum func) {
    if (!alive.expired()) OnFuncUIClosed(target, func);
  };
  // The manager receives the listener and may call it after the controller has gone. The weak
  // tokens in both lambdas turn such a call into nothing.
  ui->RegistFuncUIStateListener(std::move(listener));
}

// Empties five of the slots. The others keep their handler until a later registration overwrites
// them, and their life check makes them do nothing once this controller is destroyed.
void PlayerHomeMap::ReleaseS2CListener() {
  PlayerHomeData& store = HomeData();
  store.SetPlayerHomeMap(this);
  store.SetIsLocal(isLocal);
  store.OnHomeEvent = nullptr;
  store.OnPlayerWorkerReward = nullptr;
  store.OnHomeDispatchWorkerSpeedUp = nullptr;
  store.OnHomeCleanEventOfflineChest = nullptr;
  store.OnHomeBuildingInfo = nullptr;
}

void PlayerHomeMap::OnFuncUIOpened(FunctionTagertEnum funcTarget, FunctionEnum func) {
  // The listener is set up for the home target, but the check is repeated here so that a direct
  // call with another target is ignored too.
  if (funcTarget != FunctionTagertEnum::FTag_Home) return;
  // The hook is copied before the call. It may be a script function that clears or replaces this
  // member, and the copy keeps the running function alive.
  if (auto hook = OnGuideCheckFuncUIOpened) hook(func);
}

void PlayerHomeMap::OnFuncUIClosed(FunctionTagertEnum funcTarget, FunctionEnum func) {
  if (funcTarget != FunctionTagertEnum::FTag_Home) return;
  // Copied for the same reason as in OnFuncUIOpened: the hook may change the member while it runs.
  if (auto hook = OnGuideCheckFuncUIClosed) hook(func);
}

// ---- Pushes.

void PlayerHomeMap::OnPlayerHomeLevelS2C(const gamepb::PlayerHomeLevelS2C& s2c) {
  // Without a store the push is dropped, not kept for later.
  if (PlayerHomeData* store = S2cStore()) store->InvokePlayerHomeLevelS2C(s2c);
}

void PlayerHomeMap::OnHomeGoldOutputS2C(const gamepb::HomeGoldOutputS2C& s2c) {
  if (PlayerHomeData* store = S2cStore()) store->InvokeHomeGoldOutputS2C(s2c);
}

// Collects a building download that arrives in pages. Buildings are added to the store page by
// page, and the waiting finish action runs once the last page is in. An empty page returns at once
// and does not reach the finish step.
void PlayerHomeMap::OnHomeBuildingInfoS2C(const gamepb::HomeBuildingInfoS2C& s2c) {
  PlayerHomeData* store = S2cStore();
  if (store == nullptr || s2c.buildinglist_size() == 0) return;
  for (const gamepb::HomeBuilding& b : s2c.buildinglist())
    store->AppendBuilding(HomeBuildingInfo::FromServer(b));
  // Pages count from 0. With three pages, pages 0 and 1 return here and page 2 goes on, because 2
  // < 2 is false. A single page, 0 of 1, goes on directly.
  if (s2c.curpage() < s2c.totalpage() - 1) return;
  if (!store->BuildingReceiveFinishAction) return;
  // Cleared before the call: the action may start a new download.
  const std::function<void()> finish = std::move(store->BuildingReceiveFinishAction);
  // A moved-from std::function is in an unspecified state, so the slot is emptied explicitly.
  // Otherwise the test above could find a stale action on the next push.
  store->BuildingReceiveFinishAction = nullptr;
  finish();
  // Reached only when a finish action was waiting. Building pushes outside such a download return
  // earlier and leave the hero buffs as they are.
  ConfigTools::InitAllHeroAddBuff();
}

void PlayerHomeMap::OnHomeBuildRewardAutoS2C(const gamepb::HomeBuildRewardAutoS2C& s2c) {
  IHomeMapView* view = Object();
  PlayerHomeData* store = S2cStore();
  // Both are needed: without a view the reward times in the store are not refreshed either.
  if (view == nullptr || store == nullptr) return;
  for (const gamepb::HomeBuildReward& entry : s2c.list()) {
    store->RefreshBuildingRewardTime(entry);
    // The addition is a fraction-bearing bonus, so the sum is rounded once, after adding. In the
    // default rounding mode halves go to the even number: 10 + 2.5 gives 12, while 11 + 2.5 gives
    // 14.
    const auto amount = static_cast<int32_t>(
        std::nearbyint(static_cast<float>(entry.itemnum()) + entry.addition()));
    view->OnShowBuildingRewardElement(entry.buildid(), kS2cAutoRewardElement, entry.itemid(),
                                      amount);
  }
}

void PlayerHomeMap::OnHomeFisheryRefreshS2C(const gamepb::HomeFisheryRefreshS2C& s2c) {
  // A push without fisheries changes nothing, so the spots already shown stay.
  if (!s2c.has_info() || s2c.info().fisheries_size() == 0) return;
  IHomeMapView* view = Object();
  if (view == nullptr) return;
  // The push brings the full set of spots, so the old ones are removed first. Otherwise they would
  // remain on the map beside the new ones.
  view->OnRemoveAllFishingSpots();
  PlayerHomeData* store = S2cStore();
  if (store == nullptr) return;
  // The store gets its own copy, because the message is only borrowed for the duration of this
  // call.
  store->SetFisheryInfo(std::make_shared<gamepb::FisheryInfo>(s2c.info()));
  for (const gamepb::FisheryQuality& fishery : s2c.info().fisheries())
    view->OnAppendFishingSpot(fishery.fisherypos(), fishery.quality());
}

void PlayerHomeMap::OnHomeEventS2C(const gamepb::HomeEventS2C& s2c) {
  PlayerHomeData* store = S2cStore();
  if (store == nullptr) return;
  // An installed status handler takes over the event completely, and the event list is then not
  // touched here.
  if (store->OnEventStatusChanged) {
    store->OnEventStatusChanged(s2c.info());
    return;
  }
  const std::shared_ptr<gamepb::HomeInfo>& info = store->HomelandInfo();
  // Without a handler the only job left is to drop an event that is no longer valid. A valid one
  // leaves the list as it is.
  if (info == nullptr || HomeEventHelper::IsValid(s2c.info())) return;
  auto* events = info->mutable_events();
  for (int i = 0; i < events->size(); ++i) {
    if (events->Get(i).uid() != s2c.info().uid()) continue;
    // Only the first match is removed, and the return right after it means the loop never goes on
    // over the shortened list. With uids 7, 8, 9 and a push for 8, the list becomes 7, 9.
    events->erase(events->begin() + i);
    return;
  }
}

void PlayerHomeMap::OnPlayerWorkerRewardS2C(const gamepb::PlayerWorkerRewardS2C& s2c) {
  PlayerHomeData* store = S2cStore();
  if (store == nullptr) return;
  // AddWorker takes pointers to mutable workers, while the message is const, so the workers are
  // copied first. The pointers lead into this local vector: it must not be resized after they are
  // taken, and they are valid only until this function returns.
  std::vector<gamepb::HomeWorkerInfo> copies(s2c.workerlist().begin(), s2c.workerlist().end());
  std::vector<gamepb::HomeWorkerInfo*> workers;
  workers.reserve(copies.size());
  for (gamepb::HomeWorkerInfo& worker : copies) workers.push_back(&worker);
  store->AddWorker(workers);
}

void PlayerHomeMap::OnHomeDispatchWorkerSpeedUpS2C(
    const gamepb::HomeDispatchWorkerSpeedUpS2C& s2c) {
  // The flying rewards start at a building's anchor in the view, so without a view there is
  // nothing to show.
  IHomeMapView* view = Object();
  if (view == nullptr) return;
  UIManager* ui = UIManager::Instance();
  for (const gamepb::BuildReward& entry : s2c.buildrewardlist()) {
    const IHomeMapView::TransformHandle anchor = view->GetBuildingRewardsTrans(entry.buildid());
    // A building without an anchor or without items is skipped, and the remaining entries still
    // play.
    if (!anchor || entry.rewarditem_size() == 0) continue;
    for (const gamepb::DropItemInfo& item : entry.rewarditem()) {
      if (item.itemnum() <= 0) continue;
      // The anchor's world position is converted through the map camera into UI space. Without a
      // UI manager a default vector is used as the start.
      Platform::Engine::Vector3 pos = ui != nullptr
                                          ? ui->WorldToUIPos(anchor.Get(), MapMain::MapCamera.Get())
                                          : Platform::Engine::Vector3{};
      // The depth from the conversion has no meaning for the effect, so the start is put at depth
      // zero.
      pos.z = 0;
      ConfigTools::ShowRewardFly(pos, item.itemid(), item.itemnum(), {}, true, nullptr, false,
                                 false);
    }
  }
}

void PlayerHomeMap::OnCleanUnlockAreaChestS2C(const gamepb::HomeCleanEventUnlockAreaChestS2C& s2c) {
  // The chests belong to the home's reward box component. Before a home exists there is nowhere to
  // put them, and the push is ignored.
  HomeMapRewardBoxComp* boxes = playerHome != nullptr ? playerHome->RewardBoxComp() : nullptr;
  if (boxes == nullptr) return;
  for (const gamepb::HomeCleanEventChest& chest : s2c.chestlist()) {
    auto box = S2cBox(playerHome.get(), chest);
    // The cell is set before the box is handed over, so the component receives a box that already
    // has its place.
    box->SetMapGrid(chest.pos());
    boxes->AppendRewardBox(box);
  }
}

void PlayerHomeMap::OnHomeCleanEventOfflineChestS2C(
    const gamepb::HomeCleanEventOfflineChestS2C& s2c) {
  HomeMapRewardBoxComp* boxes = playerHome != nullptr ? playerHome->RewardBoxComp() : nullptr;
  if (boxes == nullptr) return;
  for (const gamepb::HomeCleanEventChest& chest : s2c.chestlist()) {
    auto box = S2cBox(playerHome.get(), chest);
    // Only an unlock area chest carries a cell from the server. The others are handed over without
    // one, and both kinds go through the random position path here.
    if (chest.chesttype() == gamepb::ChestType_UnlockArea) box->SetMapGrid(chest.pos());
    boxes->AppendRandomPosRewardBox(box);
  }
}

void PlayerHomeMap::OnAppendEventChestS2C(
    const std::shared_ptr<std::vector<gamepb::HomeCleanEventChest>>& chests) {
  HomeMapRewardBoxComp* boxes = playerHome != nullptr ? playerHome->RewardBoxComp() : nullptr;
  if (chests != nullptr && boxes != nullptr) {
    for (const gamepb::HomeCleanEventChest& chest : *chests) {
      auto box = S2cBox(playerHome.get(), chest);
      // Here the chest type chooses the path: an unlock area chest is placed on the server's cell,
      // any other goes to a random position.
      if (chest.chesttype() == gamepb::ChestType_UnlockArea) {
        box->SetMapGrid(chest.pos());
        boxes->AppendRewardBox(box);
      } else {
        boxes->AppendRandomPosRewardBox(box);
      }
    }
  }
  // Runs even when there was no list or no home, so the store's waiting chests are cleared in
  // either case.
  if (PlayerHomeData* store = S2cStore()) store->ClearEnterHomeChests();
}

// ---- Requests.

void PlayerHomeMap::RequestCreateBuilding(int32_t, int32_t, CreateCallback) {
  // New buildings go through the construction component.
}

void PlayerHomeMap::RequestBuildingMovePos(const EntityRef& building, int32_t newGridIndex,
                                           MoveCallback callback) {
  // No refusal action is given, so callers who must react to a refused move need the overload
  // below.
  RequestBuildingMovePos(building, newGridIndex, std::move(callback), nullptr);
}

void PlayerHomeMap::RequestBuildingMovePos(const EntityRef& building, int32_t newGridIndex, MoveCallback callback,
                                           Action refused) {
  // Requests reach the store through HomeData(), which returns a reference, and so have no null
  // case. The push handlers use S2cStore() and test for null instead.
  HomeData().RequestBuildingMovePos(building, newGridIndex, std::move(callback), std::move(refused));
}

void PlayerHomeMap::RequestBuildingLevelUp(const EntityRef& building, Action callback) {
  HomeData().RequestBuildingLevelUp(building, std::move(callback));
}

void PlayerHomeMap::RequestBuildingSetProduct(const EntityRef& building, int32_t homePlantationCid,
                                              Action callback) {
  HomeData().RequestBuildingSetProduct(building, homePlantationCid, std::move(callback));
}

void PlayerHomeMap::RequestBuildingDispatchWorker(int64_t, int64_t, gamepb::HomeWorkerDispatchType,
                                                  bool, Action) {}

void PlayerHomeMap::RequestBuildingDischargeWorker(int64_t, int64_t, gamepb::HomeWorkerDispatchType,
                                                   bool, Action) {}

void PlayerHomeMap::RequestBuildingCollect(int64_t buildingUid, Action callback) {
  // Also the target of the script method of the same name. An empty callback is handed on as it
  // is.
  HomeData().RequestBuildingCollect(buildingUid, std::move(callback));
}

void PlayerHomeMap::RequestBuildingRecycle(const EntityRef& building, Action callback) {
  HomeData().RequestBuildingRecycle(building, std::move(callback));
}

void PlayerHomeMap::RequestCompleteHomeEventment(int64_t eventUid, bool isWorker,
                                                 EventRewardCallback callback) {
  // The reply is a list of event rewards; CompleteRewardEventment below is the caller that turns
  // it into a reward display.
  HomeData().RequestReceiveRewardEventment(eventUid, isWorker, std::move(callback));
}

void PlayerHomeMap::RequestOpenHomeRewardBox(const std::shared_ptr<HomeRewardBox>& rewardBox,
                                             BoxCallback callback) {
  // In a local home, or without a box, no request is sent and the callback is not called. Callers
  // must not wait for it.
  if (isLocal || rewardBox == nullptr) return;
  // The store answers with its own list type, which may be null, while callers of this method take
  // a plain vector. The lambda translates between the two.
  HomeData().RequestOpenHomeRewardBox(
      rewardBox->boxId,
      [callback = std::move(callback)](int64_t boxId, const RewardData::RewardList& rewards) {
        if (!callback) return;
        RewardList list;
        if (rewards != nullptr) {
          list.reserve(static_cast<size_t>(rewards->Count()));
          for (int32_t i = 0; i < rewards->Count(); ++i) list.push_back((*rewards)[i]);
        }
        // Also reached when the reply has no reward list. The caller then gets the box id with an
        // empty list, and so still learns of the answer.
        callback(boxId, list);
      });
}

// ---- Chests, reward events and construction.

void PlayerHomeMap::OpenHomeRewardBox(int64_t boxId) {
  HomeMapRewardBoxComp* boxes = playerHome != nullptr ? playerHome->RewardBoxComp() : nullptr;
  if (boxes == nullptr) return;
  // The lookup covers boxes not yet opened, so an id without such a box ends here and no request
  // goes out.
  const auto box = boxes->GetNotOpenBoxById(boxId);
  if (box == nullptr) return;
  RequestOpenHomeRewardBox(
      box, [this, alive = std::weak_ptr<char>(life)](int64_t id, const RewardList& rewards) {
        if (!alive.expired()) OnRepOpenHomeRewardBox(id, rewards);
      });
}

void PlayerHomeMap::OnRepOpenHomeRewardBox(int64_t boxId, const RewardList& rewardList) {
  // The home is looked up again instead of being carried over from the request, since it may have
  // changed by the time the reply arrives.
  HomeMapRewardBoxComp* boxes = playerHome != nullptr ? playerHome->RewardBoxComp() : nullptr;
  if (boxes != nullptr) boxes->OpenRewardBox(boxId, rewardList);
}

// Asks for the reward of a home event. The reply may cover several events: each is marked complete
// in the home, and their rewards are shown together.
void PlayerHomeMap::CompleteRewardEventment(int64_t homeRndEventUid, bool isWorker) {
  RequestCompleteHomeEventment(
      homeRndEventUid, isWorker,
      [this, alive = std::weak_ptr<char>(life),
       homeRndEventUid](const std::shared_ptr<EventRewardList>& rewardList) {
        if (alive.expired()) return;
        // A missing or empty reply is logged with the requested uid; no event is completed and
        // nothing is shown.
        if (rewardList == nullptr || rewardList->empty()) {
          Fun::OutputLog(2,
                         "RequestCompleteRewardEventmentEvent    rewardList.Count <= 0          " +
                             std::to_string(homeRndEventUid));
          return;
        }
        // Rewards from the whole reply go into one list, so the player gets one display. Two
        // events with 3 and 2 rewards give a single list of 5; equal items are not merged.
        RewardData::RewardList combined = RewardData::CreateRewardDataList();
        for (const HomeEventRewardInfo& info : *rewardList) {
          if (playerHome != nullptr)
            playerHome->HomeEventment()->CompleteRewardEventment(info.EventId);
          // The event has already been marked complete above, so one without rewards is finished
          // all the same.
          if (info.RewardList == nullptr) continue;
          for (int32_t i = 0; i < info.RewardList->Count(); ++i) {
            const auto& reward = (*info.RewardList)[i];
            if (reward == nullptr) continue;
            // The display gets fresh objects holding only id and number, so it shares no reward
            // object with the reply.
            auto copy = std::make_shared<RewardData>();
            copy->ID = reward->ID;
            copy->Num = reward->Num;
            combined->Add(std::move(copy));
          }
        }
        // Events can complete without any reward, and then no empty list is shown.
        if (combined->Count() == 0) return;
        // The event takes its arguments as an array; the combined list is its single entry.
        auto args = std::make_shared<CommonLang::Array<CommonLang::Dyn>>(1);
        (*args)[0] = CommonLang::Dyn(combined);
        GameEventManager::CallEvent("Rewards_ShowCommonList", true, args);
      });
}

void PlayerHomeMap::ConstructionNewBuilding(int32_t upgradeID, int32_t mapPos,
                                            bool jumpToBuilding) {
  if (playerHome != nullptr) playerHome->SetConstructionBuilding(upgradeID, mapPos, jumpToBuilding);
}

void PlayerHomeMap::ContinueConstrcutionBuilding(int32_t /*mapPos*/) {
  // Nothing is sent unless there is a home and it agrees that the construction can go on.
  if (playerHome == nullptr || !playerHome->CheckContinueConstructionBuilding()) return;
  HomeSelectedBuildingComp* selected = playerHome->Selected();
  // The building under construction comes from the selection component, so the map position
  // argument plays no part. No callback is passed.
  selected->RequestConstrcutionBuilding(selected->ConstructionBuildingDE(), nullptr);
}

void PlayerHomeMap::CancelConstructionBuilding() {
  if (playerHome == nullptr) return;
  HomeSelectedBuildingComp* selected = playerHome->Selected();
  // Ends the construction operation first and then takes the temporary building off the map. The
  // building is read after the cancel, so a null result means there is nothing left to remove.
  selected->CancelConstructionBuildingOperate(false);
  const auto building = selected->ConstructionBuildingDE();
  if (building != nullptr && playerHome->Constrcution() != nullptr)
    playerHome->Constrcution()->RemoveTempBuilding(building->InstanceId());
}

// Selects a building that serves the given function. It does nothing without a home, a matching
// config or a building of that kind.
void PlayerHomeMap::AutoSelectBuildingByFunction(FunctionEnum function) {
  if (playerHome == nullptr || playerHome->Constrcution() == nullptr) return;
  const auto config = ConfigTools::GetBuildingConfigByFunctionEnum(static_cast<int32_t>(function));
  if (config == nullptr) return;
  const int32_t sub = config->BuildingSub;
  // Only these four sub kinds are selected automatically. Sub kind 5 goes on, for example, while 4
  // returns and leaves the current selection alone.
  if (sub != kS2cSubGold && sub != kS2cSubFarmland && sub != kS2cSubFishGround &&
      sub != kS2cSubFishpond)
    return;
  const auto buildings = playerHome->Constrcution()->GetBySub(sub);
  if (buildings == nullptr || buildings->empty()) return;
  HomeSelectedBuildingComp* selected = playerHome->Selected();
  // The old selection is dropped only now, after a building has been found, so a failed search
  // does not cost the player the current one.
  selected->CancelSelected();
  // With several buildings of the sub kind, the first in the list is taken.
  selected->SelectedBuilding(buildings->front(), false);
}

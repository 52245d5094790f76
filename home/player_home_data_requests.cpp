// The home's requests to the game server and the steps that their replies,
// or the local home's hooks, run on the records, the live buildings and the
// workers.

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "config/config_params.h"
#include "config/config_tools.h"
#include "frame/all_to_oneself_tasks.h"
#include "frame/game_all_to_oneself_manager.h"
#include "home/building_location_comp.h"
#include "home/home_building_comps.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/home_map_host.h"
#include "home/home_selected_building_comp.h"
#include "home/home_worker_comp.h"
#include "home/player_home.h"
#include "home/player_home_data.h"
#include "home/player_home_type.h"
#include "net/error_code_logs.h"
#include "net/server_main.h"
#include "platform/engine/engine_log.h"
#include "protocol/gamepb/home_state.pb.h"
#include "ui/audio/audio_manager.h"
#include "ui/manager/ui_manager.h"

template <class TRep, class F>
void PlayerHomeData::SendRequest(const google::protobuf::Message& request, F onReply) {
  // The reply handler holds a weak reference to the store's life token. Once the token is gone, a
  // late reply is swallowed, which is what allows the handlers in this file to capture the store
  // by pointer or reference. The handler's own return value is not used.
  std::weak_ptr<char> life = requestLife;
  ServerMain::Send<TRep>(request, [life, onReply = std::move(onReply)](const TRep& rep) {
    if (!life.expired()) onReply(rep);
    return true;
  });
}

namespace {

constexpr int32_t kPhrSubKitchen = 4;

// Shows the tip of a refused reply; true when the reply was refused.
bool PhrRefused(gamepb::ErrorCode code) {
  // Code zero is the only accepted one; any other shows its tip here, so callers only need to
  // branch on the result.
  if (code == gamepb::ErrorCode(0)) return false;
  ErrorCodeLogs::Instance()->ShowErrorCodeTips(code);
  return true;
}

// Only logs. A caller whose own callback must still hear of the failure has to call it itself, as
// RequestUnlockArea does.
void PhrMissingHook(const char* request, const char* hook) {
  Platform::Engine::EngineLog::Error(std::string(request) + "  local home without " + hook);
}

void PhrCall(const PlayerHomeData::Action& action) {
  if (action) action();
}

// Gives 0 when there is no UI manager, so the caller's elapsed time then comes out as zero or
// negative for a real timestamp.
int64_t PhrNow() {
  UIManager* ui = UIManager::Instance();
  return ui != nullptr ? ui->CurrentTime : 0;
}

// Copies id and count into new objects, so the list can outlive the reply it was built from. No
// items give an empty list, not null.
RewardData::RewardList PhrRewards(
    const google::protobuf::RepeatedPtrField<gamepb::HomeRewardItem>& items) {
  RewardData::RewardList rewards = RewardData::CreateRewardDataList();
  for (const gamepb::HomeRewardItem& item : items) {
    auto reward = std::make_shared<RewardData>();
    reward->ID = item.id();
    reward->Num = item.num();
    rewards->Add(reward);
  }
  return rewards;
}

// Both event kinds send the one id and answer with the same reward list.
template <class TReq, class TRep>
void PhrSendEventReward(PlayerHomeData& data, int64_t eventId,
                        PlayerHomeData::EventRewardAction callback) {
  TReq req;
  req.add_eventids(eventId);
  // The store is captured by reference, which holds only because SendRequest skips the reply once
  // the store's life token has expired. The braces below copy the rewards into a vector.
  data.SendRequest<TRep>(req, [&data, callback = std::move(callback)](const TRep& rep) {
    data.OnReceiveRewardEventmentSuccess({rep.rewards().begin(), rep.rewards().end()}, callback);
    return true;
  });
}

}  // namespace

// ---- Loading.

void PlayerHomeData::RequestAllBuildingList(Action callback) {
  SendRequest<gamepb::HomeInfoRep>(gamepb::HomeInfoReq(), [this, callback = std::move(callback)](
                                                              const gamepb::HomeInfoRep& rep) {
    OnHomeInfoRep(rep, callback);
    return true;
  });
}

void PlayerHomeData::OnHomeInfoRep(const gamepb::HomeInfoRep& rep, const Action& callback) {
  // A reply without info leaves the store as it was, and the callback is not run.
  if (!rep.has_info()) return;
  // Emptied only now: a refused or lost reply keeps the home the map shows.
  ClearRecords();
  // Set before any further push can matter, because ApplyPushNow drops pushes while this is null.
  homelandInfo = std::make_shared<gamepb::HomeInfo>(rep.info());
  SetHomelandLv(rep.info().level());
  homelandBoom = rep.info().prosperitypoint();
  // Replaced even when the reply has no fishery, so that nothing of the previous home's fishery is
  // left over.
  fisheryInfo = rep.info().has_fisheryinfo()
                    ? std::make_shared<gamepb::FisheryInfo>(rep.info().fisheryinfo())
                    : nullptr;
  RequestPageForCleanEventChest();
  StartHoldingS2C();
  PhrCall(callback);
}

void PlayerHomeData::StartRequestBuildingList(Action callback) {
  // Copied here and moved into the reply handler below. The order matters: after the move there
  // would be nothing left to store.
  BuildingReceiveFinishAction = callback;
  SendRequest<gamepb::HomeBuildingInfoRep>(
      gamepb::HomeBuildingInfoReq(),
      [callback = std::move(callback)](const gamepb::HomeBuildingInfoRep& rep) {
        // The result is ignored on purpose of flow: a refusal shows its tip and the callback still
        // runs, so whoever waits for this step is released. The buildings themselves come as
        // pushed pages through OnBuildingInfoS2C.
        PhrRefused(rep.code());
        PhrCall(callback);
        return true;
      });
}

void PlayerHomeData::StartRequestWorkerList(Action callback) {
  WorkerReceiveFinishAction = callback;
  SendRequest<gamepb::HomeWorkerInfoRep>(
      gamepb::HomeWorkerInfoReq(),
      [this, callback = std::move(callback)](const gamepb::HomeWorkerInfoRep& rep) {
        // The listener gets the reply before the callback runs, so the callback can count on
        // whatever the listener did with the workers. Without a listener the callback still runs.
        if (OnWorkerListReply) OnWorkerListReply(*this, rep);
        PhrCall(callback);
        return true;
      });
}

void PlayerHomeData::RequestPageForCleanEventChest() {
  SendRequest<gamepb::HomeCleanEventInfoRep>(gamepb::HomeCleanEventInfoReq(),
                                             [](const gamepb::HomeCleanEventInfoRep& rep) {
                                               // The reply matters only when it is refused; the
                                               // chests arrive separately, page by page, in
                                               // OnPageForEventChestS2C.
                                               PhrRefused(rep.code());
                                               return true;
                                             });
}

// ---- Buildings.

void PlayerHomeData::RequestBuildingMovePos(const EntityRef& building, int32_t newGridIndex,
                                            BuildingAction callback, Action refused) {
  if (building == nullptr) return;
  const int64_t id = building->InstanceId();
  // Shared by the local and the server path. It captures the id and not the entity, so the record
  // can be moved even if the building has left the map by the time of the reply. If the record is
  // gone, the callback is not run.
  auto success = [this, id, newGridIndex](const BuildingAction& done) {
    if (BuildingRef record = GetBuildingInfo(id)) {
      record->MapGridIndex = newGridIndex;
      if (done) done(record);
    }
  };
  if (isLocal) {
    if (!OnLocalMoveBuilding)
      return PhrMissingHook("RequestBuildingMovePos", "OnLocalMoveBuilding");
    OnLocalMoveBuilding(id, newGridIndex);
    success(callback);
    return;
  }
  gamepb::HomeBuildingMoveReq req;
  req.set_id(id);
  req.set_pos(newGridIndex);
  SendRequest<gamepb::HomeBuildingMoveRep>(
      req, [success, callback = std::move(callback), refused = std::move(refused)](
               const gamepb::HomeBuildingMoveRep& rep) {
        // The refused action runs only when the server refuses, after the tip. In a local home it
        // is not used.
        if (!PhrRefused(rep.code()))
          success(callback);
        else if (refused)
          refused();
        return true;
      });
}

void PlayerHomeData::RequestBuildingLevelUp(const EntityRef& building, Action callback) {
  if (building == nullptr) return;
  const int64_t id = building->InstanceId();
  if (isLocal) {
    // A local home needs no hook here: the next level is simply the following config id, so
    // upgrade 101 becomes 102. The server path takes the new id from the reply instead.
    BuildingLevelUpStep(building, id, building->BuildingUpgradeCid() + 1, callback);
    return;
  }
  gamepb::HomeBuildingLevelUpReq req;
  req.set_buildid(id);
  // Weak, so that a pending request does not keep a removed building alive.
  std::weak_ptr<HomeBuildingDE> weak = building;
  SendRequest<gamepb::HomeBuildingLevelUpRep>(req, [this, weak, id, callback = std::move(callback)](
                                                       const gamepb::HomeBuildingLevelUpRep& rep) {
    if (!PhrRefused(rep.code())) BuildingLevelUpStep(weak.lock(), id, rep.buildcfgid(), callback);
    return true;
  });
}

void PlayerHomeData::BuildingLevelUpStep(const EntityRef& building, int64_t buildingUid,
                                         int32_t upgradeCid, const Action& callback) {
  // The record is updated first, so the map and the callback already find the new upgrade id in
  // the store. A building that is no longer live still gets its record raised.
  if (BuildingRef record = GetBuildingInfo(buildingUid)) record->UpgradeCid = upgradeCid;
  // The entity may have left the map while the reply was on its way.
  if (building != nullptr) building->SetBuildingAvatar(upgradeCid);
  if (homeMap != nullptr) homeMap->OnBuildingLvUpSuccess(buildingUid, upgradeCid);
  PhrCall(callback);
}

void PlayerHomeData::RequestBuildingSetProduct(const EntityRef& building, int32_t homePlantationCid,
                                               Action callback) {
  if (building == nullptr) return;
  if (isLocal) {
    // Copies: a hook may replace the hooks.
    const LocalSetProductHandler setProduct = OnLocalSetProduct;
    const LocalGetProductTimeHandler getProductTime = OnLocalGetProductTime;
    if (!setProduct) return PhrMissingHook("RequestBuildingSetProduct", "OnLocalSetProduct");
    if (!getProductTime) return PhrMissingHook("RequestBuildingSetProduct", "OnLocalGetProductTime");
    // Both hooks are called before the answer is checked, in this order, so the time is asked for
    // after the product has been set. A null answer changes no record and leaves the callback
    // silent.
    const auto b = setProduct(homePlantationCid);
    const int32_t productTime = getProductTime();
    if (b == nullptr) return;
    BuildingSetProductSuccess(building, *b, productTime);
    PhrCall(callback);
    return;
  }
  gamepb::HomeBuildingFarmSetPlantReq req;
  req.set_buildid(building->InstanceId());
  req.set_plantid(homePlantationCid);
  std::weak_ptr<HomeBuildingDE> weak = building;
  SendRequest<gamepb::HomeBuildingFarmSetPlantRep>(
      req,
      [this, weak, callback = std::move(callback)](const gamepb::HomeBuildingFarmSetPlantRep& rep) {
        if (PhrRefused(rep.code())) return true;
        // Product, status and workers are all changed through the live building, so a reply for
        // one that has gone is dropped along with its callback.
        if (EntityRef entity = weak.lock()) {
          BuildingSetProductSuccess(entity, rep.building(), -1);
          PhrCall(callback);
        }
        return true;
      });
}

// Starts production from the message's plant and times: first the record, then the collect
// component and status, and last the building's workers, who are sent to work. It does for a
// started product what RefreshBuildingCollectInfo undoes for a finished one. A home without a
// worker component stops before the last step.
void PlayerHomeData::BuildingSetProductSuccess(const EntityRef& building,
                                               const gamepb::HomeBuilding& b, int32_t productTime) {
  if (building == nullptr) return;
  const int64_t uid = building->InstanceId();
  if (BuildingRef record = GetBuildingInfo(uid)) {
    record->ProductCid = b.plantid();
    record->LastReceiveTime = b.rewardtime();
    record->ProgressFinishTime = b.finishtime();
  }
  if (BuildingCollectComp* collect = building->CollectComp())
    collect->SetProductInfo(b.rewardtime(), b.finishtime(), b.plantid(), productTime);
  if (BuildingStatusComp* status = building->StatusComp())
    status->ChangeStatus(BuildingStatusComp::StatusEnum::Working);
  HomeWorkerComp* workers = building->GetPlayerHome().Worker();
  if (workers == nullptr) return;
  for (const WorkerRef& worker : GetBuildingWorkerInfoList(uid))
    workers->DispatchProductionWorker(worker, PlayerHomeType::UnitStatus_Work, -1, -1, true, false);
}

void PlayerHomeData::RequestBuildingCollect(int64_t buildingUid, Action callback) {
  // Played on the press itself, before the result is known, so a refused collect sounds as well.
  if (AudioManager* audio = AudioManager::Instance()) audio->Play("SFX_Btn_Click_Receive");
  if (isLocal) {
    // Copied before the call, since the hook may replace itself while it runs. A null answer from
    // it ends the collect without the callback.
    const LocalCollectRewardHandler collectReward = OnLocalCollectReward;
    if (!collectReward) return PhrMissingHook("RequestBuildingCollect", "OnLocalCollectReward");
    const auto reply = collectReward(buildingUid);
    if (reply == nullptr) return;
    OnBuildingCollectSuccess(buildingUid, *reply, callback);
    return;
  }
  gamepb::HomeBuildingOutputRewardReq req;
  req.set_buildid(buildingUid);
  SendRequest<gamepb::HomeBuildingOutputRewardRep>(
      req, [this, buildingUid,
            callback = std::move(callback)](const gamepb::HomeBuildingOutputRewardRep& rep) {
        if (!PhrRefused(rep.code())) OnBuildingCollectSuccess(buildingUid, rep, callback);
        return true;
      });
}

// Applies a collect to the live building and does nothing if the map no longer has it. Kitchens
// are updated here from the food list; every other building takes the speed-up path, which
// refreshes the times of each product entry.
void PlayerHomeData::OnBuildingCollectSuccess(int64_t buildingUid,
                                              const gamepb::HomeBuildingOutputRewardRep& r,
                                              const Action& callback) {
  PlayerHome* home = homeMap != nullptr ? homeMap->Home() : nullptr;
  HomeConstructionComp* construction = home != nullptr ? home->Constrcution() : nullptr;
  const EntityRef building = construction != nullptr ? construction->Get(buildingUid) : nullptr;
  if (building == nullptr) return;
  if (building->BuildingSub() != kPhrSubKitchen) {
    // The callback travels along, so for these buildings it runs only when the product list is not
    // empty.
    OnBuildingSpeedUpSuccess(
        std::make_shared<RewardInfoList>(r.buildproductlist().begin(), r.buildproductlist().end()),
        callback);
    return;
  }
  // Without foods there is no new round to show; neither the hook nor the callback runs.
  if (r.foodlist().empty()) return;
  if (const DelegateKitchenCollectSuccessAction collected = KitchenCollectSuccessAction) {
    // The hook gets its own vector, copied out of the reply. It is called before the kitchen's
    // components change, so it still sees them in their earlier state.
    const std::vector<gamepb::HomeKitchenCookingInfo> foods(r.foodlist().begin(),
                                                            r.foodlist().end());
    collected(foods);
  }
  // All foods go to the hook, but only the first one sets the kitchen's times.
  const gamepb::HomeKitchenCookingInfo& food = r.foodlist(0);
  const int64_t lastReceive = food.rewardtime();
  BuildingCollectComp* collect = building->CollectComp();
  BuildingStatusComp* status = building->StatusComp();
  if (collect != nullptr) collect->SetProductInfo(lastReceive, food.finishtime(), 0, -1);
  // A positive finish time means that another dish is cooking; zero or less takes the kitchen to
  // idle and resets its menu.
  if (food.finishtime() > 0) {
    if (status != nullptr) status->ChangeStatus(BuildingStatusComp::StatusEnum::Working);
    if (collect != nullptr) {
      const int32_t interval = collect->IntervalTime();
      // A dish waits once at least one whole interval has passed since the last receive. With
      // interval 60 and last receive 1000, time 1059 gives 59 / 60 = 0 and no reward, while 1060
      // gives 1 and a reward. The test for zero comes first to avoid dividing by it.
      collect->SetRewardInfo(interval, interval != 0 && (PhrNow() - lastReceive) / interval > 0);
    }
  } else {
    if (status != nullptr) status->ChangeStatus(BuildingStatusComp::StatusEnum::Idle);
    if (collect != nullptr) collect->SetRewardInfo(0, false);
    // The map needs no check here, because the building was found through it.
    homeMap->RefreshKitchenFunMenu(buildingUid, 0, -1, 0);
  }
  // The caller hears of a kitchen collect as of any other.
  PhrCall(callback);
}

void PlayerHomeData::RequestBuildingSpeedup(int64_t buildingUid, int32_t itemCfgID, int32_t itemNum,
                                            bool isAll, Action callBack) {
  if (isLocal) {
    // A missing hook counts as a null list, which OnBuildingSpeedUpSuccess takes as nothing done:
    // no record changes and the callback is not run.
    OnBuildingSpeedUpSuccess(OnLocalBuildingSpeedUp
                                 ? OnLocalBuildingSpeedUp(buildingUid, itemCfgID, itemNum, isAll)
                                 : nullptr,
                             callBack);
    return;
  }
  gamepb::HomeBuildingSpeedProductReq req;
  req.set_buildid(buildingUid);
  req.set_itemid(itemCfgID);
  req.set_itemnum(itemNum);
  req.set_isall(isAll);
  SendRequest<gamepb::HomeBuildingSpeedProductRep>(
      req, [this, callBack = std::move(callBack)](const gamepb::HomeBuildingSpeedProductRep& rep) {
        if (!PhrRefused(rep.code()))
          OnBuildingSpeedUpSuccess(std::make_shared<RewardInfoList>(rep.buildproductlist().begin(),
                                                                    rep.buildproductlist().end()),
                                   callBack);
        return true;
      });
}

void PlayerHomeData::OnBuildingSpeedUpSuccess(const RewardInfoListRef& list,
                                              const Action& callBack) {
  // Nothing was produced, so the callback stays silent. Non-kitchen collects depend on the same
  // rule.
  if (list == nullptr || list->empty()) return;
  // Each entry brings new times for one building while the product is read from the record. An
  // entry whose building has no record is skipped without stopping the rest, and the callback runs
  // once after all of them.
  for (const gamepb::HomeBuildingRewardInfo& entry : *list)
    if (BuildingRef record = GetBuildingInfo(entry.buildid()))
      RefreshBuildingCollectInfo(entry.buildid(), entry.rewardtime(), entry.finishtime(),
                                 record->ProductCid);
  PhrCall(callBack);
}

void PlayerHomeData::RequestBuildingRecycle(const EntityRef& building, Action callback) {
  if (building == nullptr) return;
  RequestDelectBuilding(building->InstanceId(), std::move(callback));
}

// Works from the uid alone, so a building can be recycled without a live entity. In both paths the
// store changes only after the hook has run or the server has accepted.
void PlayerHomeData::RequestDelectBuilding(int64_t buildingUid, Action callBack) {
  if (isLocal) {
    if (!OnLocalDelectBuilding)
      return PhrMissingHook("RequestDelectBuilding", "OnLocalDelectBuilding");
    OnLocalDelectBuilding(buildingUid);
    OnBuildingRecycleSuccess(buildingUid, callBack);
    return;
  }
  gamepb::HomeBuildingResolveReq req;
  req.set_id(buildingUid);
  SendRequest<gamepb::HomeBuildingResolveRep>(
      req, [this, buildingUid,
            callBack = std::move(callBack)](const gamepb::HomeBuildingResolveRep& rep) {
        if (!PhrRefused(rep.code())) OnBuildingRecycleSuccess(buildingUid, callBack);
        return true;
      });
}

void PlayerHomeData::OnBuildingRecycleSuccess(int64_t buildingUid, const Action& callback) {
  const BuildingRef record = GetBuildingInfo(buildingUid);
  // A building already recycled has no record, so a repeated success for the same uid neither
  // counts the returned item again nor runs the callback.
  if (record == nullptr) return;
  // The count is raised through the record's upgrade config, so this needs the record. An item not
  // counted before starts from zero and becomes 1; without a config nothing is counted.
  if (const auto upgrade = ConfigTools::GetBuildingUpgradeConfig(record->UpgradeCid))
    BackpacksDecorateBuildingCount[upgrade->RecoveryITotem] += 1;
  // Erased before the selection component reloads its list at the end, so that the reloaded list
  // no longer finds the building.
  allBuildingDic.Erase(buildingUid);
  if (PlayerHome* home = homeMap != nullptr ? homeMap->Home() : nullptr) {
    HomeSelectedBuildingComp* selected = home->Selected();
    // The selection is cancelled while the building is still in place, ahead of its removal from
    // the map.
    if (selected != nullptr) selected->CancelSelected();
    if (HomeConstructionComp* construction = home->Constrcution()) {
      // The local reference keeps the building alive through both steps: it leaves its location
      // first, and then the construction component lets go of it.
      if (const EntityRef building = construction->Get(buildingUid)) {
        if (BuildingLocationComp* location = building->Location()) location->Remove();
        construction->SetBuilding(buildingUid, nullptr);
      }
    }
    if (selected != nullptr)
      if (const auto reload = selected->Delegate_ReloadBuildingList) reload();
  }
  PhrCall(callback);
}

void PlayerHomeData::RequestSynthesiseBuilding(int64_t targetUid, int64_t dragUid,
                                               BuildingListAction callBack) {
  if (isLocal) {
    const LocalNewBuildingMergeHandler merge = OnLocalNewBuildingMerge;
    if (!merge) {
      PhrMissingHook("RequestSynthesiseBuilding", "OnLocalNewBuildingMerge");
      // A null list tells the caller that the merge failed, in a local home as for a server
      // refusal. A merge that went through passes a list, which may be empty.
      if (callBack) callBack(nullptr);
      return;
    }
    const BuildingListRef records = merge(targetUid, dragUid);
    // A null answer from the hook is treated as a merge without results: the merged buildings are
    // still removed and the callback gets an empty list. Otherwise the hook's own list is reported
    // back, including records the store already had.
    OnBuildingMergeSuccess(targetUid, dragUid, records != nullptr ? *records : BuildingList{},
                           records != nullptr ? records : std::make_shared<BuildingList>(),
                           callBack);
    return;
  }
  gamepb::HomeNewBuildingMergeReq req;
  // Only the target goes to the server; the dragged uid is kept for removing its record when the
  // reply comes.
  req.set_src(targetUid);
  SendRequest<gamepb::HomeNewBuildingMergeRep>(
      req, [this, targetUid, dragUid,
            callBack = std::move(callBack)](const gamepb::HomeNewBuildingMergeRep& rep) {
        if (PhrRefused(rep.code())) {
          if (callBack) callBack(nullptr);
          return true;
        }
        BuildingList records;
        for (const gamepb::HomeBuilding& b : rep.buildings())
          records.push_back(HomeBuildingInfo::FromServer(b));
        // Null for the reported list makes the callback receive just the records that were newly
        // added.
        OnBuildingMergeSuccess(targetUid, dragUid, records, nullptr, callBack);
        return true;
      });
}

void PlayerHomeData::OnBuildingMergeSuccess(int64_t targetUid, int64_t dragUid,
                                            const BuildingList& records,
                                            const BuildingListRef& reported,
                                            const BuildingListAction& callBack) {
  // Removal has to come first. If the result reuses the target's uid, say 7, the old record 7 is
  // erased and the new one is then added; in the opposite order the new record would be skipped as
  // known and then erased.
  OnBuildingMergeSuccessRemoveBuilding(targetUid, dragUid);
  auto added = std::make_shared<BuildingList>();
  int32_t largest = 0;
  for (const BuildingRef& record : records) {
    if (record == nullptr) continue;
    // A building already in the store, for example because a push brought it earlier, is neither
    // added twice nor listed as added.
    if (GetBuildingInfo(record->Uid) == nullptr) {
      AppendBuilding(record);
      added->push_back(record);
    }
    // Taken over all records, the skipped ones included, so the upgrade task sees the highest
    // upgrade id of the merge. With no records it stays 0.
    largest = std::max(largest, record->UpgradeCid);
  }
  GameAllToOneselfManager::Instance()->AppendTaskToLast(
      AllToOneselfTaskGameUpgrade::CreateAllToOneselfTaskGameUpgradeByBuildingLv(largest));
  if (callBack) callBack(reported != nullptr ? reported : added);
}

void PlayerHomeData::OnBuildingMergeSuccessRemoveBuilding(int64_t targetUid, int64_t dragUid) {
  // An ordinary merge uses up exactly the two named buildings. The one-key merge below instead
  // uses up every idle building of the dragged one's kind.
  if (!CanOneKeyCompose()) {
    allBuildingDic.Erase(targetUid);
    allBuildingDic.Erase(dragUid);
    return;
  }
  const BuildingRef dragged = GetBuildingInfo(dragUid);
  // The kind to remove is read from the dragged record; without that record nothing is removed.
  if (dragged == nullptr) return;
  const int32_t upgradeCid = dragged->UpgradeCid;
  // A positive finish time spares a building, as it has production on record. With three buildings
  // of the same upgrade id and finish times 0, 0 and 500, the first two are erased and the third
  // stays.
  for (const BuildingRef& record : Buildings())
    if (record->ProgressFinishTime <= 0 && record->UpgradeCid == upgradeCid)
      allBuildingDic.Erase(record->Uid);
}

// The callback is told true or false for each outcome that is known: a missing hook or a refusal
// gives false, an accepted unlock gives true. The store's records are not changed here, so showing
// the opened area is up to the caller or the hook.
void PlayerHomeData::RequestUnlockArea(int32_t areaIndex, BoolAction callback) {
  if (isLocal) {
    const LocalUnlockAreaHandler unlock = OnLocalUnlockArea;
    if (!unlock) {
      PhrMissingHook("RequestUnlockArea", "OnLocalUnlockArea");
      if (callback) callback(false);
      return;
    }
    unlock(areaIndex);
    if (callback) callback(true);
    return;
  }
  gamepb::HomeUnlockBlockReq req;
  req.set_blockid(areaIndex);
  SendRequest<gamepb::HomeUnlockBlockRep>(
      req, [callback = std::move(callback)](const gamepb::HomeUnlockBlockRep& rep) {
        const bool ok = !PhrRefused(rep.code());
        if (callback) callback(ok);
        return true;
      });
}

// Worker events and home events use different messages of the same shape, so the flag only picks
// the types. There is no local answer: the request goes to the server in either kind of home.
void PlayerHomeData::RequestReceiveRewardEventment(int64_t eventId, bool isWorker,
                                                   EventRewardAction callback) {
  if (isWorker) {
    PhrSendEventReward<gamepb::HomeWorkerEventRewardReq, gamepb::HomeWorkerEventRewardRep>(
        *this, eventId, std::move(callback));
  } else {
    PhrSendEventReward<gamepb::HomeEventRewardReq, gamepb::HomeEventRewardRep>(*this, eventId,
                                                                               std::move(callback));
  }
}

void PlayerHomeData::OnReceiveRewardEventmentSuccess(
    const std::vector<gamepb::HomeEventReward>& list, const EventRewardAction& callback) {
  auto rewards = std::make_shared<EventRewardList>();
  for (const gamepb::HomeEventReward& entry : list) {
    // Each event has its own code, so one refused entry is left out without a tip and the others
    // still count: codes 0, 5 and 0 give two infos.
    if (entry.code() != gamepb::ErrorCode(0)) continue;
    HomeEventRewardInfo info;
    info.EventId = entry.eventid();
    info.RewardList = PhrRewards(entry.rewards());
    rewards->push_back(std::move(info));
  }
  // The list may be empty but is not null, even when every entry was refused.
  if (callback) callback(rewards);
}

void PlayerHomeData::RequestOpenHomeRewardBox(int64_t chestUid, ChestRewardAction callback) {
  // A local home has no chests to open through this request, so it returns without running the
  // callback.
  if (isLocal) return;
  // The store keeps chest uids in 64 bits while the request carries 32. The range is tested before
  // the cast, as 2147483648 would otherwise be sent as a different uid; it is logged and not sent.
  if (chestUid < std::numeric_limits<int32_t>::min() ||
      chestUid > std::numeric_limits<int32_t>::max()) {
    Platform::Engine::EngineLog::Error(
        "RequestOpenHomeRewardBox  chest uid does not fit the request  " +
        std::to_string(chestUid));
    return;
  }
  gamepb::HomeCleanEventRevReq req;
  req.set_chestuid(static_cast<int32_t>(chestUid));
  SendRequest<gamepb::HomeCleanEventRevRep>(
      req, [chestUid, callback = std::move(callback)](const gamepb::HomeCleanEventRevRep& rep) {
        // A refusal ends here quietly, with neither a tip nor the callback, unlike the requests
        // that go through PhrRefused.
        if (rep.code() != gamepb::ErrorCode(0)) return true;
        if (callback) callback(chestUid, PhrRewards(rep.rewards()));
        return true;
      });
}

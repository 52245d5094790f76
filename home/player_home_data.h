#pragma once

// PlayerHomeData: the player's home as the game server last described it
// (home info, level, prosperity, building and worker records by id, the
// fishery state, the decoration stock, the chests reported on entry), the
// hooks through which the script layer hears of changes, and the queries
// the home panels, the controller and the home logic ask of this data.
//
// One store per process, in DataMain::playerHomeData. It owns no map
// objects; the live home is reached through the controller it holds.
//
// Record maps iterate in insertion order, also after removals. The
// reused result lists (AllBuildingList, AllJobWorkerList,
// AllNoJobWorkerList) belong to the store and are refilled by each read.
//
// Threading: main thread only.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "account/reward_data.h"
#include "home/home_building_info.h"
#include "home/home_event_reward_info.h"
#include "home/home_listener_list.h"
#include "home/home_worker_info.h"
#include "map/logic_ordered_map.h"
#include "platform/engine/routine.h"

class HomeBuildingDE;
class IHomeMapHost;
namespace google::protobuf {
class Arena;
class Message;
}
namespace gamepb {
class FisheryInfo;
class HomeBuilding;
class HomeBuildingOutputRewardRep;
class HomeBuildingRewardInfo;
class HomeEventReward;
class HomeInfoRep;
class HomeCleanEventChest;
class HomeDispatchWorkerSpeedUpS2C;
class HomeEvent;
class HomeInfo;
class HomeKitchenCookingInfo;
class HomeWorkerInfo;
class HomeWorkerInfoRep;
enum HomeWorkerDispatchType : int;
class PlayerHomeLevelS2C;
class HomeBuildingInfoS2C;
class HomeBuildRewardAutoS2C;
class HomeBuildReward;
class HomeGoldOutputS2C;
class HomeFisheryRefreshS2C;
class HomeEventS2C;
class PlayerWorkerRewardS2C;
class HomeCleanEventUnlockAreaChestS2C;
class HomeCleanEventOfflineChestS2C;
class HomeCleanEventChestInfoS2C;
}  // namespace gamepb

class PlayerHomeData {
 public:
  using BuildingRef = std::shared_ptr<HomeBuildingInfo>;
  using WorkerRef = std::shared_ptr<HomeWorkerInfo>;
  using BuildingList = std::vector<BuildingRef>;
  using WorkerList = std::vector<WorkerRef>;
  using BuildingDic = LogicOrderedMap<int64_t, BuildingRef>;
  using WorkerDic = LogicOrderedMap<int64_t, WorkerRef>;
  using ChestList = std::vector<gamepb::HomeCleanEventChest>;

  using DelegateHomeExpChange = std::function<void()>;
  using DelegateHomeLevelChange = std::function<void()>;
  using DelegateHomeWorkerNumChange = std::function<void()>;
  using DelegateKitchenCollectSuccessAction =
      std::function<void(const std::vector<gamepb::HomeKitchenCookingInfo>& foods)>;
  using MoodListener = std::function<void(int32_t mood)>;
  using HomeLvListener = std::function<void(int32_t level)>;

  // Hooks of the script layer, shared by every store.
  static inline DelegateHomeExpChange HomeExpChange;
  static inline DelegateHomeLevelChange HomeLevelChange;
  static inline DelegateHomeWorkerNumChange HomeWorkerNumChange;
  static inline DelegateKitchenCollectSuccessAction KitchenCollectSuccessAction;
  static inline std::function<void()> HomelandBoomChangeAction;

  // The worker component of a quality's mood when the config gives none.
  static constexpr int32_t kNoMood = 99;

  PlayerHomeData();
  ~PlayerHomeData();
  PlayerHomeData(const PlayerHomeData&) = delete;
  PlayerHomeData& operator=(const PlayerHomeData&) = delete;

  // ---- State.
  bool IsLocal() const noexcept { return isLocal; }
  void SetIsLocal(bool value) noexcept { isLocal = value; }
  int64_t HomelandBoom() const noexcept { return homelandBoom; }
  void SetHomelandBoom(int64_t value) noexcept { homelandBoom = value; }
  int32_t HomelandLevel() const noexcept { return homelandLevel; }
  // Also writes the home level of the player's base info.
  void SetHomelandLv(int32_t lv);
  int64_t HomeCurrency() const noexcept { return mHomeCurrency; }
  void SetHomeCurrency(int64_t value) noexcept { mHomeCurrency = value; }
  void SubHomeCurrency(int32_t count) noexcept { mHomeCurrency -= count; }
  const std::shared_ptr<gamepb::HomeInfo>& HomelandInfo() const noexcept { return homelandInfo; }
  void SetHomelandInfo(std::shared_ptr<gamepb::HomeInfo> info) { homelandInfo = std::move(info); }
  const std::shared_ptr<gamepb::FisheryInfo>& FisheryInfo() const noexcept { return fisheryInfo; }
  void SetFisheryInfo(std::shared_ptr<gamepb::FisheryInfo> info) { fisheryInfo = std::move(info); }
  const std::shared_ptr<ChestList>& EnterHomeChests() const noexcept { return enterHomeChests; }
  void SetEnterHomeChests(std::shared_ptr<ChestList> chests) { enterHomeChests = std::move(chests); }
  void ClearEnterHomeChests() noexcept { enterHomeChests = nullptr; }
  IHomeMapHost* HomeMap() const noexcept { return homeMap; }
  void SetPlayerHomeMap(IHomeMapHost* map) noexcept { homeMap = map; }
  BuildingDic& AllBuildingDic() noexcept { return allBuildingDic; }
  WorkerDic& AllWorkerDic() noexcept { return allWorkerDic; }
  // True on the local home, else from the constant's player level on.
  bool CanOneKeyCompose() const;

  // Hooks of this store; each holds one callable.
  std::function<void(const gamepb::HomeEvent&)> OnEventStatusChanged;
  std::function<void()> BuildingReceiveFinishAction;
  std::function<void()> WorkerReceiveFinishAction;
  bool receiveEventChestComplete = false;

  // ---- Records. An id already present keeps its first record.
  void AppendBuilding(BuildingRef info);
  void AppendWorker(WorkerRef info);
  // Does nothing: worker records come from the worker component and the
  // script layer.
  void AddWorker(const std::vector<gamepb::HomeWorkerInfo*>& /*workers*/) {}
  void ChangeWorkerWorkingPosIndex(int64_t workerUid, int32_t index);
  // Empties both record maps and the prosperity, as a new home list does.
  void ClearRecords();

  // ---- Decoration stock. An item id never set reads 0 and is not added
  // by the read; lowering it adds it at -1.
  void SetBackpacksDecorateBuildingCount(int32_t cfgID, int32_t count);
  void SubBackpacksDecorateBuildingCount(int32_t cfgID);
  int32_t GetBackpacksDecorateBuildingCount(int32_t cfgID) const;

  // ---- Listeners.
  // A listener is removed by the id its adding gave; an unknown id is
  // ignored. Listeners are called in the order they were added.
  int32_t HomeLvChangeAddListener(HomeLvListener listener);
  void HomeLvChangeRemoveListener(int32_t listenerId);
  void CallHomeLvChange(int32_t level) const;
  // The first listener of a worker stays.
  void AddMoodListener(int64_t uid, MoodListener listener);
  void RemoveMoodListener(int64_t uid);
  // Stores the type, then tells every worker with a job, whatever its
  // quality.
  void ChangeWorkerHungryType(int32_t quality, int32_t type);
  int32_t WorkerMoodTypeOf(int32_t quality) const;
  static void RegistHomelandBoomChangeAction(std::function<void()> action);

  // ---- Building queries; "now" is the UI manager's sampled server time.
  const BuildingList& AllBuildingList();
  BuildingRef GetBuildingInfo(int64_t uid) const;
  // True while another level is possible.
  bool CheckBuildingLvIsMax(int64_t uid) const;
  int64_t GetBuildingUidByType(int32_t type);
  int64_t GetKitchenBuildingUid();
  int32_t GetFishpondBuildingUpgradeCid();
  int32_t GetBuildingSubEnumValue(int64_t uid) const;
  bool CheckHasBuildingByBuildingSub(int32_t sub);
  // Null when there is no record at all.
  std::shared_ptr<BuildingList> GetBuildingInfosByBuildingSub(int32_t sub);
  int64_t GetRecentlyBuildingUid(int32_t sub);
  int32_t GetBuildingHaveCount(int32_t baseCfgID);
  int32_t CheckMaxBuildingCount(int32_t buildingBaseCid);
  int32_t GetBuildingCountByBuildingBaseCid(int32_t buildingBaseCid);
  // Null when no record qualifies.
  std::shared_ptr<BuildingList> GetCanDispatchBuildingList();
  bool GetBuildingHasReceiveReward(int64_t uid) const;
  int64_t GetBuildingProgressFinishTime(int64_t uid) const;
  int32_t GetBuildingRemainingTime(int64_t uid) const;
  int32_t GetBuildingProgressMaxValue(int64_t uid) const;
  int64_t GetBuildingSpeedupFinishTime(bool isAll, int64_t uid);
  int64_t GetBuildingSpeedupProgressValue(bool isAll, int64_t uid);
  // The live building's worker count; 0 without a record or a live home.
  int32_t GetWorkerNumByBuildingUid(int64_t uid) const;

  // ---- Worker queries.
  WorkerRef GetWorkerInfo(int64_t uid) const;
  const WorkerList& AllJobWorkerList();
  const WorkerList& AllNoJobWorkerList();
  bool CheckNotJobWorker();
  int64_t GetLeisureWorker(const std::vector<int64_t>& idList);
  std::vector<int64_t> GetBuildingWorkerUidList(int64_t buildingUid);
  WorkerList GetBuildingWorkerInfoList(int64_t buildingUid);
  WorkerRef GetBuildingHighestLevelWorkerInfo(int64_t buildingUid);
  WorkerRef GetBuildingLvUpNeedWorkerInfo(int32_t residentCid, int32_t workerSynsCid,
                                          const std::vector<int64_t>& excludeUids);
  WorkerRef GetCanDispatchWorker(int32_t quality);
  int64_t GetWorkerJobFinishTime(int64_t workerUid) const;
  bool CheckWorkerUpgrade(int32_t quality);
  bool CheckAllWorkerUpgrade();
  // Level -> free workers of that level that merge upward.
  std::map<int32_t, int32_t> GetLeisureWorkerMergeShowDic(bool isMan);
  float GetBuildingHourLyOutputGain(int64_t buildingUid);
  // The units in the worker order of their records; units without a record
  // are dropped. `uidOf` gives a unit's worker id.
  template <class Unit, class UidOf>
  std::vector<Unit> SortWorkerUnitList(const std::vector<Unit>& units, UidOf uidOf) const;
  int32_t GetWorkerMoodType(int64_t uid) const;
  int32_t GetWorkerInfoLevel(int64_t /*uid*/) const { return 0; }
  bool CheckWorkerGender(int64_t /*uid*/, int64_t /*targetUid*/) const { return false; }

  // Worker order: synthesis id descending, resident id, then uid ascending.
  static bool WorkerOrderLess(const HomeWorkerInfo& a, const HomeWorkerInfo& b) noexcept;

  // ==== Home requests (player_home_data_requests.cpp) ====
  // Each request goes out through ServerMain with a one-shot reply
  // handler. A reply whose code is not 0 shows its tip and changes
  // nothing; only the unlock (false) and the merge (none) still call back.
  // On the local home the hooks below answer at once and the same success
  // steps run; a request whose hook is missing logs and is answered like
  // an error reply.
  using EntityRef = std::shared_ptr<HomeBuildingDE>;
  using Action = std::function<void()>;
  using BuildingAction = std::function<void(const BuildingRef& record)>;
  using BuildingListRef = std::shared_ptr<BuildingList>;
  using BuildingListAction = std::function<void(const BuildingListRef& added)>;
  using BoolAction = std::function<void(bool success)>;
  using EventRewardList = std::vector<HomeEventRewardInfo>;
  using EventRewardAction = std::function<void(const std::shared_ptr<EventRewardList>& rewards)>;
  using RewardInfoList = std::vector<gamepb::HomeBuildingRewardInfo>;
  using RewardInfoListRef = std::shared_ptr<RewardInfoList>;
  using ChestRewardAction =
      std::function<void(int64_t chestUid, const RewardData::RewardList& rewards)>;

  using LocalWorkerDispatchHandler = std::function<std::shared_ptr<gamepb::HomeBuildingRewardInfo>(
      int64_t workerUid, int64_t buildingUid, int32_t plantCfgId, int32_t consoleIndex)>;
  using LocalNewBuildingMergeHandler = std::function<BuildingListRef(int64_t targetUid, int64_t dragUid)>;
  using LocalCollectRewardHandler =
      std::function<std::shared_ptr<gamepb::HomeBuildingOutputRewardRep>(int64_t buildingUid)>;
  using LocalSetProductHandler = std::function<std::shared_ptr<gamepb::HomeBuilding>(int32_t plantCfgId)>;
  using LocalGetProductTimeHandler = std::function<int32_t()>;
  using LocalWorkerMergeHandler = std::function<WorkerRef(int64_t workerUid, int64_t targetWorkerUid)>;
  using LocalUnlockAreaHandler = std::function<void(int32_t areaId)>;

  // Local hooks; none by default.
  std::function<BuildingRef(int32_t upgradeCfgID, int32_t position)> OnLocalCreateBuilding;
  std::function<BuildingRef(int64_t buildingUid, int32_t position)> OnLocalMoveBuilding;
  LocalNewBuildingMergeHandler OnLocalNewBuildingMerge;
  std::function<void(int64_t buildingUid)> OnLocalDelectBuilding;
  LocalWorkerDispatchHandler OnLocalWorkerDispatch;
  LocalCollectRewardHandler OnLocalCollectReward;
  std::function<RewardInfoListRef(int64_t buildingUid, int32_t itemCfgId, int32_t itemNum,
                                  bool isAll)>
      OnLocalBuildingSpeedUp;
  LocalWorkerMergeHandler OnLocalWorkerMerge;
  std::function<std::shared_ptr<std::vector<gamepb::HomeWorkerInfo>>()> OnLocalAllWorkerMerge;
  LocalUnlockAreaHandler OnLocalUnlockArea;
  std::function<std::shared_ptr<EventRewardList>(int64_t eventId)> OnLocalReceiveRewardEvent;
  LocalSetProductHandler OnLocalSetProduct;
  LocalGetProductTimeHandler OnLocalGetProductTime;

  // ==== worker list reader (home_script_glue.cpp installs it) ====
  // The script data layer's reading of the worker list reply, shared by
  // every store; it runs before the request's callback, which is the only
  // other sight of the reply. Unset: the reply makes no records.
  static inline std::function<void(PlayerHomeData& data, const gamepb::HomeWorkerInfoRep& reply)>
      OnWorkerListReply;
  // ==== end of worker list reader ====

  // Loading. The records are emptied only when the home info arrives.
  void RequestAllBuildingList(Action callback);
  void StartRequestBuildingList(Action callback);
  void StartRequestWorkerList(Action callback);
  void RequestPageForCleanEventChest();
  // The home info reply's steps; a reply without info changes nothing.
  void OnHomeInfoRep(const gamepb::HomeInfoRep& rep, const Action& callback);

  // Buildings.
  // `refused` runs when the server refuses the move (nothing changed
  // here), so the caller can put the building back.
  void RequestBuildingMovePos(const EntityRef& building, int32_t newGridIndex,
                              BuildingAction callback, Action refused = nullptr);
  void RequestBuildingLevelUp(const EntityRef& building, Action callback);
  void RequestBuildingSetProduct(const EntityRef& building, int32_t homePlantationCid,
                                 Action callback);
  void RequestBuildingCollect(int64_t buildingUid, Action callback);
  void RequestBuildingSpeedup(int64_t buildingUid, int32_t itemCfgID, int32_t itemNum, bool isAll,
                              Action callBack);
  void RequestBuildingRecycle(const EntityRef& building, Action callback);
  void RequestDelectBuilding(int64_t buildingUid, Action callBack);
  void RequestRecycleBuilding(int64_t buildingID, Action callBack) {
    RequestDelectBuilding(buildingID, std::move(callBack));
  }
  void RequestSynthesiseBuilding(int64_t targetUid, int64_t dragUid, BuildingListAction callBack);
  void RequestUnlockArea(int32_t areaIndex, BoolAction callback);
  void RequestReceiveRewardEventment(int64_t eventId, bool isWorker, EventRewardAction callback);
  // Opens a chest; its uid travels in a 32-bit field, so a uid that does
  // not fit is refused with a log. A refused reply shows nothing.
  void RequestOpenHomeRewardBox(int64_t chestUid, ChestRewardAction callback);

  void CreateBuildingSuccess() {}
  void BuildingMovePosSuccess() {}
  void BuildingLevelUpSuccess() {}

  // Success steps.
  void BuildingLevelUpStep(const EntityRef& building, int64_t buildingUid, int32_t upgradeCid,
                           const Action& callback);
  void BuildingSetProductSuccess(const EntityRef& building, const gamepb::HomeBuilding& b,
                                 int32_t productTime);
  void OnBuildingCollectSuccess(int64_t buildingUid, const gamepb::HomeBuildingOutputRewardRep& r,
                                const Action& callback);
  void OnBuildingSpeedUpSuccess(const RewardInfoListRef& list, const Action& callBack);
  void OnBuildingRecycleSuccess(int64_t buildingUid, const Action& callback);
  void OnBuildingMergeSuccessRemoveBuilding(int64_t targetUid, int64_t dragUid);
  // The merge steps on new records; the callback gets `reported`, or the
  // added records when `reported` is null.
  void OnBuildingMergeSuccess(int64_t targetUid, int64_t dragUid, const BuildingList& records,
                              const BuildingListRef& reported, const BuildingListAction& callBack);
  void OnReceiveRewardEventmentSuccess(const std::vector<gamepb::HomeEventReward>& list,
                                       const EventRewardAction& callback);
  // Sends `request` with a one-shot handler for TRep that runs `onReply`
  // only while this store lives; a reply for a dropped store is consumed.
  template <class TRep, class F>
  void SendRequest(const google::protobuf::Message& request, F onReply);

 private:
  std::shared_ptr<char> requestLife = std::make_shared<char>(0);

 public:
  // ==== end of home requests ====

  // ==== Home pushes (player_home_data_pushes.cpp) ====
  // The store takes the home's pushes from the game connection for the
  // whole game and hands each to the controller's handler below. From a
  // home info reply until the replay, pushes are held in arrival order;
  // before the first home info reply they are dropped. Chest pages are
  // gathered at once, never held. Only the newest store holds the
  // connection's handlers of these types; dropping it releases them.
  template <class T>
  using PushHandler = std::function<void(const T&)>;
  using MessageRef = std::shared_ptr<google::protobuf::Message>;
  using MessageList = std::vector<MessageRef>;

  // The controller's handlers; unset ones drop their pushes.
  PushHandler<gamepb::PlayerHomeLevelS2C> OnPlayerHomeLevel;
  PushHandler<gamepb::HomeBuildingInfoS2C> OnHomeBuildingInfo;
  PushHandler<gamepb::HomeBuildRewardAutoS2C> OnHomeBuildRewardAuto;
  PushHandler<gamepb::HomeGoldOutputS2C> OnHomeGoldOutput;
  PushHandler<gamepb::HomeFisheryRefreshS2C> OnHomeFisheryRefresh;
  PushHandler<gamepb::HomeEventS2C> OnHomeEvent;
  PushHandler<gamepb::PlayerWorkerRewardS2C> OnPlayerWorkerReward;
  PushHandler<gamepb::HomeDispatchWorkerSpeedUpS2C> OnHomeDispatchWorkerSpeedUp;
  PushHandler<gamepb::HomeCleanEventUnlockAreaChestS2C> OnHomeCleanEventUnlockAreaChest;
  PushHandler<gamepb::HomeCleanEventOfflineChestS2C> OnHomeCleanEventOfflineChest;
  std::function<void(const std::shared_ptr<ChestList>& chests)> OnAppendEventChest;

  // Release-then-catch of every push type; run by the constructor.
  void RegistHomelandS2C();
  // Releases the push types while this store holds them.
  void ReleaseHomelandS2C();
  // The store whose handlers the connection holds; null when none.
  static PlayerHomeData* PushOwner() noexcept;

  // The connection's handlers.
  void OnPlayerHomeLevelS2C(const gamepb::PlayerHomeLevelS2C& m);
  void OnBuildingInfoS2C(const gamepb::HomeBuildingInfoS2C& m);
  void OnHomeBuildRewardAutoS2C(const gamepb::HomeBuildRewardAutoS2C& m);
  void OnHomeGoldOutputS2C(const gamepb::HomeGoldOutputS2C& m);
  void OnHomeFisheryRefreshS2C(const gamepb::HomeFisheryRefreshS2C& m);
  void OnHomeEventS2C(const gamepb::HomeEventS2C& m);
  // The pushed workers become records (new uids after the highest one)
  // when the push is applied, whether or not a handler is set.
  void OnPlayerWorkerRewardS2C(const gamepb::PlayerWorkerRewardS2C& m);
  void OnHomeDispatchWorkerSpeedUpS2C(const gamepb::HomeDispatchWorkerSpeedUpS2C& m);
  void OnCleanUnlockAreaChestS2C(const gamepb::HomeCleanEventUnlockAreaChestS2C& m);
  void OnCleanOfflineChestS2C(const gamepb::HomeCleanEventOfflineChestS2C& m);
  void OnPageForEventChestS2C(const gamepb::HomeCleanEventChestInfoS2C& m);

  // Holding: none when nothing is held. A home info reply starts it; one
  // that comes while holding keeps what is held.
  const std::shared_ptr<MessageList>& LoadingCacheS2CList() const noexcept {
    return loadingCacheS2CList;
  }
  void StartHoldingS2C();
  // Hands every held push to its handler in arrival order, ends holding,
  // then waits one frame.
  Platform::Engine::Routine TodoCacheS2C();
  void ClearAllCacheS2C() noexcept {
    loadingCacheS2CList = nullptr;
    holdArena = nullptr;
  }

  // Store-side updates the controller's handlers and the scripts call.
  void InvokePlayerHomeLevelS2C(const gamepb::PlayerHomeLevelS2C& m);
  void InvokeHomeGoldOutputS2C(const gamepb::HomeGoldOutputS2C& m);
  void RefreshBuildingRewardTime(const gamepb::HomeBuildReward& reward);
  // A finish at or after now keeps the building working; an earlier one
  // idles it and sends its workers to rest.
  void RefreshBuildingCollectInfo(int64_t uid, int64_t receiveTime, int64_t finishTime,
                                  int32_t productCid);
  // isFull has no effect.
  void ChangeNextKitchenProgress(int64_t receiveTimeMS, int64_t finishTimeMS, int32_t intervalTime,
                                 bool hasReward, bool isFull, int32_t makeTime,
                                 int32_t rewardItemCid);

 private:
  // The held rule; true when m is to be applied now.
  template <class T>
  bool ApplyPushNow(const T& m);
  template <class T>
  void HoldOrForward(const T& m, const PushHandler<T>& handler);
  // The pushed workers become records, then the handler hears of them.
  void ApplyWorkerReward(const gamepb::PlayerWorkerRewardS2C& m);
  // Hands one held push to its handler; other types are skipped.
  void ReplayS2C(const google::protobuf::Message& m);

  std::shared_ptr<MessageList> loadingCacheS2CList;
  // Where the held copies live; shared by every held message.
  std::shared_ptr<google::protobuf::Arena> holdArena;
  // The held push TodoCacheS2C is handing on.
  const google::protobuf::Message* replaying = nullptr;
  // The store that holds the connection's push handlers.
  static inline PlayerHomeData* pushOwner = nullptr;

 public:
  // ==== end of home pushes ====

 private:
  bool isLocal = false;
  int64_t homelandBoom = 0;
  int32_t homelandLevel = 0;
  int64_t mHomeCurrency = 0;
  std::map<int32_t, int32_t> BackpacksDecorateBuildingCount;
  std::shared_ptr<gamepb::HomeInfo> homelandInfo;
  IHomeMapHost* homeMap = nullptr;
  std::shared_ptr<ChestList> enterHomeChests;
  BuildingDic allBuildingDic;
  BuildingList allBuildingList;
  std::shared_ptr<gamepb::FisheryInfo> fisheryInfo;
  HomeListenerList<int32_t> HomeLvChangeAction;
  WorkerDic allWorkerDic;
  WorkerList allJobWorkerList;
  WorkerList allNoJobWorkerList;
  LogicOrderedMap<int64_t, std::shared_ptr<MoodListener>> workerMoodListenerDic;
  std::map<int32_t, int32_t> workerMoodTypeDic;

  // The records in map order.
  BuildingList Buildings();
  WorkerList Workers();
  // The UI manager's sampled server time (ms); 0 without a UI manager.
  static int64_t Now();
  std::vector<BuildingRef> SpeedupChosen(bool isAll, int64_t uid);
  void FillSortedWorkers(WorkerList& list, bool withJob);

 public:
  // ==== Local operations and worker bindings (player_home_data_local.cpp) ====
  // They change the live home directly and send nothing; without a live
  // home (or the component asked for) they do nothing beyond the records.
  using CloudCallback = std::function<void(const std::shared_ptr<std::vector<int32_t>>& grids)>;
  using MergeAction = std::function<void(int64_t workerUid)>;

  // Local home buildings. `exist`: the entity is already filed in the
  // construction component.
  void LocalAppendBuilding(const BuildingRef& record, Action finishCallback, bool exist);
  void LocalRemoveBuilding(int64_t buildingId);
  void LocalUnlockCloud(int32_t areaId, CloudCallback callback);

  // Scripted workers; a unit that is not listed is left alone.
  void LocalAppendViewWorker(int64_t workerUnitId, int32_t unitCid, int32_t mapLocation);
  void RemoveViewWorker(int64_t workerUid);
  void LocalWorkerMoveTo(int64_t workerUid, int32_t moveToMapLocation, int32_t moveSpeed,
                         Action OnMoveStart, Action OnMoveFinished);
  void LocalWorkerFaceTo(int64_t workerUnitId, int64_t targetUnitId);
  void LocalWorkerMoveFinishFaceTo(int64_t workerUnitId, int64_t targetUnitId);
  // -1 left, 1 right; any other value leaves the facing.
  void LocalWorkerFaceToForce(int64_t workerUnitId, int32_t force);
  void LocalWorkerSetMapLocation(int64_t workerUnitId, int32_t mapLocation);

  // Fresh values for the script layer's local hooks.
  static RewardInfoListRef CreatePBRewardInfoList();
  static std::shared_ptr<gamepb::HomeDispatchWorkerSpeedUpS2C> CreateHomeDispatchWorkerSpeedUpS2C();

  // Worker bindings, kept in step with the script layer and the worker
  // component.
  void BuildingDispatchWorkerSuccess(int64_t buildingUid, int64_t workerUid,
                                     gamepb::HomeWorkerDispatchType dispatchType, bool showInvalid);
  void BuildingDischargeWorkerSuccess(int64_t buildingUid, int64_t workerUid,
                                      gamepb::HomeWorkerDispatchType dispatchType,
                                      bool showInvalid);
  void BuildingWorkerJobFinish(int64_t workerUid);
  void AppendDataWorker(const WorkerRef& record);
  void OnWorkerMergeSuccess(int64_t workerUid, int64_t targetWorkerUid, const WorkerRef& record,
                            MergeAction callBack);
  // ==== end of local operations ====
};

template <class Unit, class UidOf>
std::vector<Unit> PlayerHomeData::SortWorkerUnitList(const std::vector<Unit>& units, UidOf uidOf) const {
  struct Keyed {
    Unit unit;
    WorkerRef info;
  };
  std::vector<Keyed> keyed;
  for (const Unit& unit : units) {
    if (WorkerRef info = GetWorkerInfo(uidOf(unit))) keyed.push_back({unit, std::move(info)});
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const Keyed& a, const Keyed& b) { return WorkerOrderLess(*a.info, *b.info); });
  std::vector<Unit> sorted;
  sorted.reserve(keyed.size());
  for (Keyed& k : keyed) sorted.push_back(std::move(k.unit));
  return sorted;
}

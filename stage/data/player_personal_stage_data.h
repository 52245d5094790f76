#pragma once

// PlayerPersonalStageData: the player's venture state on the personal
// stage map, loaded by a chain of six requests when the map is entered from
// the server; one lives in DataMain while the game runs.
//
// Load chain: VentureInfo, then Area, ExploreCron, Event, Building and
// Bonfire info, each sent from the reply of the one before. At its end the
// stage teams go to PlayerData::SyncTeam, the caller's callback runs once
// and "StageTeamLoadFinish" is raised.
//
// Pushes: RegistPlayerStageS2C (run by the constructor) makes the game
// connection hand the fourteen stage pushes to the handlers of the instance
// DataMain holds at that moment. From the venture info reply until
// TodoCacheS2C has run, pushes of the held kinds wait in arrival order;
// pushes that need the venture user are dropped while there is none.
// A new connection drops every handler of the connection: whoever makes
// a new one while a stage instance lives calls RegistPlayerStageS2C again.
//
// The venture user is this instance's own assembly of copies of the reply
// records; the info reply's `user` record is kept apart in UserData, and
// ChangeArmyGroup updates the groups of both so they stay alike.
//
// Threading: main thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "platform/engine/routine.h"

class SceneStageMap;
class RewardData;
class BattleReport;

namespace google::protobuf {
class Message;
}
namespace HalvoCommon {
class Formation;
}
namespace gamepb {
class UnitInfo;
class VentureAdventureBoxInfo;
class VentureArmy;
class VentureArmyEffectItemsS2C;
class VentureArmyGroup;
class VentureAreaInfoRep;
class VentureBattleResultS2C;
class VentureBattleRewardsS2C;
class VentureBonfireInfoRep;
class VentureBuildRewardAutoS2C;
class VentureBuildingInfoRep;
class VentureBuildingMonsterS2C;
class VentureCronItemRewardsS2C;
class VentureCronQuickPatrolS2C;
class VentureCronTimestampS2C;
class VentureAdventureBoxPointS2C;
class VentureEpochS2C;
class VentureEventInfoRep;
class VentureEventS2C;
class VentureExploreCronInfoRep;
class VentureInfoRep;
class VentureLampUpdateS2C;
class VentureSummonCountUpdateS2C;
class VentureSummonMonsterCountS2C;
class VentureUser;
class VentureUserData;
}  // namespace gamepb

class PlayerPersonalStageData : public std::enable_shared_from_this<PlayerPersonalStageData> {
 public:
  using Action = std::function<void()>;
  using RewardList = CommonLang::Ref<CommonLang::List<CommonLang::Ref<RewardData>>>;
  using RewardCallback = std::function<void(RewardList rewards)>;
  template <class T>
  using PushHook = std::function<void(const std::shared_ptr<const T>& push)>;
  using BattleReportHook = std::function<void(const std::shared_ptr<BattleReport>& report)>;
  using Held = std::shared_ptr<const google::protobuf::Message>;

  // Language id of the tip for a patrol reward reply without rewards.
  static constexpr int32_t kNoCronRewardLangId = 950110084;

  // The personal stage's function id; every construction reads it from
  // ConfigTools::GetEnumValue("Function", "F_PersonStage").
  static inline int32_t FuncId = 0;

  // Makes the stage data of `stageMap`, registers the stage pushes on the
  // game connection and installs the stage side of PersonalStagePort.
  explicit PlayerPersonalStageData(SceneStageMap* stageMap);
  ~PlayerPersonalStageData();
  PlayerPersonalStageData(const PlayerPersonalStageData&) = delete;
  PlayerPersonalStageData& operator=(const PlayerPersonalStageData&) = delete;

  // FuncId back to 0, the stage port uninstalled.
  static void ResetForTests();

  // --- fields the script layer sees ---
  int64_t SelectedTeamID = 0;
  PushHook<gamepb::VentureBattleRewardsS2C> OnVentureBattleRewards;
  PushHook<gamepb::VentureEpochS2C> OnVentureEpoch;
  PushHook<gamepb::VentureEventS2C> OnVentureEvent;
  PushHook<gamepb::VentureBattleResultS2C> OnVentureBattleResult;
  PushHook<gamepb::VentureArmyEffectItemsS2C> OnVentureArmyEffectItems;
  PushHook<gamepb::VentureBuildingMonsterS2C> OnVentureBuildingMonster;
  PushHook<gamepb::VentureCronItemRewardsS2C> OnVentureCronItemRewards;
  PushHook<gamepb::VentureSummonMonsterCountS2C> OnVentureBossSummonCount;
  PushHook<gamepb::VentureLampUpdateS2C> OnVentureLampUpdate;
  PushHook<gamepb::VentureBuildRewardAutoS2C> OnBuildingRewardAuto;
  PushHook<gamepb::VentureSummonCountUpdateS2C> OnStageSummonReset;
  BattleReportHook OnReceivedClientBattleReport;

  // --- properties ---
  SceneStageMap* StageMap() const noexcept { return stageMap; }
  // The assembled venture state; null until the venture info reply.
  const std::shared_ptr<gamepb::VentureUser>& StageInfo() const noexcept { return ventureUser; }
  // The `user` record of the last venture info reply; null before one.
  const std::shared_ptr<gamepb::VentureUserData>& UserData() const noexcept { return userData; }
  bool IsLoadedVUser() const noexcept { return isLoadedVUser; }
  bool PassAllStage() const noexcept { return passAllStage; }
  // The held pushes, oldest first; null while pushes are not held.
  const std::shared_ptr<std::deque<Held>>& LoadingCacheS2CList() const noexcept { return loadingCacheS2CList; }
  // Views on the patrol: 0 without a venture user or a patrol.
  int64_t HangUpRewardGetTime() const;
  int64_t HangUpRewardEndTime() const;
  int32_t QuickPatrolFreeCount() const;
  int32_t QuickPatrolCostCount() const;
  int64_t QuickPatrolRefreshTime() const;
  // The venture user's chest record (a view into the venture user, which
  // it keeps alive); null without a venture user or a chest record.
  std::shared_ptr<gamepb::VentureAdventureBoxInfo> AdventureChestInfo() const;
  // Replaces the chest record; nothing without a venture user.
  void SetAdventureChestInfo(const gamepb::VentureAdventureBoxInfo& info);

  // --- load ---
  void RequestVentureInfo(Action callback);
  // An empty stub of the battle reports: nothing is sent.
  void RequestVentureReport();
  void RequestStageInfo(Action callback);
  void RequestAreaInfo();
  void RequestMonsterInfo();
  void RequestEventInfo();
  void RequestBuildingInfo();
  void RequestBonfireInfo();
  void OnResponseVentureUser();
  void ResetStageInfo();
  void ClearAllCacheS2C() noexcept { loadingCacheS2CList = nullptr; }
  // Hands the held pushes on in arrival order, stops holding, then waits
  // one frame.
  Platform::Engine::Routine TodoCacheS2C();
  // Makes the game connection hand the stage pushes to DataMain's stage
  // data, replacing any handler of those kinds; run by the constructor.
  void RegistPlayerStageS2C();

  // --- the script layer's requests; callbacks run on success only ---
  void ReqVentureCronReward(Action callback);
  void ReqStageQuickPatrol(Action callback);
  void ReqOpenAdventureChest(RewardCallback callback);
  void ReqUpAdventureChest(Action callback);
  void ReqSpeedUpAdventureChest(int32_t itemID, int32_t num, Action callback);
  void ReqStageFateChoice(int32_t stageAreaId, int32_t choiceIndex, Action callback);

  // --- pushes ---
  void OnVentureBattleRewardsS2C(const gamepb::VentureBattleRewardsS2C& push);
  void OnVentureCronItemRewardsS2C(const gamepb::VentureCronItemRewardsS2C& push);
  void OnVentureEpochS2C(const gamepb::VentureEpochS2C& push);
  void OnVentureBuildingMonsterS2C(const gamepb::VentureBuildingMonsterS2C& push);
  void OnVentureBuildingAutoReward(const gamepb::VentureBuildRewardAutoS2C& push);
  void OnVentureEventS2C(const gamepb::VentureEventS2C& push);
  void OnVentureBattleResultS2C(const gamepb::VentureBattleResultS2C& push);
  void OnQuickPatrolChangeS2C(const gamepb::VentureCronQuickPatrolS2C& push);
  void OnAdventureChestUpdateS2C(const gamepb::VentureAdventureBoxPointS2C& push);
  void OnStageBossSummonContS2C(const gamepb::VentureSummonMonsterCountS2C& push);
  void OnVentureLampUpdateS2C(const gamepb::VentureLampUpdateS2C& push);
  void OnStageSummonResetS2C(const gamepb::VentureSummonCountUpdateS2C& push);
  void OnVentureArmyEffectItemsS2C(const gamepb::VentureArmyEffectItemsS2C& push);
  void OnHangupTimeUpdateS2C(const gamepb::VentureCronTimestampS2C& push);
  void OnReceiveBattleReport(const std::shared_ptr<BattleReport>& report);

  // --- teams and armies ---
  // Raises "OnSelectTeam" (the id as its one argument) when the id changes.
  void ChangeSelectedTeam(int64_t teamID);
  void ChangeArmyGroup(const gamepb::VentureArmyGroup& armyGroup);
  // The player's formation of the stage team `teamId`; null without one.
  CommonLang::Ref<HalvoCommon::Formation> GetArmyFormation(int64_t teamId) const;
  // The venture user's first army of `unitId` (a view into the venture
  // user); null without one.
  std::shared_ptr<gamepb::VentureArmy> GetVentureUserArmy(int64_t unitId) const;

  // --- local venture state (the tutorial stage) ---
  static std::shared_ptr<gamepb::VentureUser> CreateLocalVentureUser();
  void SetLocalVentureUser(std::shared_ptr<gamepb::VentureUser> user);
  void SetLocalPassedArea(const std::vector<int32_t>& areaIdList);
  void SetLocalVentureArea(int32_t areaId, int32_t ventureStageLv, bool isUnlockAll,
                           const std::vector<int32_t>& unlockFogList);
  void AppendLocalExploreVentureArmy(int64_t armyId, int32_t mapLocation);
  void AppendLocalVentureArmyGroup(int64_t armyId, const std::vector<gamepb::UnitInfo>& units);

 private:
  // Sends `request`; the reply reaches `apply` while this instance lives.
  template <class TRep, class F>
  void SendFor(const google::protobuf::Message& request, F apply);
  // The held rule: true when `push` is taken into the queue (and goes no
  // further now).
  bool HoldPush(const google::protobuf::Message& push);
  // Hands one held push to its hook.
  void ReplayHeld(const google::protobuf::Message& push);
  void ApplyBattleResult(const gamepb::VentureBattleResultS2C& push);

  void OnVentureInfoRep(const gamepb::VentureInfoRep& rep);
  void OnAreaInfoRep(const gamepb::VentureAreaInfoRep& rep);
  void OnCronInfoRep(const gamepb::VentureExploreCronInfoRep& rep);
  void OnEventInfoRep(const gamepb::VentureEventInfoRep& rep);
  void OnBuildingInfoRep(const gamepb::VentureBuildingInfoRep& rep);
  void OnBonfireInfoRep(const gamepb::VentureBonfireInfoRep& rep);

  SceneStageMap* stageMap;
  std::shared_ptr<gamepb::VentureUserData> userData;
  std::shared_ptr<gamepb::VentureUser> ventureUser;
  bool isLoadedVUser = false;
  bool passAllStage = false;
  std::shared_ptr<std::deque<Held>> loadingCacheS2CList;
  Action reqVentureUserCallback;
  // Replies that arrive after this instance is gone are dropped.
  std::shared_ptr<char> life = std::make_shared<char>(0);
};

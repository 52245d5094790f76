#pragma once

// DataMain: the data centre of the logged-in player. Its statics hold the
// player's data for the whole client; its one instance (an engine
// component) runs the staged enter-game load and the reload after a
// reconnect, and each frame the update functions the script layer
// registered.
//
// The enter-game load: after SetUserData the script layer's loading task
// calls LoadUpdate once a frame. Step 0 reports 15 %, step 1 loads the
// mails and the player data (30 %), step 2 follows the script layer's own
// data load through FuncLuaDataTotalLoadCount and FuncLuaDataLoadProgress:
// 30 + 69 × loaded ÷ total, then 100 % once the loaded count reaches the
// total. While the total is below 1 (an unset hook gives 0) step 2 waits.
//
// Update functions run each frame from the last registered to the first.
// One that returns true, or throws (logged), is dropped. One registered
// during the walk first runs in the next frame; one cleared during the
// walk does not run again. A script function counts as registered once
// however often it is passed; so does a plain function; any other native
// callable is an entry of its own.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/lang/str.h"
#include "game_utils/ports/data_tools.h"
#include "game_utils/ports/hook_slot.h"
#include "platform/engine/component.h"

class ClientBattleCenter;
class GameBattleReport;
class GameGuideData;
class IPlayerMails;
class PlayerData;
class PlayerHomeData;
class PlayerPersonalStageData;

namespace gamepb {
class EnterQXGameRep;
class PersonalBaseInfo;
class VentureArmyGroup;
}
namespace Platform::Engine {
class ComponentRegistry;
}

class DataMain : public Platform::Engine::Behaviour {
 public:
  using BaseInfo = std::shared_ptr<const gamepb::PersonalBaseInfo>;
  using EnterGameRep = std::shared_ptr<const gamepb::EnterQXGameRep>;

  // Hooks the script layer installs.
  using LuaDataLoadSuccess = std::function<bool()>;
  using LuaDataClearLoad = std::function<void()>;
  using LuaDataLoadProgress = std::function<int32_t()>;
  using LuaDataTotalLoadCount = std::function<int32_t()>;
  using LuaStartDataLoad = std::function<void()>;
  using OnResetMainUIload = std::function<void()>;
  // An update function: true when it is done and can be dropped.
  using HandlerUpdateFunc = std::function<bool()>;
  // Told the number of script data items loaded so far.
  using LoadStepCallback = std::function<void(int32_t index)>;
  using ArmyGroup = std::shared_ptr<const gamepb::VentureArmyGroup>;
  using DelegateSyncTeamGroup = std::function<void(const std::vector<ArmyGroup>& groups)>;
  using DelegateReqChangeTeamGroup = std::function<void(ArmyGroup group, std::function<void()> callback)>;

  // --- static holders ---
  static inline int64_t userID = 0;
  static inline BaseInfo lastUserInfo;
  static inline BaseInfo userInfo;
  static inline std::shared_ptr<GameGuideData> guideData;
  static inline int32_t serverOpenTime = 0;
  static inline std::shared_ptr<IPlayerMails> playerMails;
  static inline std::shared_ptr<PlayerData> playerData;
  // The home's data store; made by the home map controller, dropped by the
  // tutorial's local home. The account's reset leaves it.
  static inline std::shared_ptr<PlayerHomeData> playerHomeData;
  // The venture state of the personal stage; made by the stage map's first
  // entry from the server.
  static inline std::shared_ptr<::PlayerPersonalStageData> PlayerPersonalStageData;
  // The client battle records of the whole run; never replaced.
  static const std::shared_ptr<ClientBattleCenter> ClientBattles;
  // The battle reports of the whole run; never replaced.
  static const std::shared_ptr<GameBattleReport> gameBattleReport;
  // The component the engine made; null while there is none.
  static inline DataMain* Instance = nullptr;

  // Takes the stage teams when the venture user arrives.
  static inline GameUtils::HookSlot<DelegateSyncTeamGroup> SyncTeamGroup;
  // Takes a saved team and the action to run once it is applied.
  static inline GameUtils::HookSlot<DelegateReqChangeTeamGroup> ReqChangeTeamGroup;
  // Held for the script layer; never called here.
  static inline GameUtils::HookSlot<LuaDataLoadSuccess> FuncLuaLoadSuccess;
  // Called by ResetAllData.
  static inline GameUtils::HookSlot<LuaDataClearLoad> FuncLuaClearLoad;
  // Script data items loaded so far / to load.
  static inline GameUtils::HookSlot<LuaDataLoadProgress> FuncLuaDataLoadProgress;
  static inline GameUtils::HookSlot<LuaDataTotalLoadCount> FuncLuaDataTotalLoadCount;
  // Held for the script layer; never called here.
  static inline GameUtils::HookSlot<LuaStartDataLoad> FuncLuaStartLoad;
  // Set and used by the main panel.
  static inline GameUtils::HookSlot<OnResetMainUIload> ResetMainUI;
  // Takes the new enter-game reply of the reload after a reconnect.
  static inline GameUtils::HookSlot<DataTools::SetEnterGameRepToLuaHandler> SetEnterGameRepToLua;

  // userInfo = lastUserInfo = info, userID = its userID, the load back at
  // step 0, then CreatePlayerData.
  static void SetUserData(BaseInfo info);
  // userInfo = info and the load back at step 0; nothing else.
  static void ReSetUserData(BaseInfo info);
  // Creates guideData when there is none, then hands it the words.
  static void SetGameGuideStep(std::span<const uint64_t> words);
  // Creates playerData when there is none.
  static void CreatePlayerData();

  // Returns true iff `userId` is the player's.
  static bool isMy(int64_t userId) noexcept { return userId == userID; }
  // Returns true iff `unionId` is not 0 and is the base info's union.
  static bool isMyUnion(int64_t unionId);
  static bool isEnemy(int64_t userId, int64_t unionId) { return !isMy(userId) && !isMyUnion(unionId); }

  // The base info's userID / homeLevel; 0 without base info.
  static int64_t PlayerID();
  static int32_t PlayerHomeLv();
  // Writes the base info's homeLevel; nothing without base info.
  static void SetPlayerHomeLv(int32_t level);

  // A random tip of the constant table's LoginRndWord list as language
  // text, drawn with the shared engine random (Fun::RandomRange); empty
  // when the table or the list is missing or the list is empty.
  static std::string GetLoadingTips();

  DataMain();
  ~DataMain() override;
  DataMain(const DataMain&) = delete;
  DataMain& operator=(const DataMain&) = delete;
  // Registers the component as "DataMain".
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // One step of the enter-game load; `loadStep` (may be empty) is told the
  // loaded count in step 2.
  void LoadUpdate(const LoadStepCallback& loadStep = {});
  // One step of the reload after a reconnect; true once it is complete.
  // `rep` is handed over by the caller's own hook and not read here.
  bool ReLoadData(const EnterGameRep& rep, const LoadStepCallback& loadStep = {});
  void ResetLoadProgress();
  // Drops the loaded player data: calls FuncLuaClearLoad, puts the load
  // back at 0, drops the pending list and playerData and releases the
  // mails. The user's id and infos and the guide steps stay.
  void ResetAllData();
  void loadAllNotRequestData();
  void LoadAllRequestData();
  // Removes `name` from the pending list of step 1, if it is there.
  void requestModelOver(const std::string& name);

  void ReigstHandlerUpdateFunc(HandlerUpdateFunc func);
  void ClearHandlerUpdateFunc(const HandlerUpdateFunc& func);
  // Forgets every update function kept as a script function (their state
  // is going away); native ones stay.
  void ForgetScriptUpdateFuncs();
  size_t UpdateFuncCount() const;

  void MapLoadFinished() { isMapLoadFinished = true; }
  void DisposeMap() { isMapLoadFinished = false; }
  void Stop() {}

  int32_t Progress() const noexcept { return progress; }
  bool IsFinished() const noexcept { return isFinished; }
  // The loading panel's caption: the built-in language text 201.
  CommonLang::Str LoadDesc() const;
  int32_t CurrentLoadStep() const noexcept { return currentLoadStep; }
  // The pending request names of step 1; none outside it.
  const std::optional<std::vector<std::string>>& RequestModelList() const noexcept { return requestModelList; }
  int32_t TotalRequestCount() const noexcept { return totalRequestCount; }
  bool IsMapLoadFinished() const noexcept { return isMapLoadFinished; }
  int32_t ReloadStep() const noexcept { return reloadStep; }
  void SetReloadStep(int32_t step) noexcept { reloadStep = step; }

  // Held for the script layer.
  bool OpenPlayerGuide = false;
  int32_t PlayerGuideStamp = 1;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct UpdateEntry;

  // Step 2 of either load; true once the loaded count reaches the total.
  bool LoadScriptData(const LoadStepCallback& loadStep);
  // Drops entries marked removed; not during a walk.
  void SweepUpdateFuncs();

  int32_t currentLoadStep = 0;
  std::optional<std::vector<std::string>> requestModelList;
  bool isMapLoadFinished = false;
  std::vector<std::shared_ptr<UpdateEntry>> updateFuncs;
  int32_t progress = 0;
  bool isFinished = false;
  int32_t totalRequestCount = 0;
  int32_t reloadStep = 0;
  bool mWalking = false;  // the frame's walk over updateFuncs is running
};

// A timed check the script layer keeps: when it ends and under which key.
struct UpdateCheckData {
  int64_t endTime = 0;
  std::string eventKey;
};

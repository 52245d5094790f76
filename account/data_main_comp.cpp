/*
 * Keeps the player's static data and drives two staged loads plus a per-frame walk over update
 * functions. LoadUpdate advances by currentLoadStep and ReLoadData by reloadStep, yet both go
 * through the same helpers and end in LoadScriptData, which writes the shared progress. The static
 * holders outlive the component, so the static methods check Instance before touching its load
 * step. Update functions are marked as removed first and erased only outside the walk.
 */
#include <algorithm>
#include <exception>
#include <utility>

#include "account/data_main.h"
#include "account/client_battle_center.h"
#include "account/game_guide_data.h"
#include "account/player_data.h"
#include "account/ports/chat_login_port.h"
#include "account/ports/player_mails_port.h"
#include "base/lang/numeric.h"
#include "config/config_main.h"
#include "config/constant_config.h"
#include "frame/game_event_manager.h"
#include "frame/game_module_mgr.h"
#include "game_utils/fun.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "platform/engine/component_registry.h"
#include "platform/lua/lua_delegate.h"
#include "protocol/gamepb/player_base_info.pb.h"
#include "resources/res_main.h"

namespace {

constexpr int32_t kDmLoadDescLanguageId = 201;

}  // namespace

// Shared ownership keeps the callable alive while it runs, and the flag lets an entry be dropped
// without moving the others in the list.
struct DataMain::UpdateEntry {
  HandlerUpdateFunc func;
  bool removed = false;
};

// --- static holders ---

const std::shared_ptr<ClientBattleCenter> DataMain::ClientBattles = std::make_shared<ClientBattleCenter>();

void DataMain::SetUserData(BaseInfo info) {
  userID = info != nullptr ? info->userid() : 0;
  // Copied before the move below, which leaves info empty. Both holders then point to the same
  // record, which SetPlayerHomeLv relies on.
  lastUserInfo = info;
  userInfo = std::move(info);
  if (Instance != nullptr) Instance->currentLoadStep = 0;
  CreatePlayerData();
}

void DataMain::ReSetUserData(BaseInfo info) {
  userInfo = std::move(info);
  if (Instance != nullptr) Instance->currentLoadStep = 0;
}

void DataMain::SetGameGuideStep(std::span<const uint64_t> words) {
  if (guideData == nullptr) guideData = std::make_shared<GameGuideData>();
  guideData->SetGameGuideStep(words);
}

void DataMain::CreatePlayerData() {
  if (playerData == nullptr) playerData = std::make_shared<PlayerData>();
}

bool DataMain::isMyUnion(int64_t unionId) {
  return unionId != 0 && userInfo != nullptr && userInfo->unionid() == unionId;
}

int64_t DataMain::PlayerID() { return userInfo != nullptr ? userInfo->userid() : 0; }

int32_t DataMain::PlayerHomeLv() { return userInfo != nullptr ? userInfo->homelevel() : 0; }

void DataMain::SetPlayerHomeLv(int32_t level) {
  if (userInfo == nullptr) return;
  // The holders share the record; a changed copy takes its place in each
  // holder that had it, so readers of either see the new level.
  auto changed = std::make_shared<gamepb::PersonalBaseInfo>(*userInfo);
  changed->set_homelevel(level);
  // Compared before userInfo is replaced. After ReSetUserData the two holders may point to
  // different records, and then lastUserInfo keeps its old level.
  if (lastUserInfo == userInfo) lastUserInfo = changed;
  userInfo = std::move(changed);
}

std::string DataMain::GetLoadingTips() {
  const auto& constant = ConfigMain::constant;
  if (constant == nullptr || constant->LoginRndWord == nullptr) return std::string();
  const CommonLang::List<int32_t>& words = *constant->LoginRndWord;
  if (words.Count() == 0) return std::string();
  const int32_t index = Fun::RandomRange(0, words.Count());
  const CommonLang::Str text = ConfigToolsHooks::GetLanguageValue(words[index]);
  return text.IsNull() ? std::string() : text.str();
}

// --- the component ---

DataMain::DataMain() = default;

DataMain::~DataMain() {
  // The check keeps a dying component from clearing the pointer when another one has already taken
  // its place.
  if (Instance == this) Instance = nullptr;
}

void DataMain::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<DataMain, Platform::Engine::Behaviour>("DataMain", "DataMain");
}

void DataMain::Awake() { Instance = this; }

void DataMain::OnDestroy() {
  isMapLoadFinished = false;
  // This reaches static data too: destroying the component drops playerData and releases the mails
  // for the whole client.
  ResetAllData();
  if (Instance == this) Instance = nullptr;
}

CommonLang::Str DataMain::LoadDesc() const { return Resource::ResMain::LocalLanguage(kDmLoadDescLanguageId); }

void DataMain::LoadUpdate(const LoadStepCallback& loadStep) {
  switch (currentLoadStep) {
    case 0:
      loadAllNotRequestData();
      progress = 15;
      break;
    case 1:
      // Step 1 takes at least two calls. The first creates the pending list and reports 30; a
      // later one moves to step 2 once the list is empty. A missing list means "not started", an
      // empty one "nothing left to wait for".
      if (!requestModelList) {
        LoadAllRequestData();
        progress = 30;
        totalRequestCount = static_cast<int32_t>(requestModelList->size());
      } else if (requestModelList->empty()) {
        currentLoadStep = 2;
        requestModelList.reset();
      }
      break;
    case 2:
      LoadScriptData(loadStep);
      break;
    default:
      break;
  }
}

bool DataMain::ReLoadData(const EnterGameRep& /*rep*/, const LoadStepCallback& loadStep) {
  switch (reloadStep) {
    case 0:
      GameEventManager::CallEvent("ResetGameData", true, nullptr);
      ResetAllData();
      loadAllNotRequestData();
      reloadStep = 1;
      return false;
    case 1:
      // The reload stays in step 1, one check per call, until the chat login is up.
      if (ChatLoginPort::Get()->IsLogin()) {
        LoadAllRequestData();
        reloadStep = 2;
      }
      return false;
    case 2:
      // reloadStep stays at 2 even after this returns true, so the caller has to put it back to 0
      // through SetReloadStep before another reload can start from the beginning.
      return LoadScriptData(loadStep);
    default:
      return false;
  }
}

bool DataMain::LoadScriptData(const LoadStepCallback& loadStep) {
  const int32_t total = FuncLuaDataTotalLoadCount();
  const int32_t done = FuncLuaDataLoadProgress();
  // Also keeps the division below away from a zero total.
  if (total < 1) return false;
  if (done < total) {
    // Single precision, as the loading panel has always shown it: 1 of 3
    // is 53, where double precision would give 52.
    const float share = static_cast<float>(done) / static_cast<float>(total) * 69.0f;
    // With 1 of 2 loaded the share is 34.5, cut to 34, so progress is 64. As done is below total
    // here, the result stays under 100.
    progress = 30 + CommonLang::SaturateCast<int32_t>(share);
    if (loadStep) loadStep(done);
    return false;
  }
  // Runs before the two fields below are set, so on the first completion the callback still sees
  // the earlier progress.
  if (loadStep) loadStep(done);
  progress = 100;
  isFinished = true;
  return true;
}

void DataMain::ResetLoadProgress() {
  progress = 0;
  currentLoadStep = 0;
}

void DataMain::ResetAllData() {
  if (FuncLuaClearLoad) FuncLuaClearLoad();
  progress = 0;
  currentLoadStep = 0;
  requestModelList.reset();
  // The mail object is released but kept, so LoadAllRequestData can reset and fill the same one
  // again, whereas playerData is created anew.
  if (playerMails != nullptr) playerMails->Release();
  playerData = nullptr;
  Fun::OutputLog(3, "DataMain  ResetAllData");
}

void DataMain::loadAllNotRequestData() {
  ++currentLoadStep;
  Fun::OutputLog(1, "DataMain  loadAllNotRequestData");
}

void DataMain::LoadAllRequestData() {
  Fun::OutputLog(1, "GameReLoading  LoadAllRequestData");
  // Starts an empty list even if one was there; LoadUpdate reads its size right after this call
  // and depends on it existing.
  requestModelList.emplace();
  if (playerMails == nullptr) playerMails = PlayerMailsPort::Get()->CreatePlayerMails();
  if (playerMails != nullptr) {
    playerMails->Reset();
    playerMails->InitMails();
  }
  CreatePlayerData();
  Fun::OutputLog(1, "GameReLoading  LoadAllRequestData Finish");
}

void DataMain::requestModelOver(const std::string& name) {
  if (!requestModelList) return;
  const auto it = std::find(requestModelList->begin(), requestModelList->end(), name);
  if (it != requestModelList->end()) requestModelList->erase(it);
}

// --- update functions ---

void DataMain::ReigstHandlerUpdateFunc(HandlerUpdateFunc func) {
  if (!func) return;
  // Removed entries are skipped, so a function cleared and registered again within one walk gets a
  // fresh entry and runs from the next frame.
  for (const auto& entry : updateFuncs)
    if (!entry->removed && GameModuleSameHandler(entry->func, func)) return;
  updateFuncs.push_back(std::make_shared<UpdateEntry>(UpdateEntry{std::move(func)}));
}

void DataMain::ClearHandlerUpdateFunc(const HandlerUpdateFunc& func) {
  for (const auto& entry : updateFuncs) {
    if (!entry->removed && GameModuleSameHandler(entry->func, func)) {
      entry->removed = true;
      // One match is enough, since registration refuses a second live entry for the same handler.
      break;
    }
  }
  SweepUpdateFuncs();
}

void DataMain::ForgetScriptUpdateFuncs() {
  for (const auto& entry : updateFuncs)
    if (Platform::Lua::Delegate<bool()>::ScriptOf(entry->func) != nullptr) entry->removed = true;
  SweepUpdateFuncs();
}

size_t DataMain::UpdateFuncCount() const {
  return static_cast<size_t>(
      std::count_if(updateFuncs.begin(), updateFuncs.end(), [](const auto& entry) { return !entry->removed; }));
}

void DataMain::SweepUpdateFuncs() {
  // Erasing now would shift the indices Update is using; it calls this again once its walk has
  // ended.
  if (mWalking) return;
  std::erase_if(updateFuncs, [](const auto& entry) { return entry->removed; });
}

void DataMain::Update() {
  if (updateFuncs.empty()) return;
  // Nothing leaves the list during the walk (entries are only marked), so
  // the indices below the starting count stay put; what is appended
  // meanwhile waits for the next frame.
  mWalking = true;
  // The test comes before the decrement, so three entries are visited as 2, 1, 0 and the unsigned
  // index ends the loop at zero without wrapping into the body.
  for (size_t i = updateFuncs.size(); i-- > 0;) {
    const std::shared_ptr<UpdateEntry> entry = updateFuncs[i];  // the list may grow during the call
    if (entry->removed) continue;
    bool done = false;
    // Exceptions stop here so that the remaining functions still run and mWalking is cleared
    // afterwards; left set, it would block every later sweep.
    try {
      done = entry->func();
    } catch (const std::exception& e) {
      Fun::LogErr(e.what());
      done = true;
    } catch (...) {
      Fun::LogErr("update function failed");
      done = true;
    }
    if (done) entry->removed = true;
  }
  mWalking = false;
  SweepUpdateFuncs();
}

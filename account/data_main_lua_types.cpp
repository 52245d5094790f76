/*
 * Makes DataMain, RewardData and GameDataMgr available to scripts and cuts the ties to script
 * functions when the Lua environment is replaced. RegisterDataMainLuaTypes hands the registry one
 * binder function per class and the callback types, and registers the cleanup. DmLuaEachSlot is
 * the one list of hook slots: the binder walks it to publish them and ForgetDataMainScriptHooks
 * walks it to empty them.
 */
#include "account/data_main_lua_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "account/account_pb_marshal.h"
#include "account/data_main.h"
#include "account/game_data_mgr.h"
#include "account/reward_data.h"
#include "frame/lua_env_manager.h"
#include "game_utils/hook_slot_lua.h"
#include "net/lua_pb_view.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"
#include "protocol/gamepb/player_base_info.pb.h"
#include "protocol/gamepb/user_enter_game.pb.h"

namespace {

using Platform::Lua::ClassBinder;
using D = DataMain;

// Empties the slot only when it holds a script function; a native callable has no script behind it
// and stays installed. The signature is deduced from the slot, so one template serves hooks of
// different types.
template <class R, class... A>
void DmLuaForget(GameUtils::HookSlot<std::function<R(A...)>>& slot) {
  if (Platform::Lua::Delegate<R(A...)>::ScriptOf(slot.Get()) != nullptr) slot = nullptr;
}

// Calls `each(name, slot)` for every hook slot scripts see.
template <class F>
void DmLuaEachSlot(F&& each) {
  // A slot added here becomes both visible to scripts and part of the cleanup. A slot published
  // elsewhere would keep its script function after the Lua state it belongs to is gone.
  each("FuncLuaLoadSuccess", D::FuncLuaLoadSuccess);
  each("FuncLuaClearLoad", D::FuncLuaClearLoad);
  each("FuncLuaDataLoadProgress", D::FuncLuaDataLoadProgress);
  each("FuncLuaDataTotalLoadCount", D::FuncLuaDataTotalLoadCount);
  each("FuncLuaStartLoad", D::FuncLuaStartLoad);
  each("ResetMainUI", D::ResetMainUI);
  each("SetEnterGameRepToLua", D::SetEnterGameRepToLua);
  each("SyncTeamGroup", D::SyncTeamGroup);
  each("ReqChangeTeamGroup", D::ReqChangeTeamGroup);
}

ClassBinder<DataMain> DmLuaDataMainBinder() {
  ClassBinder<D> b("DataMain");
  // Properties without a setter, such as lastUserInfo, are read-only to scripts. Assigning
  // userInfo or userID changes just that holder: unlike SetUserData, it neither restarts the load
  // nor keeps the two in step, so isMy, which compares userID, and PlayerID, which reads userInfo,
  // can then disagree.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .StaticProperty("Instance", [] { return D::Instance; })
      .StaticProperty(
          "userID", [] { return D::userID; }, [](int64_t id) { D::userID = id; })
      .StaticProperty("lastUserInfo", [] { return D::lastUserInfo; })
      .StaticProperty(
          "userInfo", [] { return D::userInfo; }, [](D::BaseInfo info) { D::userInfo = std::move(info); })
      .StaticProperty(
          "serverOpenTime", [] { return D::serverOpenTime; }, [](int32_t time) { D::serverOpenTime = time; })
      .StaticProperty("PlayerID", &D::PlayerID)
      .StaticProperty("PlayerHomeLv", &D::PlayerHomeLv, &D::SetPlayerHomeLv);
  // The slots differ in type, so the lambda is generic and is instantiated for each signature.
  DmLuaEachSlot([&b](const char* name, auto& slot) { GameUtils::HookSlotProperty(b, name, slot); });
  b.Static("SetUserData", &D::SetUserData, {"info"})
      .Static("ReSetUserData", &D::ReSetUserData, {"info"})
      .Static(
          "SetGameGuideStep",
          [](const std::vector<int64_t>& words) {
            // Script integers carry the words' 64 bits.
            std::vector<uint64_t> bits(words.begin(), words.end());
            // The conversion keeps the bit pattern: a script's -1 arrives as a word with all 64
            // bits set. The span passed on views this local vector and is valid only during the
            // call.
            D::SetGameGuideStep(bits);
          },
          {"guideStep"})
      .Static("CreatePlayerData", &D::CreatePlayerData)
      .Static("isMy", &D::isMy, {"userId"})
      .Static("isMyUnion", &D::isMyUnion, {"unionId"})
      .Static("isEnemy", &D::isEnemy, {"userId", "unionId"});
  // Registered twice under one name because a default argument is not part of a C++ function's
  // type; the two entries let scripts leave the callback out. ReLoadData does the same.
  b.Method("LoadUpdate", [](D& main) { main.LoadUpdate(); })
      .Method(
          "LoadUpdate", [](D& main, const D::LoadStepCallback& loadStep) { main.LoadUpdate(loadStep); },
          {"loadStep"})
      .Method(
          "ReLoadData", [](D& main, const D::EnterGameRep& rep) { return main.ReLoadData(rep); }, {"rep"})
      .Method(
          "ReLoadData",
          [](D& main, const D::EnterGameRep& rep, const D::LoadStepCallback& loadStep) {
            // The result has to reach the script, which calls once per step and learns from true
            // that the reload is complete.
            return main.ReLoadData(rep, loadStep);
          },
          {"rep", "loadStep"})
      .Method("ResetLoadProgress", &D::ResetLoadProgress)
      .Method("ResetAllData", &D::ResetAllData)
      .Method("loadAllNotRequestData", &D::loadAllNotRequestData)
      .Method("LoadAllRequestData", &D::LoadAllRequestData)
      .Method("requestModelOver", &D::requestModelOver, {"name"})
      .Method("ReigstHandlerUpdateFunc", &D::ReigstHandlerUpdateFunc, {"func"})
      .Method("ClearHandlerUpdateFunc", &D::ClearHandlerUpdateFunc, {"func"})
      .Method("MapLoadFinished", &D::MapLoadFinished)
      .Method("DisposeMap", &D::DisposeMap)
      .Method("Stop", &D::Stop)
      .Method("GetLoadingTips", [](const D&) { return D::GetLoadingTips(); })
      .Property("Progress", &D::Progress)
      .Property("IsFinished", &D::IsFinished)
      .Property("LoadDesc", &D::LoadDesc)
      .Property("ReloadStep", &D::ReloadStep, &D::SetReloadStep)
      .Field("OpenPlayerGuide", &D::OpenPlayerGuide)
      .Field("PlayerGuideStamp", &D::PlayerGuideStamp);
  return b;
}

ClassBinder<RewardData> DmLuaRewardDataBinder() {
  using R = RewardData;
  // Scripts can create a RewardData and write its fields directly; the list helpers are static and
  // need no object.
  ClassBinder<R> b("RewardData");
  b.Constructor<>()
      .Field("ID", &R::ID)
      .Field("Num", &R::Num)
      .Field("Uid", &R::Uid)
      .Static("CreateRewardDataList", &R::CreateRewardDataList)
      .Static("CopyRewards", &R::CopyRewards, {"rewards"})
      .Static("CopyRewardRandomOrder", &R::CopyRewardRandomOrder, {"rewards"});
  return b;
}

ClassBinder<GameDataMgr> DmLuaGameDataMgrBinder() {
  ClassBinder<GameDataMgr> b("GameDataMgr");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .StaticProperty("Instance", [] { return GameDataMgr::Instance(); })
      .Method("Test", &GameDataMgr::Test);
  return b;
}

}  // namespace

void ForgetDataMainScriptHooks() {
  // The slots are static and are cleared even when no component exists; only the update functions
  // below need an instance.
  DmLuaEachSlot([](const char*, auto& slot) { DmLuaForget(slot); });
  if (D::Instance != nullptr) D::Instance->ForgetScriptUpdateFuncs();
}

void RegisterDataMainLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // A function-local static is initialised once, so the cleanup is added a single time however
  // often this function runs. The token itself is not read again.
  [[maybe_unused]] static const int64_t clearToken = LuaEnvManager::AddClearOnReplace(&ForgetDataMainScriptHooks);
  registry.AddBinder("DataMain", &DmLuaDataMainBinder);
  registry.AddBinder("RewardData", &DmLuaRewardDataBinder);
  registry.AddBinder("Game.DataCenter.GameDataMgr", &DmLuaGameDataMgrBinder);
  // Some of these names stand for the same C++ type: LuaDataLoadSuccess and HandlerUpdateFunc both
  // take nothing and return bool, and the two load counters both return int32_t. Each is still
  // registered under its own name.
  registry.AddHook<D::OnResetMainUIload>("DataMain::OnResetMainUIload");
  registry.AddHook<D::LuaDataLoadSuccess>("DataMain::LuaDataLoadSuccess");
  registry.AddHook<D::LuaDataClearLoad>("DataMain::LuaDataClearLoad");
  registry.AddHook<D::LuaDataLoadProgress>("DataMain::LuaDataLoadProgress");
  registry.AddHook<D::LuaDataTotalLoadCount>("DataMain::LuaDataTotalLoadCount");
  registry.AddHook<D::LuaStartDataLoad>("DataMain::LuaStartDataLoad");
  registry.AddHook<D::HandlerUpdateFunc>("DataMain::HandlerUpdateFunc");
  registry.AddHook<D::DelegateSyncTeamGroup>("DataMain::DelegateSyncTeamGroup");
  registry.AddHook<D::DelegateReqChangeTeamGroup>("DataMain::DelegateReqChangeTeamGroup");
  registry.AddHook<DataTools::SetEnterGameRepToLuaHandler>("Game.DataCenter.DataTools::SetEnterGameRepToLuaHandler");
}

/*
 * Binds the home data store, its building and worker records and its hook types for scripts. Three
 * builder functions each describe one type to a class binder; registration passes them to the type
 * registry, adds the store's holder to the data centre's binder and names the hook types.
 * Class-wide hooks and per-store hooks are each listed in one visitor, which both binding and
 * forgetting run over. Registration also arranges for the forgetting to run when the script state
 * is replaced.
 */
#include "home/player_home_data_lua_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "account/data_main.h"
#include "frame/lua_env_manager.h"
#include "home/player_home_data.h"
#include "map/script_hook_owners.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Lua::ClassBinder;
using PhdLua = PlayerHomeData;

// Function-local, so it is built on first use, whichever of binding or forgetting comes first.
// Both must go through this one object: binding passes it along with the hook list, and forgetting
// uses it to reach the stores.
ScriptHookOwners<PhdLua>& PhdLuaTouched() {
  static ScriptHookOwners<PhdLua> stores;
  return stores;
}

// Every hook of a store scripts may set, so binding and forgetting name
// the same list.
const auto PhdLuaEachLocalHook = [](auto&& fn) {
  using D = PhdLua;
  // Each hook has its own function type, so the visitor has to be generic. It receives the
  // script-side name and a member pointer, which needs a store before it means a hook.
  fn("OnLocalWorkerDispatch", &D::OnLocalWorkerDispatch);
  fn("OnLocalNewBuildingMerge", &D::OnLocalNewBuildingMerge);
  fn("OnLocalCollectReward", &D::OnLocalCollectReward);
  fn("OnLocalSetProduct", &D::OnLocalSetProduct);
  fn("OnLocalGetProductTime", &D::OnLocalGetProductTime);
  fn("OnLocalWorkerMerge", &D::OnLocalWorkerMerge);
  fn("OnLocalUnlockArea", &D::OnLocalUnlockArea);
};

// Unlike the per-store list, this one passes the address of a static variable, so a visitor can
// use the hook without having a store. A class-wide hook added here is bound and forgotten
// together.
template <class Fn>
void PhdLuaEachStaticHook(Fn&& fn) {
  using D = PhdLua;
  fn("HomeExpChange", &D::HomeExpChange);
  fn("HomeLevelChange", &D::HomeLevelChange);
  fn("HomeWorkerNumChange", &D::HomeWorkerNumChange);
  fn("KitchenCollectSuccessAction", &D::KitchenCollectSuccessAction);
}

ClassBinder<HomeBuildingInfo> PhdLuaBuildingBinder() {
  using I = HomeBuildingInfo;
  ClassBinder<I> b("HomeBuildingInfo");
  // The constructor takes no arguments: a script makes the record first and then fills it in field
  // by field.
  b.Constructor<>()
      .Field("Uid", &I::Uid)
      .Field("UpgradeCid", &I::UpgradeCid)
      .Field("MapGridIndex", &I::MapGridIndex)
      .Field("ProductCid", &I::ProductCid)
      .Field("LastReceiveTime", &I::LastReceiveTime)
      .Field("ProgressFinishTime", &I::ProgressFinishTime)
      .Field("HasRewardCanReceive", &I::HasRewardCanReceive);
  return b;
}

ClassBinder<HomeWorkerInfo> PhdLuaWorkerBinder() {
  using I = HomeWorkerInfo;
  ClassBinder<I> b("HomeWorkerInfo");
  b.Constructor<>()
      .Field("Uid", &I::Uid)
      .Field("ResidentCid", &I::ResidentCid)
      .Field("WorkerSynsCid", &I::WorkerSynsCid)
      .Field("BindBuildingUid", &I::BindBuildingUid)
      .Field("WorkingPosIndex", &I::WorkingPosIndex);
  return b;
}

// Builds the binder in a fixed sequence: class-wide hooks, then the list maker, properties and
// methods, then the per-store hooks. homelandLevel and HomeCurrency are given a getter alone,
// while isLocal and homelandBoom also take a setter that goes through the store's own methods.
ClassBinder<PhdLua> PhdLuaBinder() {
  using D = PhdLua;
  ClassBinder<D> b("PlayerHomeData");
  PhdLuaEachStaticHook([&b](const char* name, auto* hook) { b.StaticField(name, hook); });
  // Each call makes a new empty list, so the answers of two merges do not share storage.
  b.Static("CreateBuildingInfoList", [] { return std::make_shared<D::BuildingList>(); })
      .Property(
          "isLocal", [](const D& d) { return d.IsLocal(); }, [](D& d, bool local) { d.SetIsLocal(local); })
      .Property(
          "homelandBoom", [](const D& d) { return d.HomelandBoom(); },
          [](D& d, int64_t boom) { d.SetHomelandBoom(boom); })
      .Property("homelandLevel", &D::HomelandLevel)
      .Property("HomeCurrency", &D::HomeCurrency)
      .Method("GetBuildingInfo", &D::GetBuildingInfo, {"uid"})
      .Method("GetWorkerInfo", &D::GetWorkerInfo, {"uid"})
      .Method("AppendBuilding", &D::AppendBuilding, {"info"})
      .Method("AppendWorker", &D::AppendWorker, {"info"})
      .Method("AppendDataWorker", &D::AppendDataWorker, {"record"})
      .Method("OnWorkerMergeSuccess", &D::OnWorkerMergeSuccess, {"workerUid", "targetWorkerUid", "record", "callBack"})
      .Method("RequestBuildingCollect", &D::RequestBuildingCollect, {"buildingUid", "callback"})
      // The kitchen's cooking is the script layer's: it hands the kitchen
      // its round and whether a dish waits.
      .Method("ChangeNextKitchenProgress", &D::ChangeNextKitchenProgress,
              {"receiveTimeMS", "finishTimeMS", "intervalTime", "hasReward", "isFull", "makeTime", "rewardItemCid"})
      .Method("GetKitchenBuildingUid", &D::GetKitchenBuildingUid)
      .Method("RequestSynthesiseBuilding", &D::RequestSynthesiseBuilding, {"targetUid", "dragUid", "callBack"})
      .Method("RequestUnlockArea", &D::RequestUnlockArea, {"areaIndex", "callback"})
      .Method("LocalWorkerMoveTo", &D::LocalWorkerMoveTo,
              {"workerUid", "moveToMapLocation", "moveSpeed", "OnMoveStart", "OnMoveFinished"});
  BindScriptHooks(b, PhdLuaTouched(), PhdLuaEachLocalHook);
  return b;
}

}  // namespace

void ForgetPlayerHomeDataScriptHooks() {
  // The visitor hands over a pointer to each static hook, so it is dereferenced here. The hooks
  // held by individual stores need the record of touched stores and are dropped in the next step.
  PhdLuaEachStaticHook([](const char*, auto* hook) { Platform::Lua::ForgetScriptHook(*hook); });
  ForgetScriptHooks(PhdLuaTouched(), PhdLuaEachLocalHook);
}

void RegisterPlayerHomeDataLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  using D = PhdLua;
  // A static local is initialised once, so registering types again, for instance for a new script
  // state, does not add the clearing function a second time. Only that side effect is wanted; the
  // token itself is not read.
  [[maybe_unused]] static const int64_t clearToken =
      LuaEnvManager::AddClearOnReplace(&ForgetPlayerHomeDataScriptHooks);
  registry.AddBinder("Game.DataCenter.HomeBuildingInfo", &PhdLuaBuildingBinder);
  registry.AddBinder("Game.DataCenter.HomeWorkerInfo", &PhdLuaWorkerBinder);
  registry.AddBinder("Game.DataCenter.PlayerHomeData", &PhdLuaBinder);
  // The data centre cannot name the home store; its holder is bound here.
  registry.AddExtension<DataMain>([](ClassBinder<DataMain>& b) {
    // The getter returns a shared pointer by value, so a script that keeps the store shares its
    // ownership. After the setter replaces the holder, the earlier store lives on as long as
    // someone still holds it.
    b.StaticProperty(
        "playerHomeData", [] { return DataMain::playerHomeData; },
        [](std::shared_ptr<D> data) { DataMain::playerHomeData = std::move(data); });
  });
  // Hook types are registered under the class name plus "::" plus the type's name, which differs
  // from the hook's own name: the hook OnLocalSetProduct has the type
  // "Game.DataCenter.PlayerHomeData::LocalSetProductHandler".
  const std::string owner = "Game.DataCenter.PlayerHomeData::";
  registry.AddHook<D::DelegateHomeExpChange>(owner + "DelegateHomeExpChange");
  registry.AddHook<D::DelegateHomeLevelChange>(owner + "DelegateHomeLevelChange");
  registry.AddHook<D::DelegateHomeWorkerNumChange>(owner + "DelegateHomeWorkerNumChange");
  registry.AddHook<D::DelegateKitchenCollectSuccessAction>(owner + "DelegateKitchenCollectSuccessAction");
  registry.AddHook<D::LocalWorkerDispatchHandler>(owner + "LocalWorkerDispatchHandler");
  registry.AddHook<D::LocalNewBuildingMergeHandler>(owner + "LocalNewBuildingMergeHandler");
  registry.AddHook<D::LocalCollectRewardHandler>(owner + "LocalCollectRewardHandler");
  registry.AddHook<D::LocalSetProductHandler>(owner + "LocalSetProductHandler");
  registry.AddHook<D::LocalGetProductTimeHandler>(owner + "LocalGetProductTimeHandler");
  registry.AddHook<D::LocalWorkerMergeHandler>(owner + "LocalWorkerMergeHandler");
  registry.AddHook<D::LocalUnlockAreaHandler>(owner + "LocalUnlockAreaHandler");
}

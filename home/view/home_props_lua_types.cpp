/*
 * Describes five home prop view classes to the script layer. Each binder function lists one
 * class's script members on top of the engine behaviour base, and the register function hands
 * these functions to the registry under full script names. Lambdas adapt members whose C++ form
 * does not fit directly, such as overloaded accessors or raw pointer parameters. The quoted
 * strings are what scripts see, so changing one changes the script interface, while a C++ rename
 * does not.
 */
#include "home/view/home_props_lua_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "account/reward_data.h"
#include "home/home_worker_unit.h"
#include "home/view/building_area_obj.h"
#include "home/view/home_atmosphere_object.h"
#include "home/view/home_bonfire_object.h"
#include "home/view/home_fishing_spot_obj.h"
#include "home/view/home_reward_box_object.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Lua::ClassBinder;

// Copies the script's list into a new shared vector, the form the bonfire takes. Later changes to
// the script's list do not reach the bonfire, but the RewardData elements are shared by both. An
// empty list gives an empty vector, not a null pointer.
HomeBonfireObject::Rewards PropsRewards(const std::vector<std::shared_ptr<RewardData>>& rewards) {
  return std::make_shared<std::vector<std::shared_ptr<RewardData>>>(rewards);
}

// The properties have getters and no setters, so scripts can read them but not assign them.
// BindFishermanWorker unwraps the script's shared pointer: the spot receives a raw pointer that
// does not by itself keep the worker alive, and a null worker arrives as null.
ClassBinder<HomeFishingSpotObj> PropsFishingSpotBinder() {
  using M = HomeFishingSpotObj;
  ClassBinder<M> b("HomeFishingSpotObj");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Property("RBGridIndex", [](const M& m) { return m.RBGridIndex(); })
      .Property("RBGridPosX", [](const M& m) { return m.RBGridPosX(); })
      .Property("RBGridPosY", [](const M& m) { return m.RBGridPosY(); })
      .Property("Quality", [](const M& m) { return m.Quality(); })
      .Property("MapLocation", [](const M& m) { return m.MapLocation(); })
      .Method("AppendEffect", &M::AppendEffect, {"tempEffectComp"})
      .Method(
          "BindFishermanWorker",
          [](M& m, const std::shared_ptr<HomeWorkerUnit>& worker) { m.BindFishermanWorker(worker.get()); },
          {"homeWorkerUnit"})
      .Method("CameraMoveToFisherman", &M::CameraMoveToFisherman, {"viewCallback"})
      .Method("Dispose", [](M& m) { m.Dispose(); });
  return b;
}

// LampType and pos use one overloaded C++ name for reading and writing, so each needs a pair of
// lambdas to pick the overload. Both methods that take rewards pass them through PropsRewards.
ClassBinder<HomeBonfireObject> PropsBonfireBinder() {
  using M = HomeBonfireObject;
  using Rewards = std::vector<std::shared_ptr<RewardData>>;
  ClassBinder<M> b("HomeBonfireObject");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Field("lightFireTime", &M::lightFireTime)
      .Field("rewardWaitTime", &M::rewardWaitTime)
      .Property("ChoiceMapItemId", [](const M& m) { return m.ChoiceMapItemId(); })
      .Property("MapLocation", [](const M& m) { return m.MapLocation(); })
      .Property("Radio", [](const M& m) { return m.Radio(); })
      .Property(
          "LampType", [](const M& m) { return m.LampType(); }, [](M& m, int32_t lamp) { m.LampType(lamp); })
      .Property(
          "pos", [](const M& m) { return m.Pos(); }, [](M& m, Platform::Engine::Vector3 pos) { m.Pos(pos); })
      .Method("ShowDefaultBonfire", &M::ShowDefaultBonfire)
      .Method(
          "ShowLightBonfire",
          [](M& m, int32_t lastLampType, const Rewards& rewards) { m.ShowLightBonfire(lastLampType, PropsRewards(rewards)); },
          {"lastLampType", "rewards"})
      .Method(
          "AlightBonfire", [](M& m, bool useTween, const Rewards& rewards) { m.AlightBonfire(useTween, PropsRewards(rewards)); },
          {"useTween", "rewards"})
      .Method("AddLightToRenderer", &M::AddLightToRenderer)
      .Method("HideDefaultEffectComp", &M::HideDefaultEffectComp)
      .Method("HideLightEffectComp", &M::HideLightEffectComp)
      .Method("Dispose", [](M& m) { m.Dispose(); });
  return b;
}

// Unlike the other flags scripts read here, IsDestroy can be assigned, and the write goes through
// SetIsDestroy rather than straight to a field.
ClassBinder<HomeAtmosphereObject> PropsAtmosphereBinder() {
  using M = HomeAtmosphereObject;
  ClassBinder<M> b("HomeAtmosphereObject");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Field("InstanceId", &M::InstanceId)
      .Field("SortingOrder", &M::SortingOrder)
      .Field("LogicPoint", &M::LogicPoint)
      .Property("IsDestroy", [](const M& m) { return m.IsDestroy(); }, [](M& m, bool d) { m.SetIsDestroy(d); })
      .Method("BindEffect", &M::BindEffect, {"effectComp"})
      .Method("DisposeEffect", &M::DisposeEffect)
      .Method("DOFade", &M::DOFade, {"value", "time", "callback"});
  return b;
}

// Adds getters alone: a script can identify and locate a box, but its effects and its removal stay
// with the C++ side. After Recover, BoxID and MapLocation read 0 while X and Y still come from the
// transform.
ClassBinder<HomeRewardBoxObject> PropsRewardBoxBinder() {
  using M = HomeRewardBoxObject;
  ClassBinder<M> b("HomeRewardBoxObject");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Property("BoxID", [](const M& m) { return m.BoxID(); })
      .Property("MapLocation", [](const M& m) { return m.MapLocation(); })
      .Property("X", [](const M& m) { return m.X(); })
      .Property("Y", [](const M& m) { return m.Y(); });
  return b;
}

ClassBinder<BuildingAreaObj> PropsBuildingAreaBinder() {
  using M = BuildingAreaObj;
  ClassBinder<M> b("BuildingAreaObj");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Field("AreaKey", &M::AreaKey)
      .Method("HideBuildingArea", &M::HideBuildingArea);
  return b;
}

}  // namespace

// Passes the binder functions themselves, not finished binders. The last segment of each full name
// matches the short name given inside its binder; keep the two in step.
void RegisterHomePropsLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("Game.GameMap.Home.HomeFishingSpotObj", &PropsFishingSpotBinder);
  registry.AddBinder("Game.GameMap.Home.HomeBonfireObject", &PropsBonfireBinder);
  registry.AddBinder("Game.GameMap.Home.HomeAtmosphereObject", &PropsAtmosphereBinder);
  registry.AddBinder("Game.GameMap.Home.HomeRewardBoxObject", &PropsRewardBoxBinder);
  registry.AddBinder("Game.GameMap.Home.BuildingAreaObj", &PropsBuildingAreaBinder);
}

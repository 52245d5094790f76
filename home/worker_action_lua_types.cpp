/*
 * Describes the worker action classes to Lua. Each binder function builds a fresh ClassBinder that
 * ties script names to C++ members, and ActLuaAdd wraps such a function in a callback given to the
 * type registry, which binds the class and its alias. The quoted names are the interface scripts
 * use, so changing one breaks scripts that use it, even when the C++ member keeps its name.
 */
#include "home/worker_action_lua_types.h"

#include <memory>
#include <string>

#include "config/config_records.h"
#include "home/home_worker_unit.h"
#include "home/worker_action_set.h"
#include "home/worker_actions.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Lua::ClassBinder;
using ActSetRef = std::shared_ptr<WorkerActionSet>;

ClassBinder<WorkerActionSet> ActLuaSetBinder() {
  ClassBinder<WorkerActionSet> b("WorkerActionSet");
  // The set is built from a shared pointer to the unit, but WorkerActionSet keeps it weakly, so a
  // script's set does not keep the unit alive.
  b.Constructor<std::shared_ptr<HomeWorkerUnit>>({"workerUnit"})
      .Method("AppendAction", &WorkerActionSet::AppendAction, {"action"})
      .Method("Start", &WorkerActionSet::Start)
      .Method("ActionPlayFinish", &WorkerActionSet::ActionPlayFinish, {"action"})
      .Method("PlayFinished", &WorkerActionSet::PlayFinished)
      .Method("Update", &WorkerActionSet::Update, {"currentMS"})
      .Property("HomeWorkerUnit", &WorkerActionSet::GetHomeWorkerUnit)
      .Field("configId", &WorkerActionSet::configId);
  return b;
}

ClassBinder<WorkerAction> ActLuaBaseBinder() {
  ClassBinder<WorkerAction> b("WorkerAction");
  // No constructor and no Update are bound here: scripts construct the derived actions, and
  // ActionIdle and ActionPlayAct bind Update themselves.
  b.Method("Parse", &WorkerAction::Parse).Method("Play", &WorkerAction::Play).Method("Reset", &WorkerAction::Reset);
  return b;
}

// An action's class: the base's members and New(actionSet).
template <class A>
ClassBinder<A> ActLuaKind(const char* name) {
  ClassBinder<A> b(name);
  // Brings in Parse, Play and Reset, then the constructor. The template keyword is required
  // because the type of the chained call depends on A.
  b.Base(ActLuaBaseBinder()).template Constructor<ActSetRef>({"actionSet"});
  return b;
}

ClassBinder<ActionIdle> ActLuaIdleBinder() {
  auto b = ActLuaKind<ActionIdle>("ActionIdle");
  b.Method("Update", &ActionIdle::Update, {"currentMS"}).Field("idleMS", &ActionIdle::idleMS);
  return b;
}

ClassBinder<ActionPlayAct> ActLuaPlayActBinder() {
  auto b = ActLuaKind<ActionPlayAct>("ActionPlayAct");
  b.Method("Update", &ActionPlayAct::Update, {"currentMS"})
      .Field("actName", &ActionPlayAct::actName)
      .Field("isLoop", &ActionPlayAct::isLoop)
      .Field("playMS", &ActionPlayAct::playMS);
  return b;
}

ClassBinder<ActionFaceTo> ActLuaFaceToBinder() {
  auto b = ActLuaKind<ActionFaceTo>("ActionFaceTo");
  b.Field("faceTo", &ActionFaceTo::faceTo);
  return b;
}

ClassBinder<ActionInBuildingMoveTo> ActLuaInBuildingMoveBinder() {
  auto b = ActLuaKind<ActionInBuildingMoveTo>("ActionInBuildingMoveTo");
  b.Field("configRoutes", &ActionInBuildingMoveTo::configRoutes)
      .Field("moveSpeed", &ActionInBuildingMoveTo::moveSpeed)
      .Field("routes", &ActionInBuildingMoveTo::routes);
  return b;
}

ClassBinder<ActionTalk> ActLuaTalkBinder() {
  auto b = ActLuaKind<ActionTalk>("ActionTalk");
  b.Field("talkConfigsId", &ActionTalk::talkConfigsId)
      .Field("talkTargetNumber", &ActionTalk::talkTargetNumber)
      .Field("playTalkConfigId", &ActionTalk::playTalkConfigId);
  return b;
}

ClassBinder<ActionMapMoveTo> ActLuaMapMoveBinder() {
  auto b = ActLuaKind<ActionMapMoveTo>("ActionMapMoveTo");
  b.Field("moveToMapGrid", &ActionMapMoveTo::moveToMapGrid).Field("moveSpeed", &ActionMapMoveTo::moveSpeed);
  return b;
}

// Each class under Game.GameMap.Home, and also under its older path
// Game.GameMap, where scripts already find it.
template <class Make>
void ActLuaAdd(Platform::Lua::LuaTypeRegistry& registry, const std::string& name, Make make) {
  // make and name are copied into the callback, because the name string is a temporary that ends
  // with the ActLuaAdd call. ActionTalk becomes Game.GameMap.Home.ActionTalk, with the alias
  // Game.GameMap.ActionTalk.
  registry.Add("Game.GameMap.Home." + name, [make, name](Platform::Lua::LuaTypeTarget& target) {
    target.Bind(make());
    target.Alias("Game.GameMap." + name);
  });
}

}  // namespace

// A new action class needs its own binder and a line here before scripts can reach it.
void RegisterHomeWorkerActionLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  ActLuaAdd(registry, "WorkerActionSet", &ActLuaSetBinder);
  ActLuaAdd(registry, "WorkerAction", &ActLuaBaseBinder);
  ActLuaAdd(registry, "ActionIdle", &ActLuaIdleBinder);
  ActLuaAdd(registry, "ActionPlayAct", &ActLuaPlayActBinder);
  ActLuaAdd(registry, "ActionFaceTo", &ActLuaFaceToBinder);
  ActLuaAdd(registry, "ActionInBuildingMoveTo", &ActLuaInBuildingMoveBinder);
  ActLuaAdd(registry, "ActionTalk", &ActLuaTalkBinder);
  ActLuaAdd(registry, "ActionMapMoveTo", &ActLuaMapMoveBinder);
}

#include "home/worker_action_lua_types.h"

#include <memory>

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
  b.Method("Parse", &WorkerAction::Parse).Method("Play", &WorkerAction::Play).Method("Reset", &WorkerAction::Reset);
  return b;
}

// An action's class: the base's members and New(actionSet).
template <class A>
ClassBinder<A> ActLuaKind(const char* name) {
  ClassBinder<A> b(name);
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

}  // namespace

void RegisterHomeWorkerActionLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("Game.GameMap.WorkerActionSet", &ActLuaSetBinder);
  registry.AddBinder("Game.GameMap.WorkerAction", &ActLuaBaseBinder);
  registry.AddBinder("Game.GameMap.ActionIdle", &ActLuaIdleBinder);
  registry.AddBinder("Game.GameMap.ActionPlayAct", &ActLuaPlayActBinder);
  registry.AddBinder("Game.GameMap.ActionFaceTo", &ActLuaFaceToBinder);
  registry.AddBinder("Game.GameMap.ActionInBuildingMoveTo", &ActLuaInBuildingMoveBinder);
  registry.AddBinder("Game.GameMap.ActionTalk", &ActLuaTalkBinder);
  registry.AddBinder("Game.GameMap.ActionMapMoveTo", &ActLuaMapMoveBinder);
}

#include "map/map_logic_lua_types.h"

#include "map/home_base_logic.h"
#include "map/map_logic_events.h"
#include "map/stage_base_logic.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Lua::ClassBinder;

ClassBinder<AMapBaseLogic> MapLogicLuaBaseBinder() {
  ClassBinder<AMapBaseLogic> b("AMapBaseLogic");
  b.Method("RandomRange", &AMapBaseLogic::RandomRange, {"min", "max"})
      .Method("RandomPercent", &AMapBaseLogic::RandomPercent, {"value"});
  return b;
}

ClassBinder<HomeBaseLogic> MapLogicLuaHomeBinder() {
  ClassBinder<HomeBaseLogic> b("HomeBaseLogic");
  b.Base(MapLogicLuaBaseBinder())
      .Method("EnterMap", &HomeBaseLogic::EnterMap)
      .Method("OuterMap", &HomeBaseLogic::OuterMap);
  return b;
}

ClassBinder<StageBaseLogic> MapLogicLuaStageBinder() {
  ClassBinder<StageBaseLogic> b("StageBaseLogic");
  b.Base(MapLogicLuaBaseBinder())
      .Method("EnterMap", &StageBaseLogic::EnterMap)
      .Method("OuterMap", &StageBaseLogic::OuterMap)
      .Field("InvokeRecvCustomEventHandler", &StageBaseLogic::InvokeRecvCustomEventHandler);
  return b;
}

ClassBinder<M2BCustomEvent> MapLogicLuaCustomEventBinder() {
  return ClassBinder<M2BCustomEvent>("M2BCustomEvent");
}

}  // namespace

void RegisterMapLogicLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("Game.GameMap.AMapBaseLogic", &MapLogicLuaBaseBinder);
  registry.AddBinder("Game.GameMap.HomeBaseLogic", &MapLogicLuaHomeBinder);
  registry.AddBinder("Game.GameMap.StageBaseLogic", &MapLogicLuaStageBinder);
  registry.AddBinder("Game.GameMap.M2BCustomEvent", &MapLogicLuaCustomEventBinder);
  registry.AddHook<StageBaseLogic::HandlerInvokeRecvCustomEvent>(
      "Game.GameMap.StageBaseLogic::HandlerInvokeRecvCustomEvent");
}

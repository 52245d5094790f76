/*
 * Describes the logic-map classes to a script type registry and sees to the fog listeners that
 * scripts set. RegisterMapLogicLuaTypes hands the registry a builder function per class; a builder
 * makes its ClassBinder anew when called, so the home and stage builders can build on the base
 * one. The fog part alone keeps state here: a table of hook owners, used both by the fog's binder
 * and by the callback registered for when the script state is replaced.
 */
#include "map/map_logic_lua_types.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "frame/lua_env_manager.h"
#include "map/explore_comp.h"
#include "map/home_base_logic.h"
#include "map/logic_event_dispatch.h"
#include "map/map_logic_events.h"
#include "map/script_hook_owners.h"
#include "map/stage_base_logic.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Lua::ClassBinder;
using MapLogicLuaCells = std::unordered_set<int32_t>;

// Built on the first call, so it does not depend on the construction order of other static
// objects. Binding and forgetting must both use this one table.
ScriptHookOwners<ExploreComp>& MapLogicLuaFogs() {
  static ScriptHookOwners<ExploreComp> fogs;
  return fogs;
}

// Every listener slot of the fog scripts may set, so binding and
// forgetting name the same list.
const auto MapLogicLuaEachFogHook = [](auto&& fn) {
  // The slots have different handler types, so fn is called once per slot and must accept all
  // three member-pointer types. A new fog listener needs a line here and its handler type passed
  // to AddHook below.
  fn("exploreListHandler", &ExploreComp::exploreListHandler);
  fn("exploreHashSetHandler", &ExploreComp::exploreHashSetHandler);
  fn("exploreArrayHandler", &ExploreComp::exploreArrayHandler);
};

void MapLogicLuaForgetScriptHooks() { ForgetScriptHooks(MapLogicLuaFogs(), MapLogicLuaEachFogHook); }

ClassBinder<AMapBaseLogic> MapLogicLuaBaseBinder() {
  using L = AMapBaseLogic;
  ClassBinder<L> b("AMapBaseLogic");
  b.Method("RandomRange", &L::RandomRange, {"min", "max"})
      .Method("RandomPercent", &L::RandomPercent, {"value"})
      .Method("SetEventDispatch", &L::SetEventDispatch, {"dispatchHandler"})
      .Method("SendMapEvent", &L::SendMapEvent, {"sendEvent"})
      .Method("RecvMapEvent", &L::RecvMapEvent, {"recvEvent"});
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

ClassBinder<MapB2MBaseEvent> MapLogicLuaB2MEventBinder() {
  ClassBinder<MapB2MBaseEvent> b("MapB2MBaseEvent");
  // Key is the one member bound, so a script can tell a kind by its number, such as 10001 for
  // B2MUnitStartMoveEvent, but gets no unit or cells through this binder.
  b.Field("Key", &MapB2MBaseEvent::Key);
  return b;
}

ClassBinder<MapM2BBaseEvent> MapLogicLuaM2BEventBinder() {
  return ClassBinder<MapM2BBaseEvent>("MapM2BBaseEvent");
}

ClassBinder<M2BCustomEvent> MapLogicLuaCustomEventBinder() {
  ClassBinder<M2BCustomEvent> b("M2BCustomEvent");
  // The two event bases have protected constructors; this is the one event kind bound here that a
  // script can create.
  b.Base(MapLogicLuaM2BEventBinder()).Constructor<>();
  return b;
}

// A script may build its own pair of queues: its receivers are the hooks.
ClassBinder<EventDispatch> MapLogicLuaDispatchBinder() {
  using D = EventDispatch;
  ClassBinder<D> b("EventDispatch");
  // The argument order matters: the send-side handler comes first, the receive-side handler
  // second.
  b.Constructor<D::HandlerDispachSendMapEvent, D::HandlerInvokeRecvMapEvent>({"dispatchHandler", "invokeHandler"})
      .Method("SendMapEvent", &D::SendMapEvent, {"sendEvent"})
      .Method("RecvMapEvent", &D::RecvMapEvent, {"recvEvent"})
      .Method("Start", &D::Start)
      .Method("Reset", &D::Reset)
      .Method("PerUpdate", &D::PerUpdate, {"time"})
      .Method("LateUpdate", &D::LateUpdate, {"time"})
      .Property("IsPause", &D::IsPause)
      .Property("B2MCount", [](const D& d) { return static_cast<int32_t>(d.B2MCount()); })
      .Property("M2BCount", [](const D& d) { return static_cast<int32_t>(d.M2BCount()); });
  return b;
}

// A set of cell indexes as the fog's set listener gets it; its cells read
// in ascending order.
ClassBinder<MapLogicLuaCells> MapLogicLuaCellSetBinder() {
  using C = MapLogicLuaCells;
  ClassBinder<C> b("CellSet");
  b.Property("Count", [](const C& c) { return static_cast<int32_t>(c.size()); })
      .Method("Contains", [](const C& c, int32_t index) { return c.contains(index); }, {"index"})
      .Method(
          "ToList",
          [](const C& c) {
            // An unordered set iterates in no fixed order and cannot be sorted in place, so the
            // cells are copied first: a set of 7, 2 and 5 gives 2, 5, 7.
            std::vector<int32_t> cells(c.begin(), c.end());
            std::sort(cells.begin(), cells.end());
            return cells;
          });
  return b;
}

ClassBinder<ExploreComp> MapLogicLuaFogBinder() {
  using E = ExploreComp;
  using S = ExploreStateEnum;
  ClassBinder<E> b("ExploreComp");
  // IsExplore and IsLock are overloaded, so a lambda fixes which C++ overload a binding calls; a
  // bare member pointer would be ambiguous. The two pair forms differ in type: int32_t for column
  // and row, float for a position.
  b.Enum<S>("ExploreStateEnum",
            {{"None", S::None}, {"Locked", S::Locked}, {"UnExplore", S::UnExplore}, {"Explore", S::Explore}})
      .Field("Size", &E::Size)
      .Method("IsExplore", [](const E& e, int32_t index) { return e.IsExplore(index); }, {"index"})
      .Method("IsExplore", [](const E& e, int32_t col, int32_t row) { return e.IsExplore(col, row); },
              {"col", "row"})
      .Method("IsExplore", [](const E& e, float posX, float posY) { return e.IsExplore(posX, posY); },
              {"posX", "posY"})
      .Method("IsExplore", [](const E& e, const std::vector<int32_t>& list) { return e.IsExplore(list); },
              {"list"})
      .Method("IsLock", [](const E& e, int32_t index) { return e.IsLock(index); }, {"index"})
      .Method("IsLock", [](const E& e, int32_t col, int32_t row) { return e.IsLock(col, row); }, {"col", "row"})
      .Method("ViewSetExploreGrids", &E::ViewSetExploreGrids, {"list"})
      .Method(
          "ViewSetExploreGridsByArray",
          [](E& e, const std::vector<int32_t>& array) { e.ViewSetExploreGridsByArray(array); }, {"array"})
      .Method(
          "ViewSetExloreGridsByHashSet",
          [](E& e, const std::vector<int32_t>& cells) {
            // Scripts pass a plain list, although the parameter is named set. Building the set
            // drops duplicates, so 4, 4, 9 becomes two cells, and the temporary lives until the
            // call returns.
            e.ViewSetExloreGridsByHashSet(MapLogicLuaCells(cells.begin(), cells.end()));
          },
          {"set"})
      .Method("HideExploreGrids", &E::HideExploreGrids, {"list"})
      .Method("ClearAllExploreGrids", &E::ClearAllExploreGrids);
  BindScriptHooks(b, MapLogicLuaFogs(), MapLogicLuaEachFogHook);
  return b;
}

}  // namespace

void RegisterMapLogicLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // A static local is initialized once, so registering the types again adds no second callback.
  // The token is kept but not read, hence maybe_unused.
  [[maybe_unused]] static const int64_t clearToken =
      LuaEnvManager::AddClearOnReplace(&MapLogicLuaForgetScriptHooks);
  registry.AddBinder("Game.GameMap.AMapBaseLogic", &MapLogicLuaBaseBinder);
  registry.AddBinder("Game.GameMap.HomeBaseLogic", &MapLogicLuaHomeBinder);
  registry.AddBinder("Game.GameMap.StageBaseLogic", &MapLogicLuaStageBinder);
  registry.AddBinder("Game.GameMap.MapB2MBaseEvent", &MapLogicLuaB2MEventBinder);
  registry.AddBinder("Game.GameMap.MapM2BBaseEvent", &MapLogicLuaM2BEventBinder);
  registry.AddBinder("Game.GameMap.M2BCustomEvent", &MapLogicLuaCustomEventBinder);
  registry.AddBinder("Game.GameMap.EventDispatch", &MapLogicLuaDispatchBinder);
  registry.AddBinder("Game.GameMap.CellSet", &MapLogicLuaCellSetBinder);
  registry.AddBinder("Game.GameMap.ExploreComp", &MapLogicLuaFogBinder);
  registry.AddHook<StageBaseLogic::HandlerInvokeRecvCustomEvent>(
      "Game.GameMap.StageBaseLogic::HandlerInvokeRecvCustomEvent");
  registry.AddHook<EventDispatch::HandlerDispachSendMapEvent>("Game.GameMap.EventDispatch::HandlerDispachSendMapEvent");
  registry.AddHook<EventDispatch::HandlerInvokeRecvMapEvent>("Game.GameMap.EventDispatch::HandlerInvokeRecvMapEvent");
  registry.AddHook<ExploreComp::ViewExploreTiledsListHandler>("Game.GameMap.ExploreComp::ViewExploreTiledsListHandler");
  registry.AddHook<ExploreComp::ViewExploreTiledsHashSetHandler>(
      "Game.GameMap.ExploreComp::ViewExploreTiledsHashSetHandler");
  registry.AddHook<ExploreComp::ViewExploreTiledArrayHandler>("Game.GameMap.ExploreComp::ViewExploreTiledArrayHandler");
}

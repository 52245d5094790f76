/*
 * Exposes the personal stage map's model, its view and the two route-search result records to Lua.
 * RegisterSceneStageMapLuaTypes hands the registry one binder function per type, plus the names
 * under which scripts know the hook types. Script calls pass through small lambdas that turn
 * Lua-friendly values (lists, integers, optional lists) into what the C++ methods take. Hook
 * properties share extra state: each setter first records its map or view in a process-wide list,
 * and SsmForgetScriptHooks later walks those lists to let go of the script functions. Binding and
 * forgetting go through the same two hook tables, so a hook added to a table gets both.
 */
#include "stage/scene_stage_map_lua_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "frame/lua_env_manager.h"
#include "map/frame/game_module_map.h"
#include "map/map_logic_events.h"
#include "map/script_hook_owners.h"
#include "map_data/stage_route_results.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"
#include "protocol/gamepb/venture_records.pb.h"
#include "stage/scene_stage_map.h"
#include "stage/stage_map_object.h"

namespace {

using Platform::Lua::ClassBinder;
using Cells = std::optional<std::vector<int32_t>>;

// The models and views a script set a hook on: the only ones that can hold
// script functions.
ScriptHookOwners<SceneStageMap>& SsmTouchedMaps() {
  // Built on first use and kept for the whole process, so the list outlives any single Lua
  // environment and is still there when the clear callback runs.
  static ScriptHookOwners<SceneStageMap> maps;
  return maps;
}

// Holds engine handles rather than raw pointers, because a view can be destroyed while it is still
// listed; a dead handle tests false and is skipped or pruned.
std::vector<Platform::Engine::Handle<StageMapObject>>& SsmTouchedViews() {
  static std::vector<Platform::Engine::Handle<StageMapObject>> views;
  return views;
}

// weak_from_this().lock() gives an empty pointer when no shared_ptr owns the map, where
// shared_from_this() would throw.
void SsmTouch(SceneStageMap& map) { SsmTouchedMaps().Touch(map.weak_from_this().lock()); }

// Records a view once, however many hooks a script sets on it. Setting three hooks on one view
// leaves one entry: the first call appends it, the next two find the same address and return.
void SsmTouch(StageMapObject& view) {
  auto& views = SsmTouchedViews();
  // Pruning on each touch keeps the list from growing as views are loaded and destroyed; without
  // it dead handles would stay until the next clear.
  std::erase_if(views,
                [](const Platform::Engine::Handle<StageMapObject>& handle) { return !handle; });
  for (const auto& handle : views)
    if (handle.Get() == &view) return;
  views.push_back(Platform::Engine::HandleOf(&view));
}

// Every hook bound below, so binding and forgetting name the same lists.
template <class Fn>
void SsmEachMapHook(Fn&& fn) {
  using S = SceneStageMap;
  // The string is the property name scripts use, the second argument the member it reaches. The
  // members have different std::function types, so `fn` must be a generic callable. A hook left
  // out here can be neither set by scripts nor cleared by SsmForgetScriptHooks. The type names in
  // SsmAddHookTypes are a separate list and need their own line.
  fn("EnterServerMapHandler", &S::EnterServerMapHandler);
  fn("EnterServerMapStepHandler", &S::EnterServerMapStepHandler);
  fn("EnterLocalMapHandler", &S::EnterLocalMapHandler);
  fn("OuterMapHandler", &S::OuterMapHandler);
  fn("StageMapToForeGroundHandler", &S::StageMapToForeGroundHandler);
  fn("StageMapToBackGroundHandler", &S::StageMapToBackGroundHandler);
  fn("ConfigLoadedSuccessHandler", &S::ConfigLoadedSuccessHandler);
  fn("RecvB2MEventHandler", &S::RecvB2MEventHandler);
  fn("ChapterAreaIsOpendHandler", &S::ChapterAreaIsOpendHandler);
  fn("LoadMapHandler", &S::LoadMapHandler);
  fn("ExplorePointsByListHandler", &S::ExplorePointsByListHandler);
  fn("ExplorePointsByArrayHandler", &S::ExplorePointsByArrayHandler);
  fn("ExplorePointsByHashSetHandler", &S::ExplorePointsByHashSetHandler);
}

// The view's counterpart of SsmEachMapHook, with the same contract: binding and forgetting both
// walk this table, so one line here covers both.
template <class Fn>
void SsmEachViewHook(Fn&& fn) {
  using V = StageMapObject;
  fn("HandlerLoadMapSuccess", &V::HandlerLoadMapSuccess);
  fn("HandlerOuterMap", &V::HandlerOuterMap);
  fn("HandlerEnterGameSuccess", &V::HandlerEnterGameSuccess);
  fn("HandlerSyncViewArea", &V::HandlerSyncViewArea);
  fn("HandlerClickMap", &V::HandlerClickMap);
  fn("HandlerTouchUI", &V::HandlerTouchUI);
  fn("HandlerUpdateSyncViewArea", &V::HandlerUpdateSyncViewArea);
  fn("HandlerStageMapFrameUpdate", &V::HandlerStageMapFrameUpdate);
  fn("HandlerStageMapUpdateAways", &V::HandlerStageMapUpdateAways);
  fn("HandlerEnterLocalMapSuccess", &V::HandlerEnterLocalMapSuccess);
  fn("HandlerEnterMapSuccess", &V::HandlerEnterMapSuccess);
  fn("HandlerCameraEnableChanged", &V::HandlerCameraEnableChanged);
  fn("HandlerToBackGround", &V::HandlerToBackGround);
  fn("HandlerToForeGround", &V::HandlerToForeGround);
  fn("HandlerStageMapPerUpdate", &V::HandlerStageMapPerUpdate);
  fn("HandlerStageMapLateUpdate", &V::HandlerStageMapLateUpdate);
}

// Hands every bound hook of each recorded owner to ForgetScriptHook, maps first and then views.
// Owners that never had a hook set from a script are not visited. Afterwards an owner is listed
// again as soon as a script sets another hook on it, since the setters call SsmTouch each time.
void SsmForgetScriptHooks() {
  SsmTouchedMaps().Drain([](SceneStageMap& map) {
    SsmEachMapHook([&map](const char*, auto member) { Platform::Lua::ForgetScriptHook(map.*member); });
  });
  // A view destroyed since it was recorded yields null here and is skipped; its hooks went with
  // it.
  for (const auto& handle : SsmTouchedViews())
    if (StageMapObject* view = handle.Get())
      SsmEachViewHook([view](const char*, auto member) { Platform::Lua::ForgetScriptHook(view->*member); });
  // Cleared only after the walk, as the loop above iterates over this same vector.
  SsmTouchedViews().clear();
}

// Adds one read-write property per hook to a binder. `T` selects the table at compile time:
// SceneStageMap gets the map hooks, and any other type is taken to be the view, so a third bound
// type would need its own branch.
template <class T>
void SsmBindHooks(ClassBinder<T>& b) {
  // `bind` itself lives only for this call and may hold the binder by reference. The getter and
  // setter it creates stay in the binder, so they capture the member pointer by value.
  const auto bind = [&b](const char* name, auto member) {
    using Hook = std::remove_reference_t<decltype(std::declval<T&>().*member)>;
    // Reading the property returns a copy of the std::function, so a script holding the old value
    // is unaffected when the hook is replaced.
    b.Property(
        name, [member](T& self) { return self.*member; },
        [member](T& self, Hook hook) {
          // The owner is recorded before the hook is stored. If recording threw, the member would
          // keep its old value, so no script function can sit in an owner that the clear pass does
          // not know.
          SsmTouch(self);
          self.*member = std::move(hook);
        });
  };
  if constexpr (std::is_same_v<T, SceneStageMap>)
    SsmEachMapHook(bind);
  else
    SsmEachViewHook(bind);
}

// Lets a nil argument behave as an empty list.
std::vector<int32_t> SsmOrEmpty(const Cells& cells) {
  return cells.value_or(std::vector<int32_t>{});
}

// Builds the script view of the model. Names such as IsExplore, IsLock and IsOccupied are
// overloaded in C++, so a lambda with explicit parameters picks each overload; a bare member
// pointer would be ambiguous. IsEnterServerMap, enterProgress and MapObject are given a getter
// only, as their values belong to the model's own entry and load steps.
ClassBinder<SceneStageMap> SceneStageMapBinder() {
  using S = SceneStageMap;
  ClassBinder<S> b("SceneStageMap");
  // The timeout is bound by address, not as a constant, because it is a mutable static: C++ and
  // scripts refer to the same variable. PrefabPath is a string_view and is turned into an owning
  // string.
  b.Constant("ViewBlockSize", SceneStageMap::ViewBlockSize)
      .Constant("PrefabPath", std::string(SceneStageMap::PrefabPath))
      .StaticField("EnterVentureTimeOutSeconds", &SceneStageMap::EnterVentureTimeOutSeconds)
      .Field("CurrentMS", &S::CurrentMS)
      .Field("IsLocal", &S::IsLocal)
      .Field("EnterSuccess", &S::EnterSuccess)
      .Property("IsEnterServerMap", [](S& self) { return self.IsEnterServerMap; })
      .Property("enterProgress", [](S& self) { return self.EnterProgress(); })
      .Property("MapObject", [](S& self) { return Platform::Engine::HandleOf(self.StageObject()); })
      .Method("StartEnterServerMap",
              [](S& self, std::function<void()> finish, std::function<void(int32_t)> prgs) {
                // Both callbacks are moved into the model because entering runs as a routine and
                // they are needed after this call has returned.
                self.StartEnterServerMap(std::move(finish), std::move(prgs));
              },
              {"finishAction", "prgsAction"})
      .Method("StartEnterLocalMap",
              [](S& self, std::function<void()> finish, std::function<void(int32_t)> prgs) {
                self.StartEnterLocalMap(std::move(finish), std::move(prgs));
              },
              {"finishAction", "prgsAction"})
      .Method("StartOuterStageMap",
              [](S& self, std::function<void()> callback) {
                self.StartOuterStageMap(std::move(callback));
              },
              {"callback"})
      .Method("OuterMapLogic", &S::OuterMapLogic)
      .Method("ToForeGround", &S::ToForeGround)
      .Method("ToBackGround", &S::ToBackGround)
      .Method("RandomRange", &S::RandomRange, {"min", "max"})
      .Method("RandomPercent", &S::RandomPercent, {"value"})
      .Method("IsExplore", [](S& self, int32_t point) { return self.IsExplore(point); }, {"point"})
      .Method("IsExplore",
              [](S& self, int32_t col, int32_t row) { return self.IsExplore(col, row); },
              {"col", "row"})
      .Method("IsExplore",
              [](S& self, std::vector<int32_t> points) { return self.IsExplore(points); },
              {"points"})
      .Method("IsLock", [](S& self, int32_t point) { return self.IsLock(point); }, {"point"})
      .Method("IsLock", [](S& self, int32_t col, int32_t row) { return self.IsLock(col, row); },
              {"col", "row"})
      .Method("IsOccupied", [](S& self, int32_t index) { return self.IsOccupied(index); },
              {"index"})
      .Method("IsOccupied",
              [](S& self, int32_t col, int32_t row) { return self.IsOccupied(col, row); },
              {"col", "row"})
      .Method("IsNotBlockAndExploreMapPoint", &S::IsNotBlockAndExploreMapPoint, {"point"})
      .Method("ViewSetExploreGrids",
              [](S& self, Cells list) {
                // A nil list never reaches the model, while an empty one does. The pointer refers
                // to this lambda's own parameter, so it is valid only during the call.
                if (list) self.ViewSetExploreGrids(&*list);
              },
              {"list"})
      .Method("ViewSetExploreGridsByArray",
              [](S& self, Cells array) {
                if (array) self.ViewSetExploreGridsByArray(&*array);
              },
              {"array"})
      .Method("ViewSetExploreGridsByHashSet",
              [](S& self, Cells set) {
                // Scripts pass the set as a list; duplicates collapse here, so {7, 7, 9} reaches
                // the model as the two cells 7 and 9. Nil turns into an empty set, which changes
                // nothing, so no separate check is needed as in the two bindings above.
                const std::vector<int32_t> cells = SsmOrEmpty(set);
                const std::unordered_set<int32_t> unique(cells.begin(), cells.end());
                self.ViewSetExploreGridsByHashSet(&unique);
              },
              {"set"})
      .Method("ResetMap", &S::ResetMap)
      .Method("ResetAllExplore", &S::ResetAllExplore)
      .Method("ClientFindRoute",
              [](S& self, int64_t teamUnitId, int32_t startPoint, int32_t finalPoint,
                 bool ignoralInExplore, S::HandlerFindRouteCallback callback) {
                // The callback is lent by reference: this search is finished while the caller
                // waits. The queued variants below must own theirs, hence the move.
                self.ClientFindRoute(teamUnitId, startPoint, finalPoint, ignoralInExplore,
                                     callback);
              },
              {"teamUnitId", "startPoint", "finalPoint", "ignoralInExplore", "handlerCallback"})
      .Method("ClientFindRouteAsync",
              [](S& self, int64_t teamUnitId, int32_t startPoint, int32_t finalPoint,
                 bool ignoralInExplore, S::HandlerFindRouteCallback callback) {
                // The callback waits in the queue until a later logic tick starts the search. It
                // may never run: OuterMapClearFindRouteTasks drops queued searches without an
                // answer, so scripts should not hold a state that only this callback can end.
                self.ClientFindRouteAsync(teamUnitId, startPoint, finalPoint, ignoralInExplore,
                                          std::move(callback));
              },
              {"teamUnitId", "startPoint", "finalPoint", "ignoralInExplore", "handlerCallback"})
      .Method("ClientFindRoute_12Async",
              [](S& self, int64_t unitId, int32_t startPoint, int32_t finalPoint,
                 S::HandlerFindRouteResult callback) {
                // Scripts must copy what they need from the result inside the callback, as the
                // object is pooled and may be reused for another search afterwards.
                self.ClientFindRoute_12Async(unitId, startPoint, finalPoint, std::move(callback));
              },
              {"unitId", "startPoint", "finalPoint", "callback"})
      .Method("GetNearestReachableIndex", &S::GetNearestReachableIndex,
              {"startIndex", "finalIndex"})
      .Method("GetFinalPoint", &S::GetFinalPoint, {"startPoint", "finalPoint"})
      .Method("GetNearestPointInListArea",
              [](S& self, int32_t point, std::vector<int32_t> area) {
                return self.GetNearestPointInListArea(point, area);
              },
              {"point", "areaPoint"})
      .Method("GetNearestPointInHashArea",
              [](S& self, int32_t point, std::vector<int32_t> area) {
                // The temporary set lives until the call returns, which is long enough because the
                // method only takes it by reference and returns a plain index, or -1 when no cell
                // is free and explored.
                return self.GetNearestPointInHashArea(
                    point, std::unordered_set<int32_t>(area.begin(), area.end()));
              },
              {"point", "areaPoint"})
      .Method(
          "IsValidMapPoint",
          [](S& self, int32_t point, bool ignoral) { return self.IsValidMapPoint(point, ignoral); },
          {"point", "ignoralInExplore"})
      .Method("IsOpenedStageArea",
              [](S& self, int32_t areaId) { return self.IsOpenedStageArea(areaId); }, {"areaId"});
  // Adds the settable hook properties to the methods and fields above, under the names in
  // SsmEachMapHook.
  SsmBindHooks(b);
  return b;
}

// Builds the script view of the map's view object. EnterMapAsync and OuterMapAsync are routines in
// C++; the bindings start them on the view itself and return nothing, so a script cannot wait on
// them and learns of progress through the view's hooks instead.
ClassBinder<StageMapObject> StageMapObjectBinder() {
  using V = StageMapObject;
  ClassBinder<V> b("StageMapObject");
  // The getter and setter share one C++ name, for example BlockScale() and BlockScale(bool). The
  // two typed parameters make the compiler choose the right overload for each, which a generic
  // `auto` parameter could not do.
  const auto flag = [&b](const char* name, bool (V::*get)() const, void (V::*set)(bool)) {
    b.Property(
        name, [get](V& self) { return (self.*get)(); },
        [set](V& self, bool value) { (self.*set)(value); });
  };
  flag("BlockScale", &V::BlockScale, &V::BlockScale);
  flag("BlockTouch", &V::BlockTouch, &V::BlockTouch);
  flag("BlockClick", &V::BlockClick, &V::BlockClick);
  flag("IsBreakDragCamera", &V::IsBreakDragCamera, &V::IsBreakDragCamera);
  b.Field("IsBackGround", &V::IsBackGround)
      .Property(
          "TriggerLongTouchTime", [](V& self) { return self.TriggerLongTouchTime(); },
          [](V& self, float value) { self.TriggerLongTouchTime(value); })
      .Property("IsBlockTouch", [](V& self) { return self.IsBlockTouch(); })
      .Property("IsBlockScale", [](V& self) { return self.IsBlockScale(); })
      .Property("IsBlockClick", [](V& self) { return self.IsBlockClick(); })
      .Property("IsValid", [](V& self) { return self.IsValid(); })
      .Property("CameraZoomLayer", [](V& self) { return self.CameraZoomLayer(); })
      .Property("StageMap", [](V& self) { return self.StageMap(); })
      .Method("UpdateAways", &V::UpdateAways, {"intervalTime"})
      .Method("EnterGameSuccess", &V::EnterGameSuccess)
      .Method("EnterMap", &V::EnterMap)
      .Method("OuterMap", &V::OuterMap)
      .Method("ToBackGround", &V::ToBackGround)
      .Method("ToForeGround", &V::ToForeGround)
      .Method("EnterMapAsync",
              [](V& self) { self.StartRoutine(self.EnterMapAsync(), "EnterMapAsync"); })
      .Method("OuterMapAsync",
              [](V& self) { self.StartRoutine(self.OuterMapAsync(), "OuterMapAsync"); })
      .Method("CameraZoomToNormal",
              [](V& self, float time, std::function<void()> callback, int32_t ease) {
                // Scripts give the easing curve as an integer; EaseFromInt converts it for this
                // and the other camera moves.
                self.CameraZoomToNormal(time, std::move(callback), Platform::Engine::EaseFromInt(ease));
              },
              {"time", "callback", "ease"})
      .Method("CameraZoomTo",
              [](V& self, float height, float time, std::function<void()> callback, int32_t ease) {
                self.CameraZoomTo(height, time, std::move(callback),
                                  Platform::Engine::EaseFromInt(ease));
              },
              {"height", "time", "callback", "ease"})
      .Method("CameraMoveTo",
              [](V& self, float x, float y, float time, std::function<void()> callback,
                 int32_t ease) {
                // The two CameraMoveTo forms differ in argument count: five with x and y, four
                // with a map cell. Keep them distinct if a parameter is added, or a script call
                // could fit both.
                self.CameraMoveTo(x, y, time, std::move(callback), Platform::Engine::EaseFromInt(ease));
              },
              {"x", "y", "time", "callback", "ease"})
      .Method("CameraMoveTo",
              [](V& self, int32_t mapPoint, float time, std::function<void()> callback,
                 int32_t ease) {
                self.CameraMoveTo(mapPoint, time, std::move(callback),
                                  Platform::Engine::EaseFromInt(ease));
              },
              {"mapPoint", "time", "callback", "ease"})
      .Method("SetCameraBindObject",
              [](V& self, V::ObjectHandle obj, std::function<void()> callback) {
                self.SetCameraBindObject(std::move(obj), std::move(callback));
              },
              {"obj", "callback"});
  SsmBindHooks(b);
  return b;
}

// Turns the zone search's result into plain Lua values: the enum as an integer and the path as a
// list of cells.
ClassBinder<StageMapFindRouteResult> StageMapFindRouteResultBinder() {
  using R = StageMapFindRouteResult;
  ClassBinder<R> b("StageMapFindRouteResult");
  b.Property("result", [](R& self) {
     return static_cast<int32_t>(self.result);
   }).Property("path", [](R& self) {
    std::vector<int32_t> cells;
    // A missing path reads as an empty list, so scripts can loop over it without a nil check; they
    // have to look at `result` to tell how the search ended. The cells are copied one by one in
    // path order, so the list stays valid whatever later happens to the path object. Each read of
    // the property builds a new list, so a script loop should read it once.
    if (self.path != nullptr)
      for (int32_t i = 0; i < self.path->Count(); ++i) cells.push_back((*self.path)[i]);
    return cells;
  });
  return b;
}

ClassBinder<StageFindRouteResult> StageFindRouteResultBinder() {
  using R = StageFindRouteResult;
  ClassBinder<R> b("StageFindRouteResult");
  b.Field("startMapPoint", &R::startMapPoint)
      .Field("finalMapPoint", &R::finalMapPoint)
      .Field("success", &R::success)
      .Property("Route", [](R& self) { return self.Route(); });
  return b;
}

// A hook type under the name the scripts know it by, of the member's type.
template <class T, class H>
void SsmAddHookType(Platform::Lua::LuaTypeRegistry& registry, const char* name, H T::*) {
  // The unnamed member pointer serves only to deduce H; its value is not used. If a hook's
  // signature changes in its class, the registered type follows without an edit here.
  registry.AddHook<H>(name);
}

// Several names stand for the same C++ type: LoadMapHandler, EnterLocalMapHandler and
// OuterMapHandler are all Action, yet each is registered under its own name because scripts refer
// to the type by that name. The strings differ from the member names (HandlerLoadMap for
// LoadMapHandler), so renaming a member must leave its string alone.
void SsmAddHookTypes(Platform::Lua::LuaTypeRegistry& registry) {
  using S = SceneStageMap;
  using V = StageMapObject;
  const auto add = [&registry](const char* name, auto member) { SsmAddHookType(registry, name, member); };
  add("Game.GameMap.SceneStageMap::HandlerLoadMap", &S::LoadMapHandler);
  add("Game.GameMap.SceneStageMap::HandlerEnterServerMap", &S::EnterServerMapHandler);
  add("Game.GameMap.SceneStageMap::HandlerEnterLocalMap", &S::EnterLocalMapHandler);
  add("Game.GameMap.SceneStageMap::HandlerOuterMap", &S::OuterMapHandler);
  add("Game.GameMap.SceneStageMap::HandlerEnterServerMapStep", &S::EnterServerMapStepHandler);
  add("Game.GameMap.SceneStageMap::HandlerStageMapToForeGround", &S::StageMapToForeGroundHandler);
  add("Game.GameMap.SceneStageMap::HandlerStageMapToBackGround", &S::StageMapToBackGroundHandler);
  add("Game.GameMap.SceneStageMap::HandlerConfigLoadedSuccess", &S::ConfigLoadedSuccessHandler);
  add("Game.GameMap.SceneStageMap::HandlerExplorePointsByList", &S::ExplorePointsByListHandler);
  add("Game.GameMap.SceneStageMap::HandlerExplorePointsByArray", &S::ExplorePointsByArrayHandler);
  add("Game.GameMap.SceneStageMap::HandlerExplorePointsByHashSet", &S::ExplorePointsByHashSetHandler);
  add("Game.GameMap.SceneStageMap::HandlerChapterAreaIsOpened", &S::ChapterAreaIsOpendHandler);
  // These callback types are method parameters, not members, so there is no member pointer to
  // deduce from and the type is written out.
  registry.AddHook<SceneStageMap::HandlerFindRouteCallback>("Game.GameMap.SceneStageMap::HandlerFindRouteCallback");
  registry.AddHook<SceneStageMap::HandlerFindRouteResult>("Game.GameMap.SceneStageMap::HandlerFindRouteResult");
  // SceneStageMap::HandlerFindRouteResult is an alias of this type, so this line and the one above
  // register one type under two names.
  registry.AddHook<StageFindRouteTask_12::HandlerFindRouteResult_12>(
      "Game.GameMap.StageFindRouteTask_12::HandlerFindRouteResult_12");
  // For the view the script names end in Handler while the members start with it:
  // LoadMapSuccessHandler stands for HandlerLoadMapSuccess.
  add("Game.GameMap.StageMapObject::LoadMapSuccessHandler", &V::HandlerLoadMapSuccess);
  add("Game.GameMap.StageMapObject::EnterLocalMapSuccessHandler", &V::HandlerEnterLocalMapSuccess);
  add("Game.GameMap.StageMapObject::OuterMapHandler", &V::HandlerOuterMap);
  add("Game.GameMap.StageMapObject::EnterMapSuccessHandler", &V::HandlerEnterMapSuccess);
  add("Game.GameMap.StageMapObject::EnterGameSuccessHandler", &V::HandlerEnterGameSuccess);
  add("Game.GameMap.StageMapObject::CameraEnableChangedHandler", &V::HandlerCameraEnableChanged);
  add("Game.GameMap.StageMapObject::SyncViewAreaHandler", &V::HandlerSyncViewArea);
  add("Game.GameMap.StageMapObject::ClickMapHandler", &V::HandlerClickMap);
  add("Game.GameMap.StageMapObject::ToBackGroundHandler", &V::HandlerToBackGround);
  add("Game.GameMap.StageMapObject::ToForeGroundHandler", &V::HandlerToForeGround);
  add("Game.GameMap.StageMapObject::TouchUIHandler", &V::HandlerTouchUI);
  add("Game.GameMap.StageMapObject::UpdateSyncViewAreaHandler", &V::HandlerUpdateSyncViewArea);
  add("Game.GameMap.StageMapObject::StageMapUpdateFrameHandler", &V::HandlerStageMapFrameUpdate);
  add("Game.GameMap.StageMapObject::StageMapPerUpdateFrameHandler", &V::HandlerStageMapPerUpdate);
  add("Game.GameMap.StageMapObject::StageMapLateUpdateFrameHandler", &V::HandlerStageMapLateUpdate);
  add("Game.GameMap.StageMapObject::StageMapUpdateAwaysHandler", &V::HandlerStageMapUpdateAways);
}

}  // namespace

void RegisterSceneStageMapLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // A static initializer runs once per process, so registering the types again for another
  // registry does not add the clear callback a second time.
  [[maybe_unused]] static const int64_t clearToken =
      LuaEnvManager::AddClearOnReplace(&SsmForgetScriptHooks);
  // The binders are passed as functions, not called here. The key strings are the full type names
  // scripts use.
  registry.AddBinder("Game.GameMap.SceneStageMap", &SceneStageMapBinder);
  registry.AddBinder("Game.GameMap.StageMapObject", &StageMapObjectBinder);
  registry.AddBinder("Game.GameMap.StageMapFindRouteResult", &StageMapFindRouteResultBinder);
  registry.AddBinder("Game.GameMap.StageFindRouteResult", &StageFindRouteResultBinder);
  // The map module knows its stage only as a port; scripts see the scene.
  registry.AddExtension<GameModuleMap>([](Platform::Lua::ClassBinder<GameModuleMap>& b) {
    // The cast gives null when the module has no stage map or when its port is some other
    // implementation, so scripts must expect nil. Otherwise the result shares ownership, and a
    // script that keeps it keeps the model alive.
    b.Property("StageMap",
               [](const GameModuleMap& m) { return std::dynamic_pointer_cast<SceneStageMap>(m.StageMap()); });
  });
  SsmAddHookTypes(registry);
}

/*
 * Builds the home scene's view in steps, forwards map events to optional hooks, and exposes this
 * view and OtherHomeObject to Lua. The loader made by MakeMapHomeObjectLoader builds the object
 * and starts MhoBindView, which awaits SetSceneHomeMap and then hands the view to the scene's
 * callback. After that, touch, frame and enter calls each go to a std::function member, and camera
 * calls go to the Layer helpers of the base class. On the Lua side, two lists of hook names and
 * member pointers drive both binding and forgetting. A static list of views touched by scripts
 * lets a Lua state change drop script functions from those views.
 */
#include "home/view/map_home_object.h"

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "frame/coroutine_mgr.h"
#include "frame/lua_env_manager.h"
#include "game_utils/transform_helper.h"
#include "home/view/map_home_object_render.h"
#include "home/view/map_home_object_suface.h"
#include "home/view/other_home_object.h"
#include "map/frame/game_module_map.h"
#include "map/frame/map_main.h"
#include "map_data/map_resource.h"
#include "map_view/basic_layer.h"
#include "map_view/cell_node.h"
#include "map_view/map_finger_touch_comp.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"

using Platform::Engine::Handle;
using Platform::Engine::NextFrame;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;

// Must run before the loader is used: the loader looks MapHomeObject up in the registry and
// answers with no view when it is absent.
void MapHomeObject::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<MapHomeObject, Platform::Engine::Behaviour>("MapHomeObject", "Game.GameMap.MapHomeObject");
}

void MapBuildingLayer::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<MapBuildingLayer, Platform::Engine::Behaviour>("MapBuildingLayer",
                                                                   "Game.GameMap.MapBuildingLayer");
}

MapHomeObject::MapHomeObject() = default;
MapHomeObject::~MapHomeObject() = default;

// ---- binding and leaving ----

MapHomeObject::Routine MapHomeObject::SetSceneHomeMap(std::shared_ptr<SceneHomeMap> scene) {
  // The engine frees a destroyed view at the end of its frame; the routine
  // keeps it until it has run out.
  const std::shared_ptr<Platform::Engine::EngineObject> keep = shared_from_this();
  // homeMap is a weak link, so this assignment does not prolong the scene's life. The by-value
  // scene parameter lives in the coroutine frame and keeps the scene alive through all the steps
  // below, including those that work through the bare pointer given to constructionRange.
  homeMap = scene;
  constructionRange.HomeMap = scene.get();
  // Called once the scene link is set but before the calls below that build the parts, so whatever
  // receives the handle must not count on a finished view. HandlerLoadMapSuccess marks that point.
  GameModuleMap::HomeMapObjectCreatedHandler(Platform::Engine::HandleOf(this));
  AddLayerAndRender();
  if (MapHomeObjectRender* render = ObjRender.Get()) render->MapObject = this;
  CreateDeblockObjModule();
  co_await NextFrame{};
  // Each wait lets other code run, and that code may destroy the view. keep only holds the C++
  // memory, not the engine object's life, so the check is repeated after every co_await before
  // members are used again.
  if (IsDestroyed()) co_return;

  // A null scene does not stop the routine: basicData stays null, and so does the pointer inside
  // viewData.
  const std::shared_ptr<MapBasicData> basicData = scene != nullptr ? scene->BasicData() : nullptr;
  BuildConfigParam(basicData.get());
  co_await constructionRange.SetAllMapColors_Construction();
  if (IsDestroyed()) co_return;

  // The scene owns its view data and holds this view; the layer and the
  // surface read the data without owning it.
  const std::shared_ptr<MapViewData> viewData(std::shared_ptr<void>{},
                                              const_cast<MapViewData*>(scene != nullptr ? scene->ViewData()
                                                                                        : nullptr));
  TriggerLongTouchTime(kTriggerLongTouchTime);
  // viewData is made with shared_ptr's aliasing constructor from an empty owner, so it points at
  // the data but has no control block: use_count() is 0 and a weak_ptr taken from it is expired at
  // once. The receivers must therefore not outlive the scene's data or try to keep it alive
  // through this pointer.
  BindLayerTouchAndSuface(basicData, viewData, kMinAutoMoveDis);
  co_await NextFrame{};
  if (IsDestroyed()) co_return;

  co_await ObjSuface->SetSuface();
  if (IsDestroyed()) co_return;
  co_await CreateMeshObjMapConstruction();
  if (IsDestroyed()) co_return;
  co_await CreateMeshObjBuildingConstruction();
  if (IsDestroyed()) co_return;
  // Reached only when none of the checks above found the view destroyed. It runs inside this
  // routine, so the hook fires before MhoBindView resumes and passes the view to the scene's
  // callback.
  if (HandlerLoadMapSuccess) HandlerLoadMapSuccess();
}

// Not a coroutine itself: it moves the callback into OuterMapSteps and returns that routine, which
// the caller has to run. MhoLuaCommon does so through MhoLuaRun.
MapHomeObject::Routine MapHomeObject::MapObjectOuterMap(Callback finishCallback) {
  return OuterMapSteps(std::move(finishCallback));
}

// ---- scene and map module calls ----

void MapHomeObject::UpdateAways(float intervalTime) {
  // Hooks are optional, and calling an empty std::function throws std::bad_function_call, so this
  // and the other forwarders test the hook first and do nothing when it is unset.
  if (HandlerHomeMapUpdateAways) HandlerHomeMapUpdateAways(intervalTime);
}

void MapHomeObject::EnterMapSuccess(bool isForeGround) {
  if (HandlerEnterMapSuccess) HandlerEnterMapSuccess(isForeGround);
}

void MapHomeObject::EnterLocalMapSuccess(bool isForeGround) {
  if (HandlerEnterLocalMapSuccess) HandlerEnterLocalMapSuccess(isForeGround);
}

void MapHomeObject::HomeObjectFrameUpdate(int64_t currentTime, int64_t intervalMS) {
  if (HomeObjectFrameUpdateHandler) HomeObjectFrameUpdateHandler(currentTime, intervalMS);
}

void MapHomeObject::SetInitMapContructionAreaColors(std::vector<Color>& expand, std::vector<Color>& self) {
  constructionRange.SetInitMapContructionAreaColors(expand, self);
}

// ---- touch ----

void MapHomeObject::OnCancelSelfDrag(int32_t mapPoint, float mapX, float mapY) {
  if (HandlerSelfDragCancel) HandlerSelfDragCancel(mapPoint, mapX, mapY);
}

bool MapHomeObject::OnUseSelfDrag() {
  // The one forwarder here with an answer; without a hook it reports that self drag is not in use.
  return HandlerUseSelfDrag ? HandlerUseSelfDrag() : false;
}

void MapHomeObject::OnSelfDrag(float mapX, float mapY) {
  if (HandlerSelfDrag) HandlerSelfDrag(mapX, mapY);
}

void MapHomeObject::OnLongTouch(int32_t mapPoint, float mapX, float mapY) {
  if (HandlerLongPress) HandlerLongPress(mapPoint, mapX, mapY);
}

// ---- camera ----

void MapHomeObject::CameraZoomToNormal(float time, Callback callback, Ease ease) {
  // The literal true is the limitHeight argument, which CameraZoomTo leaves to its caller.
  LayerZoomTo(configParam.CameraScaleNormal(), time, std::move(callback), true, ease);
}

void MapHomeObject::CameraZoomTo(float height, float time, Callback callback, bool limitHeight, Ease ease) {
  LayerZoomTo(height, time, std::move(callback), limitHeight, ease);
}

void MapHomeObject::CameraMoveTo(float x, float y, float time, Callback callback, Ease ease) {
  LayerMoveTo(x, y, time, std::move(callback), ease);
}

// The map point overload takes one argument fewer than the coordinate one, four against five, and
// for CameraMoveAndZoom it is six against seven. The argument count alone picks the overload, so
// an integer x is not mistaken for a map point.
void MapHomeObject::CameraMoveTo(int32_t mapPoint, float time, Callback callback, Ease ease) {
  LayerMoveTo(mapPoint, time, std::move(callback), ease);
}

void MapHomeObject::CameraMoveAndZoom(float x, float y, float height, bool limitHeight, float time,
                                      Callback callback, Ease ease) {
  LayerMoveAndZoom(x, y, height, limitHeight, time, std::move(callback), ease);
}

void MapHomeObject::CameraMoveAndZoom(int32_t mapPoint, float height, bool limitHeight, float time,
                                      Callback callback, Ease ease) {
  LayerMoveAndZoom(mapPoint, height, limitHeight, time, std::move(callback), ease);
}

void MapHomeObject::SetCameraBindObject(ObjectHandle obj, Callback callback) {
  ::BasicLayer* layer = BasicLayer.Get();
  // Without a layer the call ends here and the callback is dropped uncalled. The same holds for an
  // empty obj below, where only the bind is cleared, so callers must not wait for the callback in
  // either case.
  if (layer == nullptr) return;
  if (obj)
    layer->SetBindObject(std::move(obj), std::move(callback));
  else
    layer->ClearBind();
}

// ---- deblock markers ----

void MapHomeObject::CreateDeblockObjModule() {
  // Makes repeated calls harmless: SetSceneHomeMap calls this during binding and scripts may call
  // it too, yet a model that is already there is kept.
  if (deblockObjModule) return;
  // Kept as a member because GetDeblockObject later uses the same transform as the parent of each
  // copy.
  sortingTrans = GetTransform().Find(kSortingLayerChild);
  if (!sortingTrans) return;
  const MapResource::GameObject made = MapResource::LoadSceneObject(CellNode::kTemplatePath, sortingTrans);
  SceneObject* model = made.Get();
  if (model == nullptr) return;
  model->SetName(kDeblockObjName);
  model->SetLayer(MapMain::Layer());
  // The sprite renderer is optional. When the template has none, the zero scale below still hides
  // the model.
  if (Platform::Engine::SpriteRenderer* renderer = model->GetComponent<Platform::Engine::SpriteRenderer>().Get()) {
    renderer->SetSortingLayerName(kDeblockSortingLayer);
    renderer->SetEnabled(false);
  }
  // Together with the disabled renderer this hides the model, and copies start from the same
  // state. Whoever shows a copy has to both set a scale and enable its renderer; doing only one
  // leaves it invisible.
  model->GetTransform().SetLocalScale({0, 0, 0});
  // Stored last, so an early return above leaves the handle empty and a later call tries again
  // from the start.
  deblockObjModule = made;
}

// Does not create the model on demand: CreateDeblockObjModule must have succeeded before, and both
// the model and its parent must still exist, otherwise the result is an empty handle. Each call
// makes a further copy and the view keeps no record of it, so the caller has to hold on to the
// handle.
MapHomeObject::ObjectHandle MapHomeObject::GetDeblockObject() {
  const SceneObject* model = deblockObjModule.Get();
  Transform* sorting = sortingTrans.Get();
  if (model == nullptr || sorting == nullptr) return {};
  return GetSceneObject().GetRuntime().Instantiate(*model, sorting);
}

// ---- the composition root's loader ----

namespace {

using MhoArrived = std::function<void(std::shared_ptr<IMapHomeObject>)>;

// Takes its arguments by value because a coroutine copies its parameters into its frame.
// References would dangle as soon as the loader's lambda returned, long before the binding steps
// are through.
Platform::Engine::Routine MhoBindView(std::shared_ptr<MapHomeObject> view, std::shared_ptr<SceneHomeMap> scene,
                                      MhoArrived arrived) {
  co_await view->SetSceneHomeMap(std::move(scene));
  // Also reached when SetSceneHomeMap stopped early, since its co_return resumes this routine. A
  // view destroyed during binding is reported as null, so the scene does not take hold of a dead
  // object.
  arrived(view->IsDestroyed() ? nullptr : view);
}

}  // namespace

// The lambda captures nothing and looks up the cache root and routine manager on each load. The
// loader can thus be made before they exist, and it picks up whichever are current when a scene
// loads.
SceneHomeMap::ViewLoader MakeMapHomeObjectLoader() {
  return [](SceneHomeMap& scene, MhoArrived arrived) {
    SceneObject* cache = MapMain::CacheRoot.Get();
    CoroutineMgr* routines = CoroutineMgr::Instance();
    // All three needs are tested before anything is built, so this failure leaves no half-made
    // object under the cache root. The callback is answered before the loader returns, and callers
    // must cope with that.
    if (cache == nullptr || routines == nullptr ||
        cache->GetRuntime().Registry().Of<MapHomeObject>() == nullptr) {
      arrived(nullptr);
      return;
    }
    const Handle<SceneObject> made =
        Platform::Engine::BuildObject(cache->GetRuntime(), *HomeSceneViewCommon::ViewTemplate(), &cache->GetTransform());
    TransformHelper::SetLayer(made->GetTransform(), cache->GetLayer());
    MapHomeObject* view = made->AddComponent<MapHomeObject>().Get();
    if (view == nullptr) {
      arrived(nullptr);
      return;
    }
    // The view's shared_from_this yields a pointer to its engine base, hence the cast back to
    // MapHomeObject. The scene must already be owned by a shared_ptr, or its shared_from_this
    // throws std::bad_weak_ptr. Both pointers go into the routine and keep the two objects in
    // memory while binding runs.
    routines->StarCor({}, MhoBindView(std::static_pointer_cast<MapHomeObject>(view->shared_from_this()),
                                      scene.shared_from_this(), std::move(arrived)));
  };
}

// ---- scripts ----

namespace {

using Platform::Lua::ClassBinder;

// The views a script set a hook on: the only ones that can hold script
// functions.
std::vector<Handle<HomeSceneViewCommon>>& MhoLuaTouchedViews() {
  // A function-local static, so one list serves all Lua states. It holds handles rather than
  // owners and does not keep a view alive.
  static std::vector<Handle<HomeSceneViewCommon>> views;
  return views;
}

void MhoLuaTouch(HomeSceneViewCommon& view) {
  auto& views = MhoLuaTouchedViews();
  // Entries of views that are gone are dropped first, which keeps the list from growing as scenes
  // come and go. The loop below then prevents duplicates: a view on which a script sets three
  // hooks is listed once.
  std::erase_if(views, [](const Handle<HomeSceneViewCommon>& handle) { return !handle; });
  for (const auto& handle : views)
    if (handle.Get() == &view) return;
  views.push_back(Platform::Engine::HandleOf(&view));
}

// Every hook bound below, so forgetting and binding name the same lists.
template <class Fn>
void MhoLuaEachCommonHook(Fn&& fn) {
  using V = HomeSceneViewCommon;
  fn("HandlerLoadMapSuccess", &V::HandlerLoadMapSuccess);
  // The script name differs from the member here because HandlerOuterMap is already a method of
  // MapHomeObject, the one that raises this hook.
  fn("HandlerOuterMap", &V::mHandlerOuterMap);
  fn("HandlerTouchMap", &V::HandlerTouchMap);
  fn("HandlerClickMap", &V::HandlerClickMap);
  fn("HandlerTouchUI", &V::HandlerTouchUI);
}

// The member pointers have different std::function types, so fn must accept its second argument
// generically, as the auto member lambdas of both callers do. A hook added here is both bound and
// forgotten; one bound by hand elsewhere would keep its script function after the state is gone.
template <class Fn>
void MhoLuaEachHomeHook(Fn&& fn) {
  using M = MapHomeObject;
  fn("HomeObjectFrameUpdateHandler", &M::HomeObjectFrameUpdateHandler);
  fn("HandlerEnterMapSuccess", &M::HandlerEnterMapSuccess);
  fn("HandlerEnterGameSuccess", &M::HandlerEnterGameSuccess);
  fn("HandlerEnterLocalMapSuccess", &M::HandlerEnterLocalMapSuccess);
  fn("HandlerToBackGround", &M::HandlerToBackGround);
  fn("HandlerToForeGround", &M::HandlerToForeGround);
  fn("HandlerHomeMapPerUpdate", &M::HandlerHomeMapPerUpdate);
  fn("HandlerHomeMapUpdate", &M::HandlerHomeMapUpdate);
  fn("HandlerHomeMapLateUpdate", &M::HandlerHomeMapLateUpdate);
  fn("HandlerHomeMapUpdateAways", &M::HandlerHomeMapUpdateAways);
  fn("HandlerUseSelfDrag", &M::HandlerUseSelfDrag);
  fn("HandlerSelfDrag", &M::HandlerSelfDrag);
  fn("HandlerSelfDragCancel", &M::HandlerSelfDragCancel);
  fn("HandlerLongPress", &M::HandlerLongPress);
  fn("HandlerLongPressDrag", &M::HandlerLongPressDrag);
  fn("HandlerLongPressEnd", &M::HandlerLongPressEnd);
}

// Script functions of a state that is going away are forgotten; native
// hooks stay.
void MhoLuaForgetScriptHooks() {
  for (const auto& handle : MhoLuaTouchedViews()) {
    HomeSceneViewCommon* view = handle.Get();
    if (view == nullptr) continue;
    MhoLuaEachCommonHook([view](const char*, auto member) { Platform::Lua::ForgetScriptHook(view->*member); });
    // The list mixes both view types. An OtherHomeObject has only the common hooks, so the cast
    // gives null for it and the home list is skipped.
    if (auto* home = dynamic_cast<MapHomeObject*>(view))
      MhoLuaEachHomeHook([home](const char*, auto member) { Platform::Lua::ForgetScriptHook(home->*member); });
  }
  // Emptied because no listed view holds a script function any more. The first hook set from the
  // next state lists its view again.
  MhoLuaTouchedViews().clear();
}

// Binds each hook as a property whose setter notes the view.
template <class V>
auto MhoLuaHookProperty(ClassBinder<V>& b) {
  // The returned lambda refers to b and must be used while b exists; both callers use it up at
  // once. The accessors it creates capture only the member pointer, so they stay valid when the
  // binder is returned by value. Hook is the member's plain std::function type, with reference and
  // const removed.
  return [&b](const char* name, auto member) {
    using Hook = std::remove_cvref_t<decltype(std::declval<V&>().*member)>;
    b.Property(
        name, [member](const V& v) { return v.*member; },
        [member](V& v, Hook hook) {
          // Noted on every assignment, even of an empty hook, so no view holding a script function
          // can be missing from the list when the state is cleared.
          MhoLuaTouch(v);
          v.*member = std::move(hook);
        });
  };
}

// Script calls start the routines on the keyed-routine manager, unkeyed.
void MhoLuaRun(Platform::Engine::Routine routine) {
  CoroutineMgr::CheckedInstance().StarCor({}, std::move(routine));
}

// What both views offer scripts alike.
template <class V>
void MhoLuaCommon(ClassBinder<V>& b) {
  // Most flags are overloaded pairs in C++, such as BlockScale() and BlockScale(bool), whose
  // address alone would be ambiguous, so lambdas select the getter and the setter. Entries given a
  // single lambda, such as IsBlockTouch or BasicLayer, have no setter and can only be read by
  // scripts.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Property(
          "BlockScale", [](const V& v) { return v.BlockScale(); }, [](V& v, bool on) { v.BlockScale(on); })
      .Property(
          "BlockTouch", [](const V& v) { return v.BlockTouch(); }, [](V& v, bool on) { v.BlockTouch(on); })
      .Property(
          "BlockClick", [](const V& v) { return v.BlockClick(); }, [](V& v, bool on) { v.BlockClick(on); })
      .Property(
          "IsBreakDragCamera", [](const V& v) { return v.IsBreakDragCamera(); },
          [](V& v, bool on) { v.IsBreakDragCamera(on); })
      .Property(
          "TriggerLongTouchTime", [](const V& v) { return v.TriggerLongTouchTime(); },
          [](V& v, float seconds) { v.TriggerLongTouchTime(seconds); })
      .Property("IsBlockTouch", [](const V& v) { return v.IsBlockTouch(); })
      .Property("IsBlockScale", [](const V& v) { return v.IsBlockScale(); })
      .Property("IsBlockClick", [](const V& v) { return v.IsBlockClick(); })
      .Property("IsValid", [](const V& v) { return v.IsValid(); })
      .Field("IsBackGround", &V::IsBackGround)
      .Property("SufaceScaleValue", [](const V& v) { return v.SufaceScaleValue; })
      .Property("BasicLayer", [](const V& v) { return v.BasicLayer; })
      .Property("ObjRender", [](const V& v) { return v.ObjRender; })
      .Property("TouchComp", [](const V& v) { return v.TouchComp; })
      .Method("ToForeGround", &V::ToForeGround)
      .Method("ToBackGround", &V::ToBackGround)
      .Method("OnTouchMap", &V::OnTouchMap, {"mapPoint", "mapX", "mapY"})
      .Method("OnClickMap", &V::OnClickMap, {"mapPoint", "mapX", "mapY"})
      .Method("OnTouchUI", &V::OnTouchUI)
      .Method(
          "MapObjectOuterMap",
          [](V& v, HomeSceneViewCommon::Callback finishCallback) {
            // The C++ method returns a routine that something must drive. It is started here
            // instead of being returned, so the script call gives nothing back and the script
            // learns of the end through finishCallback.
            MhoLuaRun(v.MapObjectOuterMap(std::move(finishCallback)));
          },
          {"finishCallback"});
  MhoLuaEachCommonHook(MhoLuaHookProperty(b));
}

ClassBinder<MapHomeObject> MhoLuaHomeBinder() {
  using M = MapHomeObject;
  using Callback = M::Callback;
  using Ease = M::Ease;
  ClassBinder<M> b("MapHomeObject");
  MhoLuaCommon(b);
  // The overlay getters in this chain wrap the raw pointers in handles, so scripts are not given a
  // bare C++ pointer. Both overloads of CameraMoveTo and of CameraMoveAndZoom are bound under one
  // script name through lambdas with spelled-out parameters, since a plain member pointer would
  // not say which overload is meant.
  b.Constant("CellToColorSize", M::CellToColorSize)
      .Constant("InvalidColor", M::InvalidColor)
      .Constant("OccupyColor", M::OccupyColor)
      .Property("MapColorMaxCols", [](const M& m) { return m.MapColorMaxCols(); })
      .Property("MapColorMaxRows", [](const M& m) { return m.MapColorMaxRows(); })
      .Property("CameraZoomLayer", [](const M& m) { return m.CameraZoomLayer(); })
      .Property("MeshObjMapConstruction",
                [](const M& m) { return Platform::Engine::HandleOf(m.MeshObjMapConstruction()); })
      .Property("MeshObjBuildingConstruction",
                [](const M& m) { return Platform::Engine::HandleOf(m.MeshObjBuildingConstruction()); })
      .Method("UpdateAways", &M::UpdateAways, {"intervalTime"})
      .Method("CameraZoomToNormal", &M::CameraZoomToNormal, {"time", "callback", "ease"})
      .Method("CameraZoomTo", &M::CameraZoomTo, {"height", "time", "callback", "limitHeight", "ease"})
      .Method(
          "CameraMoveTo",
          [](M& m, float x, float y, float time, Callback callback, Ease ease) {
            m.CameraMoveTo(x, y, time, std::move(callback), ease);
          },
          {"x", "y", "time", "callback", "ease"})
      .Method(
          "CameraMoveTo",
          [](M& m, int32_t mapPoint, float time, Callback callback, Ease ease) {
            m.CameraMoveTo(mapPoint, time, std::move(callback), ease);
          },
          {"mapPoint", "time", "callback", "ease"})
      .Method(
          "CameraMoveAndZoom",
          [](M& m, float x, float y, float height, bool limitHeight, float time, Callback callback, Ease ease) {
            m.CameraMoveAndZoom(x, y, height, limitHeight, time, std::move(callback), ease);
          },
          {"x", "y", "height", "limitHeight", "time", "callback", "ease"})
      .Method(
          "CameraMoveAndZoom",
          [](M& m, int32_t mapPoint, float height, bool limitHeight, float time, Callback callback, Ease ease) {
            m.CameraMoveAndZoom(mapPoint, height, limitHeight, time, std::move(callback), ease);
          },
          {"mapPoint", "height", "limitHeight", "time", "callback", "ease"})
      .Method("SetCameraBindObject", &M::SetCameraBindObject, {"obj", "callback"})
      .Method("CreateDeblockObjModule", &M::CreateDeblockObjModule)
      .Method("GetDeblockObject", &M::GetDeblockObject)
      .Method("CloneAllMapColors_Contruction",
              [](const M& m, std::vector<M::Color> colors) {
                // The C++ method writes into the vector it is given by reference. Here that vector
                // is the lambda's own by-value parameter, so the script has to use the returned
                // list; the one it passed in is not relied on to change.
                m.CloneAllMapColors_Contruction(colors);
                return colors;
              },
              {"colors"})
      .Method("OnCancelSelfDrag", &M::OnCancelSelfDrag, {"mapPoint", "mapX", "mapY"})
      .Method("OnUseSelfDrag", &M::OnUseSelfDrag)
      .Method("OnSelfDrag", &M::OnSelfDrag, {"mapX", "mapY"})
      .Method("OnLongTouch", &M::OnLongTouch, {"mapPoint", "mapX", "mapY"});
  MhoLuaEachHomeHook(MhoLuaHookProperty(b));
  return b;
}

ClassBinder<OtherHomeObject> MhoLuaOtherBinder() {
  using O = OtherHomeObject;
  using Callback = O::Callback;
  ClassBinder<O> b("OtherHomeObject");
  MhoLuaCommon(b);
  // This view's camera calls take neither ease nor limitHeight: CameraZoomTo has three arguments
  // here and five on MapHomeObject. Scripts that handle both views must tell them apart before
  // calling. No home hooks are bound either, only those from MhoLuaCommon.
  b.Method("CameraZoomToNormal", &O::CameraZoomToNormal, {"time", "callback"})
      .Method("CameraZoomTo", &O::CameraZoomTo, {"height", "time", "callback"})
      .Method(
          "CameraMoveTo",
          [](O& o, float x, float y, float time, Callback callback) { o.CameraMoveTo(x, y, time, std::move(callback)); },
          {"x", "y", "time", "callback"})
      .Method(
          "CameraMoveTo",
          [](O& o, int32_t mapPoint, float time, Callback callback) {
            o.CameraMoveTo(mapPoint, time, std::move(callback));
          },
          {"mapPoint", "time", "callback"});
  return b;
}

template <class Hook>
void MhoLuaHookType(Platform::Lua::LuaTypeRegistry& registry, const char* view, const char* name) {
  // Starts from a std::string so that + joins text. With view "MapHomeObject" and name
  // "SelfDragHandler" the result is "Game.GameMap.MapHomeObject::SelfDragHandler". Hook appears in
  // no parameter, so each call has to name it explicitly.
  registry.AddHook<Hook>(std::string("Game.GameMap.") + view + "::" + name);
}

}  // namespace

void RegisterMapHomeObjectLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // The static initialiser runs once per process, so calling this function again, for instance
  // with another registry, does not add the clearing callback a second time. The token itself is
  // not used further.
  [[maybe_unused]] static const int64_t clearToken = LuaEnvManager::AddClearOnReplace(&MhoLuaForgetScriptHooks);
  using M = MapHomeObject;
  using O = OtherHomeObject;
  // The functions themselves are passed, not finished binders, so no binder is built at this line.
  registry.AddBinder("Game.GameMap.MapHomeObject", &MhoLuaHomeBinder);
  registry.AddBinder("Game.GameMap.OtherHomeObject", &MhoLuaOtherBinder);
  const char* home = "MapHomeObject";
  // These are the names of the hook types, not of the properties bound above: the type
  // HandlerHomeObjectFrameUpdate belongs to the property HomeObjectFrameUpdateHandler. Several
  // aliases are the same C++ type, for example SelfDragHandler and LongPressDragHandler, both
  // void(float, float), so each script name needs its own entry. A new hook needs a line here as
  // well as one in the hook list.
  MhoLuaHookType<M::HandlerHomeObjectFrameUpdate>(registry, home, "HandlerHomeObjectFrameUpdate");
  MhoLuaHookType<M::LoadMapSuccessHandler>(registry, home, "LoadMapSuccessHandler");
  MhoLuaHookType<M::OuterMapHandler>(registry, home, "OuterMapHandler");
  MhoLuaHookType<M::EnterMapSuccessHandler>(registry, home, "EnterMapSuccessHandler");
  MhoLuaHookType<M::EnterGameSuccessHandler>(registry, home, "EnterGameSuccessHandler");
  MhoLuaHookType<M::EnterLocalMapSuccessHandler>(registry, home, "EnterLocalMapSuccessHandler");
  MhoLuaHookType<M::ToBackGroundHandler>(registry, home, "ToBackGroundHandler");
  MhoLuaHookType<M::ToForeGroundHandler>(registry, home, "ToForeGroundHandler");
  MhoLuaHookType<M::HomeMapPerUpdateFrameHandler>(registry, home, "HomeMapPerUpdateFrameHandler");
  MhoLuaHookType<M::HomeMapUpdateFrameHandler>(registry, home, "HomeMapUpdateFrameHandler");
  MhoLuaHookType<M::HomeMapLateUpdateFrameHandler>(registry, home, "HomeMapLateUpdateFrameHandler");
  MhoLuaHookType<M::HomeMapUpdateAwaysHandler>(registry, home, "HomeMapUpdateAwaysHandler");
  MhoLuaHookType<M::TouchMapHandler>(registry, home, "TouchMapHandler");
  MhoLuaHookType<M::ClickMapHandler>(registry, home, "ClickMapHandler");
  MhoLuaHookType<M::UseSelfDragHandler>(registry, home, "UseSelfDragHandler");
  MhoLuaHookType<M::SelfDragHandler>(registry, home, "SelfDragHandler");
  MhoLuaHookType<M::SelfDragCancelHandler>(registry, home, "SelfDragCancelHandler");
  MhoLuaHookType<M::LongPressHandler>(registry, home, "LongPressHandler");
  MhoLuaHookType<M::LongPressDragHandler>(registry, home, "LongPressDragHandler");
  MhoLuaHookType<M::LongPressEndHandler>(registry, home, "LongPressEndHandler");
  MhoLuaHookType<M::TouchUIHandler>(registry, home, "TouchUIHandler");
  const char* other = "OtherHomeObject";
  // The five types match the five hooks in MhoLuaEachCommonHook, the only ones bound for this
  // view.
  MhoLuaHookType<O::LoadMapSuccessHandler>(registry, other, "LoadMapSuccessHandler");
  MhoLuaHookType<O::OuterMapHandler>(registry, other, "OuterMapHandler");
  MhoLuaHookType<O::TouchMapHandler>(registry, other, "TouchMapHandler");
  MhoLuaHookType<O::ClickMapHandler>(registry, other, "ClickMapHandler");
  MhoLuaHookType<O::TouchUIHandler>(registry, other, "TouchUIHandler");
}

/*
 * Describes the map camera layer and its view area to the script side and registers both classes
 * with the four hook types. The registry receives the two binder functions themselves, not
 * finished binders. When a script assigns a hook, the setter first notes the layer in a static
 * list and then stores the function. A callback given to LuaEnvManager walks that list to drop
 * script functions, so a setter that bypassed the list would leave its hook out of the clearing.
 */
#include "map_view/basic_layer_lua_types.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "frame/lua_env_manager.h"
#include "map_data/view_area.h"
#include "map_view/basic_layer.h"
#include "platform/engine/camera.h"
#include "platform/engine/scene_object.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Lua::ClassBinder;
using BasicLayerLuaHandle = Platform::Engine::Handle<BasicLayer>;

// The layers a script set a hook on: the only ones that can hold script
// functions.
std::vector<BasicLayerLuaHandle>& BasicLayerLuaTouched() {
  // Handles rather than pointers let a listed layer be destroyed without leaving a dangling entry:
  // a dead handle tests false and Get yields null.
  static std::vector<BasicLayerLuaHandle> layers;
  return layers;
}

// Lists a layer once, however many hooks a script sets on it: the first assignment appends a
// handle, the second finds the same address and returns, so one entry remains. Dead handles are
// erased first on each call, which keeps the list from growing as layers come and go.
void BasicLayerLuaTouch(BasicLayer& layer) {
  auto& layers = BasicLayerLuaTouched();
  std::erase_if(layers, [](const BasicLayerLuaHandle& handle) { return !handle; });
  for (const BasicLayerLuaHandle& handle : layers)
    if (handle.Get() == &layer) return;
  layers.push_back(Platform::Engine::HandleOf(&layer));
}

// The binder and the clearing both go through this one table, so a hook added here reaches both.
// fn has to be generic because the member pointers differ in type.
template <class Fn>
void BasicLayerLuaEachHook(Fn&& fn) {
  using B = BasicLayer;
  fn("BasicLayerSyncViewHandler", &B::BasicLayerSyncViewHandler);
  fn("BasicLayerZoomingHandler", &B::BasicLayerZoomingHandler);
  fn("BasicLayerPlayerStartDragCameraHandler", &B::BasicLayerPlayerStartDragCameraHandler);
  fn("BasicLayerPlayerCancelDragCameraHandler", &B::BasicLayerPlayerCancelDragCameraHandler);
}

// Hands all four hooks of a living listed layer to ForgetScriptHook, whichever of them the script
// set. Layers whose hooks were set only from native code are not listed and stay untouched. The
// list is emptied last, so a later script assignment lists its layer afresh.
void BasicLayerLuaForgetScriptHooks() {
  for (const BasicLayerLuaHandle& handle : BasicLayerLuaTouched())
    if (BasicLayer* layer = handle.Get())
      BasicLayerLuaEachHook([layer](const char*, auto member) { Platform::Lua::ForgetScriptHook(layer->*member); });
  BasicLayerLuaTouched().clear();
}

// IsInside is overloaded on (col, row) and on a cell index; each lambda picks one, as a bare
// member pointer would be ambiguous.
ClassBinder<ViewArea> BasicLayerLuaAreaBinder() {
  using A = ViewArea;
  ClassBinder<A> b("ViewArea");
  b.Constructor<>()
      .Field("Col", &A::Col)
      .Field("Row", &A::Row)
      .Field("Cols", &A::Cols)
      .Field("Rows", &A::Rows)
      .Field("IsActive", &A::IsActive)
      .Property("EndCol", [](A& a) { return a.EndCol(); })
      .Property("EndRow", [](A& a) { return a.EndRow(); })
      .Property("CenterCol", &A::CenterCol)
      .Property("CenterRow", &A::CenterRow)
      .Method("SetAreaByMid", &A::SetAreaByMid, {"mCol", "mRow", "cols", "rows", "maxCols", "maxRows"})
      .Method("Set", &A::Set, {"col", "row", "cols", "rows"})
      .Method("Reset", &A::Reset)
      .Method("IsValid", &A::IsValid)
      .Method("TotalGridCount", &A::TotalGridCount)
      .Method("IsInside", [](A& a, int32_t col, int32_t row) { return a.IsInside(col, row); }, {"col", "row"})
      .Method("IsInside", [](A& a, int32_t index) { return a.IsInside(index); }, {"index"})
      .Method("SameCenterPoint", &A::SameCenterPoint, {"col", "row"})
      .Method("SameViewSize", &A::SameViewSize, {"viewCols", "viewRows"})
      .Method("ToString", &A::ToString);
  return b;
}

// The CurrentArea lambda has a deduced return type, which drops the reference: a script gets a
// copy, and changing it does not alter the layer's own area. SetCameraPoint and ShowMap are bound
// once per overload, through lambdas that select it.
ClassBinder<BasicLayer> BasicLayerLuaBinder() {
  using B = BasicLayer;
  using Callback = B::Callback;
  using Ease = B::Ease;
  ClassBinder<B> b("BasicLayer");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Field("IsBackGround", &B::IsBackGround)
      .Field("MinAutoMoveDis", &B::MinAutoMoveDis)
      .Field("MinCamHeight", &B::MinCamHeight)
      .Field("MaxCamHeight", &B::MaxCamHeight)
      .Field("NormalCamHeight", &B::NormalCamHeight)
      .Field("ViewSize", &B::ViewSize)
      .Property("MapCamera", [](const B& l) { return l.MapCamera(); })
      .Property("CameraHeight", &B::CameraHeight)
      .Property("CameraPaddingHeight", &B::CameraPaddingHeight)
      .Property("ZoomLayer", &B::ZoomLayer)
      .Property("CameraCol", &B::CameraCol)
      .Property("CameraRow", &B::CameraRow)
      .Property("CameraPoint", &B::CameraPoint)
      .Property("ViewCols", &B::ViewCols)
      .Property("ViewRows", &B::ViewRows)
      .Property("CurrentArea", [](B& l) { return l.CurrentArea(); })
      .Property("IsDragState", &B::IsDragState)
      .Property("BindObject", [](const B& l) { return l.BindObject(); })
      .Method("GetZoomLayer", &B::GetZoomLayer)
      .Method("SyncZoomLayer", &B::SyncZoomLayer)
      .Method("SetViewSize", &B::SetViewSize, {"cols", "rows"})
      .Method("SetCurrentArea", &B::SetCurrentArea)
      .Method("SyncViewArea", &B::SyncViewArea)
      .Method("OuterMap", &B::OuterMap)
      .Method("ClearBind", &B::ClearBind)
      .Method("StopCamera", &B::StopCamera)
      .Method("EnterMap", &B::EnterMap, {"mapPoint", "isForeGround"})
      .Method("SetCameraPoint", [](B& l, int32_t mapPoint) { l.SetCameraPoint(mapPoint); }, {"mapPoint"})
      .Method("SetCameraPoint", [](B& l, float wx, float wy) { l.SetCameraPoint(wx, wy); }, {"wx", "wy"})
      .Method("ToBackGround", &B::ToBackGround)
      .Method("ToForeGround", &B::ToForeGround)
      .Method("ShowMap", [](B& l, int32_t mapPoint, float height) { l.ShowMap(mapPoint, height); },
              {"mapPoint", "cameraHeight"})
      .Method(
          "ShowMap", [](B& l, float wx, float wy, int32_t viewSize, float height) { l.ShowMap(wx, wy, viewSize, height); },
          {"wx", "wy", "viewSize", "cameraHeight"})
      .Method("SetCameraPos", &B::SetCameraPos, {"wx", "wy"})
      .Method("ClearCameraMoveTweener", &B::ClearCameraMoveTweener)
      .Method("ClearCameraZoomTweener", &B::ClearCameraZoomTweener)
      .Method("MoveCameraByTween", &B::MoveCameraByTween, {"posX", "posY", "time", "finishCallback", "ease"})
      .Method("MoveCameraByIgnoreBorder", &B::MoveCameraByIgnoreBorder,
              {"posX", "posY", "time", "finishCallback", "ease"})
      .Method("MoveAndZoomCameraByTween", &B::MoveAndZoomCameraByTween,
              {"posX", "posY", "height", "limitHeight", "time", "finishCallback", "ease"})
      .Method("MoveAndZoomCameraByIgnoreBorder", &B::MoveAndZoomCameraByIgnoreBorder,
              {"posX", "posY", "height", "limitHeight", "time", "finishCallback", "ease"})
      .Method(
          "ZoomCameraByTweener",
          [](B& l, float height, float time, Callback callback, Ease ease, bool limitHeight) {
            l.ZoomCameraByTweener(height, time, std::move(callback), ease, limitHeight);
          },
          {"height", "time", "finishCallback", "ease", "limitHeight"})
      .Method("CameraMoveToByTouch", &B::CameraMoveToByTouch, {"height", "time"})
      .Method("OnZoomCamera", &B::OnZoomCamera, {"height"})
      .Method("SetBindObject", &B::SetBindObject, {"object", "callback"})
      .Method("OnCancelDragCamera", &B::OnCancelDragCamera);
  // The outer lambda may hold b by reference because it runs only during this call; the accessors
  // outlive it and so capture member by value. Hook is the member's own std::function type, with
  // the reference that .* yields stripped off.
  BasicLayerLuaEachHook([&b](const char* name, auto member) {
    using Hook = std::remove_reference_t<decltype(std::declval<B&>().*member)>;
    b.Property(
        name, [member](const B& l) { return l.*member; },
        [member](B& l, Hook hook) {
          // Listed before the store, so the clearing already knows the layer by the time it holds
          // a script function.
          BasicLayerLuaTouch(l);
          l.*member = std::move(hook);
        });
  });
  return b;
}

}  // namespace

void RegisterBasicLayerLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // The static initialiser runs once, so registering the types again does not add the clearing
  // callback a second time.
  [[maybe_unused]] static const int64_t clearToken =
      LuaEnvManager::AddClearOnReplace(&BasicLayerLuaForgetScriptHooks);
  registry.AddBinder("Game.GameMap.ViewArea", &BasicLayerLuaAreaBinder);
  registry.AddBinder("Game.GameMap.BasicLayer", &BasicLayerLuaBinder);
  registry.AddHook<BasicLayer::HandlerBasicLayerSyncView>("Game.GameMap.BasicLayer::HandlerBasicLayerSyncView");
  registry.AddHook<BasicLayer::HandlerBasicLayerZooming>("Game.GameMap.BasicLayer::HandlerBasicLayerZooming");
  // Both drag hook types are aliases of std::function<void()>, so this call and the next differ
  // only in the name.
  registry.AddHook<BasicLayer::HandlerBasicLayerPlayerStartDragCamera>(
      "Game.GameMap.BasicLayer::HandlerBasicLayerPlayerStartDragCamera");
  registry.AddHook<BasicLayer::HandlerBasicLayerPlayerCancelDragCamera>(
      "Game.GameMap.BasicLayer::HandlerBasicLayerPlayerCancelDragCamera");
}

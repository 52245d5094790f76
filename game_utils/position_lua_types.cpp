/*
 * Describes the position and touch helpers to the script layer and adds them to its type registry.
 * Each class has a function that builds its binder, pairing script names with C++ members and
 * listing parameter names in call order. The registration function at the end hands those
 * functions to the registry by address.
 */
#include "game_utils/position_lua_types.h"

#include "game_utils/binding_map_to_ui_comp.h"
#include "game_utils/position_tools.h"
#include "game_utils/touch_helper.h"
#include "platform/engine/camera.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui_raycast.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Engine::EventSystem;
using Platform::Engine::Handle;
using Platform::Engine::Transform;
using Platform::Lua::ClassBinder;

ClassBinder<PositionTools> PositionToolsBinder() {
  ClassBinder<PositionTools> b("PositionTools");
  // The strings in braces name the parameters in order, so a changed signature in PositionTools
  // needs its list changed too: MapTransformToUILocalPos takes a transform and three paddings,
  // hence four names.
  b.Static("ScreenPosToUILocalPos", &PositionTools::ScreenPosToUILocalPos, {"screenPos"})
      .Static("UITransformToUILocalPos", &PositionTools::UITransformToUILocalPos, {"transform"})
      .Static("MapWorldPosToUILocalPos", &PositionTools::MapWorldPosToUILocalPos,
              {"wx", "wy", "wz"})
      .Static("MapUITransformToUILocalPos", &PositionTools::MapUITransformToUILocalPos,
              {"transform"})
      .Static("MapTransformToUILocalPos", &PositionTools::MapTransformToUILocalPos,
              {"transform", "transPaddingX", "transPaddingY", "transPaddingZ"})
      .Static("BattleUITransformToUILocalPos", &PositionTools::BattleUITransformToUILocalPos,
              {"transform"});
  return b;
}

ClassBinder<TouchHelper> PositionTouchHelperBinder() {
  ClassBinder<TouchHelper> b("TouchHelper");
  b.Static("IsTouch", &TouchHelper::IsTouch, {"eventSystem", "up"})
      .Static("IsTouchOnUI", &TouchHelper::IsTouchOnUI, {"eventSystem", "up"})
      .Static("IsPointerOverUIObject", &TouchHelper::IsPointerOverUIObject, {"screenPosition"});
  return b;
}

// Adds to a binder made elsewhere instead of creating one. The lambdas turn the receiver into the
// pointer that the TouchHelper statics take, so the method form and the static form run the same
// code; only "up" is listed because the system is the receiver.
void PositionEventSystemExtensions(ClassBinder<EventSystem>& binder) {
  binder
      .Extension(
          "IsTouch",
          [](const EventSystem& system, bool up) { return TouchHelper::IsTouch(&system, up); },
          {"up"})
      .Extension(
          "IsTouchOnUI",
          [](const EventSystem& system, bool up) { return TouchHelper::IsTouchOnUI(&system, up); },
          {"up"});
}

ClassBinder<BindingMapToUIComp> PositionBindingMapToUICompBinder() {
  using C = BindingMapToUIComp;
  ClassBinder<C> b("BindingMapToUIComp");
  // The engine behaviour binder is set as the base so that scripts also reach the inherited
  // members. targetPadding is bound through a getter that returns its value, while
  // SetTargetPadding is the bound way to change it. IsAlive takes a handle and passes on what Get
  // gives, so the check itself decides about a component that is already gone.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Field("_mapTrans", &C::_mapTrans)
      .Field("mapCamera", &C::mapCamera)
      .Field("isEnable", &C::isEnable)
      .Field("baseScale", &C::baseScale)
      .Field("baseMapCameraHeight", &C::baseMapCameraHeight)
      .Field("baseChangeScale", &C::baseChangeScale)
      .Field("orthographicHeight", &C::orthographicHeight)
      .Field("paddingHeight", &C::paddingHeight)
      .Property("targetPadding", [](const C& c) { return c.targetPadding; })
      .Field("isValid", &C::isValid)
      .Static("IsAlive", [](const Handle<C>& comp) { return C::IsAlive(comp.Get()); }, {"comp"})
      .Static("AddBindingMapToUIComp", &C::AddBindingMapToUIComp, {"transform"})
      .Method("BindingMapTrans", &C::BindingMapTrans,
              {"mapCamera", "mapTrans", "scaleX", "scaleY", "scaleZ", "isEnable"})
      .Method("SetBaseCameraHeight", &C::SetBaseCameraHeight, {"cameraHeight", "changeScale"})
      .Method("SetPaddingHeight", &C::SetPaddingHeight, {"paddingHeight"})
      .Method("SetTargetPadding", &C::SetTargetPadding, {"px", "py", "pz"})
      .Method("SetValid", &C::SetValid, {"valid"})
      .Method("RenderEnabled", &C::RenderEnabled, {"enabled"})
      .Method("Clear", &C::Clear)
      .Method("SyncPosition", &C::SyncPosition)
      .Method("MyDestroy", &C::MyDestroy);
  return b;
}

}  // namespace

void RegisterPositionLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // The names given here match the ones inside the binders; rename both together.
  registry.AddBinder("PositionTools", &PositionToolsBinder);
  registry.AddBinder("TouchHelper", &PositionTouchHelperBinder);
  registry.AddBinder("BindingMapToUIComp", &PositionBindingMapToUICompBinder);
  // EventSystem is only extended here, which is why its own type has to be registered first.
  registry.AddExtension<EventSystem>(&PositionEventSystemExtensions);
}

/*
 * Describes five map widgets to the script layer. One function per widget builds a binder of the
 * members scripts may use, and RegisterMapWidgetsLuaTypes hands those functions to the registry
 * under their script names. Lambdas stand in where a C++ signature does not suit a script call,
 * turning transform handles into pointers and integers into enums. The string lists name
 * parameters in order, so they have to follow any change of signature.
 */
#include "map/widgets/map_widgets_lua_types.h"

#include <string>

#include "map/widgets/arrow_tracking.h"
#include "map/widgets/map_progress_tip.h"
#include "map/widgets/map_ui_text_title.h"
#include "map/widgets/map_unit_title.h"
#include "map/widgets/move_line_obj.h"
#include "platform/engine/camera.h"
#include "platform/engine/rect_transform.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Lua::ClassBinder;
using TransformHandle = Platform::Engine::Handle<Platform::Engine::Transform>;
using ForceEnum = MapBasicData::ForceEnum;

ClassBinder<MapProgressTip> MapWidgetsLuaTipBinder() {
  using P = MapProgressTip;
  ClassBinder<P> b("MapProgressTip");
  // The two ways to end tips differ in reach: Dispose is a static that returns every shown tip,
  // while OnFinish acts on one tip and hides whatever is shown for its showUnitID.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Constant("PrefabPath", std::string(P::PrefabPath))
      .Static("Initlized", &P::Initlized)
      .Static("ShowProgressTip",
              [](int64_t unitID, const TransformHandle& parent, float totalTime,
                 Platform::Engine::Vector3 offsetPos, bool changeFroce, const std::string& type,
                 int32_t typeValue) {
                // The handle is resolved at the moment of the call, and gives null when its
                // transform is gone.
                P::ShowProgressTip(unitID, parent.Get(), totalTime, offsetPos, changeFroce, type,
                                   typeValue);
              },
              {"unitID", "parent", "totalTime", "offsetPos", "changeFroce", "type", "typeValue"})
      .Static("HideCleanChestProgress", &P::HideCleanChestProgress, {"unitID"})
      .Static("Dispose", &P::DisposeAll)
      .Static("DestroyPool", &P::DestroyPool)
      .Method("OnFinish", &P::OnFinish)
      .Method("Recover", &P::Recover)
      .Field("showUnitID", &P::showUnitID);
  return b;
}

ClassBinder<MapUITextTitle> MapWidgetsLuaTitleBinder() {
  using T = MapUITextTitle;
  ClassBinder<T> b("MapUITextTitle");
  // Create returns an empty handle when the frame, its loader or the template is not available, so
  // scripts have to test the result. Setting targetPos places a label that has no unit; with a
  // live unit SyncPos uses the unit's position instead.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Static("Create", [](const TransformHandle& parent) { return T::Create(parent.Get()); },
              {"parent"})
      .Method("ShowTitle", &T::ShowTitle, {"bindUnit", "title", "name", "isTop", "layerVisible"})
      .Method("Visible", &T::Visible, {"visible"})
      .Method("SyncPos", &T::SyncPos)
      .Method("ScaleUI", &T::ScaleUI)
      .Field("visibleLayer", &T::visibleLayer)
      .Field("targetPos", &T::targetPos)
      .Field("layerVisible", &T::layerVisible);
  return b;
}

ClassBinder<MapUnitTitle> MapWidgetsLuaUnitTitleBinder() {
  using U = MapUnitTitle;
  ClassBinder<U> b("MapUnitTitle");
  // Enum values cross as int32 and the casts check no range: OnForceChange takes a number that is
  // neither ForceNone nor one of its four left forces as facing right. EnableRenderHandler is the
  // hook behind both RenderEnable and ResetUnitTitle, so neither has a visible effect until a
  // script sets it.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Method("RenderEnable", &U::RenderEnable, {"enable"})
      .Method("ResetUnitTitle", &U::ResetUnitTitle)
      .Method("OnForceChange",
              [](U& u, int32_t force) { u.OnForceChange(static_cast<ForceEnum>(force)); }, {"force"})
      .Method("OnWakeUp", &U::OnWakeUp)
      .Field("SetMonsterUnitObjectHandler", &U::SetMonsterUnitObjectHandler)
      .Field("EnableRenderHandler", &U::EnableRenderHandler)
      .Field("ResetUnitTitleHandler", &U::ResetUnitTitleHandler)
      .Field("IsDestroy", &U::IsDestroy)
      .Property(
          "VentureType", [](const U& u) { return static_cast<int32_t>(u.VentureType); },
          [](U& u, int32_t type) { u.VentureType = static_cast<gamepb::VentureType>(type); })
      .Field("MonsterConfigId", &U::MonsterConfigId);
  return b;
}

ClassBinder<MoveLineObj> MapWidgetsLuaMoveLineBinder() {
  using M = MoveLineObj;
  ClassBinder<M> b("MoveLineObj");
  // IsVisable has a getter only, because it is derived from the object's layer; scripts change it
  // through ResetPos and Hide. A force outside 1 to 6 passed to ResetPos keeps the line's previous
  // rotation.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Static("Create",
              [](const TransformHandle& parent, MapViewObjectHandle mapObject) {
                return M::Create(parent.Get(), std::move(mapObject));
              },
              {"parent", "mapObject"})
      .Property("IsVisable", [](const M& m) { return m.IsVisable(); })
      .Method("ResetPos",
              [](M& m, Platform::Engine::Vector3 pos, int32_t force) {
                m.ResetPos(pos, static_cast<ForceEnum>(force));
              },
              {"pos", "force"})
      .Method("Hide", &M::Hide)
      .Method("ResetLine", [](M& m, int32_t type) { m.ResetLine(static_cast<M::LineType>(type)); },
              {"type"})
      .Method("SetFinishPoint", &M::SetFinishPoint)
      .Field("rotation", &M::rotation);
  return b;
}

ClassBinder<ArrowTracking> MapWidgetsLuaArrowBinder() {
  using A = ArrowTracking;
  ClassBinder<A> b("ArrowTracking");
  // Scripts find members by these exact strings, BindTraget included, so a rename here has to be
  // made in the scripts as well.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Method("BindCamera", &A::BindCamera, {"camera"})
      .Method("BindTraget", &A::BindTraget, {"targetTrans"})
      .Method("BindRoot", &A::BindRoot, {"rectTrans"})
      .Method("BindArrow", &A::BindArrow, {"rectTrans"})
      .Method("VisibleRoot", &A::VisibleRoot, {"isVisible"})
      .Field("isOutScreen", &A::isOutScreen);
  return b;
}

}  // namespace

void RegisterMapWidgetsLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // The functions are passed by address; the binders are built when the registry calls them.
  registry.AddBinder("Game.GameMap.MapProgressTip", &MapWidgetsLuaTipBinder);
  registry.AddBinder("Game.GameMap.MapUITextTitle", &MapWidgetsLuaTitleBinder);
  registry.AddBinder("MapUnitTitle", &MapWidgetsLuaUnitTitleBinder);
  registry.AddBinder("Game.GameMap.MoveLineObj", &MapWidgetsLuaMoveLineBinder);
  registry.AddBinder("Game.GameMap.ArrowTracking", &MapWidgetsLuaArrowBinder);
  // HandlerSetMonsterUnitObject and HandlerResetUnitTitle are both std::function<void()>, so these
  // two registrations share one C++ type and differ only in name.
  registry.AddHook<MapUnitTitle::HandlerSetMonsterUnitObject>(
      "MapUnitTitle::HandlerSetMonsterUnitObject");
  registry.AddHook<MapUnitTitle::HandlerEnableRender>("MapUnitTitle::HandlerEnableRender");
  registry.AddHook<MapUnitTitle::HandlerResetUnitTitle>(
      "MapUnitTitle::HandlerResetUnitTitle");
}

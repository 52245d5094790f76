/*
 * Binds the map view's floating UI, drop items and bound effects to the script layer. Each binder
 * function builds a new ClassBinder for one C++ class, and the registration function hands its
 * address to the registry under the script type name. The reminder and bubble binders build on the
 * MapUIBase binder, the others on the engine behaviour binder. The strings are the names scripts
 * use, so renaming one breaks the scripts that use it while the C++ still compiles.
 */
#include "map_view/map_view_ui_lua_types.h"

#include <string>

#include "frame/lua_script.h"
#include "map/frame/map_main.h"
#include "map_view/map_bind_effect.h"
#include "map_view/map_drop_item_object.h"
#include "map_view/map_ui_base.h"
#include "map_view/map_ui_element_sync_pos_comp.h"
#include "map_view/map_ui_reminder.h"
#include "map_view/map_ui_text_bubble.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Lua::ClassBinder;
using TransformHandle = Platform::Engine::Handle<Platform::Engine::Transform>;

// The fields are bound as plain members: a script that sets startSync changes that member alone
// and runs none of the start or cancel methods. The names in braces label a method's parameters in
// order, so a changed signature needs its list changed too.
ClassBinder<MapUIElementSyncPosComp> MapViewUiLuaSyncPosBinder() {
  using C = MapUIElementSyncPosComp;
  ClassBinder<C> b("MapUIElementSyncPosComp");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Method("StartSyncPosByPos", &C::StartSyncPosByPos, {"fixedPos", "offsetX", "offsetY"})
      .Method("StartSyncPosByObj", &C::StartSyncPosByObj,
              {"bindObj", "offsetX", "offsetY", "syncPosCallback"})
      .Method("CancelSyncPos", &C::CancelSyncPos)
      .Method("Dispose", [](C& c) { c.Dispose(); })
      .Field("bindType", &C::bindType)
      .Field("startSync", &C::startSync)
      .Field("OffsetX", &C::OffsetX)
      .Field("OffsetY", &C::OffsetY)
      .Field("FixedPos", &C::FixedPos)
      .Field("BindScale", &C::BindScale);
  return b;
}

// Also the base of the reminder and bubble binders, so a member added here reaches scripts through
// those two types as well.
ClassBinder<MapUIBase> MapViewUiLuaBaseBinder() {
  using U = MapUIBase;
  ClassBinder<U> b("MapUIBase");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Method("BindObject", &U::BindObject, {"gameObject", "height"})
      .Method("SetOffset", &U::SetOffset, {"offsetX", "offsetY"})
      .Method("Recover", [](U& u) { u.Recover(); })
      .Field("height", &U::height)
      .Field("weight", &U::weight)
      .Field("isValid", &U::isValid)
      .Field("visibleLayer", &U::visibleLayer)
      .Field("scale", &U::scale);
  return b;
}

// Scripts pass the parent as a transform handle, and the GetReminder lambda turns it into the raw
// pointer the C++ function takes. Load fixes the class and the prefab path, so a script chooses
// only the count.
ClassBinder<MapUIReminder> MapViewUiLuaReminderBinder() {
  using R = MapUIReminder;
  ClassBinder<R> b("MapUIReminder");
  b.Base(MapViewUiLuaBaseBinder())
      .Constant("PrefabPath", std::string(R::PrefabPath))
      .Constant("MaxCacheCount", R::MaxCacheCount)
      .Static("GetReminder",
              [](const TransformHandle& parent) { return R::GetReminder(parent.Get()); }, {"parent"})
      .Static("ResetAllUse", &R::ResetAllUse)
      .Static("Load", [](int32_t maxCount) { MapUIBase::Load<R>(R::PrefabPath, maxCount); },
              {"maxCount"})
      .Static("CacheCount", [] { return MapUIPool::Count<R>(); });
  return b;
}

// CacheCount asks the pool by C++ type, so bubbles are counted apart from reminders.
// OnCameraLayerChanged is static: a script calls it on the type with the new layer, not on one
// bubble. Unlike the reminder, this type offers scripts no Load of its own.
ClassBinder<MapUITextBubble> MapViewUiLuaBubbleBinder() {
  using T = MapUITextBubble;
  ClassBinder<T> b("MapUITextBubble");
  b.Base(MapViewUiLuaBaseBinder())
      .Constant("PrefabPath", std::string(T::PrefabPath))
      .Constant("MaxCacheCount", T::MaxCacheCount)
      .Static("GetBubble",
              [](const TransformHandle& parent) { return T::GetBubble(parent.Get()); }, {"parent"})
      .Static("ResetAllUse", &T::ResetAllUse)
      .Static("OnCameraLayerChanged", &T::OnCameraLayerChanged, {"layer"})
      .Static("CacheCount", [] { return MapUIPool::Count<T>(); })
      .Method("SetText", &T::SetText, {"textId", "text"});
  return b;
}

// EnableRender and LuaScript are overloaded in C++: without an argument they read, with one they
// write. The lambdas choose the overload, which a bare member pointer leaves ambiguous, and give
// scripts one property for both directions.
ClassBinder<MapDropItemObject> MapViewUiLuaDropBinder() {
  using D = MapDropItemObject;
  ClassBinder<D> b("MapDropItemObject");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Constant("PrefabPath", std::string(D::PrefabPath))
      .Static("Get", &D::Get)
      .Static("LoadModule", &D::LoadModule)
      .Static("Put", &D::Put, {"itemObj"})
      .Method("Play", &D::Play)
      .Method("PlayFinished", &D::PlayFinished)
      .Method("ResetItemObj", &D::ResetItemObj)
      .Method("UpdateSelf", &D::UpdateSelf)
      .Property(
          "EnableRender", [](const D& d) { return d.EnableRender(); },
          [](D& d, bool enable) { d.EnableRender(enable); })
      .Property(
          "LuaScript", [](const D& d) { return d.LuaScript(); },
          [](D& d, ::LuaScript* script) { d.LuaScript(script); })
      .Field("IsActive", &D::IsActive)
      .Field("FuncOnPlay", &D::FuncOnPlay)
      .Field("FuncOnUpdateSelf", &D::FuncOnUpdateSelf)
      .Field("FuncOnClean", &D::FuncOnClean)
      .Field("FuncEnableRender", &D::FuncEnableRender);
  return b;
}

// IsDestroy is bound as a field, so scripts read it as a value and do not call it.
ClassBinder<MapBindEffect> MapViewUiLuaBindEffectBinder() {
  using E = MapBindEffect;
  ClassBinder<E> b("MapBindEffect");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Method("BindParent", &E::BindParent,
              {"parent", "effectName", "filePath", "scale", "offsetPos", "show"})
      .Method("SetOrder", &E::SetOrder, {"order"})
      .Method("Show", &E::Show)
      .Method("Hide", &E::Hide)
      .Field("IsDestroy", &E::IsDestroy);
  return b;
}

}  // namespace

void RegisterMapViewUiLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  // Only the address of the binder function is passed, so the registry decides when the binder is
  // built. The full name with its namespace is given here, while the binders carry the short class
  // name.
  registry.AddBinder("Game.GameMap.MapUIElementSyncPosComp", &MapViewUiLuaSyncPosBinder);
  registry.AddBinder("Game.GameMap.MapUIBase", &MapViewUiLuaBaseBinder);
  registry.AddBinder("Game.GameMap.MapUIReminder", &MapViewUiLuaReminderBinder);
  registry.AddBinder("Game.GameMap.MapUITextBubble", &MapViewUiLuaBubbleBinder);
  registry.AddBinder("Game.GameMap.MapDropItemObject", &MapViewUiLuaDropBinder);
  registry.AddBinder("Game.GameMap.MapBindEffect", &MapViewUiLuaBindEffectBinder);
  // Scripts hand their drop items to the frame, which steps them.
  registry.AddExtension<MapMain>([](ClassBinder<MapMain>& b) {
    // The method is added to MapMain's binding from here, which keeps the drop item type out of
    // the code that binds the frame.
    b.Method(
        "AppendDropItemObj",
        [](MapMain& frame, const MapDropItemObject::ItemHandle& item) {
          // An empty handle is ignored without an error, so the frame never gets an entry made
          // from one here.
          if (item) frame.AppendDropItemObj(MakeDropItemEntry(item));
        },
        {"item"});
  });
  // The hook names nest under the drop item's type name with "::", and each differs from its bound
  // field by the "Lua" prefix: LuaFuncOnPlay goes with FuncOnPlay. Keep the two sets in step when
  // a callback is added.
  registry.AddHook<MapDropItemObject::LuaFuncOnPlay>("Game.GameMap.MapDropItemObject::LuaFuncOnPlay");
  registry.AddHook<MapDropItemObject::LuaFuncOnUpdateSelf>(
      "Game.GameMap.MapDropItemObject::LuaFuncOnUpdateSelf");
  registry.AddHook<MapDropItemObject::LuaFuncOnClean>("Game.GameMap.MapDropItemObject::LuaFuncOnClean");
  registry.AddHook<MapDropItemObject::LuaFuncEnableRender>(
      "Game.GameMap.MapDropItemObject::LuaFuncEnableRender");
}

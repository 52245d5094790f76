/*
 * Makes the pointer-gesture, drag and tip-placement components known to the engine and exposes the
 * pointer event and LuaEventTrigger to scripts. The two entry points work on separate registries:
 * one records each component with its base class, the other hands over binder functions and
 * delegate hooks. Binders are passed by address, so registering them does not itself build a class
 * description.
 */
#include "ui/widgets/buttons_registration.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"
#include "ui/widgets/ui_drag_comp.h"
#include "ui/widgets/ui_event_trigger.h"
#include "ui/widgets/ui_tips_fit_pos_comp.h"

namespace {

using Platform::Lua::ClassBinder;
using PointerEventData = Platform::Engine::PointerEvent;

// Every property has a getter alone, so this binder gives scripts no way to write to the event.
// Both positions are rebuilt as a Vector2 from x and y, and the button leaves as a plain integer.
ClassBinder<PointerEventData> ButtonsLuaPointerEventBinder() {
  ClassBinder<PointerEventData> b("PointerEventData");
  b.Property("position", [](const PointerEventData& e) { return Platform::Engine::Vector2{e.position.x, e.position.y}; })
      .Property("pressPosition",
                [](const PointerEventData& e) { return Platform::Engine::Vector2{e.pressPosition.x, e.pressPosition.y}; })
      .Property("button", [](const PointerEventData& e) { return static_cast<int32_t>(e.button); })
      .Property("dragging", [](const PointerEventData& e) { return e.dragging; })
      .Property("pointerId", [](const PointerEventData& e) { return e.pointerId; });
  return b;
}

// The script-side base is the engine behaviour, while the component registry records
// UIEventTrigger as the base. This binder therefore offers a member inherited from UIEventTrigger
// only where it is listed here.
ClassBinder<LuaEventTrigger> ButtonsLuaEventTriggerBinder() {
  using T = LuaEventTrigger;
  ClassBinder<T> b("LuaEventTrigger");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Static("GetByLua", [](Platform::Engine::SceneObject* obj) { return T::GetByLua(obj); }, {"obj"})
      .Field("_OnPointDown", &T::_OnPointDown)
      .Field("_OnPointUp", &T::_OnPointUp)
      .Field("_OnPointerClick", &T::_OnPointerClick)
      .Field("_OnBeginDrag", &T::_OnBeginDrag)
      .Field("_OnDrag", &T::_OnDrag)
      .Field("_OnEndDrag", &T::_OnEndDrag)
      .Field("_OnDrop", &T::_OnDrop)
      .Field("onDown", &T::onDown)
      .Field("onUp", &T::onUp)
      .Field("clickDuration", &T::clickDuration)
      .Method("StopClick", [](T& t) { t.StopClick(); })
      .Method("OnPointerDown", [](T& t, const PointerEventData& e) { t.OnPointerDown(e); }, {"eventData"})
      .Method("OnPointerUp", [](T& t, const PointerEventData& e) { t.OnPointerUp(e); }, {"eventData"})
      .Method("OnPointerClick", [](T& t, const PointerEventData& e) { t.OnPointerClick(e); }, {"eventData"})
      .Method("OnBeginDrag", [](T& t, const PointerEventData& e) { t.OnBeginDrag(e); }, {"eventData"})
      .Method("OnDrag", [](T& t, const PointerEventData& e) { t.OnDrag(e); }, {"eventData"})
      .Method("OnEndDrag", [](T& t, const PointerEventData& e) { t.OnEndDrag(e); }, {"eventData"})
      .Method("OnDrop", [](T& t, const PointerEventData& e) { t.OnDrop(e); }, {"eventData"});
  return b;
}

}  // namespace

void RegisterUiButtonsComponents(Platform::Engine::ComponentRegistry& registry) {
  // UIEventTrigger stands for the whole set: once it is registered, a repeated call leaves all
  // four components alone.
  if (registry.Of<UIEventTrigger>() != nullptr) return;
  registry.Register<UIEventTrigger, Platform::Engine::Behaviour>("UIEventTrigger", "UIEventTrigger");
  // Names UIEventTrigger as its base, so it follows that type's registration.
  registry.Register<LuaEventTrigger, UIEventTrigger>("LuaEventTrigger", "LuaEventTrigger");
  using namespace Game::UI::Tools::Comp;
  registry.Register<UIDragComp, LifecycleComp>("UIDragComp", "Game.UI.Tools.Comp.UIDragComp");
  registry.Register<UITipsFitPosComp, Platform::Engine::Behaviour>("UITipsFitPosComp",
                                                                  "Game.UI.Tools.Comp.UITipsFitPosComp");
}

// Unlike the component registration, this has no guard, so each call adds the binders and hooks
// again.
void RegisterUiButtonsLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("PointerEventData", &ButtonsLuaPointerEventBinder);
  registry.AddBinder("LuaEventTrigger", &ButtonsLuaEventTriggerBinder);
  registry.AddHook<LuaEventTrigger::PointFunction>("LuaEventTrigger::PointFunction");
  registry.AddHook<LuaEventTrigger::DragFunction>("LuaEventTrigger::DragFunction");
  // This delegate type belongs to UIEventTrigger, which gets a hook here but no binder.
  registry.AddHook<UIEventTrigger::VoidDelegate>("UIEventTrigger::VoidDelegate");
}

/*
 * Gives scripts the pointer events of a scene object. BindingLua finds or adds the component and
 * initialises it with a script path; RegisterClasses describes the point, event and component
 * types to the Lua state, and PushSelf hands the script this object under its derived type. Each
 * pointer event then goes through one helper to the matching callback. ClearScriptHooks empties
 * the five callbacks, after which events do nothing until a script sets them again.
 */
#include "frame/event_lua_script.h"

#include "frame/lua_env_manager.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_marshal.h"

namespace {

// Built once, on the first call, and shared by every later registration, such as the one for a new
// Lua state.
const Platform::Lua::ClassBinder<Platform::Engine::ScreenPoint>& EventLuaScriptPointBinder() {
  static const Platform::Lua::ClassBinder<Platform::Engine::ScreenPoint> binder = [] {
    Platform::Lua::ClassBinder<Platform::Engine::ScreenPoint> b("ScreenPoint");
    b.Field("x", &Platform::Engine::ScreenPoint::x).Field("y", &Platform::Engine::ScreenPoint::y);
    return b;
  }();
  return binder;
}

const Platform::Lua::ClassBinder<Platform::Engine::PointerEvent>& EventLuaScriptEventBinder() {
  static const Platform::Lua::ClassBinder<Platform::Engine::PointerEvent> binder = [] {
    Platform::Lua::ClassBinder<Platform::Engine::PointerEvent> b("PointerEventData");
    b.Field("kind", &Platform::Engine::PointerEvent::kind)
        .Field("position", &Platform::Engine::PointerEvent::position)
        .Field("pointerId", &Platform::Engine::PointerEvent::pointerId);
    return b;
  }();
  return binder;
}

void EventLuaScriptCall(const EventLuaScript::PointerAction& action,
                        const Platform::Engine::PointerEvent& event) {
  // Calling an empty std::function throws std::bad_function_call, so an event with no callback set
  // stops here.
  if (action) action(event);
}

}  // namespace

const Platform::Lua::ClassBinder<EventLuaScript>& EventLuaScriptClassBinder() {
  static const Platform::Lua::ClassBinder<EventLuaScript> binder = [] {
    Platform::Lua::ClassBinder<EventLuaScript> b("EventLuaScript");
    b.Base(LuaScriptClassBinder())
        .Field("ActionClick", &EventLuaScript::ActionClick)
        .Field("ActionDown", &EventLuaScript::ActionDown)
        .Field("ActionUp", &EventLuaScript::ActionUp)
        .Field("ActionEnter", &EventLuaScript::ActionEnter)
        .Field("ActionExit", &EventLuaScript::ActionExit);
    return b;
  }();
  return binder;
}

LuaScript::LuaRef EventLuaScript::BindingLua(Platform::Engine::SceneObject& object,
                                             std::string_view path) {
  Platform::Engine::Handle<EventLuaScript> script = object.GetComponent<EventLuaScript>();
  if (!script) script = object.AddComponent<EventLuaScript>();
  // The Initialize() declared in this class hides the base overloads of that name, so the one
  // taking a path has to be named through LuaScript.
  script->LuaScript::Initialize(path);
  return script->TableCopy();
}

void EventLuaScript::Initialize() {
  LuaScript::Initialize();
}

void EventLuaScript::PushSelf(lua_State* L) {
  Platform::Lua::MarshalOf<EventLuaScript*>::Push(L, this);
}

void EventLuaScript::RegisterClasses() {
  LuaScript::RegisterClasses();
  LuaEnvManager& manager = *GetLuaEnvManager();
  auto& state = manager.LuaEnv();
  // The check is made on the state itself: a second component in the same state skips the
  // registration, while a fresh state has no such table yet and gets all three classes.
  if (state.TypeName(state.GetGlobal("EventLuaScript")) == "table") return;
  EventLuaScriptPointBinder().Register(state.State());
  EventLuaScriptEventBinder().Register(state.State());
  EventLuaScriptClassBinder().Register(state.State());
}

void EventLuaScript::ClearScriptHooks() {
  ActionClick = nullptr;
  ActionDown = nullptr;
  ActionUp = nullptr;
  ActionEnter = nullptr;
  ActionExit = nullptr;
}

void EventLuaScript::OnPointerClick(const Platform::Engine::PointerEvent& event) {
  EventLuaScriptCall(ActionClick, event);
}
void EventLuaScript::OnPointerDown(const Platform::Engine::PointerEvent& event) {
  EventLuaScriptCall(ActionDown, event);
}
void EventLuaScript::OnPointerUp(const Platform::Engine::PointerEvent& event) {
  EventLuaScriptCall(ActionUp, event);
}
void EventLuaScript::OnPointerEnter(const Platform::Engine::PointerEvent& event) {
  EventLuaScriptCall(ActionEnter, event);
}
void EventLuaScript::OnPointerExit(const Platform::Engine::PointerEvent& event) {
  EventLuaScriptCall(ActionExit, event);
}

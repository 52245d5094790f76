#pragma once

// EventLuaScript: a LuaScript that also hears the pointer events of its
// object and hands each to the callback its script installed (nothing
// when none is set). The script sees the component as an EventLuaScript,
// so it can set ActionClick, ActionDown, ActionUp, ActionEnter and
// ActionExit.
//
// Threading: main thread only.

#include <functional>
#include <string_view>

#include "frame/lua_script.h"
#include "platform/engine/pointer_events.h"

class EventLuaScript : public LuaScript, public Platform::Engine::IPointerHandler {
 public:
  using PointerAction = std::function<void(Platform::Engine::PointerEvent)>;

  PointerAction ActionClick;
  PointerAction ActionDown;
  PointerAction ActionUp;
  PointerAction ActionEnter;
  PointerAction ActionExit;

  // The object's EventLuaScript (a plain LuaScript does not count) or a
  // new one, initialised with `path`; returns its table.
  static LuaRef BindingLua(Platform::Engine::SceneObject& object, std::string_view path);

  void Initialize() override;

  void OnPointerClick(const Platform::Engine::PointerEvent& event) override;
  void OnPointerDown(const Platform::Engine::PointerEvent& event) override;
  void OnPointerUp(const Platform::Engine::PointerEvent& event) override;
  void OnPointerEnter(const Platform::Engine::PointerEvent& event) override;
  void OnPointerExit(const Platform::Engine::PointerEvent& event) override;

 protected:
  void PushSelf(lua_State* L) override;
  void RegisterClasses() override;
  void ClearScriptHooks() override;
};

// What scripts reach of an EventLuaScript: the LuaScript members and the
// five pointer callbacks.
const Platform::Lua::ClassBinder<EventLuaScript>& EventLuaScriptClassBinder();

#pragma once

// The engine's render and UI types that scripts reach, as globals under
// the names scripts know them by: Color, Vector4, Shader, Material,
// Renderer (SpriteRenderer, MeshRenderer, ParticleSystemRenderer),
// Graphic (Image, Text), TextAnchor, Canvas, RenderMode, CanvasGroup,
// Selectable, Button (Button.ButtonClickedEvent), Toggle (Toggle.ToggleEvent),
// InputField (InputField.InputFieldEvent), Animator, RenderTexture
// and Clipboard. Components show the members of Component (and Behaviour)
// besides their own.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/render/graphic.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/selectable.h"
#include "platform/lua/lua_class_binder.h"

namespace Platform::Lua {

class LuaTypeRegistry;

// The base classes, for binders of their kinds to build on
// (ClassBinder::Base).
ClassBinder<Engine::Renderer> EngineRendererBinder();
ClassBinder<Engine::Graphic> EngineGraphicBinder();
ClassBinder<Engine::Selectable> EngineSelectableBinder();

// A control's event (Engine::UiEvent<A...>): script functions as
// listeners; Invoke with the event's arguments.
template <class E, class... A>
ClassBinder<E> EngineUiEventBinder(const char* name, std::vector<std::string> invokeParams) {
  ClassBinder<E> b(name);
  b.Method("AddListener",
           [](E& e, std::function<void(std::decay_t<A>...)> f) {
             e.AddListener([f = std::move(f)](A... args) { f(args...); });
           },
           {"call"})
      .Method("RemoveAllListeners", [](E& e) { e.RemoveAllListeners(); })
      .Method("Invoke", [](const E& e, std::decay_t<A>... args) { e.Invoke(args...); },
              std::move(invokeParams));
  return b;
}

// An event handed to scripts shares its control's memory, so a script
// keeping it can never reach a freed one.
template <class C, class E>
std::shared_ptr<E> EngineEventOf(C& control, E& event) {
  return std::shared_ptr<E>(control.shared_from_this(), &event);
}

void RegisterEngineRenderLuaTypes(LuaTypeRegistry& registry);

}  // namespace Platform::Lua

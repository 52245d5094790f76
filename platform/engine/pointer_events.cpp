#include "platform/engine/pointer_events.h"

#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/scene_object.h"

namespace Platform::Engine {

const char* PointerCallbackName(PointerEventKind kind) noexcept {
  switch (kind) {
    case PointerEventKind::Down:
      return "OnPointerDown";
    case PointerEventKind::Up:
      return "OnPointerUp";
    case PointerEventKind::Click:
      return "OnPointerClick";
    case PointerEventKind::Enter:
      return "OnPointerEnter";
    case PointerEventKind::Exit:
      return "OnPointerExit";
  }
  return "OnPointerEvent";
}

int32_t SendPointerEvent(SceneObject& object, const PointerEvent& event) {
  if (object.IsDestroyed()) return 0;
  // Handles, so a component destroyed by an earlier handler reads as absent.
  std::vector<Handle<Component>> components;
  components.reserve(static_cast<size_t>(object.ComponentCount()));
  for (int32_t i = 0; i < object.ComponentCount(); ++i) components.push_back(object.GetComponentAt(i));
  int32_t called = 0;
  for (const Handle<Component>& component : components) {
    auto* behaviour = dynamic_cast<Behaviour*>(component.Get());
    auto* handler = dynamic_cast<IPointerHandler*>(behaviour);
    if (handler == nullptr || !behaviour->IsActiveAndEnabled()) continue;
    ++called;
    try {
      switch (event.kind) {
        case PointerEventKind::Down:
          handler->OnPointerDown(event);
          break;
        case PointerEventKind::Up:
          handler->OnPointerUp(event);
          break;
        case PointerEventKind::Click:
          handler->OnPointerClick(event);
          break;
        case PointerEventKind::Enter:
          handler->OnPointerEnter(event);
          break;
        case PointerEventKind::Exit:
          handler->OnPointerExit(event);
          break;
      }
    } catch (...) {
      EngineLog::CurrentException(behaviour->GetComponentType().ShortName() + "." +
                                  PointerCallbackName(event.kind));
    }
  }
  return called;
}

}  // namespace Platform::Engine

/*
 * Delivery turns an event's kind into a row of a callback table, takes a snapshot of the object's
 * components, then calls that row's member function on each live handler. The same row supplies
 * the callback name used in log entries. Handlers run arbitrary code, so the loop walks its own
 * list of handles and never the object's component list.
 */
#include "platform/engine/pointer_events.h"

#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/scene_object.h"

namespace Platform::Engine {
namespace {

struct PointerCallbackEntry {
  const char* name;
  void (IPointerHandler::*callback)(const PointerEvent&);
};

// Indexed by PointerEventKind.
constexpr PointerCallbackEntry kPointerCallbacks[] = {
    {"OnPointerDown", &IPointerHandler::OnPointerDown},   {"OnPointerUp", &IPointerHandler::OnPointerUp},
    {"OnPointerClick", &IPointerHandler::OnPointerClick}, {"OnPointerEnter", &IPointerHandler::OnPointerEnter},
    {"OnPointerExit", &IPointerHandler::OnPointerExit},   {"OnBeginDrag", &IPointerHandler::OnBeginDrag},
    {"OnDrag", &IPointerHandler::OnDrag},                 {"OnEndDrag", &IPointerHandler::OnEndDrag},
    {"OnDrop", &IPointerHandler::OnDrop},
};
// Ties the row count to the last enumerator, so Drop has to stay last. Row order is not checked
// here: a new kind needs its row at the same position as its enumerator.
static_assert(std::size(kPointerCallbacks) == static_cast<size_t>(PointerEventKind::Drop) + 1);

const PointerCallbackEntry* PointerCallbackOf(PointerEventKind kind) noexcept {
  const auto index = static_cast<size_t>(kind);
  return index < std::size(kPointerCallbacks) ? &kPointerCallbacks[index] : nullptr;
}

}  // namespace

const char* PointerCallbackName(PointerEventKind kind) noexcept {
  const PointerCallbackEntry* entry = PointerCallbackOf(kind);
  return entry != nullptr ? entry->name : "OnPointerEvent";
}

int32_t SendPointerEvent(SceneObject& object, const PointerEvent& event) {
  const PointerCallbackEntry* entry = PointerCallbackOf(event.kind);
  if (entry == nullptr || object.IsDestroyed()) return 0;
  // Handles, so a component destroyed by an earlier handler reads as absent.
  std::vector<Handle<Component>> components;
  components.reserve(static_cast<size_t>(object.ComponentCount()));
  for (int32_t i = 0; i < object.ComponentCount(); ++i) components.push_back(object.GetComponentAt(i));
  int32_t called = 0;
  for (const Handle<Component>& component : components) {
    // A handle that reads as null passes through both casts as null, so the handler test has to
    // come before behaviour is used.
    auto* behaviour = dynamic_cast<Behaviour*>(component.Get());
    auto* handler = dynamic_cast<IPointerHandler*>(behaviour);
    if (handler == nullptr || !behaviour->IsActiveAndEnabled()) continue;
    ++called;
    try {
      (handler->*entry->callback)(event);
    } catch (...) {
      EngineLog::CurrentException(behaviour->GetComponentType().ShortName() + "." + entry->name);
    }
  }
  return called;
}

}  // namespace Platform::Engine

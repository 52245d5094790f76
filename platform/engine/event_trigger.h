#pragma once

// EventTrigger: a behaviour that hands each pointer event of its object
// (pointer_events.h) to the entries set for that kind of event, in entry
// order; each entry's listeners run in the order added (UiEvent). An
// entry's callback gets a BaseEventData: the pointer event, the trigger's
// object as the selected one, and a used mark a listener may set (Use) for
// the listeners after it to read.
//
// A copy made by Runtime::Instantiate gets entries of the same kinds, in
// the same order, without listeners (they belong to the code that added
// them).
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/render/ui_event.h"

namespace Platform::Engine {

class ComponentRegistry;
class SceneObject;

// The engine's event kinds, by their numbers; a trigger hears the pointer
// kinds among them.
enum class EventTriggerType : int32_t {
  PointerEnter = 0,
  PointerExit = 1,
  PointerDown = 2,
  PointerUp = 3,
  PointerClick = 4,
  Drag = 5,
  Drop = 6,
  Scroll = 7,
  UpdateSelected = 8,
  Select = 9,
  Deselect = 10,
  Move = 11,
  InitializePotentialDrag = 12,
  BeginDrag = 13,
  EndDrag = 14,
  Submit = 15,
  Cancel = 16,
};

struct BaseEventData {
  PointerEvent pointer;
  Handle<SceneObject> selectedObject;
  bool used = false;

  void Use() noexcept { used = true; }
};

class TriggerEvent : public UiEvent<const std::shared_ptr<BaseEventData>&> {};

struct EventTriggerEntry : std::enable_shared_from_this<EventTriggerEntry> {
  EventTriggerType eventID = EventTriggerType::PointerClick;
  TriggerEvent callback;
};

class EventTrigger : public Behaviour, public IPointerHandler {
 public:
  using EntryList = std::vector<std::shared_ptr<EventTriggerEntry>>;

  EntryList& Triggers() noexcept { return mTriggers; }
  const EntryList& Triggers() const noexcept { return mTriggers; }
  // Hands `event` to the entries of `type` (see the top comment); returns
  // the record they got.
  std::shared_ptr<BaseEventData> Fire(EventTriggerType type, const PointerEvent& event);

  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;
  void OnPointerClick(const PointerEvent& event) override;
  void OnPointerEnter(const PointerEvent& event) override;
  void OnPointerExit(const PointerEvent& event) override;
  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;
  void OnDrop(const PointerEvent& event) override;

 protected:
  void CloneInto(Component& copy) const override;

 private:
  EntryList mTriggers;
};

// Registers EventTrigger ("Engine.EventTrigger"); nothing when registered
// already.
void RegisterEventTriggerComponents(ComponentRegistry& registry);

}  // namespace Platform::Engine

/*
 * Turns each pointer callback into a Fire call with the matching type, and Fire invokes the
 * entries set for that type. The entry list is open to callers through Triggers(), so it may hold
 * null entries and several of one type.
 */
#include "platform/engine/event_trigger.h"

#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"

namespace Platform::Engine {

// One record is made per call and shared by every matching entry, so a used mark set under one
// entry is seen by the next. The record is returned even when no entry matched.
std::shared_ptr<BaseEventData> EventTrigger::Fire(EventTriggerType type, const PointerEvent& event) {
  auto data = std::make_shared<BaseEventData>();
  data->pointer = event;
  data->selectedObject = HandleOf(&GetSceneObject());
  // A listener may change the list; the entries as they stood run.
  const EntryList entries = mTriggers;
  for (const std::shared_ptr<EventTriggerEntry>& entry : entries)
    if (entry != nullptr && entry->eventID == type) entry->callback.Invoke(data);
  return data;
}

void EventTrigger::OnPointerDown(const PointerEvent& event) { Fire(EventTriggerType::PointerDown, event); }
void EventTrigger::OnPointerUp(const PointerEvent& event) { Fire(EventTriggerType::PointerUp, event); }
void EventTrigger::OnPointerClick(const PointerEvent& event) { Fire(EventTriggerType::PointerClick, event); }
void EventTrigger::OnPointerEnter(const PointerEvent& event) { Fire(EventTriggerType::PointerEnter, event); }
void EventTrigger::OnPointerExit(const PointerEvent& event) { Fire(EventTriggerType::PointerExit, event); }
void EventTrigger::OnBeginDrag(const PointerEvent& event) { Fire(EventTriggerType::BeginDrag, event); }
void EventTrigger::OnDrag(const PointerEvent& event) { Fire(EventTriggerType::Drag, event); }
void EventTrigger::OnEndDrag(const PointerEvent& event) { Fire(EventTriggerType::EndDrag, event); }
void EventTrigger::OnDrop(const PointerEvent& event) { Fire(EventTriggerType::Drop, event); }

void EventTrigger::CloneInto(Component& copy) const {
  // The cast is unchecked, so `copy` must be an EventTrigger.
  auto& other = static_cast<EventTrigger&>(copy);
  for (const std::shared_ptr<EventTriggerEntry>& entry : mTriggers) {
    if (entry == nullptr) continue;
    // A new entry is made because sharing the pointer would share the listeners as well.
    auto made = std::make_shared<EventTriggerEntry>();
    made->eventID = entry->eventID;
    other.mTriggers.push_back(std::move(made));
  }
}

void RegisterEventTriggerComponents(ComponentRegistry& registry) {
  // Looked up first so that registering twice is harmless.
  if (registry.Of(typeid(EventTrigger)) == nullptr)
    registry.Register<EventTrigger, Behaviour>("EventTrigger", "Engine.EventTrigger");
}

}  // namespace Platform::Engine

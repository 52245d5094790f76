/*
 * Runs a scene's event scripts by name. Bind fills the map from the stored events and starts the
 * scripts; GetEditEvent, EventActive and EventDeactive then look a script up there, and the last
 * two ignore a name that is not found. Dispose ends the scripts and is also run by the destructor.
 */
#include "zone/triggers/zone_event_trigger_collection.h"

#include <utility>

#include "zone/editor/editor_scene.h"
#include "zone/editor/zone_event.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::List;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

ZoneEventTriggerCollection::ZoneEventTrigger::ZoneEventTrigger(Ref<IEventDataNode> data,
                                                               ZoneEventTriggerCollection& group,
                                                               EditorScene* scene)
    : EventTriggerAdapter(std::move(data), &group), mScene(scene) {}

Instance::InstanceZone* ZoneEventTriggerCollection::ZoneEventTrigger::ZoneAPI() const {
  return mScene;
}

ZoneEventTriggerCollection::~ZoneEventTriggerCollection() {
  Dispose();
}

void ZoneEventTriggerCollection::Bind(const Ref<List<Ref<ZoneEvent>>>& events) {
  if (mScene == nullptr || events == nullptr) return;
  for (const Ref<ZoneEvent>& e : *events) {
    if (e == nullptr) continue;
    mEvents.Put(e->EventName(), New<ZoneEventTrigger>(e, *this, mScene));
  }
  // Starting waits until the loop has stored the scripts, so one that looks up another by name
  // while it starts can find it, whatever their order in the list.
  mEvents.StartAll();
}

EventTriggerAdapter* ZoneEventTriggerCollection::GetEditEvent(const Str& name) const {
  return mEvents.Find(name);
}

void ZoneEventTriggerCollection::EventActive(const Str& name) {
  if (EventTriggerAdapter* e = mEvents.Find(name)) e->IsActive(true);
}

void ZoneEventTriggerCollection::EventDeactive(const Str& name) {
  if (EventTriggerAdapter* e = mEvents.Find(name)) e->IsActive(false);
}

void ZoneEventTriggerCollection::Dispose() {
  mEvents.DisposeAll();
  // With the scene cleared, a later Bind returns at its first check and makes no scripts.
  mScene = nullptr;
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

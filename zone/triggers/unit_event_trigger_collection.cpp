/*
 * Turns a unit's stored events into running scripts and then answers lookups and on/off switches
 * by script name from one map. Bind fills the map and starts the scripts, and GetEditEvent,
 * EventActive and EventDeactive read it afterwards. Dispose empties the unit pointer, and from
 * then on Bind returns without making anything.
 */
#include "zone/triggers/unit_event_trigger_collection.h"

#include <utility>

#include "zone/data/unit_event.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::List;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

UnitEventTriggerCollection::UnitEventTrigger::UnitEventTrigger(Ref<IEventDataNode> data,
                                                               UnitEventTriggerCollection& group,
                                                               Instance::InstanceUnit& unit,
                                                               Instance::InstanceZone* zone)
    : EventTriggerAdapter(std::move(data), &group), mScene(zone), mUnit(&unit) {}

UnitEventTriggerCollection::~UnitEventTriggerCollection() {
  Dispose();
}

void UnitEventTriggerCollection::Bind(const Ref<List<Ref<UnitEvent>>>& events) {
  if (mUnit == nullptr || events == nullptr) return;
  Instance::InstanceZone* zone = &mUnit->Parent();
  for (const Ref<UnitEvent>& e : *events) {
    if (e == nullptr) continue;
    // The script gets plain pointers to the unit and the zone, so it keeps neither alive.
    mEvents.Put(e->EventName(), New<UnitEventTrigger>(e, *this, *mUnit, zone));
  }
  mEvents.StartAll();
}

EventTriggerAdapter* UnitEventTriggerCollection::GetEditEvent(const Str& name) const {
  return mEvents.Find(name);
}

void UnitEventTriggerCollection::EventActive(const Str& name) {
  // A name that no script carries is ignored without an error.
  if (EventTriggerAdapter* e = mEvents.Find(name)) e->IsActive(true);
}

void UnitEventTriggerCollection::EventDeactive(const Str& name) {
  if (EventTriggerAdapter* e = mEvents.Find(name)) e->IsActive(false);
}

void UnitEventTriggerCollection::Dispose() {
  // The scripts end while mUnit is still set, so Unit() still answers during their teardown.
  mEvents.DisposeAll();
  mUnit = nullptr;
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

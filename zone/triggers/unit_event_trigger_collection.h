#pragma once

// UnitEventTriggerCollection: the running event scripts of one unit event
// template bound to one unit. Bind makes one script per stored script (a
// later one of the same name replaces an earlier one) and only then
// starts them all, so a script finds its siblings by name whatever their
// order. The unit owns the collection and disposes it when it leaves its
// zone or is disposed; the collection keeps a back link to it.
//
// Threading: belongs to the thread that steps the unit's zone.

#include <cstdint>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/triggers/event_trigger_adapter.h"
#include "zone/triggers/event_trigger_map.h"
#include "zone/triggers/i_event_trigger_collection.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone {
class UnitEvent;
}

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class UnitEventTriggerCollection : public CommonLang::Object, public IEventTriggerCollection {
 public:
  // A script bound to a unit: its zone is the unit's zone when the script
  // was made.
  class UnitEventTrigger : public EventTriggerAdapter {
   public:
    UnitEventTrigger(CommonLang::Ref<IEventDataNode> data, UnitEventTriggerCollection& group,
                     Instance::InstanceUnit& unit, Instance::InstanceZone* zone);
    Instance::InstanceZone* ZoneAPI() const override { return mScene; }
    Instance::InstanceUnit* UnitAPI() const override { return mUnit; }

   private:
    Instance::InstanceZone* mScene;
    Instance::InstanceUnit* mUnit;
  };

  explicit UnitEventTriggerCollection(Instance::InstanceUnit& unit) : mUnit(&unit) {}
  UnitEventTriggerCollection(const UnitEventTriggerCollection&) = delete;
  UnitEventTriggerCollection& operator=(const UnitEventTriggerCollection&) = delete;
  ~UnitEventTriggerCollection() override;

  // Makes, stores and then starts one script per entry (null entries and
  // a null list give none). Scripts run on the data they are given: the
  // caller hands over the unit's own copy.
  void Bind(const CommonLang::Ref<CommonLang::List<CommonLang::Ref<UnitEvent>>>& events);

  EventTriggerAdapter* GetEditEvent(const CommonLang::Str& name) const override;
  void EventActive(const CommonLang::Str& name) override;
  void EventDeactive(const CommonLang::Str& name) override;
  // Ends every script (in map order) and lets the unit go; a second call
  // does nothing.
  void Dispose();

  // Null once disposed.
  Instance::InstanceUnit* Unit() const noexcept { return mUnit; }
  int32_t Count() const noexcept { return mEvents.Count(); }

 private:
  Instance::InstanceUnit* mUnit;
  EventTriggerMap mEvents;
};

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

#pragma once

// ZoneEventTriggerCollection: the running event scripts of one scene. Bind
// makes one script per stored script (a later one of the same name
// replaces an earlier one) and only then starts them all. No part of the
// engine makes one: a scene's stored scripts run only when an owner binds
// them here and hands the collection to the scene, which disposes it with
// itself. The scene is a back link.
//
// Threading: the collection belongs to the thread that steps its zone.

#include <cstdint>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/triggers/event_trigger_adapter.h"
#include "zone/triggers/event_trigger_map.h"
#include "zone/triggers/i_event_trigger_collection.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone::ZoneEditor {
class ZoneEvent;
}

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class ZoneEventTriggerCollection : public CommonLang::Object, public IEventTriggerCollection {
 public:
  // A scene script: no bound unit.
  class ZoneEventTrigger : public EventTriggerAdapter {
   public:
    ZoneEventTrigger(CommonLang::Ref<IEventDataNode> data, ZoneEventTriggerCollection& group,
                     EditorScene* scene);
    Instance::InstanceZone* ZoneAPI() const override;
    Instance::InstanceUnit* UnitAPI() const override { return nullptr; }

   private:
    EditorScene* mScene;
  };

  explicit ZoneEventTriggerCollection(EditorScene* scene) : mScene(scene) {}
  ZoneEventTriggerCollection(const ZoneEventTriggerCollection&) = delete;
  ZoneEventTriggerCollection& operator=(const ZoneEventTriggerCollection&) = delete;
  ~ZoneEventTriggerCollection() override;

  // Makes, stores and then starts one script per entry (null entries and
  // a null list give none). Scripts run on the data they are given.
  void Bind(const CommonLang::Ref<CommonLang::List<CommonLang::Ref<ZoneEvent>>>& events);

  EventTriggerAdapter* GetEditEvent(const CommonLang::Str& name) const override;
  void EventActive(const CommonLang::Str& name) override;
  void EventDeactive(const CommonLang::Str& name) override;
  // Ends every script of the collection and releases the scene; the
  // collection is not used afterwards. A second call does nothing.
  void Dispose();

  int32_t Count() const noexcept { return mEvents.Count(); }

 protected:
  EditorScene* mScene;  // null once disposed
  EventTriggerMap mEvents;
};

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

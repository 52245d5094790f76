#pragma once

// ZoneEventTriggerCollection: the running event scripts of one scene. The
// zone that holds one disposes it with itself. The scene is a back link.
//
// Threading: the collection belongs to the thread that steps its zone.

#include "base/lang/object.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class ZoneEventTriggerCollection : public CommonLang::Object {
 public:
  explicit ZoneEventTriggerCollection(EditorScene* scene) : mScene(scene) {}
  ZoneEventTriggerCollection(const ZoneEventTriggerCollection&) = delete;
  ZoneEventTriggerCollection& operator=(const ZoneEventTriggerCollection&) = delete;
  ~ZoneEventTriggerCollection() override = default;

  // Ends every script of the collection and releases the scene; the
  // collection is not used afterwards. A second call does nothing.
  void Dispose();

 protected:
  EditorScene* mScene;  // null once disposed
};

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

#include "zone/triggers/zone_event_trigger_collection.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

void ZoneEventTriggerCollection::Dispose() {
  mScene = nullptr;
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

// The zone's side of the scene objects: flags, regions, areas, way points,
// decorations and their triggers.

#include "zone/instance/instance_zone.h"
#include "zone/messages/message_bases.h"

namespace CommonAI::Zone::Instance {

void InstanceZone::queueSceneEvent(CommonLang::Ref<Event> evt) {
  if (evt == nullptr) return;
  mSendingEvents.push_back(std::move(evt));
}

}  // namespace CommonAI::Zone::Instance

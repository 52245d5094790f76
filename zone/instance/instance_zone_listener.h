#pragma once

// InstanceZoneListener: the one receiver of a zone's outgoing events. The
// zone hands it every event queued during a tick, in queue order, at the
// end of that tick, on the thread that steps the zone; zone code never
// calls it directly. The zone does not own its listener.

#include "base/lang/object.h"

namespace CommonAI::Zone {
class Event;
}

namespace CommonAI::Zone::Instance {

class InstanceZoneListener {
 public:
  virtual ~InstanceZoneListener() = default;

  // Receives one outgoing event; the listener may keep it.
  virtual void onEventHandler(const CommonLang::Ref<Event>& e) = 0;
};

}  // namespace CommonAI::Zone::Instance

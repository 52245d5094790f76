#pragma once

// A zone listener that keeps every event it is handed, in hand-over
// order, and can run a test's reaction to each one (to queue more events
// or add time tasks during delivery).

#include <functional>
#include <vector>

#include "base/lang/object.h"
#include "zone/instance/instance_zone_listener.h"
#include "zone/messages/message_bases.h"

namespace CommonAI::Zone::Instance {

class RecordingListener : public InstanceZoneListener {
 public:
  void onEventHandler(const CommonLang::Ref<Event>& e) override {
    events.push_back(e);
    if (onEvent) onEvent(e);
  }

  // The events of kind T, in hand-over order.
  template <class T>
  std::vector<T*> Of() const {
    std::vector<T*> ret;
    for (const CommonLang::Ref<Event>& e : events) {
      if (auto* t = dynamic_cast<T*>(e.get())) ret.push_back(t);
    }
    return ret;
  }
  void Clear() { events.clear(); }

  std::vector<CommonLang::Ref<Event>> events;
  std::function<void(const CommonLang::Ref<Event>&)> onEvent;
};

}  // namespace CommonAI::Zone::Instance

#pragma once

// EventTriggerMap: the scripts of one collection by name, kept in the order
// their names were first stored. A later script of the same name takes
// the earlier one's place (the earlier one was never started).
//
// Threading: belongs to the thread that steps the zone.

#include <cstdint>
#include <utility>
#include <vector>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/triggers/event_trigger_adapter.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class EventTriggerMap {
 public:
  void Put(const CommonLang::Str& name, CommonLang::Ref<EventTriggerAdapter> adapter);
  // Starts every script, in map order.
  void StartAll();
  // Null for a null or unknown name.
  EventTriggerAdapter* Find(const CommonLang::Str& name) const;
  // Disposes every script in map order and empties the map.
  void DisposeAll();
  int32_t Count() const noexcept { return static_cast<int32_t>(mEntries.size()); }

 private:
  std::vector<std::pair<CommonLang::Str, CommonLang::Ref<EventTriggerAdapter>>> mEntries;
};

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

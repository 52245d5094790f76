#pragma once

// IEventTriggerCollection: a group of running event scripts (those of one
// unit, or of a scene) through which scripts reach their siblings by name.

#include "base/lang/str.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class EventTriggerAdapter;

class IEventTriggerCollection {
 public:
  virtual ~IEventTriggerCollection() = default;

  // The script bound under `name`; null for a null or unknown name.
  virtual EventTriggerAdapter* GetEditEvent(const CommonLang::Str& name) const = 0;
  // Activate or deactivate the script of that name; an unknown name does
  // nothing.
  virtual void EventActive(const CommonLang::Str& name) = 0;
  virtual void EventDeactive(const CommonLang::Str& name) = 0;
};

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

#pragma once

// AbstractTrigger: the base of an event script's triggers, the happenings
// that start the script.
//
// ToString gives the element's editor text. Kinds are stored in event
// scripts by their full class names and public fields (the XML binding)
// and are made by their constructors without arguments.

#include "base/binding/type_builder.h"
#include "base/lang/object.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class EventArguments;
class EventTriggerAdapter;

class AbstractTrigger : public CommonLang::Object {
  CL_REFLECT(AbstractTrigger)
  ~AbstractTrigger() override = default;

  // Releases what the element holds; nothing by default.
  virtual void Dispose() {}
  // Subscribes the script to this trigger's events, normally through the
  // adapter's listen_ operations; `args` are the script's start arguments.
  virtual void Listen(EventTriggerAdapter& api, const EventArguments& args) = 0;

 protected:
  AbstractTrigger() = default;
};

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

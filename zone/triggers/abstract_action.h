#pragma once

// AbstractAction: the base of an event script's actions.
//
// ToString gives the element's editor text. Kinds are stored in event
// scripts by their full class names and public fields (the XML binding)
// and are made by their constructors without arguments.

#include "base/binding/type_builder.h"
#include "base/lang/object.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class EventArguments;
class EventTriggerAdapter;

class AbstractAction : public CommonLang::Object {
  CL_REFLECT(AbstractAction)
  ~AbstractAction() override = default;

  // Releases what the element holds; nothing by default.
  virtual void Dispose() {}
  virtual void DoAction(EventTriggerAdapter& api, const EventArguments& args) = 0;

 protected:
  AbstractAction() = default;
};

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

#pragma once

// AbstractCondition: the base of an event script's conditions, which must
// all hold for the script's actions to run.
//
// ToString gives the element's editor text. Kinds are stored in event
// scripts by their full class names and public fields (the XML binding)
// and are made by their constructors without arguments.

#include "base/binding/type_builder.h"
#include "base/lang/object.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class EventArguments;
class EventTriggerAdapter;

class AbstractCondition : public CommonLang::Object {
  CL_REFLECT(AbstractCondition)
  ~AbstractCondition() override = default;

  // Releases what the element holds; nothing by default.
  virtual void Dispose() {}
  virtual bool Test(EventTriggerAdapter& api, const EventArguments& args) = 0;

 protected:
  AbstractCondition() = default;
};

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

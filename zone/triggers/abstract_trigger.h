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

class AbstractTrigger : public CommonLang::Object {
  CL_REFLECT(AbstractTrigger)
  ~AbstractTrigger() override = default;

  // Releases what the element holds; nothing by default.
  virtual void Dispose() {}

 protected:
  AbstractTrigger() = default;
};

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

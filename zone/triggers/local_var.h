#pragma once

// LocalVar: the base of an event script's local variables, which the
// script sets before each test of its conditions. `Key` names the
// variable.
//
// ToString gives the element's editor text. Kinds are stored in event
// scripts by their full class names and public fields (the XML binding)
// and are made by their constructors without arguments.

#include "base/binding/dyn.h"
#include "base/binding/type_builder.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class EventArguments;
class IEditorValue;
class IEditorValueAdapter;

class LocalVar : public CommonLang::Object {
  CL_REFLECT(LocalVar)
  ~LocalVar() override = default;

  CommonLang::Str Key = CommonLang::Str("LocalVarName");

  // The variable's initial value for this firing.
  virtual CommonLang::Dyn GetValue(IEditorValueAdapter& api, const EventArguments& args) = 0;
  // The expression that computes it.
  virtual CommonLang::Ref<IEditorValue> GetAbstractValue() const = 0;

 protected:
  LocalVar() = default;
};

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

#pragma once

// Value expressions of event scripts. AbstractValue<T> is the generic base
// of the twelve value families (StringValue, IntegerValue, RealValue,
// BooleanValue, UnitValue, ItemValue, FlagValue, PositionValue and the
// four template families); each kind derives from exactly one family.
//
// Contract of every kind: its constructor without arguments gives every
// field its default, and expression fields are never empty afterwards;
// GetValue computes afresh from the adapter, the firing's arguments and
// the kind's fields, evaluating each operand once, in field order; an
// absent input (no unit, no template, an empty key) gives T's default
// rather than an error. Kinds keep no state between evaluations unless
// they say so. ToString is the editor's display text.
//
// Threading: evaluated on the thread that steps the zone.

#include "base/binding/dyn.h"
#include "base/binding/type_builder.h"
#include "base/lang/exceptions.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/triggers/event_arguments.h"
#include "zone/triggers/i_editor_value_adapter.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class IEditorValue {
  CL_REFLECT_STATIC(IEditorValue)
  virtual ~IEditorValue() = default;

  // The value outside any firing (empty arguments), as a general value.
  virtual CommonLang::Dyn GetEnvValue(IEditorValueAdapter& adapter) = 0;
};

template <class T>
class AbstractValue : public CommonLang::Object, public IEditorValue {
 public:
  using ValueType = T;

  CommonLang::Dyn GetEnvValue(IEditorValueAdapter& adapter) override {
    const EventArguments none;
    return CommonLang::Dyn(GetValue(adapter, none));
  }
  virtual T GetValue(IEditorValueAdapter& adapter, const EventArguments& args) = 0;

 protected:
  AbstractValue() = default;
};

// Broken script data met while a script runs (for example an expression
// field that the stored form set to nothing). It ends the run like any
// error of a kind.
CL_DECLARE_EXCEPTION(EventScriptException, CommonLang::Exception, "The event script is broken.");

// The value of an expression field; a missing expression throws
// EventScriptException naming the field.
template <class V>
typename V::ValueType Eval(const CommonLang::Ref<V>& expr, IEditorValueAdapter& adapter,
                           const EventArguments& args, const char* field) {
  if (expr == nullptr)
    throw EventScriptException(std::string("Missing value expression: ") + field);
  return expr->GetValue(adapter, args);
}

// The display text of an element field; nothing shows as the empty text.
template <class E>
CommonLang::Str Text(const CommonLang::Ref<E>& element) {
  return element == nullptr ? CommonLang::Str("") : element->ToString();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

#pragma once

// Condition kinds.
// - AlwaysTrue: holds without evaluating anything.
// - BooleanCondition: holds when its boolean value evaluates to true.

#include "base/binding/type_builder.h"
#include "base/binding/type_registry.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_condition.h"
#include "zone/triggers/values/boolean_value.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class AlwaysTrue : public AbstractCondition {
  CL_REFLECT(AlwaysTrue)
  AlwaysTrue() = default;
  CommonLang::Str ToString() const override;
  bool Test(EventTriggerAdapter& api, const EventArguments& args) override;
};

class BooleanCondition : public AbstractCondition {
  CL_REFLECT(BooleanCondition)
  // Value defaults to a comparison of true with true.
  BooleanCondition();

  CommonLang::Ref<BooleanValue> Value;

  // The text of Value.
  CommonLang::Str ToString() const override;
  // Value evaluated with the script as its context.
  bool Test(EventTriggerAdapter& api, const EventArguments& args) override;
};

// Enters the condition kinds into the type registry.
void RegisterConditionKinds(CommonLang::CodeModule& module);

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

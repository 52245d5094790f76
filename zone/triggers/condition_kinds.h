#pragma once

// Condition kinds.
// - AlwaysTrue: holds without evaluating anything.

#include "base/binding/type_builder.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_condition.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class AlwaysTrue : public AbstractCondition {
  CL_REFLECT(AlwaysTrue)
  AlwaysTrue() = default;
  CommonLang::Str ToString() const override;
  bool Test(EventTriggerAdapter& api, const EventArguments& args) override;
};

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

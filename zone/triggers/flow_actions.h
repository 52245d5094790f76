#pragma once

// Flow-control actions.
// - DoNoting: does nothing.

#include "base/binding/type_builder.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_action.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class DoNoting : public AbstractAction {
  CL_REFLECT(DoNoting)
  DoNoting() = default;
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;
};

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

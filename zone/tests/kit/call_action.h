#pragma once

// CallAction: a script action that calls a test's lambda (shown as "call").

#include <functional>
#include <utility>

#include "base/lang/str.h"
#include "zone/triggers/abstract_action.h"
#include "zone/triggers/event_arguments.h"

namespace CommonAI::Zone::testing {

class CallAction : public ZoneEditor::EventTrigger::AbstractAction {
 public:
  using Body = std::function<void(ZoneEditor::EventTrigger::EventTriggerAdapter&,
                                  const ZoneEditor::EventTrigger::EventArguments&)>;
  explicit CallAction(Body f) : fn(std::move(f)) {}
  void DoAction(ZoneEditor::EventTrigger::EventTriggerAdapter& api,
                const ZoneEditor::EventTrigger::EventArguments& args) override {
    fn(api, args);
  }
  CommonLang::Str ToString() const override { return CommonLang::Str("call"); }

  Body fn;
};

}  // namespace CommonAI::Zone::testing

/*
 * Lets a test put its own code into a script through the action and trigger interfaces. Each class
 * stores a callable and hands it the adapter and arguments by reference, so the body acts on the
 * caller's own objects.
 */
#pragma once

// Script elements that run a test's lambda: CallAction (shown as "call")
// and CallTrigger, whose Listen calls it and whose Dispose tells onDispose.

#include <functional>
#include <utility>

#include "base/lang/str.h"
#include "zone/triggers/abstract_action.h"
#include "zone/triggers/abstract_trigger.h"
#include "zone/triggers/event_arguments.h"

namespace CommonAI::Zone::testing {

class CallAction : public ZoneEditor::EventTrigger::AbstractAction {
 public:
  using Body = std::function<void(ZoneEditor::EventTrigger::EventTriggerAdapter&,
                                  const ZoneEditor::EventTrigger::EventArguments&)>;
  explicit CallAction(Body f) : fn(std::move(f)) {}
  void DoAction(ZoneEditor::EventTrigger::EventTriggerAdapter& api,
                const ZoneEditor::EventTrigger::EventArguments& args) override {
    // An empty Body throws std::bad_function_call here, so give the action a real callable.
    fn(api, args);
  }
  CommonLang::Str ToString() const override { return CommonLang::Str("call"); }

  Body fn;
};

class CallTrigger : public ZoneEditor::EventTrigger::AbstractTrigger {
 public:
  using Body = CallAction::Body;
  explicit CallTrigger(Body f) : fn(std::move(f)) {}
  void Listen(ZoneEditor::EventTrigger::EventTriggerAdapter& api,
              const ZoneEditor::EventTrigger::EventArguments& args) override {
    fn(api, args);
  }
  void Dispose() override {
    // Optional, so a trigger without a callback can still be disposed; a repeated Dispose runs the
    // callback again.
    if (onDispose) onDispose();
  }

  Body fn;
  std::function<void()> onDispose;
};

}  // namespace CommonAI::Zone::testing

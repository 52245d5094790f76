#pragma once

// Flow-control actions: structure inside a script's action list.
// - DoNoting: does nothing.
// - ShowMessageBox: the zone sends a test message box with Message.
// - DelayedAction: DelayAction runs DelayTimeMS later, as a time task of
//   the script (held while the script is inactive, gone with it), with
//   the arguments as they were when the delay began.
// - ConditionAction: Action when Condition holds, else ElseAction (if any).
// - IteratorForInt32Action: Action for every IteratingInt32 from
//   BeginIndex up to EndIndex (excluded) by Step, on one copy of the
//   arguments; the bounds and the step are evaluated once.
// - DoAction3, DoActionQueue: their actions in order.
// - SwitchCaseInteger, SwitchCaseString: every case whose value equals the
//   switch value runs, in list order; none matching runs nothing.
//
// Sub-actions get the same api and arguments (the loop: its copy). An
// empty action field means nothing to run there; an action that ends the
// script ends the group of actions it is in, as in the script's own list.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/triggers/abstract_action.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class StringValue;
class IntegerValue;
class BooleanValue;

class DoNoting : public AbstractAction {
  CL_REFLECT(DoNoting)
  DoNoting() = default;
  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;
};

class ShowMessageBox : public AbstractAction {
  CL_REFLECT(ShowMessageBox)
  ShowMessageBox();

  CommonLang::Ref<StringValue> Message;

  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;
};

class DelayedAction : public AbstractAction {
  CL_REFLECT(DelayedAction)
  DelayedAction();

  CommonLang::Ref<IntegerValue> DelayTimeMS;
  CommonLang::Ref<AbstractAction> DelayAction;

  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;
};

class ConditionAction : public AbstractAction {
  CL_REFLECT(ConditionAction)
  ConditionAction();

  CommonLang::Ref<BooleanValue> Condition;
  CommonLang::Ref<AbstractAction> Action;
  CommonLang::Ref<AbstractAction> ElseAction;  // none: no else branch

  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;
};

// A step of 0 or less (with BeginIndex below EndIndex) runs nothing, and a
// step that would carry the index past the 32-bit range ends the loop
// there; either is logged once per run as a warning.
class IteratorForInt32Action : public AbstractAction {
  CL_REFLECT(IteratorForInt32Action)
  IteratorForInt32Action();

  CommonLang::Ref<IntegerValue> BeginIndex;
  CommonLang::Ref<IntegerValue> Step;
  CommonLang::Ref<IntegerValue> EndIndex;
  CommonLang::Ref<AbstractAction> Action;

  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;
};

class DoAction3 : public AbstractAction {
  CL_REFLECT(DoAction3)
  DoAction3();

  CommonLang::Ref<AbstractAction> Action1;
  CommonLang::Ref<AbstractAction> Action2;
  CommonLang::Ref<AbstractAction> Action3;

  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;
};

class DoActionQueue : public AbstractAction {
  CL_REFLECT(DoActionQueue)
  DoActionQueue();

  CommonLang::Ref<CommonLang::List<CommonLang::Ref<AbstractAction>>> ActionQueue;

  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;
};

class SwitchCaseInteger : public AbstractAction {
  CL_REFLECT(SwitchCaseInteger)
  class CaseActionInt32;
  SwitchCaseInteger();

  CommonLang::Ref<IntegerValue> SwitchValue;
  CommonLang::Ref<CommonLang::List<CommonLang::Ref<CaseActionInt32>>> Cases;

  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;
};

class SwitchCaseInteger::CaseActionInt32 : public CommonLang::Object {
  CL_REFLECT(CaseActionInt32)
  CaseActionInt32();

  CommonLang::Ref<IntegerValue> CaseValue;
  CommonLang::Ref<AbstractAction> Action;

  CommonLang::Str ToString() const override;
};

// Values compare by exact characters; none equals only none.
class SwitchCaseString : public AbstractAction {
  CL_REFLECT(SwitchCaseString)
  class CaseActionString;
  SwitchCaseString();

  CommonLang::Ref<StringValue> SwitchValue;
  CommonLang::Ref<CommonLang::List<CommonLang::Ref<CaseActionString>>> Cases;

  CommonLang::Str ToString() const override;
  void DoAction(EventTriggerAdapter& api, const EventArguments& args) override;
};

class SwitchCaseString::CaseActionString : public CommonLang::Object {
  CL_REFLECT(CaseActionString)
  CaseActionString();

  CommonLang::Ref<StringValue> CaseValue;
  CommonLang::Ref<AbstractAction> Action;

  CommonLang::Str ToString() const override;
};

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

/*
 * Implements the actions that steer a script: do nothing, show a message, delay, branch, count,
 * run in sequence and switch on a value. Branches, loops, sequences and matched switch cases start
 * their nested action through Run, which charges a step, skips an empty action and reports whether
 * the script is still alive; the containers stop at the first false. Both switches share RunCases
 * and SwitchText and differ only in value type and quoting. The delay is the exception to direct
 * nesting: it hands its action to a time task and returns at once.
 */
#include "zone/triggers/flow_actions.h"

#include <limits>
#include <string>
#include <utility>

#include "base/binding/desc_attributes.h"
#include "base/lang/composite_format.h"
#include "zone/instance/instance_zone.h"
#include "zone/triggers/event_arguments.h"
#include "zone/triggers/event_trigger_adapter.h"
#include "zone/triggers/kind_registration.h"
#include "zone/triggers/values/boolean_value.h"
#include "zone/triggers/values/integer_value.h"
#include "zone/triggers/values/string_value.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::DescAttribute;
using CommonLang::ExpandableAttribute;
using CommonLang::List;
using CommonLang::ListAttribute;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

namespace {

// These two texts are shared so that both sequence kinds, and both switch kinds, carry exactly the
// same one.
constexpr const char* kSequence = "流程控制 - 执行序列";
constexpr const char* kSwitch = "流程控制 - 多条件（SWITCH）";

// Runs `action` unless it is empty; false once the script has ended, so
// that a group of actions stops where the script's own list would. Each
// run, empty or not, takes a step of the zone's script budget.
bool Run(const Ref<AbstractAction>& action, EventTriggerAdapter& api, const EventArguments& args) {
  // Tested before the step is taken, so a script that has already ended is not charged again.
  if (api.IsDisposed()) return false;
  // Comes before the null test on purpose: a FOR loop of 1000 rounds over an empty action still
  // takes 1000 steps instead of running for free.
  api.TakeStep();
  if (action != nullptr) action->DoAction(api, args);
  // Asked again because the action itself may have ended the script.
  return !api.IsDisposed();
}

// `head` arrives with its brackets, so the text starts like switch(v), followed by one line per
// case between braces. A null list gives the braces with nothing between them.
template <class Case>
Str SwitchText(const std::string& head, const Ref<List<Ref<Case>>>& cases) {
  std::string out = "switch" + head + "\n{\n";
  if (cases != nullptr) {
    for (const Ref<Case>& c : *cases) {
      // The view points into a temporary Str that lives until the end of this statement, so it
      // must be appended here and not stored.
      out += Text(c).view();
      out += "\n";
    }
  }
  out += "}";
  return Str(std::move(out));
}

// Every case whose value equals `value`, in list order; each case value
// is evaluated once, also after a match.
template <class Case, class T>
void RunCases(const Ref<List<Ref<Case>>>& cases, const T& value, EventTriggerAdapter& api,
              const EventArguments& args) {
  if (cases == nullptr) return;
  // `cases` refers to the action's own field. This second reference keeps the list alive if a case
  // action replaces that field during the walk.
  const Ref<List<Ref<Case>>> keep = cases;
  for (const Ref<Case>& c : *keep) {
    if (api.IsDisposed()) return;
    // Charged per entry, even an empty one, and Run charges once more for a match: three cases
    // with one match take four steps, plus whatever the action itself takes.
    api.TakeStep();
    if (c == nullptr) continue;
    // Run is reached only on a match, and the walk ends only when Run reports that the script has
    // ended. With value 10 and two cases of 10, both actions run.
    if (Eval(c->CaseValue, api, args, "CaseValue") == value && !Run(c->Action, api, args)) return;
  }
}

}  // namespace

// ---- DoNoting ----

CL_TYPE(DoNoting, "CommonAI.Zone.ZoneEditor.EventTrigger.DoNoting", AbstractAction) {
  t.Attr<DescAttribute>("什么都不做", "Nothing");
}

Str DoNoting::ToString() const {
  return Str("什么都不做");
}

// Serves as the default for nested action fields, so that a newly made action has something to run
// and to print.
void DoNoting::DoAction(EventTriggerAdapter&, const EventArguments&) {}

// ---- ShowMessageBox ----

CL_TYPE(ShowMessageBox, "CommonAI.Zone.ZoneEditor.EventTrigger.ShowMessageBox", AbstractAction) {
  t.Attr<DescAttribute>("消息框", "Test");
  CL_FIELDS(t, Message);
  t.Member("Message").Attr<DescAttribute>("消息");
}

ShowMessageBox::ShowMessageBox() : Message(New<StringValue::VALUE>(Str(""))) {}

Str ShowMessageBox::ToString() const {
  return Str(CommonLang::Format("消息框({0})", {Text(Message)}));
}

void ShowMessageBox::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  // Evaluated before the zone is looked up, so the expression runs even when there is no zone to
  // show the message.
  const Str message = Eval(Message, api, args, "Message");
  if (Instance::InstanceZone* zone = api.ZoneAPI()) zone->sendMessageBox(message);
}

// ---- DelayedAction ----

CL_TYPE(DelayedAction, "CommonAI.Zone.ZoneEditor.EventTrigger.DelayedAction", AbstractAction) {
  t.Attr<DescAttribute>("延时执行一个动作", "流程控制 - 延时执行（DELAY）");
  CL_FIELDS(t, DelayTimeMS, DelayAction);
  t.Member("DelayTimeMS").Attr<DescAttribute>("延时毫秒");
  t.Member("DelayAction").Attr<DescAttribute>("延时动作");
}

// The default delay of 1000 milliseconds is one second.
DelayedAction::DelayedAction()
    : DelayTimeMS(New<IntegerValue::VALUE>(1000)), DelayAction(New<DoNoting>()) {}

Str DelayedAction::ToString() const {
  return Str(
      CommonLang::Format("延时{0}(毫秒)后执行({1})", {Text(DelayTimeMS), Text(DelayAction)}));
}

void DelayedAction::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  // Evaluated once, when the action is scheduled; later changes to what the expression reads do
  // not move the task.
  const int32_t delayMS = Eval(DelayTimeMS, api, args, "DelayTimeMS");
  // The task gets its own strong reference, so it runs the action that was set at scheduling time
  // even if the field is replaced meanwhile. An empty field schedules nothing.
  Ref<AbstractAction> action = DelayAction;
  if (action == nullptr) return;
  // The task only calls while the script lives; the script is held for
  // the run, which may end it.
  std::weak_ptr<CommonLang::Object> script = api.weak_from_this();
  // The lambda uses the arguments handed to it and does not capture `args`, a reference that may
  // no longer be valid when the delay has passed.
  api.listen_TimeTask(
      args, 0, delayMS, 1,
      [script = std::move(script), action = std::move(action)](const EventArguments& copy) {
        // The cast needs no check, because the weak pointer was taken from an EventTriggerAdapter
        // above.
        const auto held = std::static_pointer_cast<EventTriggerAdapter>(script.lock());
        if (held == nullptr || held->IsDisposed()) return;
        EventTriggerAdapter::RunGuarded([&] {
          // The delayed run takes a step of its own, apart from the one that paid for scheduling.
          held->TakeStep();
          action->DoAction(*held, copy);
        });
      });
}

// ---- ConditionAction ----

CL_TYPE(ConditionAction, "CommonAI.Zone.ZoneEditor.EventTrigger.ConditionAction", AbstractAction) {
  t.Attr<DescAttribute>("条件执行一个动作", "流程控制 - 条件执行（IF）");
  CL_FIELDS(t, Condition, Action, ElseAction);
  t.Member("Condition").Attr<DescAttribute>("IF 条件");
  t.Member("Action").Attr<DescAttribute>("THEN 动作");
  t.Member("ElseAction").Attr<DescAttribute>("ELSE 动作");
}

// ElseAction is left empty, which ToString uses to leave out the ELSE part.
ConditionAction::ConditionAction()
    : Condition(New<BooleanValue::BooleanComparison>()), Action(New<DoNoting>()) {}

Str ConditionAction::ToString() const {
  if (ElseAction == nullptr)
    return Str(CommonLang::Format("IF ({0}) THEN ({1})", {Text(Condition), Text(Action)}));
  return Str(CommonLang::Format("IF ({0}) THEN ({1}) ELSE ({2})",
                                {Text(Condition), Text(Action), Text(ElseAction)}));
}

void ConditionAction::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  // The condition is evaluated once. When it is false and there is no ELSE action, Run still takes
  // a step and does nothing else. Its result can be ignored, as nothing follows here.
  Run(Eval(Condition, api, args, "Condition") ? Action : ElseAction, api, args);
}

// ---- IteratorForInt32Action ----

CL_TYPE(IteratorForInt32Action, "CommonAI.Zone.ZoneEditor.EventTrigger.IteratorForInt32Action",
        AbstractAction) {
  t.Attr<DescAttribute>("整形FOR循环执行一个动作", "流程控制 - 循环执行（FOR）");
  CL_FIELDS(t, BeginIndex, Step, EndIndex, Action);
  t.Member("BeginIndex").Attr<DescAttribute>("起始值");
  t.Member("Step").Attr<DescAttribute>("递增");
  t.Member("EndIndex").Attr<DescAttribute>("结束值(不包括)");
  t.Member("Action").Attr<DescAttribute>("动作");
}

// With these defaults the loop runs ten times, with indexes 0 to 9.
IteratorForInt32Action::IteratorForInt32Action()
    : BeginIndex(New<IntegerValue::VALUE>(0)),
      Step(New<IntegerValue::VALUE>(1)),
      EndIndex(New<IntegerValue::VALUE>(10)),
      Action(New<DoNoting>()) {}

Str IteratorForInt32Action::ToString() const {
  return Str(CommonLang::Format("FOR (起始={0} 递增+{1} 结束<{2}) DO {3})",
                                {Text(BeginIndex), Text(Step), Text(EndIndex), Text(Action)}));
}

void IteratorForInt32Action::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  // Begin, step and end are read once before the first round, so the action cannot change the
  // bounds of a loop that is under way.
  const int32_t begin = Eval(BeginIndex, api, args, "BeginIndex");
  const int32_t step = Eval(Step, api, args, "Step");
  const int32_t end = Eval(EndIndex, api, args, "EndIndex");
  // Tested before the step, so an empty range such as 5 to 5 with step 0 ends without a warning.
  if (begin >= end) return;
  // A step that never reaches the end would hold the zone's thread.
  if (step <= 0) {
    EventTriggerAdapter::log().WarnFormat(
        "event [{0}] : FOR loop from {1} to {2} with step {3} never ends; not run", api.Name(),
        begin, end, step);
    return;
  }
  // Holds the action for the whole loop, even if a round replaces the field.
  const Ref<AbstractAction> action = Action;
  const Ref<EventArguments> copy = args.Clone();
  // Counted in 64 bits: the index cannot wrap back below the end.
  int64_t i = begin;
  while (i < end) {
    // The cast loses nothing: `i` is at least `begin` and below `end`, both of which are int32.
    copy->IteratingInt32 = static_cast<int32_t>(i);
    const bool alive = Run(action, api, *copy);
    copy->IteratingInt32 = 0;
    if (!alive) return;
    // From 0 to 10 with step 4 the action sees 0, 4 and 8; then `i` is 12 and the loop ends.
    i += step;
  }
  // Example: from 2147483640 to 2147483647 with step 5 the rounds use 2147483640 and 2147483645.
  // Then `i` is 2147483650, above the int32 maximum, and the warning is logged after both rounds
  // have run.
  if (i > std::numeric_limits<int32_t>::max()) {
    EventTriggerAdapter::log().WarnFormat(
        "event [{0}] : FOR loop from {1} to {2} with step {3} stopped where the index would wrap",
        api.Name(), begin, end, step);
  }
}

// ---- DoAction3 ----

CL_TYPE(DoAction3, "CommonAI.Zone.ZoneEditor.EventTrigger.DoAction3", AbstractAction) {
  t.Attr<DescAttribute>("执行多条指令", kSequence);
  CL_FIELDS(t, Action1, Action2, Action3);
  t.Member("Action1").Attr<DescAttribute>("动作1");
  t.Member("Action2").Attr<DescAttribute>("动作2");
  t.Member("Action3").Attr<DescAttribute>("动作3");
}

DoAction3::DoAction3()
    : Action1(New<DoNoting>()), Action2(New<DoNoting>()), Action3(New<DoNoting>()) {}

// Empty actions are left out of the text, and each printed one is followed by a comma, the last
// included.
Str DoAction3::ToString() const {
  std::string out = "执行序列: ";
  for (const Ref<AbstractAction>* a : {&Action1, &Action2, &Action3}) {
    if (*a == nullptr) continue;
    out += (*a)->ToString().view();
    out += ", ";
  }
  return Str(std::move(out));
}

void DoAction3::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  // The && chain both fixes the order and stops it: once Run returns false, the remaining actions
  // are neither run nor charged.
  Run(Action1, api, args) && Run(Action2, api, args) && Run(Action3, api, args);
}

// ---- DoActionQueue ----

CL_TYPE(DoActionQueue, "CommonAI.Zone.ZoneEditor.EventTrigger.DoActionQueue", AbstractAction) {
  t.Attr<DescAttribute>("按顺序执行动作（执行多条指令）", kSequence);
  CL_FIELDS(t, ActionQueue);
  t.Member("ActionQueue").Attr<DescAttribute>("动作序列");
  t.Member("ActionQueue").Attr<ListAttribute>(&AbstractAction::StaticType());
}

DoActionQueue::DoActionQueue() : ActionQueue(New<List<Ref<AbstractAction>>>()) {}

Str DoActionQueue::ToString() const {
  std::string out = "执行序列: ";
  // The count is tested first because the last entry is read by index, which an empty list does
  // not have.
  if (ActionQueue != nullptr && ActionQueue->Count() > 0) {
    const Ref<AbstractAction>& last = (*ActionQueue)[ActionQueue->Count() - 1];
    for (const Ref<AbstractAction>& a : *ActionQueue) {
      out += Text(a).view();
      // Compared by object, not position: an earlier entry that is the
      // last object itself gets no separator (kept for result parity).
      if (a != last) out += " -> ";
    }
  }
  return Str(std::move(out));
}

void DoActionQueue::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  // A second reference to the list, so that it outlives an action that replaces the field while
  // the queue runs.
  const auto queue = ActionQueue;
  if (queue == nullptr) return;
  for (const Ref<AbstractAction>& a : *queue)
    if (!Run(a, api, args)) return;
}

// ---- SwitchCaseInteger ----

CL_TYPE(SwitchCaseInteger, "CommonAI.Zone.ZoneEditor.EventTrigger.SwitchCaseInteger",
        AbstractAction) {
  t.Attr<DescAttribute>("Switch ... Case (int32)", kSwitch);
  CL_FIELDS(t, SwitchValue, Cases);
  t.Member("SwitchValue").Attr<DescAttribute>("Switch值");
  t.Member("Cases").Attr<DescAttribute>("Case集合");
  t.Member("Cases").Attr<ListAttribute>(&SwitchCaseInteger::CaseActionInt32::StaticType());
}

SwitchCaseInteger::SwitchCaseInteger()
    : SwitchValue(New<IntegerValue::RandomInt>()), Cases(New<List<Ref<CaseActionInt32>>>()) {}

Str SwitchCaseInteger::ToString() const {
  return SwitchText("(" + Text(SwitchValue).str() + ")", Cases);
}

void SwitchCaseInteger::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  // Evaluated once and before the cases, so the expression runs even when the list is empty. With
  // the random default, all cases are compared with the same number.
  const int32_t value = Eval(SwitchValue, api, args, "SwitchValue");
  RunCases(Cases, value, api, args);
}

// A case is an entry of the Cases list and not an action itself, so no AbstractAction base is
// named; RunCases reads its two fields. The plus sign in the stored name is the .NET way to write
// a nested type.
CL_TYPE(SwitchCaseInteger::CaseActionInt32,
        "CommonAI.Zone.ZoneEditor.EventTrigger.SwitchCaseInteger+CaseActionInt32") {
  t.Attr<ExpandableAttribute>();
  t.Attr<DescAttribute>("Case动作");
  CL_FIELDS(t, CaseValue, Action);
  t.Member("CaseValue").Attr<DescAttribute>("Case值");
  t.Member("Action").Attr<DescAttribute>("Case动作");
}

SwitchCaseInteger::CaseActionInt32::CaseActionInt32()
    : CaseValue(New<IntegerValue::VALUE>(10)), Action(New<DoNoting>()) {}

Str SwitchCaseInteger::CaseActionInt32::ToString() const {
  // The printed break is only text; RunCases goes on to the following cases after a match.
  return Str(CommonLang::Format("case {0}: {1}; break;", {Text(CaseValue), Text(Action)}));
}

// ---- SwitchCaseString ----

CL_TYPE(SwitchCaseString, "CommonAI.Zone.ZoneEditor.EventTrigger.SwitchCaseString",
        AbstractAction) {
  t.Attr<DescAttribute>("Switch ... Case (string)", kSwitch);
  CL_FIELDS(t, SwitchValue, Cases);
  t.Member("SwitchValue").Attr<DescAttribute>("Switch值");
  t.Member("Cases").Attr<DescAttribute>("Case集合");
  t.Member("Cases").Attr<ListAttribute>(&SwitchCaseString::CaseActionString::StaticType());
}

SwitchCaseString::SwitchCaseString()
    : SwitchValue(New<StringValue::NULL_>()), Cases(New<List<Ref<CaseActionString>>>()) {}

Str SwitchCaseString::ToString() const {
  // The quotes are added here, as they are around the case values, to set this text apart from the
  // integer switch.
  return SwitchText("(\"" + Text(SwitchValue).str() + "\")", Cases);
}

void SwitchCaseString::DoAction(EventTriggerAdapter& api, const EventArguments& args) {
  const Str value = Eval(SwitchValue, api, args, "SwitchValue");
  RunCases(Cases, value, api, args);
}

CL_TYPE(SwitchCaseString::CaseActionString,
        "CommonAI.Zone.ZoneEditor.EventTrigger.SwitchCaseString+CaseActionString") {
  t.Attr<ExpandableAttribute>();
  t.Attr<DescAttribute>("Case动作");
  CL_FIELDS(t, CaseValue, Action);
  t.Member("CaseValue").Attr<DescAttribute>("Case值");
  t.Member("Action").Attr<DescAttribute>("Case动作");
}

SwitchCaseString::CaseActionString::CaseActionString()
    : CaseValue(New<StringValue::NULL_>()), Action(New<DoNoting>()) {}

Str SwitchCaseString::CaseActionString::ToString() const {
  return Str(CommonLang::Format("case \"{0}\": {1}; break;", {Text(CaseValue), Text(Action)}));
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

// The two case types are registered next to the actions, since they are stored kinds with names of
// their own.
void RegisterFlowActionKinds(CommonLang::CodeModule& module) {
  module.Add<DoNoting, ShowMessageBox, DelayedAction, ConditionAction, IteratorForInt32Action,
             DoAction3, DoActionQueue, SwitchCaseInteger, SwitchCaseInteger::CaseActionInt32,
             SwitchCaseString, SwitchCaseString::CaseActionString>();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

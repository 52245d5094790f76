// Flow-control actions inside a running script: the loop's copy, range
// and step guard; switches running every matching case; branches and
// sequences; delays as script time tasks on the zone's timer queue; the
// message box event; stored forms that nest.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "base/binding/xml_util.h"
#include "base/lang/list.h"
#include "base/log/list_logger.h"
#include "zone/data/unit_event.h"
#include "zone/messages/system_messages.h"
#include "zone/tests/kit/call_action.h"
#include "zone/tests/kit/kit.h"
#include "zone/tests/kit/script_log_capture.h"
#include "zone/tests/kit/value_adapter.h"
#include "zone/triggers/event_trigger_adapter.h"
#include "zone/triggers/flow_actions.h"
#include "zone/triggers/unit_event_trigger_collection.h"
#include "zone/triggers/values/boolean_value.h"
#include "zone/triggers/values/integer_value.h"
#include "zone/triggers/values/string_value.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {
namespace {

using CommonLang::List;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using Instance::InstanceUnit;
using Zone::testing::Given;
using Zone::testing::TestZone;
using Zone::testing::UnitBuilder;
using Log = std::vector<std::string>;

using Body = std::function<void(EventTriggerAdapter&, const EventArguments&)>;

using Zone::testing::CallAction;

// Logs its name at every run.
Ref<AbstractAction> Mark(Log& log, const char* name) {
  // The action keeps a reference to the log and the bare name pointer, so the log must be alive
  // whenever the action runs, and names should be string literals.
  return New<CallAction>(
      [&log, name](EventTriggerAdapter&, const EventArguments&) { log.push_back(name); });
}

// An integer that logs its name at every evaluation.
class LoggedInt : public IntegerValue {
 public:
  // Recording the evaluation itself lets a test see both how often and in what order an action
  // asks for its values.
  LoggedInt(const char* name, int32_t value, Log& log) : mName(name), mValue(value), mLog(log) {}
  int32_t GetValue(IEditorValueAdapter&, const EventArguments&) override {
    mLog.push_back(mName);
    return mValue;
  }
  // Does not log, so building a text from this value is never mistaken for an evaluation.
  Str ToString() const override { return mName; }

 private:
  const char* mName;
  int32_t mValue;
  Log& mLog;
};

Ref<IntegerValue> Int(int32_t v) {
  return New<IntegerValue::VALUE>(v);
}

using LogCapture = Zone::testing::ScriptLogCapture;

// One unit in a test zone stepped by 100 ms, and one script named "s"
// whose action list the test fills.
class FlowActions : public ::testing::Test {
 protected:
  // Builds the chain the tests rely on: a zone, a unit in it, a trigger collection made for that
  // unit, and a script not yet bound to the collection.
  void SetUp() override {
    zone = New<TestZone>();
    unit = zone->AddUnit(UnitBuilder(1).HP(100).Build(), "u", 1, 10, 10);
    group = New<UnitEventTriggerCollection>(*unit);
    script = New<UnitEvent>();
    script->Name = "s";
    // The three lists are emptied so that the script holds only what a test adds. Without triggers
    // or conditions it runs when a test calls TestAndDoAction, and nothing holds it back.
    script->Triggers->Datas->Clear();
    script->Conditions->Datas->Clear();
    script->Actions->Datas->Clear();
  }
  // The collection goes before the zone that holds its unit. Some tests have already disposed the
  // collection or its script by then, so disposing twice must do no harm.
  void TearDown() override {
    group->Dispose();
    zone->Dispose();
  }

  // Meant to be called once per test, since a second call would append to the actions already in
  // the script. Binding keeps the same action objects: tests change their fields afterwards and
  // the next run must see the new values. The adapter is looked up by the name set in SetUp.
  EventTriggerAdapter& Bind(std::initializer_list<Ref<AbstractAction>> actions) {
    for (const auto& a : actions) script->Actions->Datas->Add(a);
    auto list = New<List<Ref<UnitEvent>>>();
    list->Add(script);
    group->Bind(list);
    return *group->GetEditEvent("s");
  }
  // Binds `actions` and fires the script once with `args`.
  void Run(std::initializer_list<Ref<AbstractAction>> actions,
           const EventArguments& args = EventArguments()) {
    // The result must be true even when an action disposes the script halfway, because one test
    // does that through Run.
    EXPECT_TRUE(Bind(actions).TestAndDoAction(args));
  }

  // Declared first, so it is in place before the other members are made and is destroyed after
  // them.
  testing::FormulaScope rules;
  Ref<TestZone> zone;
  InstanceUnit* unit = nullptr;
  Ref<UnitEventTriggerCollection> group;
  Ref<UnitEvent> script;
};

// --- IteratorForInt32Action ---

TEST_F(FlowActions, TheDefaultLoopRunsZeroToNineOnOneCopyThatEndsAtZero) {
  std::vector<int32_t> seen;
  std::vector<Ref<const EventArguments>> copies;
  auto loop = New<IteratorForInt32Action>();
  loop->Action = New<CallAction>([&](EventTriggerAdapter&, const EventArguments& a) {
    seen.push_back(a.IteratingInt32);
    // Holding a reference keeps each argument object alive. Without it, ten objects created and
    // freed in turn could share one address and pass for a single copy.
    copies.push_back(CommonLang::RefOf(&a));
    EXPECT_EQ(a.TriggingUnit.get(), unit);
  });
  EventArguments args;
  args.TriggingUnit = CommonLang::RefOf(unit);
  // A value the loop itself never produces, so it shows afterwards whether the caller's arguments
  // were written to.
  args.IteratingInt32 = 77;
  Run({loop}, args);

  EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  ASSERT_EQ(copies.size(), 10u);
  // One copy serves all ten runs, with its index changed between them. An action that stores the
  // arguments will therefore see the index move on.
  for (const auto& c : copies) EXPECT_EQ(c, copies[0]);
  EXPECT_NE(copies[0].get(), &args);
  // Read after the loop: the shared copy is back at 0 and does not keep the 9 of the last run.
  EXPECT_EQ(copies[0]->IteratingInt32, 0);
  EXPECT_EQ(args.IteratingInt32, 77);
}

// The end is exclusive, and only a non-empty range looks at its step. A step of 0 or less would
// never reach the end, so the body is not run even once and one warning is logged.
TEST_F(FlowActions, LoopRangesRunTheirIndicesAndNeverRunAwayOnABadStep) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  struct Case {
    int32_t begin, step, end;
    std::vector<int32_t> indices;
    const char* warning;  // the fragment of the one warning, or none
  };
  const char* kNever = "never ends; not run";
  const char* kWrap = "stopped where the index would wrap";
  // Near the s32 limits the step decides. From max - 1, a step of 1 lands exactly on the end and
  // stops quietly, while a step of 5 would wrap, so the loop stops after one run. In the last row
  // min + max is -1, then -1 + max is max - 1, and the next addition would wrap.
  const std::vector<Case> cases = {
      {5, 2, 10, {5, 7, 9}, nullptr},
      {-2, 3, 2, {-2, 1}, nullptr},
      {10, 1, 10, {}, nullptr},
      {12, 0, 10, {}, nullptr},  // begin past the end: the step is not looked at
      {0, 0, 10, {}, kNever},
      {0, -1, 10, {}, kNever},
      {kMax - 3, 1, kMax, {kMax - 3, kMax - 2, kMax - 1}, nullptr},
      {kMax - 1, 5, kMax, {kMax - 1}, kWrap},
      {kMin, kMax, kMax, {kMin, -1, kMax - 1}, kWrap},
  };
  LogCapture log;
  std::vector<int32_t> seen;
  auto loop = New<IteratorForInt32Action>();
  loop->Action = New<CallAction>(
      [&](EventTriggerAdapter&, const EventArguments& a) { seen.push_back(a.IteratingInt32); });
  // Bound once for all the rows. Each row only swaps the three bounds of the same loop object.
  EventTriggerAdapter& api = Bind({loop});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.begin) + " +" + std::to_string(c.step) + " <" +
                 std::to_string(c.end));
    seen.clear();
    loop->BeginIndex = Int(c.begin);
    loop->Step = Int(c.step);
    loop->EndIndex = Int(c.end);
    EXPECT_TRUE(api.TestAndDoAction(EventArguments()));
    EXPECT_EQ(seen, c.indices);
    // A row must see only its own lines. The two rows in succession that each expect exactly one
    // warning rely on Lines() returning just what was logged since the previous call.
    const Log lines = log.Lines();
    if (c.warning == nullptr) {
      EXPECT_TRUE(lines.empty()) << lines.front();
    } else {
      ASSERT_EQ(lines.size(), 1u);
      // The message has to name the script and the start of the range, so that the faulty loop can
      // be found from the log alone.
      EXPECT_NE(lines[0].find("event [s] : FOR loop from " + std::to_string(c.begin)),
                std::string::npos)
          << lines[0];
      EXPECT_NE(lines[0].find(c.warning), std::string::npos) << lines[0];
    }
  }
}

// The recorded order fixes the sequence begin, step, end, all read before the first run and not
// again.
TEST_F(FlowActions, LoopBoundsAreEvaluatedOnceInOrderAndTheActionCannotMoveThem) {
  Log log;
  auto loop = New<IteratorForInt32Action>();
  loop->BeginIndex = New<LoggedInt>("begin", 0, log);
  loop->Step = New<LoggedInt>("step", 1, log);
  loop->EndIndex = New<LoggedInt>("end", 3, log);
  loop->Action = New<CallAction>([&](EventTriggerAdapter&, const EventArguments&) {
    log.push_back("run");
    // Replaces the end during the first run. The loop still makes three runs, because it works
    // with the 3 it has already read.
    loop->EndIndex = Int(100);
  });
  Run({loop});
  EXPECT_EQ(log, (Log{"begin", "step", "end", "run", "run", "run"}));
}

// --- Switches ---

TEST_F(FlowActions, SwitchIntegerRunsEveryMatchingCaseInOrderAndEvaluatesEachCaseOnce) {
  Log log;
  auto sw = New<SwitchCaseInteger>();
  // Given counts its evaluations, which lets the test tell a value that is read once from one that
  // is read again for every case.
  auto value = New<Given<IntegerValue>>(3);
  sw->SwitchValue = value;
  std::vector<Ref<Given<IntegerValue>>> caseValues;
  const std::vector<std::pair<int32_t, const char*>> rows = {
      {3, "first"}, {4, "other"}, {3, "second"}, {-3, "negative"}};
  // The matching rows stand on both sides of one that does not match, so neither a match nor a
  // miss may end the walk through the cases.
  for (const auto& [v, name] : rows) {
    auto c = New<SwitchCaseInteger::CaseActionInt32>();
    caseValues.push_back(New<Given<IntegerValue>>(v));
    c->CaseValue = caseValues.back();
    c->Action = Mark(log, name);
    sw->Cases->Add(c);
  }
  sw->Cases->Add(nullptr);  // an empty entry is passed over
  EventTriggerAdapter& api = Bind({sw});
  EXPECT_TRUE(api.TestAndDoAction(EventArguments()));
  EXPECT_EQ(log, (Log{"first", "second"}));
  EXPECT_EQ(value->evaluations, 1);
  // Cases that do not match are evaluated too. The counts are checked before the second firing,
  // which would raise them.
  for (const auto& c : caseValues) EXPECT_EQ(c->evaluations, 1);

  // No case matches and there is no default: nothing runs.
  log.clear();
  value->value = 5;
  EXPECT_TRUE(api.TestAndDoAction(EventArguments()));
  EXPECT_TRUE(log.empty());
}

// No value, empty text and two texts differing only in case are four separate cases. "a" must not
// run the "A" action, and the missing value must not be treated as "".
TEST_F(FlowActions, SwitchStringMatchesExactTextAndNoneOnlyWithNone) {
  struct Case {
    Ref<StringValue> switchValue;
    Log expected;
  };
  Log log;
  auto sw = New<SwitchCaseString>();
  const std::vector<std::pair<Ref<StringValue>, const char*>> rows = {
      {New<StringValue::NULL_>(), "none"},
      {New<StringValue::VALUE>(Str("")), "empty"},
      {New<StringValue::VALUE>(Str("a")), "a"},
      {New<StringValue::VALUE>(Str("A")), "A"},
  };
  for (const auto& [v, name] : rows) {
    auto c = New<SwitchCaseString::CaseActionString>();
    c->CaseValue = v;
    c->Action = Mark(log, name);
    sw->Cases->Add(c);
  }
  // The cases stay bound for all the rows, and only the switch value is exchanged between firings.
  EventTriggerAdapter& api = Bind({sw});
  const std::vector<Case> cases = {
      {New<StringValue::NULL_>(), {"none"}},  // the default switch value
      {New<StringValue::VALUE>(Str("")), {"empty"}},
      {New<StringValue::VALUE>(Str("a")), {"a"}},
      {New<StringValue::VALUE>(Str("b")), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.switchValue->ToString().str());
    log.clear();
    sw->SwitchValue = c.switchValue;
    EXPECT_TRUE(api.TestAndDoAction(EventArguments()));
    EXPECT_EQ(log, c.expected);
  }
  // A new switch starts with the value that stands for no text, so its default matches only a case
  // that also has none.
  EXPECT_EQ(&New<SwitchCaseString>()->SwitchValue->GetTypeMeta(),
            &StringValue::NULL_::StaticType());
}

// The first case is left at its defaults, which print as 10 and as the text of the action that
// does nothing. The "break;" exists only in the text: when run, later matching cases still
// execute.
TEST_F(FlowActions, SwitchTextsListTheCasesOnLinesAndBreakStopsNothing) {
  auto sw = New<SwitchCaseInteger>();
  sw->SwitchValue = Int(2);
  sw->Cases->Add(New<SwitchCaseInteger::CaseActionInt32>());
  auto second = New<SwitchCaseInteger::CaseActionInt32>();
  second->CaseValue = Int(2);
  sw->Cases->Add(second);
  EXPECT_EQ(sw->ToString().str(),
            "switch(2)\n{\ncase 10: 什么都不做; break;\ncase 2: 什么都不做; break;\n}");
  auto ss = New<SwitchCaseString>();
  ss->SwitchValue = New<StringValue::VALUE>(Str("x"));
  ss->Cases->Add(New<SwitchCaseString::CaseActionString>());
  // A case without a text value prints as "NULL", in quotes like ordinary text.
  EXPECT_EQ(ss->ToString().str(), "switch(\"x\")\n{\ncase \"NULL\": 什么都不做; break;\n}");
}

// --- Branches and sequences ---

TEST_F(FlowActions, ConditionActionTakesOneBranchWithTheSameArguments) {
  struct Case {
    bool condition;
    bool withElse;
    Log expected;
  };
  const std::vector<Case> cases = {
      {true, true, {"then"}}, {false, true, {"else"}}, {true, false, {"then"}}, {false, false, {}}};
  Log log;
  // Addresses are kept because the branch must hand on the very arguments it received, unlike the
  // loop, which works on a copy.
  std::vector<const EventArguments*> seen;
  auto branch = New<ConditionAction>();
  auto condition = New<Given<BooleanValue>>();
  branch->Condition = condition;
  const auto record = [&](const char* name) {
    return New<CallAction>([&seen, &log, name](EventTriggerAdapter&, const EventArguments& a) {
      log.push_back(name);
      seen.push_back(&a);
    });
  };
  EventTriggerAdapter& api = Bind({branch});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.condition) + std::to_string(c.withElse));
    log.clear();
    seen.clear();
    // The condition object stays in place and only its value changes, while both actions are made
    // anew for each row.
    condition->value = c.condition;
    branch->Action = record("then");
    // A null else action is a valid setting: when the condition is false, nothing runs and the
    // firing still reports success.
    branch->ElseAction = c.withElse ? record("else") : nullptr;
    EventArguments args;
    EXPECT_TRUE(api.TestAndDoAction(args));
    EXPECT_EQ(log, c.expected);
    for (const EventArguments* a : seen) EXPECT_EQ(a, &args);
  }
  // The last row left ElseAction null, so this text has no ELSE part. It appears only once an
  // action is set below.
  branch->Condition = New<BooleanValue::BooleanComparison>();
  EXPECT_EQ(branch->ToString().str(), "IF ((True)等于(True)) THEN (call)");
  branch->ElseAction = New<DoNoting>();
  EXPECT_EQ(branch->ToString().str(), "IF ((True)等于(True)) THEN (call) ELSE (什么都不做)");
}

// A sequence inside a queue runs in full before the queue goes on, so "1" and "3" come between "a"
// and "b". The null entries at both levels are stepped over without ending anything.
TEST_F(FlowActions, SequencesRunInOrderSkipEmptyEntriesAndStopWhenTheScriptEnds) {
  Log log;
  auto three = New<DoAction3>();
  three->Action1 = Mark(log, "1");
  three->Action2 = nullptr;
  three->Action3 = Mark(log, "3");
  auto queue = New<DoActionQueue>();
  queue->ActionQueue->Add(Mark(log, "a"));
  queue->ActionQueue->Add(nullptr);
  queue->ActionQueue->Add(three);
  queue->ActionQueue->Add(Mark(log, "b"));
  Run({queue});
  EXPECT_EQ(log, (Log{"a", "1", "3", "b"}));
  // The separator follows each action that is present, the last one included, and the empty second
  // slot adds nothing to the text.
  EXPECT_EQ(three->ToString().str(), "执行序列: call, call, ");
}

// The dispose has to stop three levels: the rest of the queue, the nine further passes of the
// default loop, and the script's own next action.
TEST_F(FlowActions, AnActionThatEndsTheScriptEndsTheSequenceAndTheLoopItIsIn) {
  Log log;
  auto ender = New<DoActionQueue>();
  ender->ActionQueue->Add(Mark(log, "x"));
  ender->ActionQueue->Add(New<CallAction>([&](EventTriggerAdapter& api, const EventArguments&) {
    log.push_back("dispose");
    // Called while the script is still on the call stack, so the queue, the loop and the script
    // must each notice the end before starting another action.
    api.Dispose();
  }));
  ender->ActionQueue->Add(Mark(log, "never"));
  auto loop = New<IteratorForInt32Action>();
  loop->Action = ender;
  Run({loop, Mark(log, "after")});
  EXPECT_EQ(log, (Log{"x", "dispose"}));
}

// The arrow is left out after an entry that is the same object as the last one, whatever its
// position. That is why the test keeps its two actions in variables and can add one of them twice.
TEST_F(FlowActions, QueueTextSeparatesEveryEntryThatIsNotTheLastObject) {
  Log log;
  auto queue = New<DoActionQueue>();
  const Ref<AbstractAction> a = New<DoNoting>();
  const Ref<AbstractAction> b = Mark(log, "b");
  EXPECT_EQ(queue->ToString().str(), "执行序列: ");
  queue->ActionQueue->Add(a);
  EXPECT_EQ(queue->ToString().str(), "执行序列: 什么都不做");
  queue->ActionQueue->Add(b);
  EXPECT_EQ(queue->ToString().str(), "执行序列: 什么都不做 -> call");
  // The last object listed earlier too gets no separator there.
  queue->ActionQueue->Clear();
  for (const auto& e : {b, a, b}) queue->ActionQueue->Add(e);
  EXPECT_EQ(queue->ToString().str(), "执行序列: call什么都不做 -> call");
}

// Draws the line between two kinds of gap: an action left null is skipped and the script goes on,
// but a null expression leaves nothing to decide with and raises an exception.
TEST_F(FlowActions, MissingExpressionsAreReportedAndMissingActionsRunNothing) {
  Log log;
  auto branch = New<ConditionAction>();
  branch->Action = nullptr;
  auto loop = New<IteratorForInt32Action>();
  loop->Action = nullptr;
  auto delay = New<DelayedAction>();
  delay->DelayAction = nullptr;
  EventTriggerAdapter& api = Bind({branch, loop, delay, Mark(log, "after")});
  EXPECT_TRUE(api.TestAndDoAction(EventArguments()));
  // Twenty steps are 2000 ms, past the default delay of 1000 ms, so the delay with no action also
  // comes due and must do nothing.
  zone->Step(20);
  EXPECT_EQ(log, (Log{"after"}));

  branch->Condition = nullptr;
  EXPECT_THROW(api.TestAndDoAction(EventArguments()), EventScriptException);
  // The branch stands before the loop in the script, so its condition has to be restored.
  // Otherwise it would throw first and the loop's missing step would never be reached.
  branch->Condition = New<BooleanValue::BooleanComparison>();
  loop->Step = nullptr;
  EXPECT_THROW(api.TestAndDoAction(EventArguments()), EventScriptException);
}

// --- DelayedAction ---

TEST_F(FlowActions, ADelayRunsOnTheZonesTimerAfterTheRestWithTheArgumentsOfItsStart) {
  Log log;
  std::vector<InstanceUnit*> units;
  auto delay = New<DelayedAction>();  // 1000 ms by default
  delay->DelayAction = New<CallAction>([&](EventTriggerAdapter&, const EventArguments& a) {
    log.push_back("delayed");
    units.push_back(a.TriggingUnit.get());
  });
  EventTriggerAdapter& api = Bind({delay, Mark(log, "next")});
  EventArguments args;
  // Set only for the start and cleared right after the firing. The delayed action still sees the
  // unit, so the delay must keep arguments of its own.
  args.TriggingUnit = CommonLang::RefOf(unit);
  EXPECT_TRUE(api.TestAndDoAction(args));
  args.TriggingUnit = nullptr;
  EXPECT_EQ(log, (Log{"next"}));
  // The pending delay is listed with the script as a time task, which is how the script can hold
  // it or drop it.
  ASSERT_EQ(api.Times().size(), 1u);
  // Nine steps of 100 ms make 900 ms, one step short of the delay. The tenth reaches 1000 ms and
  // runs the action.
  zone->Step(9);
  EXPECT_EQ(log.size(), 1u);
  zone->Step(1);
  EXPECT_EQ(log, (Log{"next", "delayed"}));
  EXPECT_EQ(units, std::vector<InstanceUnit*>{unit});
  zone->Step(20);
  EXPECT_EQ(log.size(), 2u);  // once
}

// Time spent inactive does not count. Three steps use up 300 of the 500 ms, the ten inactive steps
// add nothing, and two more active steps complete the delay.
TEST_F(FlowActions, ADelayHoldsWhileTheScriptIsInactiveAndEndsWithTheScript) {
  Log log;
  auto delay = New<DelayedAction>();
  delay->DelayTimeMS = Int(500);
  delay->DelayAction = Mark(log, "delayed");
  EventTriggerAdapter& api = Bind({delay});
  EXPECT_TRUE(api.TestAndDoAction(EventArguments()));
  zone->Step(3);
  api.IsActive(false);
  zone->Step(10);
  EXPECT_TRUE(log.empty());
  api.IsActive(true);
  // If the timer had gone on during the pause, the delay would be overdue and fire in this step.
  // Only 400 ms have counted so far, so the log must still be empty.
  zone->Step(1);
  EXPECT_TRUE(log.empty());
  zone->Step(1);
  EXPECT_EQ(log, (Log{"delayed"}));

  // Disposal drops a delay that is still due.
  EXPECT_TRUE(api.TestAndDoAction(EventArguments()));
  group->Dispose();
  // Ten steps are twice the delay, enough for the dropped action to show itself if it were still
  // queued.
  zone->Step(10);
  EXPECT_EQ(log.size(), 1u);
}

// The inner delay starts counting when the outer one fires: 300 ms plus 200 ms is 500 ms, the
// fifth step. A delay of -5 is accepted, but it does not run within the firing itself.
TEST_F(FlowActions, NestedDelaysAddUpAndANonPositiveDelayWaitsForTheNextUpdate) {
  Log log;
  auto inner = New<DelayedAction>();
  inner->DelayTimeMS = Int(200);
  inner->DelayAction = Mark(log, "inner");
  auto outer = New<DelayedAction>();
  outer->DelayTimeMS = Int(300);
  outer->DelayAction = inner;
  auto now = New<DelayedAction>();
  now->DelayTimeMS = Int(-5);
  now->DelayAction = Mark(log, "now");
  EventTriggerAdapter& api = Bind({outer, now});
  EXPECT_TRUE(api.TestAndDoAction(EventArguments()));
  EXPECT_TRUE(log.empty());
  zone->Step(1);
  EXPECT_EQ(log, (Log{"now"}));
  // This reaches 400 ms: the outer delay has fired, but the inner one has had only 100 of its 200
  // ms.
  zone->Step(3);
  EXPECT_EQ(log.size(), 1u);
  zone->Step(1);
  EXPECT_EQ(log, (Log{"now", "inner"}));
  EXPECT_EQ(outer->ToString().str(), "延时300(毫秒)后执行(延时200(毫秒)后执行(call))");
}

// --- ShowMessageBox and the stored form ---

TEST_F(FlowActions, AMessageBoxIsHandedOverWithTheUpdatesEvents) {
  auto box = New<ShowMessageBox>();
  box->Message = New<StringValue::VALUE>(Str("hello"));
  Run({box});
  // Nothing is recorded during the firing itself. The message is held until the zone's next
  // update, so a test has to step the zone before it looks.
  EXPECT_TRUE(zone->Recorder().Of<TestMessageBox>().empty());
  zone->Step(1);
  const auto boxes = zone->Recorder().Of<TestMessageBox>();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0]->msg, Str("hello"));
}

// Covers reading and running together: a switch nested in a loop, and message boxes nested in the
// cases, all built from text alone.
TEST_F(FlowActions, AStoredLoopOverASwitchRunsAsWritten) {
  // The type attributes need the full type name, with a plus sign before the name of a nested
  // type.
  const std::string n = "CommonAI.Zone.ZoneEditor.EventTrigger.";
  const auto integer = [&](const char* field, int v) {
    return "<" + std::string(field) + " type=\"" + n + "IntegerValue+VALUE\"><Value>" +
           std::to_string(v) + "</Value></" + field + ">";
  };
  const auto caseOf = [&](int v, const char* text) {
    return "<element type=\"" + n + "SwitchCaseInteger+CaseActionInt32\">" +
           integer("CaseValue", v) + "<Action type=\"" + n + "ShowMessageBox\"><Message type=\"" +
           n + "StringValue+VALUE\"><Value>" + text + "</Value></Message></Action></element>";
  };
  // Only the end is written, so the start and the step keep their defaults and the loop runs over
  // 0 to 3. The switch value picks the loop's current index, which works only if the loop passes
  // its own arguments down to the switch.
  const std::string xml = "<e type=\"" + n + "IteratorForInt32Action\">" + integer("EndIndex", 4) +
                          "<Action type=\"" + n + "SwitchCaseInteger\"><SwitchValue type=\"" + n +
                          "IntegerValue+PickingIteratorInt32\" /><Cases>" + caseOf(1, "one") +
                          caseOf(3, "three") + caseOf(1, "again") + "</Cases></Action></e>";
  const CommonLang::Dyn read =
      CommonLang::XmlUtil::XmlToObject(CommonLang::XmlUtil::FromString(xml), nullptr);
  // The cast gives null if the text was read as another type, and the assertion then stops the
  // test before the loop is used.
  const auto loop = std::dynamic_pointer_cast<IteratorForInt32Action>(read.ObjectRef());
  ASSERT_NE(loop, nullptr);
  Run({loop});
  zone->Step(1);
  std::vector<std::string> texts;
  for (const TestMessageBox* box : zone->Recorder().Of<TestMessageBox>())
    texts.push_back(box->msg.str());
  // Index 1 runs both of its cases in stored order before index 3 is reached, so "again" comes
  // ahead of "three" although it is written after it. Indices 0 and 2 match nothing.
  EXPECT_EQ(texts, (std::vector<std::string>{"one", "again", "three"}));
}

}  // namespace
}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

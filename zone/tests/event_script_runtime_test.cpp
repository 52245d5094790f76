/*
 * Follows a script firing through the activity check, local variables, conditions and actions, and
 * checks what changes when it is delayed, nested, slow or disposed. The tests assemble scripts
 * from lambdas with On, Var, If and Do, pass them to Bind, and fire them directly, through a unit
 * event or through a zone timer. Bind starts the triggers listening, so the elements are added
 * before it. The lambdas write to counters and lists local to the test, which the expectations
 * then read. Delays and timers advance only when a test steps the zone, so their millisecond sums
 * are exact.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/binding/dyn.h"
#include "base/lang/list.h"
#include "base/log/list_logger.h"
#include "base/time/clock.h"
#include "zone/data/unit_event.h"
#include "zone/tests/kit/call_action.h"
#include "zone/tests/kit/kit.h"
#include "zone/tests/kit/script_log_capture.h"
#include "zone/tests/kit/scripted_unit.h"
#include "zone/triggers/abstract_action.h"
#include "zone/triggers/abstract_condition.h"
#include "zone/triggers/abstract_trigger.h"
#include "zone/triggers/event_trigger_adapter.h"
#include "zone/triggers/local_var.h"
#include "zone/triggers/unit_event_trigger_collection.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {
namespace {

using CommonLang::Dyn;
using CommonLang::List;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using Instance::InstanceUnit;
using Zone::testing::TestZone;
using Zone::testing::UnitBuilder;

using Body = std::function<void(EventTriggerAdapter&, const EventArguments&)>;

using Zone::testing::CallTrigger;

// Script elements that run what the test gives them.
class CallCondition : public AbstractCondition {
 public:
  explicit CallCondition(std::function<bool(EventTriggerAdapter&, const EventArguments&)> f)
      : fn(std::move(f)) {}
  bool Test(EventTriggerAdapter& api, const EventArguments& args) override { return fn(api, args); }
  std::function<bool(EventTriggerAdapter&, const EventArguments&)> fn;
};

using Zone::testing::CallAction;

class CallVar : public LocalVar {
 public:
  // The function is called anew at each evaluation, so a test can count evaluations or return a
  // different value for each firing.
  CallVar(const char* key, std::function<Dyn(IEditorValueAdapter&)> f) : fn(std::move(f)) {
    Key = Str(key);
  }
  // The function gets the adapter but not the firing's arguments; that is enough to read variables
  // set earlier in the same firing.
  Dyn GetValue(IEditorValueAdapter& api, const EventArguments&) override { return fn(api); }
  Ref<IEditorValue> GetAbstractValue() const override { return nullptr; }
  std::function<Dyn(IEditorValueAdapter&)> fn;
};

// With a delay of 0 the actions run inside the firing call. With any other delay used here, 500 or
// -1, the firing only schedules them.
Ref<UnitEvent> Script(const char* name, bool active = true, int32_t delayMS = 0) {
  return testing::EmptyScript(name, active, delayMS);
}

// The function is called when the script is bound and should subscribe the script to something; it
// is not the handler of the event itself.
void On(const Ref<UnitEvent>& e, Body listen) {
  e->Triggers->Datas->Add(New<CallTrigger>(std::move(listen)));
}
// Conditions are tested in the order they are added, and a firing goes on only if all of them
// return true.
void If(const Ref<UnitEvent>& e,
        std::function<bool(EventTriggerAdapter&, const EventArguments&)> test) {
  e->Conditions->Datas->Add(New<CallCondition>(std::move(test)));
}
void Do(const Ref<UnitEvent>& e, Body action) {
  e->Actions->Datas->Add(New<CallAction>(std::move(action)));
}
void Var(const Ref<UnitEvent>& e, const char* key, std::function<Dyn(IEditorValueAdapter&)> value) {
  e->LocalVars->Datas->Add(New<CallVar>(key, std::move(value)));
}

// The rules come first: zones read the factory when they are made.
struct WithRules {
  // Held in a base class because bases are built in the order they are listed, before the
  // fixture's own members. As a member of the fixture it would come after ScriptedUnit; here it is
  // made first and destroyed after it.
  testing::FormulaScope rules;
};

// One unit in a test zone stepped by 33 ms, and its scripts.
class EventScriptRuntime : public ::testing::Test,
                           private WithRules,
                           protected testing::ScriptedUnit {
 protected:
  static constexpr int32_t kStep = 33;

  // Every tick advances the zone by kStep. Tests that need other intervals call zone->Step(ticks,
  // ms) themselves.
  void Step(int32_t ticks) { zone->Step(ticks, kStep); }
};

TEST_F(EventScriptRuntime, AnInactiveScriptRefusesFiringsAndHoldsItsTimersUntilActivated) {
  int vars = 0, tests = 0, runs = 0;
  auto s = Script("s", /*active=*/false);
  On(s, [](EventTriggerAdapter& api, const EventArguments& args) {
    // The period is 100 ms, and the steps below are chosen to end just short of it and then
    // exactly on it.
    api.listen_TimePeriodicSEC(args, 0.1f);
  });
  Var(s, "v", [&](IEditorValueAdapter&) { return Dyn(++vars); });
  If(s, [&](EventTriggerAdapter&, const EventArguments&) { return ++tests > 0; });
  Do(s, [&](EventTriggerAdapter&, const EventArguments&) { ++runs; });
  EventTriggerAdapter& api = Bind({s});

  EventArguments args;
  EXPECT_FALSE(api.TestAndDoAction(args));
  zone->Step(10, 100);  // a whole second: the timer does not advance
  // All three counters are still zero, so an inactive script is refused before its locals are
  // computed, not merely before its actions.
  EXPECT_EQ(vars + tests + runs, 0);
  ASSERT_EQ(api.Times().size(), 1u);
  // Binding registers the timer even for an inactive script, but in a paused state, ready for
  // activation.
  EXPECT_FALSE(api.Times()[0].IsRunning());

  // Activation resumes the timer where it stood: 60 ms passed, then held.
  group->EventActive("s");
  zone->Step(1, 60);
  group->EventDeactive("s");
  // These 500 ms pass while the script is inactive and must not count. The timer keeps its 60 ms,
  // so 39 more give 99 and no run, and one more gives 100 and the run.
  zone->Step(5, 100);
  EXPECT_EQ(runs, 0);
  group->EventActive("s");
  zone->Step(1, 39);
  EXPECT_EQ(runs, 0);
  zone->Step(1, 1);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(vars, 1);

  // The same value again leaves the timer alone (here: paused by hand).
  api.Times()[0].Pause();
  // The script is already active, so this is no change and must not resume the timers; only a real
  // switch from inactive to active does.
  api.IsActive(true);
  EXPECT_FALSE(api.Times()[0].IsRunning());
  EXPECT_TRUE(api.TestAndDoAction(args));
  EXPECT_EQ(runs, 2);
}

TEST_F(EventScriptRuntime, ConditionsStopAtTheFirstFalseAfterTheLocalsWereSet) {
  std::vector<int> tested;
  int runs = 0;
  auto s = Script("s");
  Var(s, "a", [](IEditorValueAdapter&) { return Dyn(int32_t{1}); });
  // A later variable reads an earlier one; a second "a" replaces the first.
  Var(s, "a", [](IEditorValueAdapter& api) { return Dyn(api.GetLocalVarAs<int32_t>("a") + 1); });
  Var(s, "b", [](IEditorValueAdapter&) { return Dyn(Str("x")); });
  for (int i = 1; i <= 3; ++i) {
    If(s, [&tested, i](EventTriggerAdapter&, const EventArguments&) {
      tested.push_back(i);
      // The second condition fails, so the third is never called and tested ends as 1, 2.
      return i != 2;
    });
  }
  Do(s, [&](EventTriggerAdapter&, const EventArguments&) { ++runs; });
  EventTriggerAdapter& api = Bind({s});

  EXPECT_FALSE(api.TestAndDoAction(EventArguments()));
  EXPECT_EQ(tested, (std::vector<int>{1, 2}));
  EXPECT_EQ(runs, 0);
  // The first "a" gives 1 and the second reads it and gives 2. The values stay readable although
  // the firing was refused, because the locals are set before the conditions are tested.
  EXPECT_EQ(api.GetLocalVarAs<int32_t>("a"), 2);
  EXPECT_EQ(api.GetLocalVarAs<Str>("b"), Str("x"));
}

TEST_F(EventScriptRuntime, AScriptWithoutConditionsRunsOnEveryFiringWithNullEntriesSkipped) {
  int runs = 0;
  auto s = Script("s");
  s->LocalVars->Datas->Add(nullptr);
  // Each null is added ahead of the real entry, if there is one, so treating it as the end of the
  // list would lose the action. A null condition must not count as false either, or no firing
  // would succeed.
  s->Conditions->Datas->Add(nullptr);
  s->Actions->Datas->Add(nullptr);
  Do(s, [&](EventTriggerAdapter&, const EventArguments&) { ++runs; });
  s->Triggers->Datas->Add(nullptr);
  EventTriggerAdapter& api = Bind({s});
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(api.TestAndDoAction(EventArguments()));
  EXPECT_EQ(runs, 3);
}

TEST_F(EventScriptRuntime, ADelayedRunComesOnTheSixteenthStepWithACopyAndSurvivesDeactivation) {
  std::vector<const EventArguments*> seen;
  std::vector<InstanceUnit*> units;
  int tests = 0;
  auto s = Script("s", true, 500);
  If(s, [&](EventTriggerAdapter&, const EventArguments&) { return ++tests > 0; });
  Do(s, [&](EventTriggerAdapter&, const EventArguments& a) {
    // Only the address is kept, to show that the run was given another object than args. It is
    // compared and never followed, since the copy need not outlive the run.
    seen.push_back(&a);
    units.push_back(a.TriggingUnit.get());
  });
  EventTriggerAdapter& api = Bind({s});

  EventArguments args;
  args.TriggingUnit = CommonLang::RefOf(unit);
  EXPECT_TRUE(api.TestAndDoAction(args));
  args.TriggingUnit = nullptr;  // the run works on its own copy
  api.IsActive(false);          // and does not wait for the script's activity
  // Fifteen steps make 15 * 33 = 495 ms, still short of 500; the sixteenth reaches 528 ms and lets
  // the run come.
  Step(15);
  EXPECT_TRUE(seen.empty());
  Step(1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0], &args);
  EXPECT_EQ(units[0], unit);
  EXPECT_EQ(tests, 1);  // conditions are not tested again

  // Disposal cancels a run that is still due.
  api.IsActive(true);
  // The script had to be activated again first, since an inactive one would refuse this firing and
  // leave nothing to cancel.
  EXPECT_TRUE(api.TestAndDoAction(args));
  group->Dispose();
  // Twenty steps are 660 ms, well past the delay, so a run that had survived the disposal would
  // show up here.
  Step(20);
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(EventScriptRuntime, ANegativeDelayRunsAtTheNextUpdate) {
  int runs = 0;
  auto s = Script("s", true, -1);
  Do(s, [&](EventTriggerAdapter&, const EventArguments&) { ++runs; });
  EventTriggerAdapter& api = Bind({s});
  EXPECT_TRUE(api.TestAndDoAction(EventArguments()));
  // A negative delay still counts as a delay: the firing returns before any action has run.
  EXPECT_EQ(runs, 0);
  Step(1);
  EXPECT_EQ(runs, 1);
}

TEST_F(EventScriptRuntime, ANestedFiringResetsTheLocalsTheOuterRunThenSees) {
  int counter = 0;
  int depth = 0;
  std::vector<int32_t> seen;
  auto s = Script("s");
  On(s, [this](EventTriggerAdapter& api, const EventArguments& args) {
    api.listen_SpecifyUnitActivated(args, *unit);
  });
  Var(s, "n", [&](IEditorValueAdapter&) { return Dyn(int32_t{++counter}); });
  Do(s, [&](EventTriggerAdapter&, const EventArguments&) {
    // Only the first run raises the event again; without the counter each nested run would raise
    // it too, until the nesting guard stepped in.
    if (depth++ == 0) unit->OnActivated().Invoke(*unit);  // raised at once: runs the script inside
  });
  Do(s, [&](EventTriggerAdapter& api, const EventArguments&) {
    seen.push_back(api.GetLocalVarAs<int32_t>("n"));
  });
  Bind({s});
  unit->OnActivated().Invoke(*unit);
  // The outer run sets n to 1 and its first action starts the nested run, which sets n to 2 and
  // records 2. Back in the outer run, the second action reads the same store and records 2 as
  // well: locals belong to the script, not to one run.
  EXPECT_EQ(seen, (std::vector<int32_t>{2, 2}));
}

using LogCapture = Zone::testing::ScriptLogCapture;

TEST_F(EventScriptRuntime, ChainsBackIntoARunningScriptAreRefusedWithOneWarning) {
  LogCapture log;
  int selfRuns = 0, aRuns = 0, bRuns = 0, cRuns = 0;
  auto self = Script("self");
  On(self, [](EventTriggerAdapter& api, const EventArguments& args) {
    api.listen_EventActionBegin(args, api);
  });
  Do(self, [&](EventTriggerAdapter&, const EventArguments&) { ++selfRuns; });
  // a and b chain to each other after their actions; c follows a once.
  auto a = Script("a");
  On(a, [](EventTriggerAdapter& api, const EventArguments& args) {
    // "b" comes later in the list passed to Bind, so this lookup works only because all adapters
    // exist before the first trigger listens. Creating and starting them one by one would break
    // it.
    api.listen_EventActionEnd(args, *api.Group()->GetEditEvent("b"));
  });
  Do(a, [&](EventTriggerAdapter&, const EventArguments&) { ++aRuns; });
  auto b = Script("b");
  On(b, [](EventTriggerAdapter& api, const EventArguments& args) {
    api.listen_EventActionEnd(args, *api.Group()->GetEditEvent("a"));
  });
  Do(b, [&](EventTriggerAdapter&, const EventArguments&) { ++bRuns; });
  auto c = Script("c");
  On(c, [](EventTriggerAdapter& api, const EventArguments& args) {
    api.listen_EventActionBegin(args, *api.Group()->GetEditEvent("a"));
  });
  Do(c, [&](EventTriggerAdapter&, const EventArguments&) { ++cRuns; });
  EventTriggerAdapter& api = Bind({self, a, b, c});

  EXPECT_TRUE(api.TestAndDoAction(EventArguments()));
  // The first run counts as depth 1, so eight runs take place and the ninth is refused. The
  // outermost firing still returns true.
  EXPECT_EQ(selfRuns, EventTriggerAdapter::kMaxNestingDepth);
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{"event [self] : nested firing refused past depth 8"}));

  EXPECT_TRUE(group->GetEditEvent("a")->TestAndDoAction(EventArguments()));
  // The depth is counted per script: a and b alternate, each reaches eight runs, and the next
  // start of a is refused. That makes sixteen nested runs in all, not eight.
  EXPECT_EQ(aRuns, EventTriggerAdapter::kMaxNestingDepth);
  EXPECT_EQ(bRuns, EventTriggerAdapter::kMaxNestingDepth);
  EXPECT_EQ(cRuns, aRuns);  // not a cycle: once per run of a
  // Lines() was emptied by the check above, so this is the one warning for the second nest.
  EXPECT_EQ(log.Lines().size(), 1u);

  // The guard resets once the nest has unwound.
  EXPECT_TRUE(api.TestAndDoAction(EventArguments()));
  EXPECT_EQ(selfRuns, 2 * EventTriggerAdapter::kMaxNestingDepth);
}

TEST_F(EventScriptRuntime, TestsAndRunsOverTenMillisecondsAreLogged) {
  struct Case {
    int32_t testMS, runMS;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {10, 10, {}},
      {11, 0, {"scene event [Test] at scene[] -> event[s] : stopwatch time 11 > 10ms"}},
      {0, 11, {"scene event [RunInternal] at scene[] -> event[s] : stopwatch time 11 > 10ms"}},
  };
  LogCapture log;
  CommonLang::FakeClock clock(1000);
  // The clock is set for the whole class, not for one adapter, and points to a local of this test.
  // It must be set back to null before the test returns, so the checks in between use EXPECT,
  // which does not leave early as ASSERT does.
  EventTriggerAdapter::UseStopwatchClock(&clock);
  int32_t testMS = 0, runMS = 0;
  auto s = Script("s");
  If(s, [&](EventTriggerAdapter&, const EventArguments&) {
    clock.AdvanceMS(testMS);
    return true;
  });
  Do(s, [&](EventTriggerAdapter&, const EventArguments&) { clock.AdvanceMS(runMS); });
  EventTriggerAdapter& api = Bind({s});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.testMS) + "/" + std::to_string(c.runMS));
    // The lambdas hold references to these two variables, so one bound script serves all the
    // cases.
    testMS = c.testMS;
    runMS = c.runMS;
    EXPECT_TRUE(api.TestAndDoAction(EventArguments()));
    EXPECT_EQ(log.Lines(), c.lines);
  }
  EventTriggerAdapter::UseStopwatchClock(nullptr);
}

TEST_F(EventScriptRuntime, GetLocalVarAsGivesTheTypesDefaultOnEveryMiss) {
  EventTriggerAdapter& api = Bind({Script("s")});
  api.SetLocalVar("s", Dyn(Str("text")));
  api.SetLocalVar("i", Dyn(int32_t{7}));
  api.SetLocalVar("f", Dyn(1.5f));
  api.SetLocalVar("u", Dyn(Ref<CommonLang::Object>(CommonLang::RefOf(unit))));
  api.SetLocalVar("", Dyn(int32_t{9}));  // ignored
  EXPECT_EQ(api.GetLocalVarAs<int32_t>("s"), 0);
  EXPECT_TRUE(api.GetLocalVarAs<Str>("missing").IsNull());
  EXPECT_EQ(api.GetLocalVarAs<int32_t>("i"), 7);
  // Numbers are not converted: an int32_t 7 read as a float gives 0, and read as a bool below
  // gives false, not true.
  EXPECT_EQ(api.GetLocalVarAs<float>("i"), 0.0f);
  EXPECT_EQ(api.GetLocalVarAs<float>("f"), 1.5f);
  EXPECT_FALSE(api.GetLocalVarAs<bool>("i"));
  EXPECT_EQ(api.GetLocalVarAs<Str>("s"), Str("text"));
  // The value was stored as a reference to the base Object and is read as an InstanceUnit, so for
  // references the object's actual type decides, not the type it was stored under.
  EXPECT_EQ(api.GetLocalVarAs<Ref<InstanceUnit>>("u").get(), unit);
  EXPECT_EQ(api.GetLocalVarAs<Ref<InstanceUnit>>("s"), nullptr);
  EXPECT_EQ(api.GetLocalVarAs<int32_t>(""), 0);
  EXPECT_EQ(api.GetLocalVarAs<int32_t>(Str()), 0);
}

TEST_F(EventScriptRuntime, DisposalRaisesOnDisposedOnceAfterTheKindsAndTimers) {
  std::vector<std::string> order;
  auto s = Script("s");
  auto trigger = New<CallTrigger>([](EventTriggerAdapter& api, const EventArguments& args) {
    api.listen_TimePeriodicSEC(args, 1.0f);
  });
  trigger->onDispose = [&] { order.push_back("trigger"); };
  s->Triggers->Datas->Add(trigger);
  EventTriggerAdapter& api = Bind({s});
  // The handle is taken before disposal because the script's own list is empty afterwards; it
  // still lets the callback ask whether the timer has ended.
  const CommonLang::TimeTaskHandle timer = api.Times().at(0);
  api.OnDisposed().Add([&](EventTriggerAdapter& a) {
    order.push_back(timer.IsExit() && a.Times().empty() ? "disposed after stop" : "disposed early");
  });
  // The group gives up its scripts when disposed. This reference keeps the adapter alive, so that
  // the second disposal and the checks on the disposed state have a valid object.
  const Ref<EventTriggerAdapter> keep = CommonLang::RefOf(&api);
  group->Dispose();
  // A second disposal must do nothing; otherwise "trigger" or the disposed entry would appear
  // twice in order.
  keep->Dispose();
  EXPECT_EQ(order, (std::vector<std::string>{"trigger", "disposed after stop"}));
  EXPECT_TRUE(keep->IsDisposed());
  EXPECT_FALSE(keep->TestAndDoAction(EventArguments()));
  EXPECT_EQ(keep->Name(), Str());
  EXPECT_EQ(keep->Group(), nullptr);
}

TEST_F(EventScriptRuntime, EndedTimersLeaveTheListAndRecycledTasksAreNotTouched) {
  int later = 0;
  auto s = Script("s");
  Do(s, [](EventTriggerAdapter& api, const EventArguments& args) {
    api.listen_TimeTask(args, 0, kStep, 1, [](const EventArguments&) {});
  });
  EventTriggerAdapter& api = Bind({s});
  for (int i = 0; i < 50; ++i) {
    EXPECT_TRUE(api.TestAndDoAction(EventArguments()));
    Step(2);
  }
  // Fifty firings each registered a task. Without removing the ended ones the list would hold
  // fifty; one may remain, as the last may not have been cleared yet.
  EXPECT_LE(api.Times().size(), 1u);

  // Once its last task has gone back to the pool, another user's task may
  // be that very object: the script's activity must not reach it.
  Step(2);
  zone->AddTimePeriodicMS(kStep, [&](CommonLang::TimeTaskMS&) { ++later; });
  // Deactivating pauses the script's timers and the next call resets them. Through a stale entry
  // either could hit the new task, which would then miss or shift its calls instead of running
  // once in each of the three steps.
  api.IsActive(false);
  api.ResetTimeTask();
  Step(3);
  EXPECT_EQ(later, 3);
}

}  // namespace
}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

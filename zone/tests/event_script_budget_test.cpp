// The per-tick step budget of a zone's event scripts: runaway repetition
// (nested FOR loops over 2^31, loops over sequences, walks and switches,
// self-chaining that fans out) ends within the budget with one logged
// error, the next tick runs scripts normally, and the budget belongs to
// one zone; a long chain of distinct scripts is refused past the zone's
// firing depth instead of overflowing the stack.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "base/lang/list.h"
#include "zone/data/unit_event.h"
#include "zone/tests/kit/call_action.h"
#include "zone/tests/kit/kit.h"
#include "zone/tests/kit/script_log_capture.h"
#include "zone/tests/kit/scripted_unit.h"
#include "zone/triggers/abstract_trigger.h"
#include "zone/triggers/event_trigger_adapter.h"
#include "zone/triggers/flow_actions.h"
#include "zone/triggers/unit_actions.h"
#include "zone/triggers/unit_event_trigger_collection.h"
#include "zone/triggers/values/integer_value.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {
namespace {

using CommonLang::List;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using Instance::InstanceUnit;
using Zone::testing::CallAction;
using Zone::testing::TestZone;
using Zone::testing::UnitBuilder;

// A loop from kMin to kMax spans 2^32 - 1 rounds, a count that does not fit in int32_t, while one
// from 0 to kMax stops just short of 2^31.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

using Zone::testing::CallTrigger;

Ref<UnitEvent> Script(const std::string& name) {
  return testing::EmptyScript(name.c_str());
}

// The range is half open: For(0, 10, body) runs ten rounds, for the indices 0 to 9. A null body is
// allowed and makes a loop with nothing to do per round.
Ref<AbstractAction> For(int32_t begin, int32_t end, Ref<AbstractAction> body) {
  auto loop = New<IteratorForInt32Action>();
  loop->BeginIndex = New<IntegerValue::VALUE>(begin);
  loop->EndIndex = New<IntegerValue::VALUE>(end);
  loop->Action = std::move(body);
  return loop;
}

Ref<AbstractAction> Queue(std::initializer_list<Ref<AbstractAction>> actions) {
  auto q = New<DoActionQueue>();
  for (const auto& a : actions) q->ActionQueue->Add(a);
  return q;
}

Ref<AbstractAction> Nothing() {
  return New<DoNoting>();
}

using World = testing::ScriptedUnit;

// A script "ok" that counts ten rounds of a loop.
Ref<UnitEvent> Counting(int& rounds) {
  auto ok = Script("ok");
  // The lambda keeps a reference to the caller's counter, so that counter must outlive every
  // firing of the script.
  ok->Actions->Datas->Add(
      For(0, 10,
          New<CallAction>([&rounds](EventTriggerAdapter&, const EventArguments&) { ++rounds; })));
  return ok;
}

// The expected line is built from the default limit, so it matches only in zones whose limit was
// left alone. The test that sets the limit to 50 checks just the number of lines.
std::string BudgetError(const std::string& script) {
  return "event [" + script + "] : the event scripts of this zone used up their budget of " +
         std::to_string(EventScriptBudget::kDefaultStepsPerTick) +
         " steps in one tick; the run ends here";
}

// One construct that would run practically forever. The name becomes part of the gtest test name,
// so it must be unique and hold only letters, digits or underscores; build fills an empty script
// in place.
struct Runaway {
  const char* name;
  std::function<void(Ref<UnitEvent>&)> build;
};

class ScriptBudgetRunaways : public ::testing::TestWithParam<Runaway> {
 protected:
  // A fixture member is built before the test body runs, so the rules are in place before World
  // makes its zone.
  testing::FormulaScope rules;
};

TEST_P(ScriptBudgetRunaways, EndWithinTheBudgetAndTheNextTickRunsNormally) {
  Zone::testing::ScriptLogCapture log;
  World w;
  auto bad = Script("runaway");
  GetParam().build(bad);
  int rounds = 0;
  // Bind returns the adapter of the first script in the list. The others are looked up by name in
  // the group, as "ok" is below.
  EventTriggerAdapter& api = w.Bind({bad, Counting(rounds)});

  EXPECT_FALSE(api.TestAndDoAction(EventArguments()));
  // The count stops exactly at the limit: the step that would pass it is refused and not added.
  EXPECT_EQ(w.zone->ScriptBudget().Used(), EventScriptBudget::kDefaultStepsPerTick);
  // One error for the tick (self-chaining also meets the depth warning).
  const std::vector<std::string> lines = log.Lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), BudgetError("runaway")), 1)
      << ::testing::PrintToString(lines);

  // The rest of this tick refuses every script of the zone, without more
  // log lines...
  EventTriggerAdapter& ok = *w.group->GetEditEvent("ok");
  EXPECT_FALSE(ok.TestAndDoAction(EventArguments()));
  EXPECT_EQ(rounds, 0);
  // ...and the next tick gives the whole budget back.
  w.zone->Step(1);
  EXPECT_TRUE(ok.TestAndDoAction(EventArguments()));
  EXPECT_EQ(rounds, 10);
  // Lines() hands over what was logged since the last call and clears it, so this covers both the
  // refused firing of "ok" and the normal tick after it.
  EXPECT_TRUE(log.Lines().empty());
  // Running out of budget ends the run, not the script: its adapter stays alive and can be fired
  // in a later tick.
  EXPECT_FALSE(api.IsDisposed());
}

INSTANTIATE_TEST_SUITE_P(
    Constructs, ScriptBudgetRunaways,
    ::testing::Values(
        Runaway{"NestedForLoops",
                [](Ref<UnitEvent>& e) {
                  // About 2^31 outer rounds times 2^32 inner ones, so the cut has to come from
                  // inside the inner loop; a check made between outer rounds would never be
                  // reached.
                  e->Actions->Datas->Add(For(0, kMax, For(kMin, kMax, Nothing())));
                }},
        Runaway{"ForLoopWithEmptyBody",
                [](Ref<UnitEvent>& e) { e->Actions->Datas->Add(For(0, kMax, nullptr)); }},
        Runaway{"LoopOverSequences",
                [](Ref<UnitEvent>& e) {
                  // This action is added with nothing set on it, so the sequence also runs through
                  // an element left at its defaults.
                  auto three = New<DoAction3>();
                  e->Actions->Datas->Add(For(0, kMax, Queue({Nothing(), three, Nothing()})));
                }},
        Runaway{"LoopOverUnitWalks",
                [](Ref<UnitEvent>& e) {
                  auto walk = New<EveryForceUnitDoAction>();
                  walk->SelectForce = New<IntegerValue::VALUE>(1);
                  walk->Action = Nothing();
                  e->Actions->Datas->Add(For(0, kMax, walk));
                }},
        Runaway{"LoopOverSwitchCases",
                [](Ref<UnitEvent>& e) {
                  auto sw = New<SwitchCaseInteger>();
                  // The value matches the last of the cases 1, 2 and 3, so a search in the order
                  // they were added passes two misses in every round.
                  sw->SwitchValue = New<IntegerValue::VALUE>(3);
                  for (int32_t v : {1, 2, 3}) {
                    auto c = New<SwitchCaseInteger::CaseActionInt32>();
                    c->CaseValue = New<IntegerValue::VALUE>(v);
                    c->Action = Nothing();
                    sw->Cases->Add(c);
                  }
                  e->Actions->Datas->Add(For(0, kMax, sw));
                }},
        Runaway{"SelfChainingThatFansOut",
                [](Ref<UnitEvent>& e) {
                  // Ten subscriptions to its own start: 10^8 firings within the
                  // depth guard.
                  for (int k = 0; k < 10; ++k)
                    e->Triggers->Datas->Add(
                        New<CallTrigger>([](EventTriggerAdapter& api, const EventArguments& args) {
                          // The adapter is both listener and source, so each start fires the
                          // script again ten times, before the run that raised it is over. The
                          // depth guard alone bounds the depth but not this breadth, which is why
                          // the budget has to end it.
                          api.listen_EventActionBegin(args, api);
                        }));
                  e->Actions->Datas->Add(Nothing());
                }}),
    [](const auto& info) { return std::string(info.param.name); });

// Both firings happen without a zone step between them. If the count were shared by all zones, the
// runaway in a would leave nothing for b and okB would be refused.
TEST(ScriptBudgetTest, EachZoneHasItsOwnBudget) {
  testing::FormulaScope rules;
  Zone::testing::ScriptLogCapture log;
  World a, b;
  auto bad = Script("runaway");
  bad->Actions->Datas->Add(For(0, kMax, For(0, kMax, Nothing())));
  int roundsA = 0, roundsB = 0;
  EventTriggerAdapter& runaway = a.Bind({bad, Counting(roundsA)});
  EventTriggerAdapter& okB = b.Bind({Counting(roundsB)});

  EXPECT_FALSE(runaway.TestAndDoAction(EventArguments()));
  EXPECT_TRUE(okB.TestAndDoAction(EventArguments()));  // zone b is untouched
  EXPECT_EQ(roundsB, 10);
  EXPECT_EQ(b.zone->ScriptBudget().Used(), 1 + 1 + 10);  // the firing, the loop, its rounds
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(ScriptBudgetTest, TheLimitIsAZoneSettingAndScriptsUnderItRunWhole) {
  testing::FormulaScope rules;
  Zone::testing::ScriptLogCapture log;
  World w;
  w.zone->ScriptBudget().Limit(50);
  int rounds = 0;
  auto loop = Script("loop");
  loop->Actions->Datas->Add(
      For(0, 1000,
          New<CallAction>([&rounds](EventTriggerAdapter&, const EventArguments&) { ++rounds; })));
  EventTriggerAdapter& api = w.Bind({loop});
  EXPECT_FALSE(api.TestAndDoAction(EventArguments()));
  // With 50 steps the firing takes one, the loop action one, and the remaining 48 go to one round
  // each. The run is cut in the middle of the loop, and the rounds already done keep their effect.
  EXPECT_EQ(rounds, 50 - 2);  // the firing and the list's action took the first two
  ASSERT_EQ(log.Lines().size(), 1u);

  w.zone->Step(1);
  // The step gave back the used steps; the limit is raised separately. The whole loop now needs 1
  // + 1 + 1000 = 1002 steps, which the default must cover.
  w.zone->ScriptBudget().Limit(EventScriptBudget::kDefaultStepsPerTick);
  rounds = 0;
  EXPECT_TRUE(api.TestAndDoAction(EventArguments()));
  EXPECT_EQ(rounds, 1000);
  EXPECT_TRUE(log.Lines().empty());
}

TEST(ScriptBudgetTest, ATimerThatRunsAwayEveryTickLosesOnlyItsOwnTicks) {
  testing::FormulaScope rules;
  Zone::testing::ScriptLogCapture log;
  World w;
  // A delayed loop: it runs inside the zone's time tasks, where nothing
  // may escape into the tick.
  auto bad = Script("timer");
  auto delayed = New<DelayedAction>();
  delayed->DelayTimeMS = New<IntegerValue::VALUE>(1);
  delayed->DelayAction = For(0, kMax, For(0, kMax, Nothing()));
  bad->Actions->Datas->Add(delayed);
  EventTriggerAdapter& api = w.Bind({bad});
  // The firing only schedules the delayed loop, so it succeeds and spends next to nothing. The
  // runaway begins later, when the zone's step reaches the task.
  EXPECT_TRUE(api.TestAndDoAction(EventArguments()));
  EXPECT_NO_THROW(w.zone->Step(2));
  // The error still names the script, although the loop was started by a time task and not by a
  // firing.
  EXPECT_EQ(log.Lines(), std::vector<std::string>{BudgetError("timer")});
  EXPECT_NO_THROW(w.zone->Step(1));
}

TEST(ScriptBudgetTest, AScriptCannotPileUpTimersOrDelayedRuns) {
  testing::FormulaScope rules;
  Zone::testing::ScriptLogCapture log;
  World w;
  auto pile = Script("pile");
  auto delayed = New<DelayedAction>();
  // A billion milliseconds is more than eleven days, so no timer comes due during the test and the
  // number waiting can only grow.
  delayed->DelayTimeMS = New<IntegerValue::VALUE>(1'000'000'000);
  delayed->DelayAction = Nothing();
  pile->Actions->Datas->Add(For(0, 5000, delayed));
  auto late = Script("late");
  late->DelayTimeMS = 1'000'000'000;
  late->Actions->Datas->Add(Nothing());
  EventTriggerAdapter& api = w.Bind({pile, late});

  EXPECT_TRUE(api.TestAndDoAction(EventArguments()));  // the loop itself runs to its end
  // Of 5000 timers asked for, 1024 are kept and 3976 dropped. A dropped timer does not stop the
  // loop, which is why the firing above still returns true.
  EXPECT_EQ(api.Times().size(), static_cast<size_t>(EventTriggerAdapter::kMaxWaitingTimers));
  EventTriggerAdapter& lateApi = *w.group->GetEditEvent("late");
  int scheduled = 0;
  for (int k = 0; k < 2000; ++k) scheduled += lateApi.TestAndDoAction(EventArguments()) ? 1 : 0;
  // A delayed run that finds no room makes the firing return false, so 1024 of the 2000 firings
  // succeed. The cap is counted per script: the full list of "pile" takes nothing away from
  // "late".
  EXPECT_EQ(scheduled, EventTriggerAdapter::kMaxWaitingTimers);
  w.zone->Step(1);
  EXPECT_LE(w.zone->TimeTaskCount(), 2 * EventTriggerAdapter::kMaxWaitingTimers);
  const std::string full =
      " : more than 1024 timers or delayed runs wait at once; new ones are dropped";
  // One line per script, however many timers or runs were dropped after the first.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"event [pile]" + full, "event [late]" + full}));
}

TEST(ScriptBudgetTest, ALongChainOfDistinctScriptsStopsAtTheZonesFiringDepth) {
  testing::FormulaScope rules;
  Zone::testing::ScriptLogCapture log;
  World w;
  // Each script starts the next, far deeper than the firing depth.
  constexpr int kScripts = 1000;
  int runs = 0;
  std::vector<Ref<UnitEvent>> scripts;
  for (int k = 0; k < kScripts; ++k) {
    auto s = Script("s" + std::to_string(k));
    if (k > 0) {
      // Captured by value below, because the trigger calls its lambda when the scripts are bound,
      // after this loop variable is gone.
      const std::string before = "s" + std::to_string(k - 1);
      s->Triggers->Datas->Add(
          New<CallTrigger>([before](EventTriggerAdapter& api, const EventArguments& args) {
            api.listen_EventActionBegin(args, *api.Group()->GetEditEvent(Str(before)));
          }));
    }
    s->Actions->Datas->Add(
        New<CallAction>([&runs](EventTriggerAdapter&, const EventArguments&) { ++runs; }));
    scripts.push_back(s);
  }
  EventTriggerAdapter& first = w.Bind(scripts);
  // A refusal further down the chain does not fail the firings above it, so the first script still
  // reports success.
  EXPECT_TRUE(first.TestAndDoAction(EventArguments()));
  // Scripts s0 to s63 run once each and s64 is the first refused. No script appears twice in the
  // nest, so the guard against a script nesting in itself never applies here.
  EXPECT_EQ(runs, EventScriptBudget::kMaxFiringDepth);
  EXPECT_EQ(log.Lines(),
            std::vector<std::string>{"event [s64] : nested firing refused: the zone's scripts are "
                                     "nested 64 deep"});
}

}  // namespace
}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

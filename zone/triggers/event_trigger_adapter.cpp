/*
 * Runs one event script in a zone: it lets the triggers listen, tests the conditions at a firing
 * and carries out the actions, at once or after a delay. A firing goes through TestAndDoAction,
 * which fills the local variables, tests, and then calls RunInternal or leaves that to a zone
 * timer. Two depth limits and the zone's step budget bound what a firing can set off. Calls out to
 * triggers, conditions, actions and listeners may dispose the adapter, so mDisposed is checked
 * again between them.
 */
#include "zone/triggers/event_trigger_adapter.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <utility>

#include "base/lang/numeric.h"
#include "base/log/logger_factory.h"
#include "zone/data/template_manager.h"
#include "zone/editor/editor_scene.h"
#include "zone/editor/scene_data.h"
#include "zone/instance/instance_zone.h"
#include "zone/triggers/abstract_action.h"
#include "zone/triggers/abstract_condition.h"
#include "zone/triggers/abstract_trigger.h"
#include "zone/triggers/local_var.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

using CommonLang::Logger;
using CommonLang::Ref;
using CommonLang::Str;

// The longest time that logs nothing: a run of 10 ms is silent, one of 11 ms gives a warning.
int32_t EventTriggerAdapter::EXPECT_TEST_AND_DO_ACTION_TIME_MS = 10;

namespace {

// Neither pointer is owned, so the logger or clock must outlive its use here; null goes back to
// the default. The release store and acquire load let another thread see the object fully built.
std::atomic<Logger*> gLoggerOverride{nullptr};
std::atomic<const CommonLang::Clock*> gStopwatchClock{nullptr};

// A scope reads the clock once at its start and once at its end, so a clock swapped in between
// would give a meaningless difference.
int64_t StopwatchNowMS() {
  const CommonLang::Clock* clock = gStopwatchClock.load(std::memory_order_acquire);
  return clock != nullptr ? clock->NowMS() : CommonLang::Clock::System().NowMS();
}

// The scene's text for log lines: empty for a zone without scene data.
Str SceneText(Instance::InstanceZone* zone) {
  const auto* scene = dynamic_cast<EditorScene*>(zone);
  if (scene == nullptr || scene->Data() == nullptr) return Str("");
  return scene->Data()->ToString();
}

}  // namespace

// Counts a firing of this script while it is on the stack.
// Counts a firing of this script, and of its zone's scripts, while it is on
// the stack.
class EventTriggerAdapter::NestingScope {
 public:
  // The budget pointer is fetched once, so the destructor leaves the same budget that was entered
  // even if ZoneAPI() answers differently by then.
  explicit NestingScope(EventTriggerAdapter& api) : mApi(api), mBudget(api.Budget()) {
    ++mApi.mNesting;
    if (mBudget != nullptr) mBudget->EnterFiring();
  }
  ~NestingScope() {
    if (mBudget != nullptr) mBudget->LeaveFiring();
    // The warning is armed again only when the outermost firing returns, which gives one log line
    // per nest of firings.
    if (--mApi.mNesting == 0) mApi.mNestWarned = false;
  }
  NestingScope(const NestingScope&) = delete;
  NestingScope& operator=(const NestingScope&) = delete;

 private:
  EventTriggerAdapter& mApi;
  EventScriptBudget* mBudget;
};

// Times a test or a run, however it ends.
class EventTriggerAdapter::StopwatchScope {
 public:
  StopwatchScope(const EventTriggerAdapter& api, const char* function)
      : mApi(api), mFunction(function), mStartMS(StopwatchNowMS()) {}
  ~StopwatchScope() {
    try {
      mApi.PrintStopwatch(StopwatchNowMS() - mStartMS, mFunction);
    } catch (...) {
      // A log line must not turn a script error into a termination.
    }
  }
  StopwatchScope(const StopwatchScope&) = delete;
  StopwatchScope& operator=(const StopwatchScope&) = delete;

 private:
  const EventTriggerAdapter& mApi;
  const char* mFunction;
  int64_t mStartMS;
};

Logger& EventTriggerAdapter::log() {
  if (Logger* o = gLoggerOverride.load(std::memory_order_acquire)) return *o;
  static const Ref<Logger> named = CommonLang::LoggerFactory::GetLogger(Str("EventTriggerAdapter"));
  return *named;
}

void EventTriggerAdapter::UseLogger(Logger* logger) noexcept {
  gLoggerOverride.store(logger, std::memory_order_release);
}

void EventTriggerAdapter::UseStopwatchClock(const CommonLang::Clock* clock) noexcept {
  gStopwatchClock.store(clock, std::memory_order_release);
}

// mActive is computed from mData because `data` has already been moved from; this relies on mData
// being declared before mActive. It is a copy: IsActive changes it and leaves the script data as
// it was.
EventTriggerAdapter::EventTriggerAdapter(Ref<IEventDataNode> data, IEventTriggerCollection* group)
    : mData(std::move(data)), mGroup(group), mActive(mData != nullptr && mData->EventIsActive()) {}

EventTriggerAdapter::~EventTriggerAdapter() {
  // An adapter dropped without Dispose (its collection failed while
  // binding) still takes its handlers back.
  try {
    Dispose();
  } catch (...) {
  }
}

Str EventTriggerAdapter::Name() const {
  return mData != nullptr ? mData->EventName() : Str();
}

TemplateManager* EventTriggerAdapter::Templates() const {
  Instance::InstanceZone* zone = ZoneAPI();
  return zone != nullptr ? zone->Templates() : nullptr;
}

CommonLang::WeakRef<EventTriggerAdapter> EventTriggerAdapter::Weak() {
  // Shares the owner's reference count under this class's type. An adapter that no Ref owns gives
  // an empty reference.
  const Ref<CommonLang::Object> self = weak_from_this().lock();
  if (self == nullptr) return {};
  return Ref<EventTriggerAdapter>(self, this);
}

void EventTriggerAdapter::IsActive(bool value) {
  if (value == mActive) return;
  mActive = value;
  // The loop walks a copy, so a change to mTimes during a call cannot invalidate the iteration.
  const std::vector<CommonLang::TimeTaskHandle> times = mTimes;
  for (const auto& t : times) {
    if (value) {
      t.Resume();
    } else {
      t.Pause();
    }
  }
}

void EventTriggerAdapter::Start() {
  // Triggers are subscribed even for an inactive script. Its timers are then paused, for
  // IsActive(true) to resume, and other firings are turned away in TestAndDoActionInternal.
  Listen();
  if (mActive) return;
  const std::vector<CommonLang::TimeTaskHandle> times = mTimes;
  for (const auto& t : times) t.Pause();
}

void EventTriggerAdapter::Listen() {
  if (mDisposed || mData == nullptr) return;
  const auto triggers = mData->EventTriggers();
  if (triggers == nullptr) return;
  const EventArguments none;
  for (const Ref<AbstractTrigger>& t : *triggers) {
    if (mDisposed) return;
    if (t != nullptr) t->Listen(*this, none);
  }
}

EventScriptBudget* EventTriggerAdapter::Budget() const {
  Instance::InstanceZone* zone = ZoneAPI();
  return zone != nullptr ? &zone->ScriptBudget() : nullptr;
}

void EventTriggerAdapter::TakeStep() {
  EventScriptBudget* steps = Budget();
  // Without a zone there is no budget, and steps are not limited.
  if (steps == nullptr) return;
  EventScriptBudget& budget = *steps;
  if (budget.Take()) return;
  if (budget.FirstRefusal()) {
    log().ErrorFormat(
        "event [{0}] : the event scripts of this zone used up their budget of {1} steps in one "
        "tick; the run ends here",
        Name(), budget.Limit());
  }
  throw EventScriptBudgetExceeded();
}

bool EventTriggerAdapter::TestAndDoAction(const EventArguments& args) {
  bool passed = false;
  // `passed` is set only when the inner call returns, so a run cut short by an exception that
  // RunGuarded absorbs reports false even if its conditions held.
  RunGuarded([&] { passed = TestAndDoActionInternal(args); });
  return passed;
}

bool EventTriggerAdapter::TestAndDoActionInternal(const EventArguments& args) {
  // Dispose sets mData to null, so this check must come before the data is used below.
  if (mDisposed || !mActive) return false;
  if (mNesting >= kMaxNestingDepth) {
    if (!mNestWarned) {
      mNestWarned = true;
      log().WarnFormat("event [{0}] : nested firing refused past depth {1}", Name(),
                       kMaxNestingDepth);
    }
    return false;
  }
  // With 64 firings on the stack the next one is refused. Both depth checks come before
  // NestingScope and TakeStep, so a refused firing neither counts as nested nor costs a step.
  if (EventScriptBudget* budget = Budget();
      budget != nullptr && budget->FiringDepth() >= EventScriptBudget::kMaxFiringDepth) {
    if (budget->FirstDepthRefusal()) {
      log().WarnFormat("event [{0}] : nested firing refused: the zone's scripts are nested {1} deep",
                       Name(), EventScriptBudget::kMaxFiringDepth);
    }
    return false;
  }
  // An action may end the script (its unit leaves the zone): the adapter,
  // its data and its lists stay alive until this firing returns.
  const Ref<CommonLang::Object> keep = weak_from_this().lock();
  const Ref<IEventDataNode> data = mData;
  NestingScope nesting(*this);
  // Taken after the scope is set up: if this throws, the scope's destructor still brings the depth
  // counts back.
  TakeStep();  // chained and cyclic firings fan out: each one counts
  {
    // The inner block ends this timing before the actions start; RunInternal times itself.
    StopwatchScope watch(*this, "Test");
    InitLocalVars(args);
    if (const auto conditions = data->EventConditions()) {
      for (const Ref<AbstractCondition>& c : *conditions) {
        if (mDisposed) return false;
        // The first condition that fails ends the test and the later ones are not evaluated. Null
        // entries are passed over, so an empty list lets the firing through.
        if (c != nullptr && !c->Test(*this, args)) return false;
      }
    }
  }
  if (mDisposed) return false;
  const int32_t delayMS = data->EventDelayTimeMS();
  // Only 0 runs the actions within this call.
  if (delayMS != 0) {
    Instance::InstanceZone* zone = ZoneAPI();
    if (zone != nullptr) {
      if (mWaitingRuns >= kMaxWaitingTimers) {
        WarnTimersFull();
        return false;
      }
      ++mWaitingRuns;
      // The timer holds the adapter weakly, so a waiting run does not keep a dropped script alive.
      zone->AddTimeDelayMS(delayMS, [weak = Weak(), copy = args.Clone()](CommonLang::TimeTaskMS&) {
        const Ref<EventTriggerAdapter> api = weak.lock();
        if (api == nullptr) return;
        // The slot is given back before the checks below, so a run they refuse does not go on
        // counting as waiting.
        --api->mWaitingRuns;
        if (api->mDisposed) return;
        if (api->mNesting >= kMaxNestingDepth) return;
        if (const EventScriptBudget* budget = api->Budget();
            budget != nullptr && budget->FiringDepth() >= EventScriptBudget::kMaxFiringDepth)
          return;
        // The timer calls in from outside TestAndDoAction, so this run needs its own nesting
        // count, guard and step. The conditions are not tested a second time.
        NestingScope nested(*api);
        RunGuarded([&] {
          api->TakeStep();
          api->RunInternal(*copy);
        });
      });
    }
  } else {
    RunInternal(args);
  }
  // For a delayed script this says that the test passed; the actions have not run yet.
  return true;
}

void EventTriggerAdapter::InitLocalVars(const EventArguments& args) {
  // Cleared before the early return, so no value of an earlier firing is left over.
  mLocalVarMap.clear();
  const auto vars = mData != nullptr ? mData->EventLocalVars() : nullptr;
  if (vars == nullptr) return;
  for (const Ref<LocalVar>& v : *vars) {
    if (mDisposed) return;
    // Each value is stored before the next is computed, so list order matters to a variable that
    // reads another.
    if (v != nullptr) SetLocalVar(v->Key, v->GetValue(*this, args));
  }
}

void EventTriggerAdapter::RunInternal(const EventArguments& args) {
  const Ref<CommonLang::Object> keep = weak_from_this().lock();
  // Dispose resets mData, so the loop below reaches the actions through this reference.
  const Ref<IEventDataNode> data = mData;
  if (data == nullptr) return;
  StopwatchScope watch(*this, "RunInternal");
  if (!mOnActionBegin.IsEmpty()) mOnActionBegin.Invoke(*this, args);
  if (const auto actions = data->EventActions()) {
    for (const Ref<AbstractAction>& a : *actions) {
      // A script that an action ended runs nothing more.
      if (mDisposed) return;
      // Null entries cost a step too: a firing over three entries, one of them null, takes at
      // least four steps, one for the firing and three here.
      TakeStep();
      if (a != nullptr) a->DoAction(*this, args);
    }
  }
  if (mDisposed) return;
  // Not reached when the script was disposed or an action threw, so a listener cannot count on an
  // end for each begin.
  if (!mOnActionEnd.IsEmpty()) mOnActionEnd.Invoke(*this, args);
}

void EventTriggerAdapter::PrintStopwatch(int64_t elapsedMS, const char* function) const {
  if (elapsedMS <= EXPECT_TEST_AND_DO_ACTION_TIME_MS) return;
  log().WarnFormat("scene event [{0}] at scene[{1}] -> event[{2}] : stopwatch time {3} > {4}ms",
                   function, SceneText(ZoneAPI()), Name(), elapsedMS,
                   EXPECT_TEST_AND_DO_ACTION_TIME_MS);
}

void EventTriggerAdapter::ResetTimeTask() {
  const std::vector<CommonLang::TimeTaskHandle> times = mTimes;
  for (const auto& t : times) t.Reset();
}

void EventTriggerAdapter::AddTime(const CommonLang::TimeTaskHandle& task) {
  // A task that ended never fires again, and its object may already serve
  // someone else: it leaves the list.
  std::erase_if(mTimes, [](const CommonLang::TimeTaskHandle& t) { return t.IsExit(); });
  // Timers and delayed runs are counted apart, each against this same limit. A task over it is
  // stopped, since one left running outside mTimes would be out of reach of IsActive and Dispose.
  if (static_cast<int32_t>(mTimes.size()) >= kMaxWaitingTimers) {
    task.Stop();
    WarnTimersFull();
    return;
  }
  mTimes.push_back(task);
}

void EventTriggerAdapter::WarnTimersFull() {
  // One flag serves timers and delayed runs, so whichever hits the limit first is the one logged.
  if (mTimersWarned) return;
  mTimersWarned = true;
  log().ErrorFormat("event [{0}] : more than {1} timers or delayed runs wait at once; new ones are dropped",
                    Name(), kMaxWaitingTimers);
}

void EventTriggerAdapter::Dispose() {
  if (mDisposed) return;
  // Set before anything else, so that a nested Dispose returns at once and loops still on the
  // stack stop at their next check.
  mDisposed = true;
  const Ref<IEventDataNode> data = mData;
  if (data != nullptr) {
    if (const auto list = data->EventTriggers()) {
      for (const auto& e : *list)
        if (e != nullptr) e->Dispose();
    }
    if (const auto list = data->EventConditions()) {
      for (const auto& e : *list)
        if (e != nullptr) e->Dispose();
    }
    if (const auto list = data->EventActions()) {
      for (const auto& e : *list)
        if (e != nullptr) e->Dispose();
    }
  }
  // The list is emptied before the tasks are stopped, so code that Stop sets off finds no old
  // handles in it.
  const std::vector<CommonLang::TimeTaskHandle> times = std::move(mTimes);
  mTimes.clear();
  for (const auto& t : times) t.Stop();
  // Listeners are told while mData is still set, so they can still read the script's name; the
  // references go afterwards.
  mOnDisposed.Invoke(*this);
  mOnActionBegin.Clear();
  mOnActionEnd.Clear();
  mOnDisposed.Clear();
  mData = nullptr;
  mGroup = nullptr;
  IEditorValueAdapter::Dispose();
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

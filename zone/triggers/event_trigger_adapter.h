#pragma once

// EventTriggerAdapter: one running event script. Its triggers subscribe
// through the listen_ operations below; a firing tests the script
// (TestAndDoAction): local variables first, then the conditions in order,
// then the actions at once or after the script's delay. The adapter is
// also the value context of the script's elements.
//
// Subscriptions end when the script is disposed: each one removes exactly
// the handler it added, and timers the script made are stopped. A
// disposed script ignores late firings and due delayed runs.
//
// Firings nest (an action may raise an event the script listens to); the
// script's one local-variable map is then shared by both runs. A firing
// that would nest the same script deeper than kMaxNestingDepth (a script
// chained to itself, or a cycle of siblings) is refused with a warning, and
// so is one that would nest the zone's scripts together deeper than
// EventScriptBudget::kMaxFiringDepth (a long chain of distinct scripts).
//
// Every firing, every action of the script's list and every repetition
// inside an action takes a step of the zone's per-tick budget
// (EventScriptBudget, InstanceZone::ScriptBudget). Past it the running
// firing ends where it is, an error naming the script and the budget is
// logged (once a tick), and the zone's tick goes on; scripts run again at
// the next tick. Scripts of an adapter without a zone are not counted.
//
// Every test and run is timed on the stopwatch clock; one that takes
// longer than EXPECT_TEST_AND_DO_ACTION_TIME_MS is logged as a warning.
//
// Threading: belongs to the thread that steps the zone; nothing is locked.

#include <cstdint>
#include <functional>
#include <vector>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/log/logger.h"
#include "base/time/clock.h"
#include "base/time/time_task_ms.h"
#include "zone/instance/handler_list.h"
#include "zone/triggers/event_arguments.h"
#include "zone/triggers/event_script_budget.h"
#include "zone/triggers/i_editor_value_adapter.h"
#include "zone/triggers/i_event_data_node.h"
#include "zone/triggers/i_event_trigger_collection.h"

namespace CommonAI::Zone::Instance {
class InstanceFlag;
class ZoneRegion;
class ZoneArea;
}  // namespace CommonAI::Zone::Instance

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

class EventTriggerAdapter : public IEditorValueAdapter {
 public:
  // A pick trigger's decision: may `unit` pick `item`?
  using TryPickItemHandler = std::function<bool(
      const EventArguments& args, Instance::InstanceUnit& unit, Instance::InstanceItem& item)>;
  using TimeTask = std::function<void(const EventArguments& args)>;
  using OnActionBeginHandler =
      std::function<void(EventTriggerAdapter& api, const EventArguments& args)>;
  using OnActionEndHandler =
      std::function<void(EventTriggerAdapter& api, const EventArguments& args)>;
  using OnDisposedHandler = std::function<void(EventTriggerAdapter& api)>;

  // Tests and runs that take longer than this (wall clock) are logged.
  static int32_t EXPECT_TEST_AND_DO_ACTION_TIME_MS;
  // The logger named "EventTriggerAdapter".
  static CommonLang::Logger& log();
  // Replaces that logger (null: back to the named one); the caller keeps
  // `logger` alive while it is in use. For tests.
  static void UseLogger(CommonLang::Logger* logger) noexcept;
  // The clock that times tests and runs (null: the system clock); the
  // caller keeps it alive while it is in use. For tests.
  static void UseStopwatchClock(const CommonLang::Clock* clock) noexcept;
  // Nested firings of one script beyond this depth are refused.
  static constexpr int32_t kMaxNestingDepth = 8;
  // Timers of one script waiting at once (its triggers' and its delayed
  // actions'), and delayed runs of it waiting at once; past either a new
  // one is dropped with a logged error, so a script cannot pile up timers
  // tick after tick.
  static constexpr int32_t kMaxWaitingTimers = 1024;

  ~EventTriggerAdapter() override;

  // The script's name.
  CommonLang::Str Name() const;
  const CommonLang::Ref<IEventDataNode>& Data() const noexcept { return mData; }

  TemplateManager* Templates() const override;
  IEventTriggerCollection* Group() const override { return mGroup; }
  bool IsActive() const override { return mActive; }
  // Resumes or pauses the script's timers; the same value does nothing.
  void IsActive(bool value) override;
  bool IsDisposed() const noexcept { return mDisposed; }

  // Subscribes every trigger, then holds the timers of an inactive
  // script. Called once, after every script of the collection exists.
  void Start();
  void Listen();
  // The entry of every firing: true when the conditions passed and the
  // actions ran or were scheduled; false for an inactive or disposed
  // script and for a firing nested too deep (nothing else happens then),
  // and for one that the step budget ended. An action that ends the script
  // ends the run too.
  bool TestAndDoAction(const EventArguments& args);
  // Takes one step of the zone's script budget (nothing without a zone).
  // Throws EventScriptBudgetExceeded once this tick's budget is used up;
  // the first refusal of a tick logs an error naming this script.
  void TakeStep();
  // Runs `body` as the outermost frame of a script run (a timer, a
  // listener of a flag): a run that the step budget ends stops here.
  // Returns false then.
  template <class F>
  static bool RunGuarded(F&& body) {
    try {
      body();
      return true;
    } catch (const EventScriptBudgetExceeded&) {
      return false;  // logged where the budget ran out
    }
  }
  // Restarts every timer of the script from its initial delay.
  void ResetTimeTask();
  // The timers the script's triggers and actions made, in creation order;
  // one that has ended leaves the list when the next one is added. At most
  // kMaxWaitingTimers.
  const std::vector<CommonLang::TimeTaskHandle>& Times() const noexcept { return mTimes; }
  // Ends the script once: kinds, timers, then OnDisposed.
  void Dispose() override;

  Instance::HandlerList<OnActionBeginHandler>& OnActionBegin() noexcept { return mOnActionBegin; }
  Instance::HandlerList<OnActionEndHandler>& OnActionEnd() noexcept { return mOnActionEnd; }
  Instance::HandlerList<OnDisposedHandler>& OnDisposed() noexcept { return mOnDisposed; }

  // --- Subscriptions (each copies `args` and refills the copy at every
  // firing). The hooked object must exist. ---
  void listen_SceneInit(const EventArguments& args, Instance::InstanceZone& zone);
  void listen_TryPickItem(const EventArguments& args, Instance::InstanceZone& zone,
                          TryPickItemHandler decision);
  void listen_RecvMessageFromGS(const EventArguments& args, Instance::InstanceZone& zone);
  void listen_ItemAdded(const EventArguments& args, Instance::InstanceZone& zone);
  void listen_FlagOpened(const EventArguments& args, Instance::InstanceFlag& flag);
  void listen_FlagClosed(const EventArguments& args, Instance::InstanceFlag& flag);
  void listen_RegionSpawnOver(const EventArguments& args, Instance::ZoneRegion& region);
  void listen_RegionEntered(const EventArguments& args, Instance::ZoneRegion& region);
  void listen_RegionLeft(const EventArguments& args, Instance::ZoneRegion& region);
  void listen_AreaEntered(const EventArguments& args, Instance::ZoneArea& area);
  void listen_AreaLeft(const EventArguments& args, Instance::ZoneArea& area);
  void listen_GenericUnitAdded(const EventArguments& args, Instance::InstanceZone& zone);
  void listen_GenericUnitRemoved(const EventArguments& args, Instance::InstanceZone& zone);
  void listen_GenericUnitActivated(const EventArguments& args, Instance::InstanceZone& zone);
  void listen_GenericUnitDamaged(const EventArguments& args, Instance::InstanceZone& zone);
  void listen_GenericUnitDead(const EventArguments& args, Instance::InstanceZone& zone);
  void listen_GenericUnitRebirth(const EventArguments& args, Instance::InstanceZone& zone);
  void listen_GenericUnitGotInstanceItem(const EventArguments& args, Instance::InstanceZone& zone);
  void listen_GenericUnitGotInventoryItem(const EventArguments& args, Instance::InstanceZone& zone);
  void listen_GenericUnitLostInventoryItem(const EventArguments& args,
                                           Instance::InstanceZone& zone);
  void listen_GenericUnitUseItem(const EventArguments& args, Instance::InstanceZone& zone);
  void listen_GenericUnitGotBuff(const EventArguments& args, Instance::InstanceZone& zone);
  void listen_GenericUnitQuestAccepted(const EventArguments& args, Instance::InstanceZone& zone);
  void listen_GenericUnitQuestCompleted(const EventArguments& args, Instance::InstanceZone& zone);
  void listen_GenericUnitQuestDropped(const EventArguments& args, Instance::InstanceZone& zone);
  void listen_GenericUnitQuestStatusChanged(const EventArguments& args,
                                            Instance::InstanceZone& zone);
  void listen_GenericUnitPickUnit(const EventArguments& args, Instance::InstanceZone& zone);
  void listen_GenericUnitLaunchSkill(const EventArguments& args, Instance::InstanceZone& zone);
  void listen_GenericPlayerReady(const EventArguments& args, Instance::InstanceZone& zone);
  void listen_SpecifyUnitActivated(const EventArguments& args, Instance::InstanceUnit& unit);
  void listen_SpecifyUnitAttack(const EventArguments& args, Instance::InstanceUnit& unit);
  void listen_SpecifyUnitDamaged(const EventArguments& args, Instance::InstanceUnit& unit);
  void listen_SpecifyUnitDead(const EventArguments& args, Instance::InstanceUnit& unit);
  void listen_SpecifyUnitRebirth(const EventArguments& args, Instance::InstanceUnit& unit);
  void listen_SpecifyUnitGotInstanceItem(const EventArguments& args, Instance::InstanceUnit& unit);
  void listen_SpecifyUnitGotInventoryItem(const EventArguments& args, Instance::InstanceUnit& unit);
  void listen_SpecifyUnitLostInventoryItem(const EventArguments& args,
                                           Instance::InstanceUnit& unit);
  void listen_SpecifyUnitUseItem(const EventArguments& args, Instance::InstanceUnit& unit);
  void listen_SpecifyUnitGotBuff(const EventArguments& args, Instance::InstanceUnit& unit);
  void listen_SpecifyUnitLaunchSkill(const EventArguments& args, Instance::InstanceUnit& unit);
  // Runs this script with the other script's own arguments, before (or
  // after) the other script's actions.
  void listen_EventActionBegin(const EventArguments& args, EventTriggerAdapter& other);
  void listen_EventActionEnd(const EventArguments& args, EventTriggerAdapter& other);
  // Timers (seconds become whole milliseconds, truncated toward zero).
  void listen_TimeDelaySEC(const EventArguments& args, float TimeSEC);
  void listen_TimePeriodicSEC(const EventArguments& args, float EveryTimeSEC);
  void listen_TimeTaskSEC(const EventArguments& args, float EveryTimeSEC, float DelayTimeSEC,
                          int32_t repeat);
  // Calls `handler` with the copy; the script is not tested.
  void listen_TimeTask(const EventArguments& args, int32_t intervalMS, int32_t delayMS,
                       int32_t repeat, TimeTask handler);

 protected:
  EventTriggerAdapter(CommonLang::Ref<IEventDataNode> data, IEventTriggerCollection* group);

  // Logs a test or run ("Test", "RunInternal") that took longer than
  // the threshold.
  void PrintStopwatch(int64_t elapsedMS, const char* function) const;

 private:
  class NestingScope;
  class StopwatchScope;

  bool TestAndDoActionInternal(const EventArguments& args);
  // The zone's budget, null without a zone.
  EventScriptBudget* Budget() const;
  void InitLocalVars(const EventArguments& args);
  void RunInternal(const EventArguments& args);
  // Keeps the timer; ended ones leave the list first. A timer past
  // kMaxWaitingTimers is stopped instead.
  void AddTime(const CommonLang::TimeTaskHandle& task);
  // Logs, once per script, that a timer or delayed run was dropped.
  void WarnTimersFull();
  // The adapter's weak self (empty when it is not held by a Ref).
  CommonLang::WeakRef<EventTriggerAdapter> Weak();

  CommonLang::Ref<IEventDataNode> mData;
  IEventTriggerCollection* mGroup;
  std::vector<CommonLang::TimeTaskHandle> mTimes;
  bool mActive;
  bool mDisposed = false;
  int32_t mNesting = 0;      // firings of this script now on the stack
  bool mNestWarned = false;  // the refusal of the current nest is logged
  int32_t mWaitingRuns = 0;  // delayed runs scheduled and not yet due
  bool mTimersWarned = false;  // a dropped timer is logged once
  Instance::HandlerList<OnActionBeginHandler> mOnActionBegin;
  Instance::HandlerList<OnActionEndHandler> mOnActionEnd;
  Instance::HandlerList<OnDisposedHandler> mOnDisposed;
};

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

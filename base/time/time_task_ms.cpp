/*
 * Moves a task's time and its callbacks in two phases: Update only adds time and sets the due
 * mark, and TryInvoke later clears the mark and runs the handler, so the owner can step many tasks
 * before any callback runs. The pool lends configured tasks and takes back cleared ones.
 */
#include "base/time/time_task_ms.h"

#include <utility>

#include "base/lang/numeric.h"

namespace CommonLang {

TimeTaskMS::TimeTaskMS(int32_t intervalMS, int32_t delayMS, int32_t repeat, TickHandler handler) {
  SetTimeTaskMS(intervalMS, delayMS, repeat, std::move(handler));
}

void TimeTaskMS::SetTimeTaskMS(int32_t intervalMS, int32_t delayMS, int32_t repeat,
                               TickHandler handler) {
  Handler = std::move(handler);
  IntervalTimeMS = intervalMS;
  DelayTimeMS = delayMS;
  RepeatCount = repeat;
  DelayTimer = delayMS;
  RepeatTick = 0;
  PassTimeMS = 0;
  mRunning = true;
  mExit = false;
}

void TimeTaskMS::Update(int32_t intervalMS) {
  if (mExit || !mRunning) return;
  PassTimeMS = WrapAdd(PassTimeMS, intervalMS);
  if (DelayTimer >= 1) {
    if (PassTimeMS < DelayTimer) return;
    mInvoking = true;  // the end of the delay fires without counting a repeat
    PassTimeMS = WrapSub(PassTimeMS, DelayTimer);
    DelayTimer = 0;
  }
  // Time left over from the delay is tested in the same call. A delay of 100 with interval 0 and
  // repeat 1, stepped by 120, leaves 20 here, passes the test, counts one firing and ends: one
  // handler call, not two, because the mark is a flag.
  if (PassTimeMS < IntervalTimeMS) return;
  mInvoking = true;
  PassTimeMS = WrapSub(PassTimeMS, IntervalTimeMS);
  if (RepeatCount < 1) return;
  RepeatTick = WrapAdd(RepeatTick, 1);
  if (RepeatTick >= RepeatCount) mExit = true;
}

void TimeTaskMS::TryInvoke() {
  if (!mInvoking) return;
  // Cleared before the call, so a handler that throws or calls TryInvoke again is not run twice
  // for one firing.
  mInvoking = false;
  if (Handler) Handler(*this);
}

void TimeTaskMS::Start() {
  PassTimeMS = 0;
  mRunning = true;
}

void TimeTaskMS::Reset() {
  mRunning = true;
  mExit = false;
  PassTimeMS = 0;
  DelayTimer = DelayTimeMS;
  RepeatTick = 0;
}

void TimeTaskMS::Clear() {
  Handler = nullptr;
  RepeatCount = 0;
  RepeatTick = 0;
  IntervalTimeMS = 0;
  DelayTimeMS = 0;
  PassTimeMS = 0;
  DelayTimer = 0;
  mRunning = true;
  mExit = false;
}

constinit TimeTaskMSPool TimeTaskMSPool::Pool;

Ref<TimeTaskMS> TimeTaskMSPool::Get(int32_t intervalMS, int32_t delayMS, int32_t repeat,
                                    TickHandler handler) {
  Ref<TimeTaskMS> task = pool.TryPop();
  if (!task) return New<TimeTaskMS>(intervalMS, delayMS, repeat, std::move(handler));
  task->mPoolMark.LeavePool();
  task->SetTimeTaskMS(intervalMS, delayMS, repeat, std::move(handler));
  return task;
}

void TimeTaskMSPool::Put(const Ref<TimeTaskMS>& task) {
  if (!task || task->mLinked) return;        // a queued task is never pooled
  if (!task->mPoolMark.EnterPool()) return;  // already idle: pooling it twice would share it
  task->Clear();  // outside any lock: the handler's captures may call back in
  pool.Push(task);
}

}  // namespace CommonLang

#include "platform/engine/routine.h"

#include "platform/engine/routine_scheduler.h"
#include "platform/engine/runtime.h"

namespace Platform::Engine {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (mHandle) mHandle.destroy();
    mHandle = std::exchange(other.mHandle, {});
  }
  return *this;
}

Routine::~Routine() {
  if (mHandle) mHandle.destroy();
}

bool RoutineHandle::IsRunning() const {
  return RoutineScheduler::IsRunning(*this);
}

namespace RoutineDetail {
namespace {

RoutineRun& SuspendedRun(RoutineCoHandle self, RoutineWait wait) {
  RoutineRun& run = *self.promise().mRun;
  run.mCurrent = self;
  run.mWait = wait;
  run.mWaitFrame = run.mRuntime->FrameCount();
  return run;
}

}  // namespace

void WaitForFrame(RoutineCoHandle self) {
  SuspendedRun(self, RoutineWait::kFrame);
}

void WaitForSeconds(RoutineCoHandle self, float seconds) {
  RoutineRun& run = SuspendedRun(self, RoutineWait::kSeconds);
  run.mDue = run.mRuntime->Time() + seconds;
}

void WaitFor(RoutineCoHandle self, const std::function<bool()>* until) {
  SuspendedRun(self, RoutineWait::kUntil).mUntil = until;
}

void AfterWait(RoutineCoHandle self) {
  RoutineRun& run = *self.promise().mRun;
  run.mUntil = nullptr;
  if (run.mWaitFailure) std::rethrow_exception(std::exchange(run.mWaitFailure, nullptr));
}

void AdoptChild(RoutineCoHandle parent, RoutineCoHandle child) noexcept {
  child.promise().mRun = parent.promise().mRun;
  child.promise().mParent = parent;
}

}  // namespace RoutineDetail
}  // namespace Platform::Engine

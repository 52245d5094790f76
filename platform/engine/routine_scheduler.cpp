/*
 * Starts routines, resumes those whose wait is over and ends them. Start runs the first step
 * through Drive, ResumeDue runs the later ones, and End destroys the frame whether the routine
 * finished or was stopped. Ended records stay in mRuns until ResumeDue sweeps them, so a listed
 * run may already be over. mInStep marks a run whose code is executing, and a stop asked meanwhile
 * is put off until that code returns.
 */
#include "platform/engine/routine_scheduler.h"

#include <utility>

#include "platform/engine/component_registry.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace Platform::Engine {
namespace {

// Run records (with their shared counts) come from the routines' block
// pool; a record goes back only once its last handle is gone too.
template <class T>
struct RoutineRunAllocator {
  using value_type = T;
  RoutineRunAllocator() = default;
  template <class U>
  RoutineRunAllocator(const RoutineRunAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(RoutineDetail::TakeBlock(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { RoutineDetail::GiveBlock(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const RoutineRunAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace

RoutineScheduler::~RoutineScheduler() {
  for (size_t i = 0; i < mRuns.size(); ++i) End(*mRuns[i]);
}

bool RoutineScheduler::IsRunning(const RoutineHandle& handle) {
  const std::shared_ptr<RoutineRun> run = handle.mRun.lock();
  return run != nullptr && !run->mEnded;
}

RoutineHandle RoutineScheduler::Start(Behaviour& owner, Routine routine, std::string name) {
  if (routine.IsEmpty()) return {};
  const SceneObject& object = owner.GetSceneObject();
  if (owner.mDestroyed || owner.mDestroying || object.mDestroying || !object.ActiveInHierarchy()) {
    EngineLog::Error("Routine \"" + name + "\" was not started: \"" + object.GetName() +
                     "\" is not active.");
    return {};
  }
  auto run = std::allocate_shared<RoutineRun>(RoutineRunAllocator<RoutineRun>());
  run->mRuntime = &mRuntime;
  run->mOwner = &owner;
  run->mName = std::move(name);
  run->mRoutine = std::move(routine);
  // Needed before the first resume: awaiters reach the run through the promise.
  run->mRoutine.mHandle.promise().mRun = run.get();
  // Listed and counted before the first step, so that a StopAll made from within it finds the run.
  mRuns.push_back(run);
  ++owner.mRoutineCount;
  Drive(run, run->mRoutine.mHandle);
  if (run->mEnded) return {};
  return RoutineHandle(run);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  if (const std::shared_ptr<RoutineRun> run = handle.mRun.lock()) Stop(*run);
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
  if (owner.mRoutineCount == 0) return;
  for (size_t i = 0; i < mRuns.size(); ++i) {
    const std::shared_ptr<RoutineRun> run = mRuns[i];
    if (run->mOwner == &owner) Stop(*run);
  }
}

void RoutineScheduler::Stop(RoutineRun& run) {
  if (run.mEnded) return;
  // A coroutine may only be destroyed while suspended, so End has to wait here.
  if (run.mInStep) {
    run.mStopAsked = true;  // its frame is running: it ends at its next wait
    return;
  }
  End(run);
}

void RoutineScheduler::ResumeDue() {
  const int64_t frame = mRuntime.FrameCount();
  const float now = mRuntime.Time();
  // Taken once: a routine started during this pass has had its first step already and waits for
  // the next pass.
  const size_t count = mRuns.size();
  for (size_t i = 0; i < count; ++i) {
    const std::shared_ptr<RoutineRun> run = mRuns[i];
    if (run->mEnded) continue;
    bool due = false;
    switch (run->mWait) {
      case RoutineWait::kFrame:
        due = frame > run->mWaitFrame;
        break;
      case RoutineWait::kSeconds:
        // A 0.5 s wait begun in frame 10 at time 2.0 is due at 2.5, and in frame 11 at the
        // earliest. The frame test holds a wait of zero seconds back as well.
        due = frame > run->mWaitFrame && now >= run->mDue;
        break;
      case RoutineWait::kUntil:
        run->mInStep = true;  // the test may stop its own routine
        try {
          due = (*run->mUntil)();
        } catch (...) {
          // A throwing test counts as due, so that the routine resumes and AfterWait raises the
          // failure at its await.
          run->mWaitFailure = std::current_exception();
          due = true;
        }
        run->mInStep = false;
        if (run->mStopAsked) {
          End(*run);
          continue;
        }
        break;
      case RoutineWait::kNone:
        break;
    }
    if (due) Drive(run, run->mCurrent);
  }
  // Swept after the loop, since erasing inside it would shift the indexes.
  std::erase_if(mRuns, [](const std::shared_ptr<RoutineRun>& run) { return run->mEnded; });
}

void RoutineScheduler::Drive(const std::shared_ptr<RoutineRun>& run, RoutineCoHandle step) {
  run->mWait = RoutineWait::kNone;
  run->mInStep = true;
  step.resume();  // a failure stays in the promise; nothing leaves resume
  run->mInStep = false;
  // The outermost frame is asked, not `step`: a child that finishes passes control to its parent
  // within the same resume.
  const RoutineCoHandle outer = run->mRoutine.mHandle;
  if (outer.done()) {
    if (const std::exception_ptr failure = outer.promise().mFailure) {
      const Behaviour* owner = run->mOwner;
      std::string where = "routine \"" + run->mName + "\"";
      if (owner != nullptr && owner->mSceneObject != nullptr && !owner->mOwner.expired())
        where += " on " + owner->GetComponentType().ShortName() + " \"" + owner->GetName() + "\"";
      try {
        std::rethrow_exception(failure);
      } catch (...) {
        EngineLog::CurrentException(where);
      }
    }
    End(*run);
  } else if (run->mStopAsked) {
    End(*run);
  }
}

void RoutineScheduler::End(RoutineRun& run) {
  if (run.mEnded) return;
  // Set first, so that a Stop reached from a destructor below returns at once.
  run.mEnded = true;
  if (run.mOwner != nullptr) {
    --run.mOwner->mRoutineCount;
    run.mOwner = nullptr;
  }
  run.mCurrent = {};
  run.mUntil = nullptr;
  // A child's Routine sits in the awaiting parent's frame, so destroying the outer frame takes the
  // whole chain with it.
  const Routine frames = std::move(run.mRoutine);  // destroyed here: the locals' destructors run
}

}  // namespace Platform::Engine

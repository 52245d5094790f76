#pragma once

// Frame-stepped routines: work spread over frames, written as C++20
// coroutines and run by the engine on a behaviour.
//
//   Routine Blink(Lamp& lamp) {
//     const WaitSeconds pause(0.5f);  // made once, awaited many times
//     for (;;) { lamp.Toggle(); co_await pause; }
//   }
//   RoutineHandle h = lamp.StartRoutine(Blink(lamp), "Blink");
//
// A step runs from one wait to the next. The first step runs inside
// Behaviour::StartRoutine, before it returns; the later ones run in the
// routine phase of Runtime::Step (see runtime.h), at most one step per
// routine and frame, in start order. A routine waits on:
// - NextFrame{}: the next frame's routine phase;
// - a WaitSeconds: the first routine phase, one frame later at least, whose
//   scaled clock has reached the clock at the await plus the seconds (float
//   arithmetic, as the clock itself);
// - WaitUntil(pred): `pred` is tested at the await (true: no wait) and then
//   once in every routine phase; an exception it throws is raised at the
//   await. Await a named WaitUntil whose predicate captures anything: GCC 12
//   destroys an awaited temporary twice when the routine is destroyed while
//   it waits;
// - another Routine (`co_await Child()`): the child's first step runs at
//   once; the parent goes on as soon as the child ends, in the same step,
//   and an exception that ends the child is raised at the await.
// An exception that leaves a routine ends it and is written to the engine
// log as an exception entry; it never reaches the caller of Step.
//
// A routine stops when it is stopped through its handle (also from inside
// its own step: it then ends at its next wait), when its behaviour is
// destroyed, or when its behaviour's object stops being active in the
// hierarchy. Disabling the behaviour alone does not stop it. A stopped
// routine's frame is destroyed, so its locals' destructors run.
//
// Threading: main thread only.

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Platform::Engine {

class Routine;
class RoutineRun;  // a started routine; the engine's (routine_scheduler.h)
struct RoutinePromise;
using RoutineCoHandle = std::coroutine_handle<RoutinePromise>;

// Small blocks kept per thread for reuse by size, so that starting a
// routine once warm takes nothing from the heap. Blocks above the largest
// size class go straight to the heap.
namespace RoutineDetail {
void* TakeBlock(std::size_t size);
void GiveBlock(void* block, std::size_t size) noexcept;
}  // namespace RoutineDetail

struct RoutinePromise {
  static void* operator new(std::size_t size) { return RoutineDetail::TakeBlock(size); }
  static void operator delete(void* frame, std::size_t size) noexcept {
    RoutineDetail::GiveBlock(frame, size);
  }

  RoutineRun* mRun = nullptr;  // set when the routine is started or nested
  RoutineCoHandle mParent;     // the routine awaiting this one, if any
  std::exception_ptr mFailure;

  Routine get_return_object() noexcept;
  std::suspend_always initial_suspend() noexcept { return {}; }
  auto final_suspend() noexcept {
    struct ToParent {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(RoutineCoHandle self) noexcept {
        const RoutineCoHandle parent = self.promise().mParent;
        if (parent) return parent;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    return ToParent{};
  }
  void return_void() noexcept {}
  void unhandled_exception() noexcept { mFailure = std::current_exception(); }
};

// A routine not yet started, or nested in another. Move-only; owns its
// coroutine frame. A default-made routine is empty.
class Routine {
 public:
  using promise_type = RoutinePromise;

  Routine() = default;
  Routine(Routine&& other) noexcept : mHandle(std::exchange(other.mHandle, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool IsEmpty() const noexcept { return !mHandle; }

  // Awaiting a routine runs it as a child of the awaiting one.
  auto operator co_await() && noexcept;

 private:
  friend struct RoutinePromise;
  friend class RoutineScheduler;
  explicit Routine(RoutineCoHandle handle) noexcept : mHandle(handle) {}

  RoutineCoHandle mHandle;
};

inline Routine RoutinePromise::get_return_object() noexcept {
  return Routine(RoutineCoHandle::from_promise(*this));
}

// How awaiters record a wait on the routine that runs `self`.
namespace RoutineDetail {
void WaitForFrame(RoutineCoHandle self);
void WaitForSeconds(RoutineCoHandle self, float seconds);
void WaitFor(RoutineCoHandle self, const std::function<bool()>* until);
// Rethrows a failure of the condition that released `self`.
void AfterWait(RoutineCoHandle self);
void AdoptChild(RoutineCoHandle parent, RoutineCoHandle child) noexcept;
}  // namespace RoutineDetail

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineCoHandle self) const { RoutineDetail::WaitForFrame(self); }
  void await_resume() const noexcept {}
};

// A wait of a fixed number of scaled seconds; one object serves any number
// of awaits, by any routines.
class WaitSeconds {
 public:
  explicit WaitSeconds(float seconds) noexcept : mSeconds(seconds) {}
  float Seconds() const noexcept { return mSeconds; }

  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineCoHandle self) const { RoutineDetail::WaitForSeconds(self, mSeconds); }
  void await_resume() const noexcept {}

 private:
  float mSeconds;
};

class WaitUntil {
 public:
  explicit WaitUntil(std::function<bool()> until) : mUntil(std::move(until)) {}

  bool await_ready() const { return mUntil(); }
  void await_suspend(RoutineCoHandle self) {
    mSelf = self;
    RoutineDetail::WaitFor(self, &mUntil);
  }
  void await_resume() const {
    if (mSelf) RoutineDetail::AfterWait(mSelf);
  }

 private:
  std::function<bool()> mUntil;
  RoutineCoHandle mSelf;
};

inline auto Routine::operator co_await() && noexcept {
  struct ChildAwaiter {
    Routine child;
    bool await_ready() const noexcept { return child.IsEmpty(); }
    std::coroutine_handle<> await_suspend(RoutineCoHandle parent) noexcept {
      RoutineDetail::AdoptChild(parent, child.mHandle);
      return child.mHandle;  // the child's first step runs now
    }
    void await_resume() const {
      if (!child.IsEmpty() && child.mHandle.promise().mFailure)
        std::rethrow_exception(child.mHandle.promise().mFailure);
    }
  };
  return ChildAwaiter{std::move(*this)};
}

// The handle of a started routine. Empty when the start was refused or the
// routine ended within its first step; a handle stays non-empty after its
// routine ends.
class RoutineHandle {
 public:
  RoutineHandle() = default;

  bool IsEmpty() const noexcept { return !mGiven; }
  explicit operator bool() const noexcept { return mGiven; }
  // Returns true until the routine ends or is stopped.
  bool IsRunning() const;

  friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) noexcept {
    return a.mGiven == b.mGiven && !a.mRun.owner_before(b.mRun) && !b.mRun.owner_before(a.mRun);
  }

 private:
  friend class RoutineScheduler;
  explicit RoutineHandle(std::weak_ptr<RoutineRun> run) noexcept
      : mRun(std::move(run)), mGiven(true) {}

  std::weak_ptr<RoutineRun> mRun;
  bool mGiven = false;
};

}  // namespace Platform::Engine

#pragma once

// Routines: work spread over many frames. A routine is advanced step by
// step by whoever drives it (the application's frame-stepped runner, or a
// test loop); each step runs to the next yield point. A step may yield a
// number, or a nested routine that the driver must run to its end before
// advancing the outer one again.
//
// CoRoutine is a routine written as a C++20 coroutine:
//
//   CoRoutine Scan() { for (...) { ...; co_yield 0; } co_yield Rebuild(); }
//
// The coroutine starts suspended; a failure inside it is rethrown by the
// MoveNext that ran into it, and ends the routine.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

#include "base/lang/exceptions.h"

namespace CommonLang {

class IRoutine;

// What a step yielded.
struct RoutineValue {
  int32_t value = 0;
  std::shared_ptr<IRoutine> nested;  // non-null: run this to its end first
};

class IRoutine {
 public:
  virtual ~IRoutine() = default;
  // Runs to the next yield point; returns false at the end.
  virtual bool MoveNext() = 0;
  // The value of the last step.
  virtual const RoutineValue& Current() const = 0;
  // Routines cannot be restarted.
  virtual void Reset() { throw NotSupportedException(); }
};

class CoRoutine final : public IRoutine {
 public:
  struct promise_type {
    RoutineValue current;
    std::exception_ptr failure;

    CoRoutine get_return_object() { return CoRoutine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(int32_t v) {
      current = RoutineValue{v, nullptr};
      return {};
    }
    std::suspend_always yield_value(std::shared_ptr<IRoutine> nested) {
      current = RoutineValue{0, std::move(nested)};
      return {};
    }
    std::suspend_always yield_value(CoRoutine&& nested) {
      current = RoutineValue{0, std::make_shared<CoRoutine>(std::move(nested))};
      return {};
    }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  CoRoutine(CoRoutine&& other) noexcept : mHandle(std::exchange(other.mHandle, {})) {}
  CoRoutine& operator=(CoRoutine&& other) noexcept {
    if (this != &other) {
      if (mHandle) mHandle.destroy();
      mHandle = std::exchange(other.mHandle, {});
    }
    return *this;
  }
  CoRoutine(const CoRoutine&) = delete;
  CoRoutine& operator=(const CoRoutine&) = delete;
  ~CoRoutine() override {
    if (mHandle) mHandle.destroy();
  }

  bool MoveNext() override {
    if (!mHandle || mHandle.done()) return false;
    mHandle.resume();
    if (mHandle.promise().failure) {
      auto failure = std::exchange(mHandle.promise().failure, nullptr);
      std::rethrow_exception(failure);
    }
    return !mHandle.done();
  }
  const RoutineValue& Current() const override { return mHandle.promise().current; }

 private:
  explicit CoRoutine(Handle h) : mHandle(h) {}
  Handle mHandle;
};

// Runs `routine` to its end, running every nested routine it yields to its
// end first. Returns the number of steps taken.
int64_t RunToEnd(IRoutine& routine);

}  // namespace CommonLang

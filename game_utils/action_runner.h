#pragma once

// ActionRunner: one action that a worker hands to the main thread and waits
// for (Loom::RunTask). The main thread calls Run; the worker blocks in Wait
// until the action has run, failed, or been cancelled because the
// dispatcher went away before it got to it.
//
// Threading: Run on the main thread, Cancel on any, Wait on the worker;
// each runner is signalled once (Run or Cancel, whichever comes first
// counts).
// Shared between the two through std::shared_ptr.

#include <condition_variable>
#include <functional>
#include <mutex>

namespace GameUtils {

// Logs the failure being handled through Fun::LogErr, with its text.
// REQUIRES: called inside a catch block.
void LogCaughtFailure() noexcept;

// Runs `action`; a failure is logged and goes no further. Inline, as it
// wraps every action of the dispatcher's frame.
inline void RunLoggingFailure(const std::function<void()>& action) noexcept {
  try {
    action();
  } catch (...) {
    LogCaughtFailure();
  }
}

}  // namespace GameUtils

class ActionRunner {
 public:
  // Keeps `act` (may be empty); the event starts unsignalled.
  explicit ActionRunner(std::function<void()> act);
  ActionRunner(const ActionRunner&) = delete;
  ActionRunner& operator=(const ActionRunner&) = delete;

  // Runs the action, when there is one, in a guard that logs a failure
  // through Fun::LogErr; then signals the event, after a failure too.
  void Run() noexcept;
  // Signals the event without running the action; Wait then throws.
  void Cancel() noexcept;
  // Blocks, without a time-out, until the event is signalled. Throws
  // CommonLang::InvalidOperationException when the runner was cancelled.
  void Wait();

 private:
  // Once set, stays set; waiters are released at once. Only the first Set
  // counts.
  class ManualResetEvent {
   public:
    void Set(bool cancelled) noexcept;
    // Returns true iff the first Set was a cancellation.
    bool Wait() noexcept;

   private:
    std::mutex mLock;
    std::condition_variable mSignal;
    bool mSet = false;
    bool mCancelled = false;
  };

  ManualResetEvent _manualResetEventSlim;
  std::function<void()> _act;
};

/*
 * Carries the outcome of one action from the thread that runs it to the thread that waits, through
 * a one-shot event under a mutex. Run and Cancel both end in the event's Set, and the value stored
 * there decides whether the runner's Wait returns or throws.
 */
#include "game_utils/action_runner.h"

#include <exception>
#include <string>
#include <utility>

#include "base/lang/exceptions.h"
#include "game_utils/fun.h"

namespace GameUtils {

void LogCaughtFailure() noexcept {
  try {
    Fun::LogErr(CommonLang::ErrorTextWithCauses(std::current_exception()));
  } catch (...) {
    // Out of memory while logging: the failure is lost, the caller goes on.
  }
}

}  // namespace GameUtils

ActionRunner::ActionRunner(std::function<void()> act) : _act(std::move(act)) {}

void ActionRunner::Run() noexcept {
  if (_act) GameUtils::RunLoggingFailure(_act);
  _manualResetEventSlim.Set(false);
}

void ActionRunner::Cancel() noexcept {
  _manualResetEventSlim.Set(true);
}

void ActionRunner::Wait() {
  if (_manualResetEventSlim.Wait())
    throw CommonLang::InvalidOperationException(
        "The main-thread dispatcher was closed before it ran the action.");
}

void ActionRunner::ManualResetEvent::Set(bool cancelled) noexcept {
  {
    std::lock_guard<std::mutex> guard(mLock);
    // A Cancel arriving after Run stops here and leaves mCancelled false, so Wait still returns
    // normally.
    if (mSet) return;
    mSet = true;
    mCancelled = cancelled;
  }
  mSignal.notify_all();
}

bool ActionRunner::ManualResetEvent::Wait() noexcept {
  std::unique_lock<std::mutex> guard(mLock);
  // The predicate covers a Set made before the wait began, as well as spurious wake-ups.
  mSignal.wait(guard, [this] { return mSet; });
  return mCancelled;
}

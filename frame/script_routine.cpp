/*
 * Hands out the wrapped routine once, inside a second coroutine that sets the done flag after it
 * ends.
 */
#include "frame/script_routine.h"

#include <utility>

#include "base/lang/exceptions.h"

Platform::Engine::Routine ScriptRoutine::Take() {
  if (mTaken) throw CommonLang::InvalidOperationException("ScriptRoutine: the routine was started already");
  mTaken = true;
  return Run(std::move(mRoutine), mDone);
}

// Holds its own share of the flag, so it may outlive the ScriptRoutine.
Platform::Engine::Routine ScriptRoutine::Run(Platform::Engine::Routine routine, std::shared_ptr<bool> done) {
  co_await std::move(routine);
  *done = true;
}

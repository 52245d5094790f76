/*
 * Awaits a routine to its end, then sets the caller's shared flag.
 */
#include "home/tests/hmo_fixture.h"

namespace HmoTesting {

Platform::Engine::Routine HmoTrack(Platform::Engine::Routine inner, std::shared_ptr<bool> done) {
  co_await std::move(inner);
  *done = true;
}

}  // namespace HmoTesting

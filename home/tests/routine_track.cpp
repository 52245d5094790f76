/*
 * Wraps a routine so that its end can be seen through a shared flag.
 */
#include "home/tests/routine_track.h"

#include <utility>

namespace HomeTesting {

Platform::Engine::Routine TrackRoutine(Platform::Engine::Routine inner, std::shared_ptr<bool> done) {
  co_await std::move(inner);
  *done = true;
}

}  // namespace HomeTesting

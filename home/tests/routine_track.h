#pragma once

// Runs a routine to its end, then sets a flag. Defined out of line: an
// inline coroutine in a header trips the sanitizer build's compiler.

#include <memory>

#include "platform/engine/routine.h"

namespace HomeTesting {

Platform::Engine::Routine TrackRoutine(Platform::Engine::Routine inner, std::shared_ptr<bool> done);

}  // namespace HomeTesting

#pragma once

// The game time since the live runtime last loaded a scene (since its
// creation when it has loaded none), as shaders that keep their own clock
// read it. Kept apart from runtime.h so few files depend on it.
//
// Threading: main thread only.

namespace Platform::Engine {

// Runtime::Time() minus its time at the last LoadScene; 0 without a
// runtime.
float TimeSinceSceneLoad() noexcept;

}  // namespace Platform::Engine

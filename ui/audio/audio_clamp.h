#pragma once

// The clamps of the sound code: a value below `min` becomes `min`, then a
// value above `max` becomes `max`, so an upper bound below the lower one
// (a sound volume stored negative) wins instead of failing.

inline float AudioClamp(float value, float min, float max) noexcept {
  if (value < min) value = min;
  if (value > max) value = max;
  return value;
}

// Pitch from a play speed.
inline float AudioClampSpeed(float speed) noexcept {
  return AudioClamp(speed, 0.1f, 3.0f);
}

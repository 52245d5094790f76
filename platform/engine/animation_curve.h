#pragma once

// AnimationCurve: a value over time given by keys (Keyframe: a time, a
// value and the slopes in and out of it), as effects and tweens sample it.
//
// Keys stay sorted by time; two keys never share a time. Between two keys
// the curve is the cubic Hermite segment through their values with the
// left key's out-slope and the right key's in-slope; before the first key
// and after the last it holds their values. A curve without keys reads 0,
// one with a single key reads that key's value.
//
// Threading: a plain value; one thread at a time.

#include <cstdint>
#include <vector>

namespace Platform::Engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;

  friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Takes `keys` sorted by time; of keys that share a time the first stays.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // The same two keys with flat slopes: eases in and out.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  const std::vector<Keyframe>& Keys() const noexcept { return mKeys; }
  int32_t Length() const noexcept { return static_cast<int32_t>(mKeys.size()); }
  // Adds a key with flat slopes; returns its index, or -1 when a key has
  // that time already.
  int32_t AddKey(float time, float value);
  int32_t AddKey(const Keyframe& key);
  // Drops key `index`; nothing for an index outside the keys.
  void RemoveKey(int32_t index);
  float Evaluate(float time) const noexcept;

 private:
  std::vector<Keyframe> mKeys;  // by time
};

}  // namespace Platform::Engine

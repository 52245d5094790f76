/*
 * Builds keyframe curves and samples them. The constructor and the factories all insert through
 * AddKey, which keeps mKeys sorted with distinct times; Evaluate relies on that for its binary
 * search and for a time span that is never zero.
 */
#include "platform/engine/animation_curve.h"

#include <algorithm>
#include <iterator>

namespace Platform::Engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
  for (const Keyframe& key : keys) AddKey(key);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  // Equal times would divide by zero below, so the curve becomes a single key with the start
  // value.
  if (timeStart == timeEnd) return AnimationCurve({Keyframe{timeStart, valueStart, 0, 0}});
  const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  // Giving both facing tangents the line's own slope makes the cubic straight: (0, 0) to (2, 4)
  // uses 2 on both.
  return AnimationCurve({Keyframe{timeStart, valueStart, 0, slope}, Keyframe{timeEnd, valueEnd, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  return AnimationCurve({Keyframe{timeStart, valueStart, 0, 0}, Keyframe{timeEnd, valueEnd, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  return AnimationCurve({Keyframe{timeStart, value, 0, 0}, Keyframe{timeEnd, value, 0, 0}});
}

int32_t AnimationCurve::AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }

int32_t AnimationCurve::AddKey(const Keyframe& key) {
  const auto at = std::ranges::lower_bound(mKeys, key.time, {}, &Keyframe::time);
  // lower_bound finds the first key not earlier than the new one, so a duplicate time can only be
  // here.
  if (at != mKeys.end() && at->time == key.time) return -1;
  const auto index = std::distance(mKeys.begin(), at);
  mKeys.insert(at, key);
  return static_cast<int32_t>(index);
}

void AnimationCurve::RemoveKey(int32_t index) {
  if (index < 0 || index >= Length()) return;
  mKeys.erase(mKeys.begin() + index);
}

float AnimationCurve::Evaluate(float time) const noexcept {
  if (mKeys.empty()) return 0;
  if (!(time > mKeys.front().time)) return mKeys.front().value;  // NaN too
  if (time >= mKeys.back().time) return mKeys.back().value;
  const auto right = std::ranges::upper_bound(mKeys, time, {}, &Keyframe::time);
  // The early returns leave a time strictly between the first and last keys, so both neighbours
  // exist.
  const Keyframe& a = *(right - 1);
  const Keyframe& b = *right;
  const float span = b.time - a.time;
  const float s = (time - a.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  // Tangents are per unit of time but s runs from 0 to 1, hence the factor span. Easing from (0,
  // 0) to (2, 10), time 1 gives s = 0.5, h01 = 0.5 and the value 5.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace Platform::Engine

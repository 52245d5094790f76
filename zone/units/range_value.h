#pragma once

// A value kept inside [Min, Max]: the unit's hit points, mana and stamina.
// Every setter answers whether the stored value or bound changed, so the
// caller marks a field for synchronisation only when something moved.
//
// Rules shared by the three kinds:
// - The constructor orders the bounds, then sets the value on a value that
//   starts at 0, so a given 0 is kept as it is.
// - SetMax with scaling moves the value by (max / old max - 1) * value,
//   computed in single precision; the integer kinds truncate the change
//   toward zero to s32 (the long kind too). A zero old maximum leaves the
//   value alone.
// - Integer additions saturate instead of wrapping.
// - The float kind refuses NaN for the value and the bounds.
//
// Plain values; not synchronised.

#include <cstdint>

namespace CommonAI::Zone::Helper {

template <class T>
class RangeValue {
 public:
  RangeValue(T value, T min, T max) noexcept;

  T Min() const noexcept { return mMin; }
  T Max() const noexcept { return mMax; }
  T Value() const noexcept { return mValue; }

  // Clamps `v` into the range; false when that is the current value.
  bool SetValue(T v) noexcept;
  // False when `min` is the current minimum or above the maximum.
  bool SetMin(T min) noexcept;
  // False when `max` is the current maximum or below the minimum. With
  // `autoGenValue` the value scales with the maximum, else it is clamped.
  bool SetMax(T max, bool autoGenValue) noexcept;
  // False when `d` is 0.
  bool Add(T d) noexcept;

 private:
  T mMin;
  T mMax;
  T mValue;
};

extern template class RangeValue<int32_t>;
extern template class RangeValue<int64_t>;
extern template class RangeValue<float>;

class RangeIntValue final : public RangeValue<int32_t> {
 public:
  using RangeValue::RangeValue;
};

class RangeLongValue final : public RangeValue<int64_t> {
 public:
  using RangeValue::RangeValue;
};

class RangeValueF final : public RangeValue<float> {
 public:
  using RangeValue::RangeValue;
};

}  // namespace CommonAI::Zone::Helper

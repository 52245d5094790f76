/*
 * Clamps, shifts and rescales a number between two bounds. SetValue is where a new value is tested
 * against both bounds: the constructor, Add and the scaling path of SetMax hand it their result,
 * while SetMin and the other paths of SetMax pull the value to the moved bound themselves. Sums go
 * through SaturatingAdd first, so an integer overflow can't turn a large gain into a low value
 * before the clamp sees it. The setters refuse a bound that would cross the opposite one.
 */
#include "zone/units/range_value.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include "base/lang/numeric.h"

namespace CommonAI::Zone::Helper {

namespace {

// Overflow needs two operands of the same sign, so the sign of b alone tells which limit was
// passed. For int32_t, 2147483000 + 1000 gives 2147483647. The float kind takes its own branch
// because __builtin_add_overflow accepts integers only.
template <class T>
T SaturatingAdd(T a, T b) noexcept {
  if constexpr (std::is_floating_point_v<T>) {
    return a + b;
  } else {
    T sum;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
  }
}

}  // namespace

// Bounds given in reverse are swapped: (50, 100, 0) gives the range [0, 100]. Both bounds must be
// set before the body runs, since SetValue reads them.
template <class T>
RangeValue<T>::RangeValue(T value, T min, T max) noexcept
    : mMin(min < max ? min : max), mMax(min < max ? max : min), mValue(0) {
  SetValue(value);
}

template <class T>
bool RangeValue<T>::SetValue(T v) noexcept {
  if constexpr (std::is_floating_point_v<T>) {
    // NaN compares false with everything, so it would slip past both clamps below and be stored.
    if (std::isnan(v)) return false;
  }
  if (v == mValue) return false;
  if (v > mMax) v = mMax;
  if (v < mMin) v = mMin;
  // Compares again after clamping: at 100 in [0, 100], a request for 120 becomes 100 and reports
  // no change.
  if (v == mValue) return false;
  mValue = v;
  return true;
}

// Raising the minimum lifts a lower value with it; lowering it leaves the value alone. The result
// tells about the bound, so it is true even when the value stays put.
template <class T>
bool RangeValue<T>::SetMin(T min) noexcept {
  if constexpr (std::is_floating_point_v<T>) {
    if (std::isnan(min)) return false;
  }
  if (min == mMin || min > mMax) return false;
  mMin = min;
  if (mValue < mMin) mValue = mMin;
  return true;
}

template <class T>
bool RangeValue<T>::SetMax(T max, bool autoGenValue) noexcept {
  if constexpr (std::is_floating_point_v<T>) {
    if (std::isnan(max)) return false;
  }
  if (max == mMax || max < mMin) return false;
  if (!autoGenValue) {
    mMax = max;
    if (mValue > mMax) mValue = mMax;
    return true;
  }
  T delta = 0;
  // An old maximum of 0 has no ratio to scale by and would divide by zero, so delta stays 0 and
  // the value is at most clamped.
  if (mMax != 0) {
    const float d = (static_cast<float>(max) / static_cast<float>(mMax) - 1.0f) *
                    static_cast<float>(mValue);
    if constexpr (std::is_floating_point_v<T>) {
      delta = d;
    } else {
      // Going from 100 to 150 with a value of 33 gives 0.5 * 33 = 16.5, cut to 16, so the value
      // becomes 49. Going from 100 to 50 gives -16.5, cut to -16, so it becomes 17.
      delta = CommonLang::TruncToS32(d);
    }
  }
  // The new maximum must be in place before SetValue runs: a full 100 of 100 growing to 150 would
  // otherwise be clamped back to 100.
  mMax = max;
  if (delta != 0) {
    SetValue(SaturatingAdd(mValue, delta));
  } else if (mValue > mMax) {
    // A change too small to show in single precision must still respect
    // the new maximum.
    mValue = mMax;
  }
  return true;
}

// Also false when the value already sits at the bound that d pushes against. A NaN d passes the
// zero test, but the sum is then NaN and SetValue refuses it.
template <class T>
bool RangeValue<T>::Add(T d) noexcept {
  if (d == 0) return false;
  return SetValue(SaturatingAdd(mValue, d));
}

// The header declares these three as extern templates and the member bodies are visible only here,
// so another T needs a line here to link. The lines must follow the definitions above.
template class RangeValue<int32_t>;
template class RangeValue<int64_t>;
template class RangeValue<float>;

}  // namespace CommonAI::Zone::Helper

#pragma once

// NumberExt: size texts in KB and MB, and the larger or smaller of two
// values.

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "base/lang/equality.h"
#include "base/lang/str.h"

namespace CommonLang {

class NumberExt {
 public:
  // "" for a negative num; else n / 1024 with "KB", n being num / 8 when
  // `isBit` is set (integer division).
  static Str ToKB(int32_t num, bool isBit);
  // The 32-bit float n * 0.0009765625 with five decimals and "KB"
  // ("1.50000KB"); "" for a negative num.
  static Str ToKB(int64_t num, bool isBit);
  // "" for a negative num; else n / 1048576 with "MB".
  static Str ToMB(int32_t num, bool isBit);
  static Str ToMB(int64_t num, bool isBit);

  // `self` unless it compares below `number` (a tie gives self).
  template <class T>
  static T GetMax(const T& self, const T& number) {
    return Compare(self, number) < 0 ? number : self;
  }
  // `self` unless it compares above `number`.
  template <class T>
  static T GetMin(const T& self, const T& number) {
    return Compare(self, number) > 0 ? number : self;
  }

 private:
  // The value type's own order; for floats NaN sorts below every number
  // and equals NaN, so a NaN never wins over a number.
  template <class T>
  static int Compare(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
      if (std::isnan(a) || std::isnan(b)) return std::isnan(b) - std::isnan(a);
    }
    return Comparer<T>().Compare(a, b);
  }
};

}  // namespace CommonLang

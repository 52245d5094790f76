#pragma once

// Integer arithmetic that wraps around in the value's width (done in
// unsigned arithmetic, so it is never undefined), division that never
// traps, and the one float-to-integer conversion of the system.

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace CommonLang {

template <std::integral T>
constexpr T WrapAdd(T a, T b) noexcept {
  using U = std::make_unsigned_t<T>;
  return static_cast<T>(static_cast<U>(static_cast<U>(a) + static_cast<U>(b)));
}

template <std::integral T>
constexpr T WrapSub(T a, T b) noexcept {
  using U = std::make_unsigned_t<T>;
  return static_cast<T>(static_cast<U>(static_cast<U>(a) - static_cast<U>(b)));
}

template <std::integral T>
constexpr T WrapMul(T a, T b) noexcept {
  using U = std::make_unsigned_t<T>;
  // Promote narrow types to unsigned int so the product cannot overflow int.
  using W = std::conditional_t<(sizeof(U) < sizeof(unsigned)), unsigned, U>;
  return static_cast<T>(static_cast<U>(static_cast<W>(static_cast<U>(a)) * static_cast<W>(static_cast<U>(b))));
}

template <std::integral T>
constexpr T WrapNeg(T a) noexcept {
  return WrapSub<T>(T{0}, a);
}

// Truncating division that gives `onZero` for a zero divisor and wraps for
// the smallest signed value divided by -1 (which gives the dividend).
template <std::integral T>
constexpr T DivNoTrap(T a, T b, T onZero = T{0}) noexcept {
  if (b == 0) return onZero;
  if constexpr (std::is_signed_v<T>) {
    if (b == -1) return WrapNeg(a);
  }
  return static_cast<T>(a / b);
}

// Remainder with the sign of the dividend; `onZero` for a zero divisor and
// 0 for a divisor of -1.
template <std::integral T>
constexpr T ModNoTrap(T a, T b, T onZero) noexcept {
  if (b == 0) return onZero;
  if constexpr (std::is_signed_v<T>) {
    if (b == -1) return T{0};
  }
  return static_cast<T>(a % b);
}

// Float to integer, truncating toward zero. Out-of-range values saturate to
// the nearest bound and NaN gives 0.
template <std::integral I>
constexpr I SaturateCast(double v) noexcept {
  if (std::isnan(v)) return I{0};
  constexpr double lo = static_cast<double>(std::numeric_limits<I>::min());
  // 2^bits as a double is exact; anything at or above it is out of range.
  constexpr double hiExclusive = std::numeric_limits<I>::digits == 64
                                     ? 18446744073709551616.0
                                     : static_cast<double>(std::numeric_limits<I>::max()) + 1.0;
  if (v <= lo) return std::numeric_limits<I>::min();
  if (v >= hiExclusive) return std::numeric_limits<I>::max();
  return static_cast<I>(v);
}

// Float to s32 as the zone rules state it: truncate toward zero; NaN gives
// 0; either infinity gives -2147483648; a finite value outside the s32
// range saturates to the nearer bound.
constexpr int32_t TruncToS32(double v) noexcept {
  if (std::isnan(v)) return 0;
  if (std::isinf(v)) return std::numeric_limits<int32_t>::min();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v);
}

// Float to s64 under the same rule.
constexpr int64_t TruncToS64(double v) noexcept {
  if (std::isnan(v)) return 0;
  if (!(v >= -9223372036854775808.0 && v < 9223372036854775808.0))
    return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(v);
}

}  // namespace CommonLang

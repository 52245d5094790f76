#pragma once
// Field equality and hash of the config value records. Records answer the
// sum of their field hashes with 32-bit wrap-around.

#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/lang/str.h"

inline std::int32_t ConfigHashLong(std::int64_t value) noexcept {
  const auto bits = static_cast<std::uint64_t>(value);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits) ^ static_cast<std::uint32_t>(bits >> 32));
}

// +0 and -0 hash alike, and every NaN hashes as positive infinity does.
inline std::int32_t ConfigHashDouble(double value) noexcept {
  std::uint64_t bits = 0;
  if (std::isnan(value)) {
    bits = 0x7FF0000000000000ull;
  } else if (value != 0.0) {
    std::memcpy(&bits, &value, sizeof bits);
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits) ^ static_cast<std::uint32_t>(bits >> 32));
}

// Equal values, or both NaN.
inline bool ConfigDoubleEquals(double a, double b) noexcept { return a == b || (std::isnan(a) && std::isnan(b)); }

// The text's content hash; an absent text answers 0.
inline std::int32_t ConfigHashText(const CommonLang::Str& text) noexcept {
  return text.IsNull() ? 0 : CommonLang::HashText(text.view());
}

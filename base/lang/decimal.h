#pragma once

// Decimal: the decimal number value of the text forms, as data files and
// settings carry it. It only parses and prints; nothing computes with it.
// The value is Mantissa / 10^Scale, and the scale is kept as written, so
// "1.50" prints back as "1.50". Described as the value type "decimal".

#include <cstdint>
#include <string>
#include <string_view>

namespace CommonLang {

class TypeMeta;

struct Decimal {
  static const TypeMeta& StaticType();

  static constexpr int32_t kMaxScale = 18;

  int64_t Mantissa = 0;
  int32_t Scale = 0;  // 0..kMaxScale

  // Reads white space, an optional sign, digits (',' between integer digits
  // is skipped), an optional '.' and fraction digits, white space. Fraction
  // digits past kMaxScale or past the mantissa's range are rounded half
  // away from zero. Throws FormatException for any other text and
  // OverflowException when the integer part does not fit.
  static Decimal Parse(std::string_view text);

  // The digits with '.' before the last Scale of them ("-0.05", "12").
  std::string ToString() const;

  // Equal values compare equal whatever their scales (1.5 == 1.50).
  bool Equals(const Decimal& other) const;
  int32_t GetHashCode() const;
  friend bool operator==(const Decimal& a, const Decimal& b) { return a.Equals(b); }
};

}  // namespace CommonLang

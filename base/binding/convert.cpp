/*
 * Converts dynamic values and text to a requested type. ConvertTo picks a route from the source
 * and target, and its integer results pass through FromInteger, which holds the range checks.
 * PrimitiveFromText first tries the strict plain readers and falls back to the general parsers,
 * which also decide which exception a bad text raises. TryConvertTo wraps ConvertTo. No state is
 * kept between calls.
 */
#include "base/binding/convert.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "base/binding/text_internal.h"
#include "base/binding/type_of.h"
#include "base/lang/exceptions.h"

namespace CommonLang {
namespace {

// The lower bound is signed and the upper unsigned, so one struct can hold both INT64_MIN and
// UINT64_MAX.
struct Range {
  bool isSigned;
  int64_t min;
  uint64_t max;
};

Range RangeOf(PrimitiveId id) {
  switch (id) {
    case PrimitiveId::Int8: return {true, INT8_MIN, INT8_MAX};
    case PrimitiveId::UInt8: return {false, 0, UINT8_MAX};
    case PrimitiveId::Int16: return {true, INT16_MIN, INT16_MAX};
    case PrimitiveId::UInt16: return {false, 0, UINT16_MAX};
    case PrimitiveId::Char16: return {false, 0, UINT16_MAX};
    case PrimitiveId::Int32: return {true, INT32_MIN, INT32_MAX};
    case PrimitiveId::UInt32: return {false, 0, UINT32_MAX};
    case PrimitiveId::Int64: return {true, INT64_MIN, INT64_MAX};
    // Bool and the float types also land here, but FromInteger deals with them before it looks at
    // the range.
    default: return {false, 0, UINT64_MAX};
  }
}

bool IsFloat(PrimitiveId id) { return id == PrimitiveId::Float32 || id == PrimitiveId::Float64; }
// Bool counts as unsigned, so ConvertPrimitive reads it through Unsigned().
bool IsUnsignedSource(PrimitiveId id) {
  return id == PrimitiveId::UInt8 || id == PrimitiveId::UInt16 || id == PrimitiveId::UInt32 ||
         id == PrimitiveId::UInt64 || id == PrimitiveId::Char16 || id == PrimitiveId::Bool;
}

[[noreturn]] void Overflow(const TypeMeta& type) {
  throw OverflowException("Value was either too large or too small for " + type.FullName() + ".");
}

[[noreturn]] void BadCast(const TypeMeta* from, const TypeMeta& to) {
  throw InvalidCastException("Invalid cast from '" + (from ? from->FullName() : std::string("null")) + "' to '" +
                             to.FullName() + "'.");
}

// An integer result from a signed or unsigned source value.
Dyn FromInteger(bool negative, uint64_t magnitudeOrValue, int64_t signedValue, PrimitiveId target,
                const TypeMeta& type) {
  // When `negative` is set, signedValue holds the whole value and the magnitude is not used, so
  // callers may pass 0 for it. Otherwise signedValue is ignored.
  const Range r = RangeOf(target);
  if (target == PrimitiveId::Bool) return Dyn(negative || magnitudeOrValue != 0);
  if (IsFloat(target)) {
    return Dyn::PrimitiveFloat(target, negative ? static_cast<double>(signedValue)
                                                : static_cast<double>(magnitudeOrValue));
  }
  if (negative) {
    // For Int8, -129 is below the minimum of -128 and overflows; an unsigned target refuses every
    // negative value.
    if (!r.isSigned || signedValue < r.min) Overflow(type);
    return Dyn::Primitive(target, signedValue);
  }
  if (magnitudeOrValue > r.max) Overflow(type);
  // A UInt64 above INT64_MAX is handed on as the same 64 bits in signed form.
  return Dyn::Primitive(target, static_cast<int64_t>(magnitudeOrValue));
}

Dyn FromDouble(double v, PrimitiveId target, const TypeMeta& type) {
  if (target == PrimitiveId::Float64) return Dyn::PrimitiveFloat(target, v);
  if (target == PrimitiveId::Float32) return Dyn::PrimitiveFloat(target, static_cast<float>(v));
  if (target == PrimitiveId::Bool) return Dyn(v != 0);
  // NaN has no integer value. The float and Bool targets have already returned, so NaN stays NaN
  // there and becomes true as a Bool.
  if (std::isnan(v)) Overflow(type);
  // 2.5 becomes 2 and 3.5 becomes 4. -0.4 becomes negative zero, which is not below 0, so it takes
  // the unsigned path and gives 0 even for unsigned targets.
  const double rounded = std::nearbyint(v);  // ties to even in the default rounding mode
  if (rounded < 0) {
    // Casting a double outside the integer's range is undefined, so both bounds are tested before
    // the casts. They are -2^63, which still passes, and 2^64, which does not; a double holds both
    // exactly.
    if (rounded < -9223372036854775808.0) Overflow(type);
    return FromInteger(true, 0, static_cast<int64_t>(rounded), target, type);
  }
  if (rounded >= 18446744073709551616.0) Overflow(type);
  return FromInteger(false, static_cast<uint64_t>(rounded), 0, target, type);
}


Dyn ParsePrimitive(std::string_view raw, PrimitiveId target, const TypeMeta& type) {
  const std::string_view text = detail::TrimAscii(raw);
  const auto bad = [&]() -> Dyn { throw FormatException("Input string was not in a correct format."); };
  if (target == PrimitiveId::Bool) {
    if (text == "True" || text == "true") return Dyn(true);  // as written, without lowering
    if (text == "False" || text == "false") return Dyn(false);
    std::string lower(text);
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "true") return Dyn(true);
    if (lower == "false") return Dyn(false);
    return bad();
  }
  if (target == PrimitiveId::Char16) {
    // Uses the untrimmed text, so a single blank is a valid character. A character outside the
    // basic plane takes two UTF-16 units and fails.
    const std::u16string units = Str(raw).ToUtf16();
    if (units.size() != 1) throw FormatException("String must be exactly one character long.");
    return Dyn(units[0]);
  }
  if (IsFloat(target)) {
    std::string_view t = text;
    // std::from_chars does not accept a leading '+'.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // Unread text is tested before the range, so "1e999x" is a format error while "1e999"
    // overflows.
    if (t.empty() || end != t.data() + t.size()) return bad();
    if (ec == std::errc::result_out_of_range) Overflow(type);
    return FromDouble(v, target, type);
  }
  std::string_view t = text;
  bool negative = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  uint64_t magnitude = 0;
  // Reading into an unsigned type accepts no sign, so a second one, as in "--5", is a format
  // error.
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), magnitude);
  if (t.empty() || end != t.data() + t.size()) return bad();
  if (ec == std::errc::result_out_of_range) Overflow(type);
  // "-0" goes on as plain 0, so unsigned targets accept it.
  if (negative && magnitude != 0) {
    if (magnitude > uint64_t{1} << 63) Overflow(type);
    // Subtracting from 0 in unsigned arithmetic also works for 2^63, which has no positive signed
    // form. "-128" gives magnitude 128, then -128, which Int8 just holds.
    return FromInteger(true, magnitude, static_cast<int64_t>(0 - magnitude), target, type);
  }
  return FromInteger(false, magnitude, 0, target, type);
}

// Folds ASCII letters only, so the result does not depend on the locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) {
      return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

[[noreturn]] void BadNumber() {
  throw FormatException("Input string was not in a correct format.");
}

// Reads the invariant decimal form of a floating value: white space, a
// sign, digits (',' between integer digits skipped), '.', fraction digits,
// an exponent; or NaN / Infinity. A value too large for the type fails.
template <class F>
F ParseFloating(std::string_view raw) {
  const std::string_view text = detail::TrimAscii(raw);
  std::string_view t = text;
  bool negative = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  if (EqualsIgnoreCase(t, "Infinity")) {
    return negative ? -std::numeric_limits<F>::infinity() : std::numeric_limits<F>::infinity();
  }
  // Equal sizes mean that no sign was removed, so "-NaN" is not taken here and fails below for
  // want of digits.
  if (EqualsIgnoreCase(t, "NaN") && t.size() == text.size())
    return std::numeric_limits<F>::quiet_NaN();

  // The cleaned text is at most a sign longer, plus the terminator strtod
  // needs; values are short, so it lives on the stack.
  char local[64];
  std::string heap;
  // `t` has lost its sign, so the two extra chars are for a '-' and the terminator. Texts of up to
  // 62 chars use the stack buffer.
  char* const out = t.size() + 2 <= sizeof local ? local : (heap.resize(t.size() + 2), heap.data());
  size_t length = 0;
  const auto put = [&](char c) { out[length++] = c; };
  if (negative) put('-');
  size_t i = 0;
  bool digits = false;
  int intSignificant = 0;  // integer digits after leading zeros
  int fracLeadingZeros = 0;
  bool fracNonZero = false;
  for (; i < t.size(); ++i) {
    // Group sizes are not checked: "1,2,34" reads as 1234. A comma before the first digit ends the
    // loop and the text is refused.
    if (t[i] == ',' && digits) continue;  // digit-group separator
    if (t[i] < '0' || t[i] > '9') break;
    if (intSignificant > 0 || t[i] != '0') ++intSignificant;
    digits = true;
    put(t[i]);
  }
  if (i < t.size() && t[i] == '.') {
    put('.');
    for (++i; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
      if (!fracNonZero && t[i] == '0') ++fracLeadingZeros;
      if (t[i] != '0') fracNonZero = true;
      // Digits on either side of the point are enough, so "5." and ".5" both pass.
      digits = true;
      put(t[i]);
    }
  }
  if (!digits) BadNumber();
  int64_t exponent = 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    put('e');
    ++i;
    bool expNegative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
      expNegative = t[i] == '-';
      put(t[i]);
      ++i;
    }
    const size_t start = i;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
      put(t[i]);
      // Stops growing once it has nine digits, so a very long exponent cannot overflow the
      // counter. The text in the buffer still keeps every digit.
      if (exponent < 100000000) exponent = exponent * 10 + (t[i] - '0');
    }
    if (i == start) BadNumber();
    if (expNegative) exponent = -exponent;
  }
  if (i != t.size()) BadNumber();

  out[length] = '\0';
  F value{};
  const auto [end, ec] = std::from_chars(out, out + length, value);
  if (ec == std::errc() && end == out + length) return value;
  if (ec != std::errc::result_out_of_range) BadNumber();
  // Out of range: too large fails; too small reads as the nearest
  // subnormal or zero. Which one it is follows from the decimal exponent.
  const int64_t e10 =
      intSignificant > 0 ? intSignificant - 1 + exponent : exponent - fracLeadingZeros - 1;
  // e10 is the power of ten of the first significant digit. "1e400" gives 1 - 1 + 400 = 400 and
  // throws; "0.001e-400" gives -400 - 2 - 1 = -403 and is read as a tiny value or zero.
  if (e10 >= 0)
    throw OverflowException("Value was either too large or too small for a floating value.");
  errno = 0;
  if constexpr (std::is_same_v<F, float>) {
    return std::strtof(out, nullptr);
  } else {
    return std::strtod(out, nullptr);
  }
}

// The forms the writer gives, read without trimming, '+' or separators:
// '-' and at most 18 digits for an integer; digits, then '.' and digits,
// for a float. Anything else, and a value out of range, is left to the
// general rules (null, false), which then read the same text alike.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

Dyn ReadPlainInteger(std::string_view text, PrimitiveId target) {
  const bool negative = !text.empty() && text.front() == '-';
  const std::string_view digits = text.substr(negative ? 1 : 0);
  // Eighteen digits stay below 2^63, so the sum below cannot overflow.
  if (digits.empty() || digits.size() > 18) return Dyn();
  int64_t v = 0;
  for (const char c : digits) {
    if (!IsDigit(c)) return Dyn();
    v = v * 10 + (c - '0');
  }
  if (negative) v = -v;
  const Range r = RangeOf(target);
  // Out of range returns null rather than throwing: "300" for UInt8 goes on to ParsePrimitive,
  // which raises the OverflowException.
  if (v < 0 ? !r.isSigned || v < r.min : static_cast<uint64_t>(v) > r.max) return Dyn();
  return Dyn::Primitive(target, v);
}

// Needs digits on both sides of a point and takes no exponent, so "5.", ".5" and "1e3" are left to
// ParseFloating. `out` is meaningful only when the result is true.
template <class F>
bool ReadPlainFloat(std::string_view text, F& out) {
  size_t i = !text.empty() && text.front() == '-' ? 1 : 0;
  const size_t start = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  if (i == start) return false;
  if (i < text.size()) {
    if (text[i] != '.') return false;
    const size_t fraction = ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == fraction || i != text.size()) return false;
  }
  const char* const last = text.data() + text.size();
  const auto [end, ec] = std::from_chars(text.data(), last, out);
  return ec == std::errc() && end == last;
}

Dyn ConvertPrimitive(const Dyn& value, PrimitiveId target, const TypeMeta& type) {
  const PrimitiveId source = value.Primitive();
  if (IsFloat(source)) return FromDouble(value.Double(), target, type);
  if (IsUnsignedSource(source)) return FromInteger(false, value.Unsigned(), 0, target, type);
  const int64_t v = value.Signed();
  // The sign is split off here because FromInteger takes negative and non-negative values through
  // different parameters.
  if (v < 0) return FromInteger(true, 0, v, target, type);
  return FromInteger(false, static_cast<uint64_t>(v), 0, target, type);
}

}  // namespace

// The order of the tests matters: an exact type match returns before any parsing or range check,
// and a string target is served before the source is looked at, so every non-null value converts
// to text.
Dyn ConvertTo(const Dyn& value, const TypeMeta& type) {
  if (value.IsNull()) {
    if (type.IsValueType()) throw InvalidCastException("Null object cannot be converted to a value type.");
    return Dyn();
  }
  if (value.Type() == &type) return value;
  if (type.IsString()) return Dyn(value.ToString());
  if (type.IsPrimitive()) {
    const PrimitiveId target = PrimitiveTypeId(type);
    if (value.IsText()) return ParsePrimitive(value.Text().view(), target, type);
    if (value.IsPrimitive()) return ConvertPrimitive(value, target, type);
    if (value.IsEnum()) {
      // An enum converts by its numeric value, under the same range checks as an integer.
      const int64_t v = value.Signed();
      return v < 0 ? FromInteger(true, 0, v, target, type) : FromInteger(false, static_cast<uint64_t>(v), 0, target, type);
    }
    BadCast(value.Type(), type);
  }
  if (type.IsAssignableFrom(*value.Type())) return value;
  BadCast(value.Type(), type);
}

Dyn PrimitiveFromText(std::string_view text, const TypeMeta& type) {
  const PrimitiveId id = PrimitiveTypeId(type);
  if (id == PrimitiveId::Float32) {
    float v;
    // The general reader also works in the target's own width, so the decimal text is rounded once
    // and not first to 64 bits and then to 32.
    return Dyn(ReadPlainFloat(text, v) ? v : ParseFloating<float>(text));
  }
  if (id == PrimitiveId::Float64) {
    double v;
    return Dyn(ReadPlainFloat(text, v) ? v : ParseFloating<double>(text));
  }
  // Digits mean something else for these two: "1" is the character '1' for Char16 and a format
  // error for Bool, so they skip the integer reader.
  if (id != PrimitiveId::Bool && id != PrimitiveId::Char16) {
    if (Dyn plain = ReadPlainInteger(text, id)) return plain;
  }
  return ParsePrimitive(text, id, type);
}

bool TryConvertTo(const Dyn& value, const TypeMeta& type, Dyn& out) {
  try {
    // `out` is assigned only after ConvertTo returns, so a failed conversion leaves its old value.
    out = ConvertTo(value, type);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace CommonLang

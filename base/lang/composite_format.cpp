/*
 * Turns values into text and fills message templates with them. Format scans the template and, for
 * each placeholder, lets the chosen FormatArg append itself; AppendTo picks the text by the
 * argument's kind first and by the specifier second. Default number texts come from the shortest
 * round-trip digits, which ShortestText lays out as plain or exponent form. The F, N and custom
 * patterns all build on FormatFixed, which does its own rounding on the exact decimal expansion.
 */
#include "base/lang/composite_format.h"

#include <fmt/format.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "base/binding/dyn.h"
#include "base/binding/type_meta.h"
#include "base/lang/exceptions.h"
#include "base/lang/utf.h"

namespace CommonLang {
namespace {

constexpr const char* kBadIndex =
    "Index (zero based) must be greater than or equal to zero and less than the size of the "
    "argument list.";
constexpr const char* kBadSpecifier = "Format specifier was invalid.";

// Shortest digits d1.d2d3... and decimal exponent of a finite non-zero value,
// written in the plain form below 10^limit and at or above 1e-4, else as
// "d.dddE+XX".
// Returns the shortest round-trip scientific form [-]d[.ddd]e(+|-)XX; fmt's
// "{:e}" has a fixed precision of six digits instead.
template <class F>
std::string ScientificText(F v) {
  // The shortest scientific form of a double takes at most 24 characters, so the conversion cannot
  // run out of room and its error code needs no test.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::scientific);
  return std::string(buf, r.ptr);
}

// Works on the digits without their point plus the exponent, which says where the point goes.
// "1.25e-03" becomes digits "125" and exponent -3, and comes out as "0.00125".
std::string ShortestText(const std::string& scientific, int limit) {
  std::string_view s = scientific;
  std::string sign;
  if (!s.empty() && s[0] == '-') {
    sign = "-";
    s.remove_prefix(1);
  }
  const size_t e = s.find('e');
  std::string digits;
  for (const char c : s.substr(0, e))
    if (c != '.') digits.push_back(c);
  const int exp = std::stoi(std::string(s.substr(e + 1)));
  // With limit 7, 1234567 (exponent 6) stays plain, while 12345678 (exponent 7) becomes
  // "1.2345678E+07".
  if (exp >= limit || exp < -4) {
    std::string out = sign;
    out.push_back(digits[0]);
    if (digits.size() > 1) {
      out.push_back('.');
      out.append(digits, 1);
    }
    out += fmt::format("E{}{:02}", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
    return out;
  }
  std::string out = sign;
  if (exp < 0) {
    out += "0.";
    // The first digit belongs at decimal place -exp, so -exp - 1 zeros go before it.
    out.append(static_cast<size_t>(-exp - 1), '0');
    out += digits;
  } else if (static_cast<size_t>(exp) + 1 >= digits.size()) {
    // No fraction is left: digits "12" with exponent 4 need five integer places, so three zeros
    // follow and give "12000".
    out += digits;
    out.append(static_cast<size_t>(exp) + 1 - digits.size(), '0');
  } else {
    // The point falls inside the digits: "1234" with exponent 1 splits after two digits into
    // "12.34".
    out.append(digits, 0, static_cast<size_t>(exp) + 1);
    out.push_back('.');
    out.append(digits, static_cast<size_t>(exp) + 1);
  }
  return out;
}

const char* NonFiniteText(double v) {
  if (std::isnan(v)) return "NaN";
  return v > 0 ? "Infinity" : "-Infinity";
}

// Inserts "," between groups of three integer digits of a plain number text.
std::string GroupThousands(const std::string& text) {
  // The range from start to end holds the integer digits only, so neither a minus sign nor the
  // fraction takes part in the grouping.
  size_t start = (!text.empty() && text[0] == '-') ? 1 : 0;
  size_t end = text.find('.');
  if (end == std::string::npos) end = text.size();
  std::string out = text.substr(0, start);
  const size_t n = end - start;
  for (size_t i = 0; i < n; ++i) {
    out.push_back(text[start + i]);
    // A comma goes in where the digits still to come are a multiple of three: 1234567 gets one
    // after the 1 (six left) and one after the 4 (three left).
    const size_t left = n - i - 1;
    if (left > 0 && left % 3 == 0) out.push_back(',');
  }
  out.append(text, end, std::string::npos);
  return out;
}

int ParsePrecision(std::string_view digits, int fallback) {
  if (digits.empty()) return fallback;
  int v = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') throw FormatException(kBadSpecifier);
    v = v * 10 + (c - '0');
    // Tested after each digit, so a long run of digits throws before the int can overflow; 999 is
    // the highest precision accepted.
    if (v > 999) throw FormatException(kBadSpecifier);
  }
  return v;
}

// Custom patterns of '0', '#', ',' and '.': minimum integer digits, optional
// thousands grouping, fixed decimals.
bool TryCustomPattern(std::string_view spec, double value, std::string& out) {
  // Returns false, with out untouched, on a second point or a character outside the four. "0,0"
  // asks for two integer digits with grouping, so 1234.5 gives "1,235" and 5 gives "05".
  int minInt = 0, decimals = 0;
  bool grouping = false, afterPoint = false, seenDigit = false;
  for (const char c : spec) {
    if (c == '0' || c == '#') {
      if (afterPoint) {
        ++decimals;
      } else {
        if (c == '0') ++minInt;
        seenDigit = true;
      }
    } else if (c == ',') {
      // A comma counts only between the first integer placeholder and the point; elsewhere it is
      // accepted and has no effect.
      if (!afterPoint && seenDigit) grouping = true;
    } else if (c == '.') {
      if (afterPoint) return false;
      afterPoint = true;
    } else {
      return false;
    }
  }
  std::string text = FormatFixed(value, decimals);
  const bool neg = !text.empty() && text[0] == '-';
  // The sign comes off before padding so that zeros go behind it: -5 under "000" gives "-005".
  std::string body = neg ? text.substr(1) : text;
  size_t point = body.find('.');
  std::string intPart = body.substr(0, point);
  std::string frac = point == std::string::npos ? "" : body.substr(point);
  // Without a '0' before the point a lone zero integer part is dropped, so 0.5 under "#.00" gives
  // ".50".
  if (intPart == "0" && minInt == 0) intPart.clear();
  while (static_cast<int>(intPart.size()) < minInt) intPart.insert(intPart.begin(), '0');
  std::string joined = intPart + frac;
  if (grouping) joined = GroupThousands(joined);
  // FormatFixed keeps the minus on a value that rounds to zero; here it returns only if some
  // non-zero digit is left, so -0.001 under "0.00" gives "0.00".
  if (neg && joined.find_first_not_of("0.,") != std::string::npos) joined.insert(0, "-");
  out += joined;
  return true;
}

}  // namespace

std::string FloatToText(float v) {
  if (!std::isfinite(v)) return NonFiniteText(v);
  // Negative zero keeps its sign, so the text reads back to the same value.
  if (v == 0) return std::signbit(v) ? "-0" : "0";
  return ShortestText(ScientificText(v), 7);
}

std::string DoubleToText(double v) {
  if (!std::isfinite(v)) return NonFiniteText(v);
  if (v == 0) return std::signbit(v) ? "-0" : "0";
  return ShortestText(ScientificText(v), 15);
}

std::string FormatFixed(double v, int decimals) {
  if (!std::isfinite(v)) return NonFiniteText(v);
  // Count the binary fraction digits: the decimal expansion has as many.
  int exp = 0;
  const double mant = std::frexp(v, &exp);
  int fracDigits = 0;
  if (mant != 0) {
    // The mantissa has at most 53 bits, so scaling by 2^53 gives an exact integer m, with |v| = m
    // * 2^(exp - 53). Each trailing zero bit of m cancels one fraction bit: 0.125 has exp -2 and m
    // = 2^52, hence 53 + 2 - 52 = 3 decimals. Zero is kept out because its count of trailing zeros
    // would mean nothing here.
    const auto m = static_cast<uint64_t>(std::ldexp(std::fabs(mant), 53));
    fracDigits = 53 - exp - std::countr_zero(m);
    // Large whole numbers come out negative, such as -10 for 1024; they have no fraction digits.
    if (fracDigits < 0) fracDigits = 0;
  }
  // The wanted decimals hold the whole expansion, so nothing is rounded off.
  if (fracDigits <= decimals) return fmt::format("{:.{}f}", v, decimals);
  // Exact expansion, then round half away from zero at `decimals`.
  std::string s = fmt::format("{:.{}f}", v, fracDigits);
  const bool neg = s[0] == '-';
  if (neg) s.erase(0, 1);
  const size_t point = s.find('.');
  // The first dropped digit sits at cut, or just after the point when decimals is 0. It alone
  // decides the rounding because the expansion is exact: 0.125 at 2 decimals drops a 5, and "0.12"
  // goes up to "0.13".
  const size_t cut = point + static_cast<size_t>(decimals) + (decimals > 0 ? 1 : 0);
  const bool up = s[decimals > 0 ? cut : point + 1] >= '5';
  s.resize(decimals > 0 ? cut : point);
  if (up) {
    // Carries leftwards through nines and over the point: 1.96875 at 1 decimal turns "1.9" into
    // "2.0". If i runs below 0 every digit was a nine, so 9.5 at 0 decimals becomes "0" and then
    // "10".
    int i = static_cast<int>(s.size()) - 1;
    for (; i >= 0; --i) {
      if (s[i] == '.') continue;
      if (s[i] == '9') {
        s[i] = '0';
      } else {
        ++s[i];
        break;
      }
    }
    if (i < 0) s.insert(0, "1");
  }
  return neg ? "-" + s : s;
}

// Starts as Null and takes the kind of the first test that matches, so a null value keeps
// Kind::Null and prints nothing.
FormatArg::FormatArg(const Dyn& v) noexcept : mKind(Kind::Null) {
  if (v.IsNull()) return;
  if (v.IsPrimitive()) {
    switch (v.Primitive()) {
      case PrimitiveId::Bool:
        mKind = Kind::Bool;
        mU.b = v.Bool();
        return;
      case PrimitiveId::Char16:
        mKind = Kind::Char;
        mU.c = static_cast<uint32_t>(v.Unsigned());
        return;
      case PrimitiveId::Float32:
        mKind = Kind::Float;
        mU.d = v.Double();
        return;
      case PrimitiveId::Float64:
        mKind = Kind::Double;
        mU.d = v.Double();
        return;
      case PrimitiveId::UInt8:
      case PrimitiveId::UInt16:
      case PrimitiveId::UInt32:
      case PrimitiveId::UInt64:
        mKind = Kind::Unsigned;
        mU.u = v.Unsigned();
        mWidth = v.Primitive() == PrimitiveId::UInt8 ? 1 : v.Primitive() == PrimitiveId::UInt16 ? 2
                 : v.Primitive() == PrimitiveId::UInt32                                          ? 4
                                                                                                 : 8;
        return;
      default:
        mKind = Kind::Signed;
        mU.i = v.Signed();
        mWidth = v.Primitive() == PrimitiveId::Int8 ? 1 : v.Primitive() == PrimitiveId::Int16 ? 2
                 : v.Primitive() == PrimitiveId::Int32                                         ? 4
                                                                                               : 8;
        return;
    }
  }
  if (v.IsText()) {
    mKind = Kind::Text;
    mText = v.Text().view();
    return;
  }
  if (v.IsEnum()) {
    mKind = Kind::Enum;
    mEnumType = v.Type();
    mU.i = v.Signed();
    // Width 8 leaves the hex mask in AppendTo off, so X shows all 64 bits of the value.
    mWidth = 8;
    return;
  }
  mKind = Kind::Object;
  mU.obj = v.ObjectRef().get();
}

std::string FormatArg::Text() const {
  std::string out;
  AppendTo(out, {});
  return out;
}

// Null, bool, text, char and object arguments return from this first switch and ignore the
// specifier; only numbers, and enums with a specifier, go on to the number formats.
void FormatArg::AppendTo(std::string& out, std::string_view spec) const {
  switch (mKind) {
    case Kind::Null:
      return;
    case Kind::Bool:
      out += BoolToText(mU.b);
      return;
    case Kind::Text:
      out += mText;
      return;
    case Kind::Char:
      AppendUtf8(out, mU.c);
      return;
    case Kind::Object:
      out += mU.obj->ToString().view();
      return;
    case Kind::Enum:
      if (spec.empty()) {
        const Str name = mEnumType->EnumName(mU.i);
        // A value without a member name falls back to its number.
        out += name.IsNull() ? std::to_string(mU.i) : name.str();
        return;
      }
      break;  // a number format applies to the value
    default:
      break;
  }
  const bool isInt = mKind == Kind::Signed || mKind == Kind::Unsigned || mKind == Kind::Enum;
  // Feeds the F, N, E and custom forms and is exact for integers up to 2^53; the default, D and X
  // forms read the integer member itself.
  const double asDouble = (mKind == Kind::Signed || mKind == Kind::Enum) ? static_cast<double>(mU.i)
                          : mKind == Kind::Unsigned ? static_cast<double>(mU.u)
                                                    : mU.d;
  // Only a lone G or R equals the default form; with digits after it, as in "G5", it reaches the
  // last switch and throws.
  if (spec.empty() || ((spec[0] == 'G' || spec[0] == 'g' || spec[0] == 'R' || spec[0] == 'r') &&
                       spec.size() == 1)) {
    if (mKind == Kind::Signed || mKind == Kind::Enum) {
      out += fmt::format("{}", mU.i);
    } else if (mKind == Kind::Unsigned) {
      out += fmt::format("{}", mU.u);
    } else if (mKind == Kind::Float) {
      // The float was widened to double when stored. Narrowing it back is exact and gives the
      // float's own shortest digits, so 0.1f prints "0.1" and not "0.10000000149011612".
      out += FloatToText(static_cast<float>(mU.d));
    } else {
      out += DoubleToText(mU.d);
    }
    return;
  }
  const char f = spec[0];
  const std::string_view precisionText = spec.substr(1);
  const bool standard = (f >= 'A' && f <= 'Z') || (f >= 'a' && f <= 'z');
  if (!standard) {
    if (!TryCustomPattern(spec, asDouble, out)) throw FormatException(kBadSpecifier);
    return;
  }
  switch (f) {
    case 'D':
    case 'd': {
      if (!isInt) throw FormatException(kBadSpecifier);
      const int p = ParsePrecision(precisionText, 0);
      const bool isSigned = mKind == Kind::Signed || mKind == Kind::Enum;
      const bool neg = isSigned && mU.i < 0;
      // Negating in unsigned arithmetic also covers the lowest int64 value, whose magnitude has no
      // int64 form.
      const uint64_t mag = isSigned
                               ? (neg ? 0 - static_cast<uint64_t>(mU.i) : static_cast<uint64_t>(mU.i))
                               : mU.u;
      // The sign is written apart so that the precision counts digits only: -5 under D3 gives
      // "-005".
      if (neg) out.push_back('-');
      out += fmt::format("{:0{}}", mag, p);
      return;
    }
    case 'X':
    case 'x': {
      if (!isInt) throw FormatException(kBadSpecifier);
      const int p = ParsePrecision(precisionText, 0);
      uint64_t bits = (mKind == Kind::Signed || mKind == Kind::Enum) ? static_cast<uint64_t>(mU.i) : mU.u;
      // Drops the sign extension, so an int8 of -1 prints "FF". Width 8 must skip this, as a shift
      // by 64 bits is undefined.
      if (mWidth < 8) bits &= (uint64_t{1} << (mWidth * 8)) - 1;  // two's complement in its width
      out += f == 'X' ? fmt::format("{:0{}X}", bits, p) : fmt::format("{:0{}x}", bits, p);
      return;
    }
    case 'F':
    case 'f':
      out += FormatFixed(asDouble, ParsePrecision(precisionText, 2));
      return;
    case 'N':
    case 'n':
      out += GroupThousands(FormatFixed(asDouble, ParsePrecision(precisionText, 2)));
      return;
    case 'E':
    case 'e': {
      const int p = ParsePrecision(precisionText, 6);
      std::string s = fmt::format("{:.{}e}", asDouble, p);
      const size_t e = s.find('e');
      const std::string mant = s.substr(0, e);
      // fmt writes at least two exponent digits and this form at least three, so the exponent is
      // rebuilt: 12345 under E2 goes from "1.23e+04" to "1.23E+004".
      const int exp = std::stoi(s.substr(e + 1));
      out += mant + fmt::format("{}{}{:03}", f, exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
      return;
    }
    default:
      throw FormatException(kBadSpecifier);
  }
}

std::string Format(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 16 * args.size());
  size_t i = 0;
  const size_t n = format.size();
  while (i < n) {
    const char c = format[i];
    if (c == '}') {
      // A closing brace outside a placeholder must be doubled; a single one throws.
      if (i + 1 < n && format[i + 1] == '}') {
        out.push_back('}');
        i += 2;
        continue;
      }
      throw FormatException();
    }
    if (c != '{') {
      out.push_back(c);
      ++i;
      continue;
    }
    if (i + 1 < n && format[i + 1] == '{') {
      out.push_back('{');
      i += 2;
      continue;
    }
    // {index[,alignment][:spec]}
    ++i;
    size_t index = 0;
    bool anyDigit = false;
    while (i < n && format[i] >= '0' && format[i] <= '9') {
      index = index * 10 + static_cast<size_t>(format[i] - '0');
      // The cap is tested per digit, so index cannot overflow however long the number is.
      if (index > 1000000) throw FormatException();
      anyDigit = true;
      ++i;
    }
    if (!anyDigit) throw FormatException();
    while (i < n && format[i] == ' ') ++i;
    int alignment = 0;
    if (i < n && format[i] == ',') {
      ++i;
      while (i < n && format[i] == ' ') ++i;
      bool negative = false;
      if (i < n && format[i] == '-') {
        negative = true;
        ++i;
      }
      bool alignDigit = false;
      while (i < n && format[i] >= '0' && format[i] <= '9') {
        alignment = alignment * 10 + (format[i] - '0');
        if (alignment > 100000) throw FormatException();
        alignDigit = true;
        ++i;
      }
      if (!alignDigit) throw FormatException();
      if (negative) alignment = -alignment;
      while (i < n && format[i] == ' ') ++i;
    }
    std::string_view spec;
    if (i < n && format[i] == ':') {
      const size_t start = ++i;
      // The specifier ends at the first '}', so it cannot contain a brace of either kind.
      while (i < n && format[i] != '}') {
        if (format[i] == '{') throw FormatException();
        ++i;
      }
      spec = format.substr(start, i - start);
    }
    // Also catches a template that ends inside a placeholder.
    if (i >= n || format[i] != '}') throw FormatException();
    ++i;
    if (index >= args.size()) throw FormatException(kBadIndex);
    // Without an alignment nothing has to be measured, so the text goes straight to out.
    if (alignment == 0) {
      args[index].AppendTo(out, spec);
      continue;
    }
    std::string piece;
    args[index].AppendTo(piece, spec);
    const size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
    // Width counts UTF-16 units, not bytes; an accented letter of two UTF-8 bytes would otherwise
    // get one space too few.
    const size_t len = static_cast<size_t>(Utf16Length(piece));
    // A positive alignment pads on the left and a negative one on the right: 42 under "{0,5}" gets
    // three spaces before it. Text longer than the width is never cut.
    if (len < width && alignment > 0) out.append(width - len, ' ');
    out += piece;
    if (len < width && alignment < 0) out.append(width - len, ' ');
  }
  return out;
}

}  // namespace CommonLang

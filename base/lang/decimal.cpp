/*
 * Parses decimal text into a signed 64-bit mantissa and a scale, and prints, compares and hashes
 * that pair. Parsing builds an unsigned magnitude digit by digit and applies the sign last, which
 * keeps the parsed range symmetric about zero. Printing uses the scale as stored, while equality
 * and hashing first strip trailing fraction zeros on copies, so 1.5 and 1.50 print differently yet
 * match as keys.
 */
#include "base/lang/decimal.h"

#include "base/binding/text_internal.h"
#include "base/binding/type_builder.h"
#include "base/lang/exceptions.h"

namespace CommonLang {
namespace {

constexpr uint64_t kMaxMagnitude = static_cast<uint64_t>(INT64_MAX);

[[noreturn]] void BadFormat() {
  throw FormatException("Input string was not in a correct format.");
}
[[noreturn]] void TooLarge() {
  throw OverflowException("Value was either too large or too small for a Decimal.");
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Mantissa and scale with trailing zeros removed, for comparisons.
void Normalise(int64_t& mantissa, int32_t& scale) {
  // 150 at scale 2 becomes 15 at scale 1. Zero divides evenly each time, so 0.00 ends at scale 0
  // and equals 0.
  while (scale > 0 && mantissa % 10 == 0) {
    mantissa /= 10;
    --scale;
  }
}

}  // namespace

CL_STRUCT_TYPE(Decimal, "decimal") {}

Decimal Decimal::Parse(std::string_view raw) {
  std::string_view text = detail::TrimWhite(raw);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  uint64_t magnitude = 0;
  int32_t scale = 0;
  bool anyDigit = false;
  size_t i = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ',' && anyDigit) continue;  // digit-group separator
    if (!IsDigit(c)) break;
    anyDigit = true;
    const uint64_t d = static_cast<uint64_t>(c - '0');
    // Tests before multiplying, so the new magnitude cannot pass INT64_MAX: after
    // 922337203685477580 a 7 still fits and an 8 throws.
    if (magnitude > (kMaxMagnitude - d) / 10) TooLarge();
    magnitude = magnitude * 10 + d;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    bool full = false;  // no more digits fit; the first one dropped rounds
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      anyDigit = true;
      if (full) continue;
      const uint64_t d = static_cast<uint64_t>(text[i] - '0');
      if (scale == kMaxScale || magnitude > (kMaxMagnitude - d) / 10) {
        full = true;
        // The sign is not applied yet, so rounding the magnitude up moves away from zero. Later
        // digits are read but ignored.
        if (d >= 5) {
          if (magnitude == kMaxMagnitude) TooLarge();
          ++magnitude;
        }
        continue;
      }
      magnitude = magnitude * 10 + d;
      ++scale;
    }
  }
  // Accepts "5." and ".5", but not a lone sign or point, nor text left over as in "1.2.3".
  if (!anyDigit || i != text.size()) BadFormat();
  Decimal out;
  out.Mantissa = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  out.Scale = scale;
  return out;
}

std::string Decimal::ToString() const {
  const bool negative = Mantissa < 0;
  // The magnitude of INT64_MIN does not fit in int64_t.
  const uint64_t magnitude =
      negative ? 0 - static_cast<uint64_t>(Mantissa) : static_cast<uint64_t>(Mantissa);
  std::string digits = std::to_string(magnitude);
  const int32_t scale = Scale < 0 ? 0 : Scale;
  if (scale > 0) {
    // Pads so that a digit stands before the point: mantissa 5 at scale 2 gives "005", then
    // "0.05".
    if (static_cast<int32_t>(digits.size()) <= scale)
      digits.insert(0, static_cast<size_t>(scale) + 1 - digits.size(), '0');
    digits.insert(digits.size() - static_cast<size_t>(scale), ".");
  }
  return negative ? "-" + digits : digits;
}

bool Decimal::Equals(const Decimal& other) const {
  int64_t a = Mantissa, b = other.Mantissa;
  int32_t sa = Scale, sb = other.Scale;
  Normalise(a, sa);
  Normalise(b, sb);
  return a == b && sa == sb;
}

int32_t Decimal::GetHashCode() const {
  int64_t m = Mantissa;
  int32_t s = Scale;
  Normalise(m, s);
  const auto u = static_cast<uint64_t>(m) ^ (static_cast<uint64_t>(static_cast<uint32_t>(s)) << 56);
  return static_cast<int32_t>(static_cast<uint32_t>(u) ^ static_cast<uint32_t>(u >> 32));
}

}  // namespace CommonLang

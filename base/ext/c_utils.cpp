/*
 * Turns bytes, sizes and times into text, reads hex back into bytes, makes random draws, and
 * converts between an array's indices and one flat position. The functions keep no state of their
 * own; a draw comes from the caller's Random. The flat position is row-major, the last dimension
 * varying fastest, so GetArrayTotalIndex and GetArrayRankIndex undo each other for positions
 * inside the shape. Both write out the arithmetic for one to four dimensions and hand other ranks
 * to the GetArrayIndex loops.
 */
#include "base/ext/c_utils.h"

#include <cstdlib>
#include <string>

#include "base/lang/numeric.h"

namespace CommonLang {
namespace {

constexpr char kLowerHex[] = "0123456789abcdef";
constexpr char kUpperHex[] = "0123456789ABCDEF";

Str Hex(std::span<const uint8_t> data, const char* digits) {
  std::string out;
  out.reserve(data.size() * 2);
  for (const uint8_t b : data) {
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 0x0F]);
  }
  return Str(std::move(out));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The decimal text of `v` with at least `width` digits, the sign in front.
std::string Padded(int64_t v, size_t width) {
  const bool negative = v < 0;
  // Negating as unsigned keeps the smallest int64_t valid, whose positive value does not fit in
  // int64_t. The sign is not part of the width: -5 at width 2 gives "-05".
  std::string digits =
      std::to_string(negative ? -static_cast<uint64_t>(v) : static_cast<uint64_t>(v));
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return negative ? "-" + digits : digits;
}

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, since an empty pattern matches at every position.
void ReplaceAll(std::string& text, std::string_view from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// The divisors are dimension sizes, so the exception names `ranks` as the bad argument.
[[noreturn]] void DivideByZero() {
  throw ArgumentException("Attempted to divide by zero.", "ranks");
}

int32_t Div(int32_t a, int32_t b) {
  if (b == 0) DivideByZero();
  return DivNoTrap(a, b);
}

int32_t Mod(int32_t a, int32_t b) {
  if (b == 0) DivideByZero();
  return ModNoTrap(a, b, 0);
}

// Must run before any indexing, because a span's operator[] does not promise a bounds check.
// Surplus indices are accepted and ignored.
void CheckSizes(std::span<const int32_t> ranks, std::span<const int32_t> indices) {
  if (indices.size() < ranks.size()) throw IndexOutOfRangeException();
}

}  // namespace

bool CUtils::RandomPercent(Random& random, float percent) {
  // `percent` is on a scale of 100: 25 succeeds for draws below 0.25. The comparison is strict, so
  // 0 or less fails even on a draw of 0.
  return random.NextDouble() * 100.0 < static_cast<double>(percent);
}

float CUtils::RandomFactor(Random& random, float value, float factor) {
  // Returns before drawing, so a zero factor leaves the random sequence where it was.
  if (factor == 0.0f) return value;
  const double d = random.NextDouble();
  const float scaled = static_cast<float>(d * factor + static_cast<double>(factor * 0.5f));
  return value * scaled + value;
}

Str CUtils::ToHexString(std::span<const uint8_t> data) {
  return Hex(data, kLowerHex);
}

Str CUtils::BinToHex(std::span<const uint8_t> bin) {
  return Hex(bin, kUpperHex);
}

Ref<ByteArray> CUtils::HexToBin(const Str& hex) {
  if (hex.IsNull()) throw ArgumentNullException("hex");
  std::string text = hex.str();
  // An odd length gets a leading zero, so "abc" reads as 0A BC. Afterwards every digit has a
  // partner and text[i + 1] stays in range; empty text gives an empty array.
  if (text.size() % 2 == 1) text.insert(text.begin(), '0');
  if (text.size() / 2 > static_cast<size_t>(INT32_MAX)) throw OverflowException();
  auto out = New<ByteArray>(static_cast<int32_t>(text.size() / 2));
  for (size_t i = 0; i < text.size(); i += 2) {
    const int hi = HexDigit(text[i]);
    const int lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) throw FormatException("Could not find any recognizable digits.");
    (*out)[static_cast<int32_t>(i / 2)] = static_cast<uint8_t>(hi << 4 | lo);
  }
  return out;
}

Str CUtils::ToBytesSizeString(int64_t bytes) {
  constexpr int64_t k = 1024;
  std::string out;
  // Each unit is kept up to 11 times the next one, so 11263 prints as "11263b" and 11264 as
  // "11.0k". Negative sizes also take this branch and stay in bytes.
  if (bytes < 11 * k) {
    out = std::to_string(bytes) + "b";
  } else if (bytes < 11 * k * k) {
    out = std::to_string(bytes >> 10) + "." + std::to_string(bytes % 1024) + "k";
  } else if (bytes < 11 * k * k * k) {
    out = std::to_string(bytes >> 20) + "." + std::to_string((bytes >> 10) % 1024) + "m";
  } else if (bytes < 11 * k * k * k * k) {
    out = std::to_string(bytes >> 30) + "." + std::to_string((bytes >> 20) % 1024) + "g";
  } else {
    out = std::to_string(bytes >> 40) + "." + std::to_string((bytes >> 30) % 1024) + "t";
  }
  return Str(std::move(out));
}

Str CUtils::FormatTime(std::chrono::local_time<std::chrono::milliseconds> time, const Str& format) {
  using namespace std::chrono;
  // Rounding down rather than toward zero keeps the time of day non-negative for dates before
  // 1970.
  const auto day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss<milliseconds> clock{time - day};
  std::string text = format.str();
  // The tokens are case-sensitive: "MM" is the month and "mm" the minute. Inserted values hold no
  // letters, so later replacements cannot match inside them.
  ReplaceAll(text, "YY", Padded(static_cast<int>(date.year()), 4));
  ReplaceAll(text, "MM", Padded(static_cast<unsigned>(date.month()), 2));
  ReplaceAll(text, "DD", Padded(static_cast<unsigned>(date.day()), 2));
  ReplaceAll(text, "hh", Padded(clock.hours().count(), 2));
  ReplaceAll(text, "mm", Padded(clock.minutes().count(), 2));
  ReplaceAll(text, "ss", Padded(clock.seconds().count(), 2));
  return Str(std::move(text));
}

Str CUtils::FormatTime(int32_t seconds, const Str& format) {
  std::string text = format.str();
  // Hours are neither padded nor limited to a day: 3725 seconds in "hh:mm:ss" gives "1:02:05", and
  // 90000 gives 25 hours.
  ReplaceAll(text, "hh", std::to_string(seconds / 3600));
  ReplaceAll(text, "mm", Padded(seconds / 60 - (seconds / 3600) * 60, 2));
  ReplaceAll(text, "ss", Padded(seconds % 60, 2));
  return Str(std::move(text));
}

Str CUtils::DecodeUTF8(std::span<const uint8_t> data) {
  // UTF8_BOM is chosen only when at least one byte follows the three-byte mark.
  const bool marked = data.size() > 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF;
  return (marked ? UTF8_BOM : UTF8).GetString(data);
}

std::vector<int32_t> CUtils::GetArrayRanges(const Object& array) {
  const TypeMeta& type = array.GetTypeMeta();
  const ArrayOps* ops = type.GetArrayOps();
  if (!type.IsArray() || ops == nullptr)
    throw ArgumentException("Object must be an array.", "array");
  std::vector<int32_t> out(static_cast<size_t>(type.ArrayRank()));
  for (int32_t d = 0; d < type.ArrayRank(); ++d)
    out[static_cast<size_t>(d)] = ops->length(array, d);
  return out;
}

int32_t CUtils::GetArrayTotalIndex(std::span<const int32_t> ranks,
                                   std::span<const int32_t> indices) {
  // Only the number of indices is checked, not their values; an index beyond its dimension still
  // yields a position.
  CheckSizes(ranks, indices);
  const auto add = WrapAdd<int32_t>;
  const auto mul = WrapMul<int32_t>;
  switch (ranks.size()) {
    case 1:
      return indices[0];
    case 2:
      return add(indices[1], mul(indices[0], ranks[1]));
    case 3:
      // With ranks {2, 3, 4} and indices {1, 2, 3} this is 3 + 4 * (2 + 1 * 3) = 23. The size of
      // the first dimension does not enter the result.
      return add(indices[2], mul(ranks[2], add(indices[1], mul(indices[0], ranks[1]))));
    case 4:
      return add(indices[3],
                 mul(ranks[3],
                     add(indices[2], mul(ranks[2], add(indices[1], mul(indices[0], ranks[1]))))));
    default:
      return GetArrayIndex(ranks, indices);
  }
}

std::vector<int32_t> CUtils::GetArrayRankIndex(std::span<const int32_t> ranks, int32_t t) {
  switch (ranks.size()) {
    case 1:
      return {t};
    case 2:
      return {Div(t, ranks[1]), Mod(t, ranks[1])};
    case 3:
      // Position 23 in {2, 3, 4}: 23 / 4 = 5 remainder 3, then 5 / 3 = 1 remainder 2, giving {1,
      // 2, 3}. Up to four dimensions `t` is not checked against the shape; the default case throws
      // when it lies outside.
      return {Div(Div(t, ranks[2]), ranks[1]), Mod(Div(t, ranks[2]), ranks[1]), Mod(t, ranks[2])};
    case 4: {
      const int32_t a = Div(t, ranks[3]);
      const int32_t b = Div(a, ranks[2]);
      return {Div(b, ranks[1]), Mod(b, ranks[1]), Mod(a, ranks[2]), Mod(t, ranks[3])};
    }
    default:
      return GetArrayIndex(ranks, t);
  }
}

int32_t CUtils::GetArrayIndex(std::span<const int32_t> ranks, std::span<const int32_t> indices) {
  CheckSizes(ranks, indices);
  int32_t total = 0;
  int32_t stride = 1;
  // Walks from the last dimension to the first; `stride` is the number of elements one step in
  // dimension d skips. With no dimensions the result is 0.
  for (size_t d = ranks.size(); d-- > 0;) {
    total = WrapAdd(total, WrapMul(indices[d], stride));
    stride = WrapMul(stride, ranks[d]);
  }
  return total;
}

std::vector<int32_t> CUtils::GetArrayIndex(std::span<const int32_t> ranks, int32_t index) {
  // Products are taken in 64 bits and capped at 2^31, above any index, so
  // huge shapes can neither wrap into a small bound nor overflow.
  constexpr int64_t kCap = int64_t{1} << 31;
  int64_t count = 1;
  // A size of 0 or less makes the count 0 for good, so every index is refused and the divisions
  // below never meet a zero stride.
  for (const int32_t r : ranks) count = r <= 0 ? 0 : std::min(count * r, kCap);
  if (index < 0 || index >= count) throw Exception(" Array Out of index " + std::to_string(index));
  std::vector<int64_t> strides(ranks.size());
  int64_t stride = 1;
  for (size_t d = ranks.size(); d-- > 0;) {
    strides[d] = stride;
    // Capping does not change the result: a stride of 2^31 exceeds any index, so that dimension
    // gets 0 and `rest` passes on unchanged.
    stride = std::min(stride * ranks[d], kCap);
  }
  std::vector<int32_t> out(ranks.size());
  int64_t rest = index;
  for (size_t d = 0; d < ranks.size(); ++d) {
    out[d] = static_cast<int32_t>(rest / strides[d]);
    rest %= strides[d];
  }
  return out;
}

}  // namespace CommonLang

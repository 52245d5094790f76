/*
 * Reads record values from comma-separated text. The input is converted to UTF-16 once, and
 * mPosition marks where the next field starts; NextField cuts up to the next comma, and the typed
 * readers parse what it returns. Text values differ: a count of UTF-16 units comes first, so they
 * may contain commas themselves. Byte arrays build on that, as a count followed by a text of
 * comma-separated numbers. A field is consumed before it is parsed, so the position has moved on
 * even when parsing throws.
 */
#include "base/io/text_input_stream.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "base/lang/utf.h"

namespace CommonLang {
namespace {

// Blanks are the space, U+0009 to U+000D and the no-break space; other Unicode spaces are not
// trimmed and make a number malformed.
bool IsSpace(char16_t c) {
  return c == u' ' || (c >= u'\t' && c <= u'\r') || c == u'\u00A0';
}

std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

template <class T>
const char* RangeMessage() {
  if constexpr (std::is_same_v<T, uint8_t>)
    return "Value was either too large or too small for an unsigned byte.";
  else if constexpr (std::is_same_v<T, int8_t>)
    return "Value was either too large or too small for a signed byte.";
  else if constexpr (std::is_same_v<T, int16_t>)
    return "Value was either too large or too small for an Int16.";
  else if constexpr (std::is_same_v<T, uint16_t>)
    return "Value was either too large or too small for a UInt16.";
  else if constexpr (std::is_same_v<T, int32_t>)
    return "Value was either too large or too small for an Int32.";
  else if constexpr (std::is_same_v<T, uint32_t>)
    return "Value was either too large or too small for a UInt32.";
  else if constexpr (std::is_same_v<T, int64_t>)
    return "Value was either too large or too small for an Int64.";
  else
    return "Value was either too large or too small for a UInt64.";
}

// Decimal integer with optional sign and surrounding blanks.
template <class T>
T ParseInteger(std::u16string_view field) {
  std::u16string_view s = Trim(field);
  bool negative = false;
  if (!s.empty() && (s.front() == u'-' || s.front() == u'+')) {
    negative = s.front() == u'-';
    s.remove_prefix(1);
  }
  // Reached by a blank field and by a lone sign.
  if (s.empty()) throw FormatException();
  uint64_t magnitude = 0;
  bool overflow = false;
  for (const char16_t c : s) {
    if (c < u'0' || c > u'9') throw FormatException();
    const auto digit = static_cast<uint64_t>(c - u'0');
    // Tested before multiplying, since the unsigned product would wrap silently. The loop runs on
    // after an overflow, so a bad character later in the field still gives FormatException rather
    // than OverflowException.
    if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10) overflow = true;
    if (!overflow) magnitude = magnitude * 10 + digit;
  }
  if (overflow) throw OverflowException(RangeMessage<T>());
  if constexpr (std::is_signed_v<T>) {
    // The negative side reaches one further: for int8_t the limit is 128 with a minus and 127
    // without. For "-128", 0 - 128 wraps in uint64_t and the cast brings it back to -128, so the
    // minimum needs no special case.
    const auto limit = negative ? static_cast<uint64_t>(std::numeric_limits<T>::max()) + 1
                                : static_cast<uint64_t>(std::numeric_limits<T>::max());
    if (magnitude > limit) throw OverflowException(RangeMessage<T>());
    return static_cast<T>(negative ? 0 - magnitude : magnitude);
  } else {
    // "-0" is accepted for an unsigned type, while "-1" counts as out of range, not as malformed.
    if (negative && magnitude != 0) throw OverflowException(RangeMessage<T>());
    if (magnitude > std::numeric_limits<T>::max()) throw OverflowException(RangeMessage<T>());
    return static_cast<T>(magnitude);
  }
}

// Decimal or exponent form with a point, "NaN", "Infinity" and
// "-Infinity"; values beyond the range give an infinity or zero.
template <class F>
F ParseFloat(std::u16string_view field) {
  std::u16string_view s = Trim(field);
  std::string text;
  text.reserve(s.size());
  for (const char16_t c : s) {
    // Nothing beyond ASCII can belong to a number, and the check keeps the narrowing to char
    // lossless.
    if (c > 0x7F) throw FormatException();
    text.push_back(static_cast<char>(c));
  }
  std::string_view body = text;
  // from_chars accepts a leading minus but no plus, so one plus is dropped first.
  if (!body.empty() && body.front() == '+') body.remove_prefix(1);
  if (body.empty() || body.front() == '+') throw FormatException();
  F value{};
  const auto r =
      std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
  // Rejects leftover text, such as the x in "1.5x". For a value out of range from_chars still sets
  // ptr past the whole number, so this test can come before the range check.
  if (r.ptr != body.data() + body.size()) throw FormatException();
  if (r.ec == std::errc::result_out_of_range) {
    const bool negative = body.front() == '-';
    const size_t e = body.find_first_of("eE");
    // from_chars reports both too large and too small with the same error and leaves value unset,
    // so the exponent's sign decides: "1e-999" gives 0 and "-1e999" gives minus infinity.
    const bool tiny = e != std::string_view::npos && e + 1 < body.size() && body[e + 1] == '-';
    const F magnitude = tiny ? F{0} : std::numeric_limits<F>::infinity();
    return negative ? -magnitude : magnitude;
  }
  if (r.ec != std::errc()) throw FormatException();
  return value;
}

// Folds only A to Z, so the result does not depend on the locale.
bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x - u'A' + u'a');
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y - u'A' + u'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

// Inside the initialiser's parentheses, input is the UTF-8 parameter, not the member being set.
TextInputStream::TextInputStream(std::string_view input, IExternalizableFactory* factory)
    : IInputStream(factory), input(Utf8ToUtf16(input)) {}

// Returns the text up to the next comma and steps past that comma, so "1,,2" gives "1", an empty
// field and "2". At the end of the input it keeps returning empty fields instead of failing; the
// numeric readers then throw FormatException. mPosition never exceeds the input's size, which
// substr relies on.
std::u16string TextInputStream::NextField() {
  const size_t comma = input.find(u',', mPosition);
  const size_t end = comma == std::u16string::npos ? input.size() : comma;
  std::u16string field = input.substr(mPosition, end - mPosition);
  mPosition = comma == std::u16string::npos ? input.size() : comma + 1;
  return field;
}

Str TextInputStream::GetNext() {
  return Str(Utf16ToUtf8(NextField()));
}

Ref<ByteArray> TextInputStream::GetBytes() {
  const int32_t n = GetBytesCount();
  if (n < 0) return nullptr;
  // A count of 0 stands alone: no text is read after it.
  if (n == 0) return New<ByteArray>(0);
  // The pieces are counted before the array is made, so its size is
  // bounded by the text actually there.
  const std::u16string joined = Utf8ToUtf16(GetUTF().view());
  // For "3,5,1,2,3" the count is 3 and the text is the five units "1,2,3", split here into three
  // values. An empty piece, as from a trailing comma, throws FormatException.
  std::vector<uint8_t> bytes;
  size_t start = 0;
  for (;;) {
    const size_t comma = joined.find(u',', start);
    const size_t end = comma == std::u16string::npos ? joined.size() : comma;
    bytes.push_back(ParseInteger<uint8_t>(std::u16string_view(joined).substr(start, end - start)));
    if (comma == std::u16string::npos) break;
    start = comma + 1;
  }
  if (bytes.size() != static_cast<size_t>(n))
    throw FormatException("Byte field holds " + std::to_string(bytes.size()) +
                          " values, expected " + std::to_string(n) + ".");
  return New<ByteArray>(std::span<const uint8_t>(bytes));
}

void TextInputStream::GetRawData(std::span<uint8_t>) {
  throw NotImplementedException("The method or operation is not implemented.");
}

bool TextInputStream::DoGetBool() {
  const std::u16string field = NextField();
  const std::u16string_view word = Trim(field);
  // Words are tried first; anything else must be a number from 0 to 255, so "2" is true and "yes"
  // throws FormatException.
  if (EqualsIgnoreCase(word, u"true")) return true;
  if (EqualsIgnoreCase(word, u"false")) return false;
  return ParseInteger<uint8_t>(field) != 0;
}

uint8_t TextInputStream::DoGetU8() {
  return ParseInteger<uint8_t>(NextField());
}
int8_t TextInputStream::DoGetS8() {
  return ParseInteger<int8_t>(NextField());
}
uint16_t TextInputStream::DoGetU16() {
  return ParseInteger<uint16_t>(NextField());
}
int16_t TextInputStream::DoGetS16() {
  return ParseInteger<int16_t>(NextField());
}
uint32_t TextInputStream::DoGetU32() {
  return ParseInteger<uint32_t>(NextField());
}
int32_t TextInputStream::DoGetS32() {
  return ParseInteger<int32_t>(NextField());
}
uint64_t TextInputStream::DoGetU64() {
  return ParseInteger<uint64_t>(NextField());
}
int64_t TextInputStream::DoGetS64() {
  return ParseInteger<int64_t>(NextField());
}
float TextInputStream::DoGetF32() {
  return ParseFloat<float>(NextField());
}
double TextInputStream::DoGetF64() {
  return ParseFloat<double>(NextField());
}

char16_t TextInputStream::DoGetUnicode() {
  const std::u16string field = NextField();
  // Not trimmed, because the character may itself be a blank. A comma cannot be read this way,
  // since it ends the field, and a character that needs a surrogate pair has two units and throws.
  if (field.size() != 1) throw FormatException("String must be exactly one character long.");
  return field[0];
}

Str TextInputStream::GetUTF() {
  // From "3,a,b,7" this reads the count 3, takes the units "a,b" whole and leaves the position at
  // the 7.
  const int32_t count = GetS32();
  if (count < 0)
    throw FormatException("Text length must not be negative: " + std::to_string(count));
  // The position is at most the input's size, so the subtraction cannot wrap. A text cut short
  // uses up the rest of the input before the throw.
  if (static_cast<size_t>(count) > input.size() - mPosition) {
    mPosition = input.size();
    throw EndOfStreamException("EOF of stream");
  }
  const std::u16string_view units =
      std::u16string_view(input).substr(mPosition, static_cast<size_t>(count));
  mPosition += static_cast<size_t>(count);
  if (mPosition < input.size()) ++mPosition;  // the closing comma
  return Str::FromUtf16(units);
}

}  // namespace CommonLang

/*
 * Answers position questions and edits on UTF-8 text in UTF-16 units. The two offset conversions
 * walk the UTF-8 directly, while the editing and search functions convert the whole text, work on
 * the units and convert back. Clamp is the shared guard that keeps their cuts out of surrogate
 * pairs.
 */
#include "chat/ui/utf16_text.h"

#include <algorithm>

#include "base/lang/utf.h"

namespace ChatUtf16 {

namespace {

// Testing the low half alone is enough, because units converted from UTF-8 hold a low surrogate
// only after its high one.
bool IsLowSurrogate(char16_t unit) noexcept {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// `index` clamped to `units`, moved off the middle of a pair.
size_t Clamp(const std::u16string& units, int32_t index) {
  size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int32_t>(units.size())));
  if (at > 0 && at < units.size() && IsLowSurrogate(units[at])) ++at;
  return at;
}

}  // namespace

int32_t Length(std::string_view utf8) {
  return CommonLang::Utf16Length(utf8);
}

// With one ASCII letter, an emoji of four bytes and another letter, index 2 falls inside the pair:
// the loop passes the emoji whole, reaches 3 units and returns byte 5.
size_t ByteOffset(std::string_view utf8, int32_t index) {
  if (index <= 0) return 0;
  int32_t units = 0;
  size_t pos = 0;
  while (pos < utf8.size() && units < index) {
    const char32_t cp = CommonLang::DecodeUtf8At(utf8, pos);
    units += cp > 0xFFFF ? 2 : 1;
  }
  return pos;
}

int32_t IndexOfByte(std::string_view utf8, size_t offset) {
  int32_t units = 0;
  size_t pos = 0;
  while (pos < utf8.size() && pos < offset) {
    const char32_t cp = CommonLang::DecodeUtf8At(utf8, pos);
    units += cp > 0xFFFF ? 2 : 1;
  }
  return units;
}

// The end is counted from the adjusted start, in 64 bits so that a huge length cannot overflow.
std::string Substring(std::string_view utf8, int32_t start, int32_t length) {
  const std::u16string units = CommonLang::Utf8ToUtf16(utf8);
  const size_t from = Clamp(units, start);
  const size_t to = length < 0 ? units.size()
                               : Clamp(units, static_cast<int32_t>(std::min<int64_t>(
                                                  static_cast<int64_t>(from) + length, INT32_MAX)));
  return CommonLang::Utf16ToUtf8(std::u16string_view(units).substr(from, to - from));
}

std::string Insert(std::string_view utf8, int32_t index, std::string_view inserted) {
  std::u16string units = CommonLang::Utf8ToUtf16(utf8);
  units.insert(Clamp(units, index), CommonLang::Utf8ToUtf16(inserted));
  return CommonLang::Utf16ToUtf8(units);
}

// Unlike in Substring, a negative length takes nothing away.
std::string Remove(std::string_view utf8, int32_t start, int32_t length) {
  std::u16string units = CommonLang::Utf8ToUtf16(utf8);
  const size_t from = Clamp(units, start);
  const size_t to =
      length <= 0 ? from
                  : Clamp(units, static_cast<int32_t>(std::min<int64_t>(
                                     static_cast<int64_t>(from) + length, INT32_MAX)));
  units.erase(from, to - from);
  return CommonLang::Utf16ToUtf8(units);
}

// An empty needle is found at the clamped start itself.
int32_t IndexOf(std::string_view utf8, std::string_view needle, int32_t from) {
  const std::u16string units = CommonLang::Utf8ToUtf16(utf8);
  const size_t at = units.find(CommonLang::Utf8ToUtf16(needle), Clamp(units, from));
  return at == std::u16string::npos ? -1 : static_cast<int32_t>(at);
}

}  // namespace ChatUtf16

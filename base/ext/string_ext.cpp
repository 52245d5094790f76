/*
 * Converts texts to bytes, numbers and lists, leaving the character-level work to text_scan.
 * Splitting yields views into the caller's text, which are parsed at once or copied before they
 * are returned. The integer splitters share one separator rule but differ on a bad part: one gives
 * up the whole result, the other goes on with 0. The list filters are a single loop steered by two
 * flags, and they leave their input unchanged.
 */
#include "base/ext/string_ext.h"

#include <set>

#include "base/ext/c_utils.h"
#include "base/ext/text_scan_internal.h"
#include "base/lang/exceptions.h"
#include "base/lang/utf.h"
#include "base/log/debuger.h"

namespace CommonLang {
namespace {

std::vector<std::string_view> SplitInts(const Str& data, const Str& separator) {
  return text_scan::SplitAnyOf(data.view(), separator.view(), U',');
}

Ref<List<Str>> Filtered(const Ref<List<Str>>& dataList, bool dropEmpty, bool dropRepeats) {
  auto out = New<List<Str>>();
  if (dataList == nullptr) return out;
  std::set<std::string> seen;
  bool seenNull = false;
  for (const Str& s : *dataList) {
    if (dropEmpty && s.IsNullOrEmpty()) continue;
    if (dropRepeats) {
      // Null is tracked apart from the set, so a null and an empty text count as distinct and each
      // can be kept once. The exchange returns the old flag: false lets the first null through,
      // true skips later ones.
      if (s.IsNull() ? std::exchange(seenNull, true) : !seen.insert(s.str()).second) continue;
    }
    out->Add(s);
  }
  return out;
}

}  // namespace

Ref<ByteArray> StringExt::GetBytes(const Str& data) {
  return CUtils::UTF8.GetBytes(data);
}

Ref<ByteArray> StringExt::GetASCIIBytes(const Str& data) {
  if (data.IsNull()) throw ArgumentNullException("s");
  std::vector<uint8_t> bytes;
  bytes.reserve(data.size());
  const std::string_view text = data.view();
  for (size_t pos = 0; pos < text.size();) {
    // Decoding moves pos past a whole code point, so a two-byte "é" gives one '?', not two.
    const char32_t c = DecodeUtf8At(text, pos);
    bytes.push_back(c < 0x80 ? static_cast<uint8_t>(c) : uint8_t{'?'});
  }
  return New<ByteArray>(std::span<const uint8_t>(bytes));
}

int32_t StringExt::ParseToInt(const Str& data) {
  int32_t value = 0;
  if (text_scan::TryParseInt32(data.view(), value)) return value;
  Debuger::Error(Str("转换为Int数据格 data=") + data);
  return 0;
}

Ref<Array<int32_t>> StringExt::SplitToIntArray(const Str& data, const Str& separator) {
  if (data.IsNullOrEmpty()) return nullptr;
  const auto parts = SplitInts(data, separator);
  auto out = New<Array<int32_t>>(static_cast<int32_t>(parts.size()));
  // Parts are parsed straight into the result, so a failure abandons the partly filled array:
  // "1,x,3" gives an empty array, not one holding 1.
  for (size_t i = 0; i < parts.size(); ++i)
    if (!text_scan::TryParseInt32(parts[i], (*out)[static_cast<int32_t>(i)]))
      return New<Array<int32_t>>(0);
  return out;
}

Ref<List<int32_t>> StringExt::SplitToList(const Str& data, const Str& separator) {
  auto out = New<List<int32_t>>();
  if (data.IsNullOrEmpty()) return out;
  try {
    for (const std::string_view part : SplitInts(data, separator)) out->Add(ParseToInt(Str(part)));
  } catch (const std::exception&) {
    return New<List<int32_t>>();
  }
  return out;
}

std::vector<std::string> StringExt::SplitForArray(const Str& text, const Str& separator) {
  std::vector<std::string_view> parts;
  if (separator.IsNullOrEmpty()) {
    parts = text_scan::SplitAny(text.view(), text_scan::IsWhiteSpace);
  } else {
    parts = text_scan::SplitAnyOf(text.view(), separator.view(), U',');
  }
  // The parts are views into the text; copying them into strings lets the result outlive it.
  return {parts.begin(), parts.end()};
}

Ref<List<Str>> StringExt::GetNotEmptyList(const Ref<List<Str>>& dataList) {
  return Filtered(dataList, true, false);
}

Ref<List<Str>> StringExt::GetUniqueList(const Ref<List<Str>>& dataList) {
  return Filtered(dataList, false, true);
}

Ref<List<Str>> StringExt::GetUniqueNotEmptyList(const Ref<List<Str>>& dataList) {
  return Filtered(dataList, true, true);
}

bool StringExt::TryGetSurfixNumber(const Str& resName, int32_t& num) {
  num = 0;
  if (resName.IsNullOrEmpty()) return false;
  const std::string_view name = text_scan::Trim(resName.view());
  if (name.empty()) return false;
  // Suffixes grow one code point at a time, from the end.
  std::vector<size_t> starts;
  for (size_t pos = 0; pos < name.size();) {
    starts.push_back(pos);
    DecodeUtf8At(name, pos);
  }
  bool parsed = false;
  // For "unit12", "2" gives 2, "12" gives 12 and "t12" stops the loop. A sign counts: "a-5" gives
  // -5. Overflow stops it as well: "id12345678901" gives 345678901, because 2345678901 does not
  // fit.
  for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
    int32_t value = 0;
    if (!text_scan::TryParseInt32(name.substr(*it), value)) return parsed;
    num = value;
    parsed = true;
  }
  // Reached only when the whole name is a number, as with "42".
  return true;
}

}  // namespace CommonLang

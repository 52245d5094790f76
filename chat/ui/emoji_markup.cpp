/*
 * Finds sprite tags, quad tags and emoji codes in chat text, writes sprite tags and defuses names.
 * The Find functions share Scan, which converts the text to UTF-16 and tries a small matcher at
 * each position; the matcher reports the end of the match and its groups. Matches come back in
 * text order and do not overlap.
 */
#include "chat/ui/emoji_markup.h"

#include "base/lang/utf.h"

namespace EmojiMarkup {

namespace {

using Units = std::u16string_view;

bool IsDigit(char16_t c) noexcept {
  return c >= u'0' && c <= u'9';
}

bool StartsAt(Units text, size_t pos, Units prefix) {
  // Near the end substr returns a shorter piece, which compares unequal, so no length check is
  // needed. `pos` itself must not exceed the text's size, or substr throws.
  return text.substr(pos, prefix.size()) == prefix;
}

std::string Utf8(Units text, size_t from, size_t to) {
  return CommonLang::Utf16ToUtf8(text.substr(from, to - from));
}

// Index and length count UTF-16 units while the value is UTF-8, so they do not index the original
// string. In "a😀{1}" the code has index 3, although it starts at byte 5.
Match MakeMatch(Units text, size_t from, size_t to) {
  Match m;
  m.index = static_cast<int32_t>(from);
  m.length = static_cast<int32_t>(to - from);
  m.value = Utf8(text, from, to);
  return m;
}

// Digits from `pos`; returns the end of the run.
size_t DigitsEnd(Units text, size_t pos) {
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  return pos;
}

// True iff text[from, to) reads \d*\.?\d+%? in full.
bool IsSize(Units text, size_t from, size_t to) {
  if (from >= to) return false;
  if (text[to - 1] == u'%') --to;
  // Requiring a final digit rejects "1." and a lone "%", while ".5" and "50%" pass.
  if (from >= to || !IsDigit(text[to - 1])) return false;
  // DigitsEnd does not know `to`; it stops there because the caller's range ends before a non-size
  // character or at the removed '%'. "1.2.3" stops at its second dot and fails.
  size_t pos = DigitsEnd(text, from);
  if (pos < to && text[pos] == u'.') pos = DigitsEnd(text, pos + 1);
  return pos == to;
}

bool IsSizeChar(char16_t c) noexcept {
  return IsDigit(c) || c == u'.' || c == u'%';
}

// Scans left to right; `at(text, pos, end)` returns whether a match begins
// at `pos`, writing its end and groups.
template <class At>
std::vector<Match> Scan(std::string_view utf8, At at) {
  const std::u16string units = CommonLang::Utf8ToUtf16(utf8);
  const Units text(units);
  std::vector<Match> found;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = 0;
    size_t g1from = 0, g1to = 0, g2from = 0, g2to = 0;
    if (at(text, pos, end, g1from, g1to, g2from, g2to)) {
      Match m = MakeMatch(text, pos, end);
      m.group1 = Utf8(text, g1from, g1to);
      if (g2to > g2from) m.group2 = Utf8(text, g2from, g2to);
      found.push_back(std::move(m));
      // Resuming at the end keeps matches apart. A matcher must set `end` beyond `pos`, or the
      // loop would not advance.
      pos = end;
    } else {
      ++pos;
    }
  }
  return found;
}

}  // namespace

// "<sprite=12>" gives group1 "12"; a tag without digits or without the closing '>' is no match.
std::vector<Match> FindSpriteTags(std::string_view text) {
  return Scan(text, [](Units t, size_t pos, size_t& end, size_t& g1f, size_t& g1t, size_t&,
                       size_t&) {
    constexpr Units kOpen = u"<sprite=";
    if (!StartsAt(t, pos, kOpen)) return false;
    g1f = pos + kOpen.size();
    g1t = DigitsEnd(t, g1f);
    if (g1t == g1f || g1t >= t.size() || t[g1t] != u'>') return false;
    end = g1t + 1;
    return true;
  });
}

std::vector<Match> FindQuadTags(std::string_view text) {
  return Scan(text, [](Units t, size_t pos, size_t& end, size_t& g1f, size_t& g1t, size_t&,
                       size_t&) {
    constexpr Units kOpen = u"<quad name=";
    constexpr Units kClose = u" />";
    if (!StartsAt(t, pos, kOpen)) return false;
    g1f = pos + kOpen.size();
    // The shortest name of at least one character, on one line.
    if (g1f >= t.size() || t[g1f] == u'\n') return false;
    // Searching from the second character keeps the name from being empty.
    const size_t close = t.find(kClose, g1f + 1);
    const size_t newline = t.find(u'\n', g1f);
    if (close == Units::npos || (newline != Units::npos && newline < close)) return false;
    g1t = close;
    end = close + kClose.size();
    return true;
  });
}

// "<quad name=12 size=30 /> " gives group1 "12" and group2 "30", whereas FindQuadTags would take
// "12 size=30" as the name.
std::vector<Match> FindSizedQuadTags(std::string_view text) {
  return Scan(text, [](Units t, size_t pos, size_t& end, size_t& g1f, size_t& g1t, size_t& g2f,
                       size_t& g2t) {
    constexpr Units kOpen = u"<quad name=";
    constexpr Units kSize = u" size=";
    constexpr Units kClose = u" />";
    if (!StartsAt(t, pos, kOpen)) return false;
    g1f = pos + kOpen.size();
    // The name may hold anything, line breaks too: the first place where a
    // size and the close follow ends it.
    for (size_t at = t.find(kSize, g1f + 1); at != Units::npos; at = t.find(kSize, at + 1)) {
      const size_t from = at + kSize.size();
      size_t to = from;
      while (to < t.size() && IsSizeChar(t[to])) ++to;
      // A size that does not parse becomes part of the name and the search goes on: "<quad name=a
      // size=x size=20% />" gives the name "a size=x" and the size "20%".
      if (!IsSize(t, from, to) || !StartsAt(t, to, kClose)) continue;
      g1t = at;
      g2f = from;
      g2t = to;
      end = to + kClose.size();
      return true;
    }
    return false;
  });
}

std::vector<Match> FindEmojiCodes(std::string_view text) {
  return Scan(text, [](Units t, size_t pos, size_t& end, size_t& g1f, size_t& g1t, size_t&,
                       size_t&) {
    if (t[pos] != u'{') return false;
    g1f = pos + 1;
    g1t = DigitsEnd(t, g1f);
    // The length test comes before t[g1t] is read, since the digits may run to the end of the
    // text.
    if (g1t == g1f || g1t >= t.size() || t[g1t] != u'}') return false;
    end = g1t + 1;
    return true;
  });
}

// Writes the form FindSpriteTags reads back, provided the index is not negative: its matcher takes
// digits only.
std::string SpriteTag(int32_t index) {
  return "<sprite=" + std::to_string(index) + ">";
}

std::string EscapeName(std::string_view name) {
  std::string out;
  for (const char c : CommonLang::SanitizeUtf8(name)) {
    out += c;
    // Adds a zero-width space after '<', so "<sprite=1>" in a name no longer matches a tag's
    // opening yet looks the same. Working by bytes is enough, as '<' never occurs inside a
    // multi-byte UTF-8 character.
    if (c == '<') out += "\xE2\x80\x8B";
  }
  return out;
}

}  // namespace EmojiMarkup

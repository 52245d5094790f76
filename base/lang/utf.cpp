/*
 * Converts text between UTF-8 and UTF-16, checks and repairs UTF-8, and reads JSON string escapes.
 * One decoder and one encoder carry the rules for malformed input, and the loops over whole
 * strings are built on them, so counting, validating and converting agree on where a bad sequence
 * ends. The functions keep no state; the position a caller passes by reference carries the
 * progress.
 */
#include "base/lang/utf.h"

namespace CommonLang {

// Takes at least one byte on every path, which is what lets the callers' loops end. For E2 82 AC
// the lead byte gives 2, the next makes it 0x82 and the last 0x20AC.
char32_t DecodeUtf8At(std::string_view text, size_t& pos) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t b0 = byte(pos);
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  int need = 0;
  char32_t cp = 0;
  uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;  // overlong
    if (b0 == 0xED) hi = 0x9F;  // surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;  // overlong
    if (b0 == 0xF4) hi = 0x8F;  // above U+10FFFF
  } else {
    // A stray continuation byte, C0, C1 or F5 and above cannot start a sequence, so it is consumed
    // alone.
    ++pos;
    return kReplacementChar;
  }
  ++pos;
  for (int i = 0; i < need; ++i) {
    if (pos >= text.size()) return kReplacementChar;
    const uint8_t b = byte(pos);
    // The offending byte is not consumed, because it may start the next character: E2 41 gives
    // U+FFFD and then "A".
    if (b < lo || b > hi) return kReplacementChar;  // maximal subpart ends here
    // Just the second byte has a narrowed range; later ones take the full 80 to BF.
    lo = 0x80;
    hi = 0xBF;
    cp = (cp << 6) | (b & 0x3F);
    ++pos;
  }
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  // Replacing bad values before choosing a length keeps the output well-formed whatever the caller
  // passes.
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacementChar;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // Enough for any input, since no sequence yields more units than it has bytes.
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    const char32_t cp = DecodeUtf8At(text, pos);
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600 here; its top ten bits give D83D and its low ten bits DE00.
      const char32_t v = cp - 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      const char32_t cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) +
                          (static_cast<char32_t>(text[i + 1]) - 0xDC00);
      AppendUtf8(out, cp);
      // The pair used two units, so the low one is skipped here.
      ++i;
    } else {
      AppendUtf8(out, u);  // a lone surrogate becomes U+FFFD
    }
  }
  return out;
}

std::string SanitizeUtf8(std::string_view text) {
  if (IsValidUtf8(text)) return std::string(text);
  std::string out;
  // A single bad byte grows to the three bytes of U+FFFD, so the result can be longer than the
  // input.
  out.reserve(text.size() + 8);
  size_t pos = 0;
  while (pos < text.size()) AppendUtf8(out, DecodeUtf8At(text, pos));
  return out;
}

bool IsValidUtf8(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size()) {
    if (static_cast<uint8_t>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const size_t start = pos;
    const char32_t cp = DecodeUtf8At(text, pos);
    // The decoder returns the same value for an error and for a genuine U+FFFD, so the source
    // bytes decide. Length alone would not do: a truncated F0 9F 98 also consumes three bytes.
    if (cp == kReplacementChar) {
      // U+FFFD itself is valid when it was spelt out as EF BF BD.
      if (pos - start != 3 || text.substr(start, 3) != "\xEF\xBF\xBD") return false;
    }
  }
  return true;
}

// Must count as Utf8ToUtf16 writes: one unit per code point, two from U+10000 up, and one for each
// malformed sequence.
int32_t Utf16Length(std::string_view text) {
  int32_t n = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    if (static_cast<uint8_t>(text[pos]) < 0x80) {
      ++pos;
      ++n;
      continue;
    }
    n += DecodeUtf8At(text, pos) >= 0x10000 ? 2 : 1;
  }
  return n;
}

namespace {

// The four hex digits at `at`, or -1.
int32_t JsonUnitAt(std::string_view text, size_t at) {
  // Checked first so that a truncated escape gives -1 instead of a read past the end.
  if (at + 4 > text.size()) return -1;
  int32_t unit = 0;
  for (size_t i = at; i < at + 4; ++i) {
    const char c = text[i];
    const int32_t d = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (d < 0) return -1;
    unit = unit * 16 + d;
  }
  return unit;
}

}  // namespace

// Relies on the caller for the backslash at `pos`, which is not tested here. `out` is appended to,
// not cleared.
bool ReadJsonEscape(std::string_view text, size_t& pos, std::string& out, bool singleQuote) {
  if (pos + 1 >= text.size()) return false;
  const char e = text[pos + 1];
  pos += 2;
  switch (e) {
    case '"': out.push_back('"'); return true;
    case '\\': out.push_back('\\'); return true;
    case '/': out.push_back('/'); return true;
    case 'b': out.push_back('\b'); return true;
    case 'f': out.push_back('\f'); return true;
    case 'n': out.push_back('\n'); return true;
    case 'r': out.push_back('\r'); return true;
    case 't': out.push_back('\t'); return true;
    case '\'':
      if (!singleQuote) return false;
      out.push_back('\'');
      return true;
    case 'u': break;
    default: return false;
  }
  const int32_t unit = JsonUnitAt(text, pos);
  if (unit < 0) return false;
  pos += 4;
  if (unit < 0xD800 || unit > 0xDFFF) {
    AppendUtf8(out, static_cast<char32_t>(unit));
    return true;
  }
  if (unit > 0xDBFF || pos + 2 > text.size() || text[pos] != '\\' || text[pos + 1] != 'u') return false;
  const int32_t low = JsonUnitAt(text, pos + 2);
  // This also catches the -1 that stands for bad or missing hex digits.
  if (low < 0xDC00 || low > 0xDFFF) return false;
  pos += 6;
  AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00));
  return true;
}

}  // namespace CommonLang

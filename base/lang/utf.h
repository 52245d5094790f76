#pragma once

// UTF-8 / UTF-16 conversions. Text is UTF-8 in memory; code that counts,
// indexes or hashes UTF-16 units converts at that point with these helpers.
// Malformed input never fails: each maximal ill-formed subsequence becomes
// one U+FFFD, and an unpaired surrogate becomes U+FFFD too.

#include <cstdint>
#include <string>
#include <string_view>

namespace CommonLang {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the code point at `pos` in `text` and advances `pos` past it.
// REQUIRES: pos < text.size().
char32_t DecodeUtf8At(std::string_view text, size_t& pos);

// Appends the UTF-8 form of `cp` (surrogates and values above U+10FFFF are
// written as U+FFFD).
void AppendUtf8(std::string& out, char32_t cp);

std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(std::u16string_view text);

// Returns `text` with every malformed sequence replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view text);

// Returns true iff `text` is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

// Returns the number of UTF-16 units `text` takes.
int32_t Utf16Length(std::string_view text);

// Reads the JSON string escape at `pos` (its backslash) into `out` as
// UTF-8 and moves `pos` past it: the standard escapes, and \uXXXX where a
// surrogate must be a high one followed by the escape of a low one;
// `singleQuote` also takes \' for a quote. False for anything else, with
// `pos` then of no use.
bool ReadJsonEscape(std::string_view text, size_t& pos, std::string& out, bool singleQuote = false);

// A position in a JSON text, for the readers that take a known, plain
// shape in place and hand anything else to a document reader: the pieces
// they all read alike. Each Read* answers false for text outside the plain
// form; the position is then of no use.
class PlainJsonCursor {
 public:
  explicit PlainJsonCursor(std::string_view text) : mText(text) {}

  size_t Pos() const { return mPos; }

  void SkipBlanks() {
    while (mPos < mText.size()) {
      const char c = mText[mPos];
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
      ++mPos;
    }
  }

  bool Expect(char c) {
    if (mPos >= mText.size() || mText[mPos] != c) return false;
    ++mPos;
    return true;
  }

  // A member name that reads as it stands: no escape, no non-ASCII byte,
  // and no control byte unless `controls` (a reader whose fallback takes
  // them in names).
  bool ReadName(std::string_view& name, bool controls) {
    if (!Expect('"')) return false;
    const size_t start = mPos;
    while (mPos < mText.size()) {
      const auto c = static_cast<unsigned char>(mText[mPos]);
      if (c == '"') {
        name = mText.substr(start, mPos - start);
        ++mPos;
        return true;
      }
      if (c == '\\' || c >= 0x80 || (c < 0x20 && !controls)) return false;
      ++mPos;
    }
    return false;
  }

 protected:
  std::string_view mText;
  size_t mPos = 0;
};

}  // namespace CommonLang

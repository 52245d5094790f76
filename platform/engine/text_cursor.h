#pragma once

// TextCursor: a forward reader over a text for the small hand-written
// parsers of time texts (zone rules, dates). ASCII digits and blanks only.
// The text must outlive the cursor.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Platform::Engine {

class TextCursor {
 public:
  explicit TextCursor(std::string_view text) noexcept : mText(text) {}

  bool AtEnd() const noexcept { return mPos == mText.size(); }
  // The next character; '\0' at the end.
  char Peek() const noexcept { return AtEnd() ? '\0' : mText[mPos]; }
  // Steps over `c` iff it is next.
  bool Eat(char c) noexcept {
    if (AtEnd() || mText[mPos] != c) return false;
    ++mPos;
    return true;
  }
  // Steps over blanks; returns how many.
  size_t SkipBlanks() noexcept {
    const size_t start = mPos;
    while (!AtEnd() && std::isspace(static_cast<unsigned char>(mText[mPos])) != 0) ++mPos;
    return mPos - start;
  }
  // Reads `minDigits` to `maxDigits` (at most 18) digits into `value` and
  // returns how many; returns 0 with the cursor unchanged when fewer than
  // `minDigits` are there.
  int Digits(int64_t& value, int minDigits, int maxDigits) noexcept {
    const size_t start = mPos;
    int64_t v = 0;
    int n = 0;
    while (n < maxDigits && std::isdigit(static_cast<unsigned char>(Peek())) != 0) {
      v = v * 10 + (mText[mPos++] - '0');
      ++n;
    }
    if (n < minDigits || n == 0) {
      mPos = start;
      return 0;
    }
    value = v;
    return n;
  }

 private:
  std::string_view mText;
  size_t mPos = 0;
};

}  // namespace Platform::Engine

#pragma once

// ChineseToLetters: the initial-letter index of a name, for sorting and
// grouping friends: ASCII stays, each Chinese character of the GB2312
// level-one set gives its capital initial, any other double-byte character
// gives "#". The name goes through code page 936 (glibc iconv "CP936");
// a character the code page cannot hold gives "#" as well.
//
// Threading: any (each call opens its own converter).

#include <string>
#include <string_view>

class ChineseToLetters {
 public:
  static std::string GetCodstring(std::string_view UnName);
  // The letter of the two-byte code `code` (first byte × 256 + second),
  // '#' outside every range.
  static char LetterOfCode(int code) noexcept;
};

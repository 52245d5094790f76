#pragma once
// CensoreWordTools: the censored-word trie and the masking over it. The
// trie holds the first letters of all words; InitAllConsoreWords adds the
// words of the local censored-word table (LocalTables::censorWordsList),
// and nothing is ever removed. A word is found with at most one other
// character between two of its letters (CharMatch), the first word end
// reached stops a match, and every matched letter becomes "*"; characters
// are 16-bit text units compared exactly, without any normalisation.
// While the censored-word table has not loaded (LocalTables::
// censorWordsError) the filter fails closed: every letter becomes "*", so
// no text passes unchecked.
//
// Threading: main thread only. The masking runs on the caller's thread and
// calls back before it returns.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "base/lang/str.h"
#include "config/censore_char.h"

class CensoreWordTools {
 public:
  // (the text's 16-bit characters, index of the previous matched letter,
  // index of the candidate letter; indexes from 0) -> whether the candidate
  // may follow. Scripts get the characters as a list of integers.
  using DelegateCharMatch =
      std::function<bool(const std::vector<uint16_t>& chars, int32_t startIndex, int32_t findIndex)>;
  using CensorCallback = std::function<void(const CommonLang::Str& text)>;

  CensoreWordTools() = delete;

  // The first letters of all words.
  static inline CensoreChar::SubCharMap allConsoreChars;
  // Replaces the distance rule when set; nothing native installs it
  // (scripts may: CensoreWordTools.OnCharMatch).
  static inline DelegateCharMatch OnCharMatch;

  // Adds every word of the local censored-word table, in table order; an
  // empty word is skipped, and a one-letter word marks no word end.
  static void InitAllConsoreWords();
  // Calls `callback` with `text`, every letter of each word found in it
  // set to "*" (the text itself when nothing is found; every letter
  // without the table), before returning. A null or empty text returns at
  // once without calling back.
  static void FormatCensorWord(const CommonLang::Str& text, const CensorCallback& callback);
  // OnCharMatch's answer when it is set; otherwise true iff at most one
  // other character stands between the two letters.
  static bool CharMatch(std::u16string_view chars, int32_t startIndex, int32_t findIndex);
};

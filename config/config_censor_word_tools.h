#pragma once
// ConfigCensorWordTools: the censored-word filter as screens and scripts
// call it. The masking is CensoreWordTools'; CheckCensorWord tells whether
// a text holds a masked letter. The two word lists are the script layer's
// to set and read; the filter does not use them.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "config/censore_word_tools.h"

class ConfigCensorWordTools {
 public:
  using WordGroups = CommonLang::Ref<CommonLang::List<std::vector<CommonLang::Str>>>;
  using WordCharGroups = CommonLang::Ref<CommonLang::List<std::vector<std::vector<uint16_t>>>>;

  ConfigCensorWordTools() = delete;

  // Word groups, each an array of words.
  static inline WordGroups AllCensorWords = std::make_shared<WordGroups::element_type>();
  // For each group, each word's 16-bit characters (as numbers).
  static inline WordCharGroups AllCensorWordChars = std::make_shared<WordCharGroups::element_type>();

  // CensoreWordTools::FormatCensorWord.
  static void FormatCensorWord(const CommonLang::Str& text, const CensoreWordTools::CensorCallback& callback) {
    CensoreWordTools::FormatCensorWord(text, callback);
  }
  // Returns true iff `content` contains "*".
  static bool CheckCensorWord(const CommonLang::Str& content) {
    return content.view().find('*') != std::string_view::npos;
  }
};

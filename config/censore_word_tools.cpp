/*
 * Loads the censored words into a trie and masks them in texts. InitAllConsoreWords must run
 * before FormatCensorWord can find anything; the masking tries every position as a word's first
 * letter, lets CensoreChar::IsMatch follow the rest and reports through the callback.
 */
#include "config/censore_word_tools.h"

#include <memory>
#include <string>
#include <vector>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/pools/list_object_pool.h"
#include "config/local_tables.h"

void CensoreWordTools::InitAllConsoreWords() {
  const ConfigTableList<CensorWordsConfig> rows = LocalTables::censorWordsList;
  if (rows == nullptr) return;
  for (const CommonLang::Ref<CensorWordsConfig>& row : *rows) {
    if (row == nullptr || row->CensorWords.IsNullOrEmpty()) continue;
    const std::u16string chars = row->CensorWords.ToUtf16();
    std::unique_ptr<CensoreChar>& root = allConsoreChars[chars[0]];
    if (root == nullptr) root = std::make_unique<CensoreChar>(chars[0]);
    CensoreChar* node = root.get();
    for (size_t j = 1; j < chars.size(); ++j) {
      // An existing child is reused, so words with a common start share nodes and loading the
      // table again adds nothing.
      node->AppendSubChar(chars[j]);
      node = node->SubChar(chars[j]);
      if (j == chars.size() - 1) node->isFinalChar = true;
    }
  }
}

void CensoreWordTools::FormatCensorWord(const CommonLang::Str& text, const CensorCallback& callback) {
  if (text.IsNullOrEmpty()) return;
  std::u16string chars = text.ToUtf16();
  if (!LocalTables::censorWordsError.empty()) {
    if (callback) callback(CommonLang::Str::FromUtf16(std::u16string(chars.size(), u'*')));
    return;
  }
  auto matches = CommonLang::ListObjectPool<CommonLang::Ref<CommonLang::List<int32_t>>>::AllocAutoRelease();
  auto positions = CommonLang::ListObjectPool<int32_t>::AllocAutoRelease();
  const auto size = static_cast<int32_t>(chars.size());
  for (int32_t i = 0; i < size; ++i) {
    // A failed walk leaves its positions behind, so the list is emptied for each start.
    positions->Clear();
    const auto root = allConsoreChars.find(chars[static_cast<size_t>(i)]);
    if (root == allConsoreChars.end()) continue;
    positions->Add(i);
    if (root->second->IsMatch(chars, i, *positions))
      matches->Add(std::make_shared<CommonLang::List<int32_t>>(*positions));
  }
  if (matches->Count() == 0) {
    if (callback) callback(text);
    return;
  }
  // Masking waits until all starts are tried. With "ab" and "bc" in the trie, "abc" becomes "***";
  // masking at once would hide the b from the second word.
  for (const CommonLang::Ref<CommonLang::List<int32_t>>& match : *matches) {
    for (const int32_t at : *match) chars[static_cast<size_t>(at)] = u'*';
  }
  if (callback) callback(CommonLang::Str::FromUtf16(chars));
}

bool CensoreWordTools::CharMatch(std::u16string_view chars, int32_t startIndex, int32_t findIndex) {
  // A copy: the hook may replace itself.
  if (const DelegateCharMatch hook = OnCharMatch)
    return hook(std::vector<uint16_t>(chars.begin(), chars.end()), startIndex, findIndex);
  // From index 4, a letter at 6 passes and one at 7 does not.
  return findIndex - startIndex < 3;
}

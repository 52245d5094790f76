/*
 * Grows the censored-word trie letter by letter and follows it through a text. AppendSubChar and
 * SubChar build and read the child maps, and IsMatch walks down from a node, asking
 * CensoreWordTools::CharMatch whether each found letter is near enough.
 */
#include "config/censore_char.h"

#include "config/censore_word_tools.h"

void CensoreChar::AppendSubChar(char16_t c) {
  if (subChars == nullptr) subChars = std::make_unique<SubCharMap>();
  // Nodes sit behind unique_ptr, so pointers to them survive a rehash of the map.
  std::unique_ptr<CensoreChar>& child = (*subChars)[c];
  if (child == nullptr) child = std::make_unique<CensoreChar>(c);
}

CensoreChar* CensoreChar::SubChar(char16_t c) const {
  if (subChars == nullptr) return nullptr;
  const auto found = subChars->find(c);
  return found != subChars->end() ? found->second.get() : nullptr;
}

bool CensoreChar::IsMatch(std::u16string_view chars, int32_t index, CommonLang::List<int32_t>& findResult) const {
  const auto size = static_cast<int32_t>(chars.size());
  const bool distanceRule = !CensoreWordTools::OnCharMatch;
  const CensoreChar* node = this;
  for (;;) {
    // With the word "bad" and the text "xb.ad", the caller has added 1; the walk adds 3 and 4,
    // then 4 again here.
    if (node->subChars == nullptr || node->subChars->empty() || node->isFinalChar) {
      findResult.Add(index);
      return true;
    }
    const CensoreChar* next = nullptr;
    int32_t at = index + 1;
    for (; at < size; ++at) {
      // Past two positions the distance rule refuses every later letter
      // too, so the scan to the end could only fail.
      if (distanceRule && at - index >= 3) return false;
      const CensoreChar* child = node->SubChar(chars[static_cast<size_t>(at)]);
      if (child == nullptr) continue;
      findResult.Add(at);
      if (CensoreWordTools::CharMatch(chars, index, at)) {
        next = child;
        break;
      }
    }
    if (next == nullptr) return false;
    node = next;
    index = at;
  }
}

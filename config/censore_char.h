#pragma once
// CensoreChar: one letter of the censored-word trie (CensoreWordTools).
// Letters are 16-bit text units compared exactly. A node owns its children;
// the trie only grows.

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "base/lang/list.h"

class CensoreChar {
 public:
  // Looked up, never walked: the order of the letters is never seen.
  using SubCharMap = std::unordered_map<char16_t, std::unique_ptr<CensoreChar>>;

  explicit CensoreChar(char16_t c) : character(c) {}
  CensoreChar(const CensoreChar&) = delete;
  CensoreChar& operator=(const CensoreChar&) = delete;

  // Adds a child for `c` unless there is one.
  void AppendSubChar(char16_t c);
  // Returns the child for `c`, or null.
  CensoreChar* SubChar(char16_t c) const;

  // Whether a word goes on from this node, whose letter stands at `index`
  // of `chars`: true once a node that ends a word, or has no children, is
  // reached, adding that node's position (again) to `findResult`. Each step
  // takes the first later character that is any child of the node (adding
  // its position) and goes on from it when CensoreWordTools::CharMatch
  // allows the distance; otherwise it scans on. False at the end of the
  // text.
  bool IsMatch(std::u16string_view chars, int32_t index, CommonLang::List<int32_t>& findResult) const;

  char16_t character;
  std::unique_ptr<SubCharMap> subChars;  // absent until the first child
  bool isFinalChar = false;
};

#pragma once

// The order of names wherever the system sorts them (members, types, tree
// children, categories): letters without regard to case first, then, when
// two names are alike but for case, lower case before upper case; a name
// before any longer name it begins; digits as characters (10 before 2);
// punctuation and '_' before digits, digits before letters. A fixed rule,
// never the process locale, so every device sorts alike.

#include <string>
#include <string_view>

#include "base/lang/str.h"

namespace CommonLang {

// Returns <0, 0 or >0.
int CompareNames(std::string_view a, std::string_view b);
// Null sorts before any text.
int CompareNames(const Str& a, const Str& b);
inline int CompareNames(const std::string& a, const std::string& b) {
  return CompareNames(std::string_view(a), std::string_view(b));
}
inline int CompareNames(const char* a, const char* b) { return CompareNames(std::string_view(a), std::string_view(b)); }

}  // namespace CommonLang

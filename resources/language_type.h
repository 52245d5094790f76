#pragma once

// The client's text languages; the member names are the stored language
// names.

#include <cstdint>
#include <string>

namespace CommonLang {
class Str;
}

namespace Resource {

enum class LanguageType : int32_t {
  CN = 0,
  CN_HK = 1,
  EN = 2,
};

// Returns the language a settings text names: the text upper-cased, where
// "CN-HK" gives CN_HK, an empty (or null) text CN, and any other text is
// read as a member name ("CN_HK" also gives CN_HK). A text that names no
// member gives CN and one engine error line.
LanguageType ToLanguageType(const CommonLang::Str& key);

// Returns the member name of `type` ("CN", "CN_HK" or "EN"), the value in
// decimal for any other.
std::string LanguageTypeName(LanguageType type);

}  // namespace Resource

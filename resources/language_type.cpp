/*
 * Converts between settings texts and LanguageType values, and the name of each listed language
 * reads back as the same value.
 */
#include "resources/language_type.h"

#include <cctype>

#include "base/lang/str.h"
#include "game_utils/fun.h"
#include "platform/engine/engine_log.h"

namespace Resource {

LanguageType ToLanguageType(const CommonLang::Str& key) {
  std::string text = key.str();
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The hyphen form returns before the log line, so it leaves no trace there.
  if (text == "CN-HK") return LanguageType::CN_HK;
  if (text.empty()) text = "CN";
  Fun::OutputLog(3, "LanguageType = " + text);
  if (text == "CN") return LanguageType::CN;
  if (text == "CN_HK") return LanguageType::CN_HK;
  if (text == "EN") return LanguageType::EN;
  Platform::Engine::EngineLog::Error("No language is named " + text + "; CN is used");
  return LanguageType::CN;
}

std::string LanguageTypeName(LanguageType type) {
  switch (type) {
    case LanguageType::CN: return "CN";
    case LanguageType::CN_HK: return "CN_HK";
    case LanguageType::EN: return "EN";
  }
  // Reached for a number cast to the enum without a member: 7 gives "7".
  return std::to_string(static_cast<int32_t>(type));
}

}  // namespace Resource

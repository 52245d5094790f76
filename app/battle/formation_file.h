#pragma once

// Formation files: one side's line-up for a battle as a small JSON object.
//
//   { "Index": 0,
//     "Units": [ { "TemplateID": 1003, "Index": 0, "Level": 1,
//                  "EnterFormateIndex": 0,
//                  "Prop": { "InitHP": 3200 } }, ... ] }
//
// "Index" (the wave, default 0) and per unit "Level" (default 1), "Name"
// and "Prop" are optional. "Prop" overrides attributes of the unit
// template's battle record (a copy of it, so the template stays as it
// is): Lv, InitHP, Atk, Def, CriRate. The home side enters by Index, the
// visiting side by -Index. Unknown members are refused, so a misspelt
// field does not pass silently.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/lang/object.h"
#include "battle_rules/scenes/formation.h"

namespace CommonAI::Zone {
class TemplateManager;
}

namespace tolvane {

// Bad or unreadable formation data; the message names the file and the
// field.
class FormationFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A line-up is a few dozen units; the limit keeps a mistaken file from
// being read whole.
inline constexpr size_t kMaxFormationFileBytes = 1u << 20;

// Checked reads of a named JSON document's members; every failure is a
// FormationFileError "<name>: <field>: <problem>".
class JsonFields {
 public:
  explicit JsonFields(std::string name) : mName(std::move(name)) {}

  [[noreturn]] void Fail(const std::string& field, const std::string& problem) const;
  void OnlyMembers(const nlohmann::json& object, const std::string& field,
                   std::initializer_list<std::string_view> allowed) const;
  int64_t Integer(const nlohmann::json& object, const std::string& field, std::string_view key, int64_t min,
                  int64_t max) const;
  int32_t S32(const nlohmann::json& object, const std::string& field, std::string_view key) const;
  int32_t S32Or(const nlohmann::json& object, const std::string& field, std::string_view key,
                int32_t fallback) const;
  nlohmann::json Parse(std::string_view text) const;
  static std::string Join(const std::string& field, std::string_view key);

 private:
  std::string mName;
};

// The whole of a regular file of at most `maxBytes` (links followed).
std::string ReadLimitedFile(const std::filesystem::path& file, size_t maxBytes);

// Reads a regular file of at most kMaxFormationFileBytes (links followed).
// `templates` is needed only by views with "Prop".
CommonLang::Ref<HalvoCommon::Formation> ReadFormationFile(const std::filesystem::path& file,
                                                          const CommonAI::Zone::TemplateManager* templates);
// `name` is used in messages.
CommonLang::Ref<HalvoCommon::Formation> FormationFromJson(const nlohmann::json& root, const std::string& name,
                                                          const CommonAI::Zone::TemplateManager* templates);
CommonLang::Ref<HalvoCommon::Formation> ParseFormation(std::string_view text, const std::string& name,
                                                       const CommonAI::Zone::TemplateManager* templates);

}  // namespace tolvane

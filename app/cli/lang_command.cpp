/*
 * Runs the language step once in this process and reports which language was picked and what was
 * loaded. RunLangCommand first swaps process-wide state through LangCmdScope: the built-in
 * resources, the preference store and the local tables. It then loads GameSetting, hands its
 * language to ResMain, and answers the optional id and mask queries from the tables now in place.
 * The queries must run while the scope lives, because its destructor empties those tables. Results
 * go both to the JSON and to the text lines.
 */
#include "app/cli/lang_command.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/lang/str.h"
#include "config/censore_word_tools.h"
#include "config/config_censor_word_tools.h"
#include "config/local_tables.h"
#include "frame/game_setting.h"
#include "frame/ports/builtin_resources.h"
#include "platform/device/preferences.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/resource_root.h"
#include "resources/language_type.h"
#include "resources/ports/local_tables_port.h"
#include "resources/res_main.h"
#include "tolvane_paths.h"

namespace tolvane {
namespace {

namespace Device = Platform::Device;
namespace Engine = Platform::Engine;

// What the command installs in the process, put back however it ends; the
// tables and the trie it filled are emptied again.
class LangCmdScope {
 public:
  // Each install call hands back what it replaced, and the member keeps that for the destructor.
  // The language and suffix are only read here.
  explicit LangCmdScope(const std::filesystem::path& folder)
      : mOldBuiltins(SetBuiltinResources(std::make_shared<Engine::FolderResourceRoot>(folder))),
        mOldPreferences(Device::InstallPreferences(Device::NewMemoryPreferences())),
        mOldTables(Resource::LocalTablesPort::Install(std::make_shared<LocalTables>())),
        mOldLanguage(Resource::ResMain::Instance().language),
        mOldSuffix(Resource::ResMain::LanguageSuffix) {}
  // Undoes the constructor in reverse order. The static tables and the word trie are left empty,
  // not refilled with what they held before the run.
  ~LangCmdScope() {
    Resource::ResMain::LanguageSuffix = mOldSuffix;
    Resource::ResMain::Instance().language = mOldLanguage;
    LocalTables::Clear();
    CensoreWordTools::allConsoreChars.clear();
    Resource::LocalTablesPort::Install(mOldTables);
    Device::InstallPreferences(mOldPreferences);
    SetBuiltinResources(mOldBuiltins);
  }
  LangCmdScope(const LangCmdScope&) = delete;
  LangCmdScope& operator=(const LangCmdScope&) = delete;

 private:
  std::shared_ptr<const Engine::ResourceRoot> mOldBuiltins;
  std::shared_ptr<Device::Preferences> mOldPreferences;
  std::shared_ptr<Resource::ILocalTables> mOldTables;
  Resource::LanguageType mOldLanguage;
  std::string mOldSuffix;
};

// A null text becomes JSON null, while an empty one stays a string, so a reader can tell a missing
// text from a blank one.
nlohmann::json LangCmdText(const CommonLang::Str& text) {
  return text.IsNull() ? nlohmann::json() : nlohmann::json(text.str());
}

}  // namespace

std::filesystem::path DefaultLangFolder() { return std::filesystem::path(TOLVANE_TESTDATA) / "app" / "res"; }

int RunLangCommand(const LangCommandOptions& options, CommandOutput& out) {
  const std::filesystem::path folder = options.folder.empty() ? DefaultLangFolder() : options.folder;
  if (!std::filesystem::is_directory(folder)) throw std::runtime_error("no built-in resources folder " + folder.string());

  // Declared before the scope, so the capture already runs while the scope installs its parts.
  Engine::LogCapture log;
  LangCmdScope scope(folder);
  // Must follow the scope, which put the in-memory store in place, and precede the load. Without
  // an option the preference stays unset.
  if (options.language) Device::CurrentPreferences().SetString("Language", *options.language);
  GameSetting::Load();
  Resource::ResMain& main = Resource::ResMain::Instance();
  main.InitLanguage(GameSetting::Language);
  if (!LocalTables::censorWordsError.empty()) throw std::runtime_error(LocalTables::censorWordsError);

  nlohmann::json& json = out.Json();
  const std::string name = Resource::LanguageTypeName(main.language);
  const std::string table = LocalTables::PathOf<LocalLanguageConfig>();
  json["folder"] = folder.generic_string();
  json["setting"] = GameSetting::Language;
  json["language"] = name;
  json["suffix"] = Resource::ResMain::LanguageSuffix;
  json["table"] = table;
  json["texts"] = LocalTables::localLanguageDic->Count();
  json["words"] = LocalTables::censorWordsList->Count();
  out.Line(fmt::format("language {} (from \"{}\"), suffix \"{}\": {} local text(s) from {}, {} censored word(s)", name,
                       GameSetting::Language, Resource::ResMain::LanguageSuffix,
                       LocalTables::localLanguageDic->Count(), table, LocalTables::censorWordsList->Count()));

  // Only a missing local text counts, so the result is 0 or 1. Masking and logged problems are
  // printed but leave it unchanged.
  int failures = 0;
  if (options.id) {
    const CommonLang::Str text = Resource::ResMain::LocalLanguage(*options.id);
    json["id"] = *options.id;
    json["text"] = LangCmdText(text);
    out.Line(text.IsNull() ? fmt::format("local text {}: none", *options.id)
                           : fmt::format("local text {}: {}", *options.id, text.str()));
    if (text.IsNull()) {
      out.Fail(fmt::format("no local text {}", *options.id));
      ++failures;
    }
  }
  if (options.mask) {
    // Stays null unless the callback is called before FormatCensorWord returns; null is printed as
    // nothing to mask.
    CommonLang::Str masked;
    ConfigCensorWordTools::FormatCensorWord(CommonLang::Str(*options.mask),
                                            [&masked](const CommonLang::Str& text) { masked = text; });
    // Tests the masked result, not the text passed in.
    const bool censored = ConfigCensorWordTools::CheckCensorWord(masked);
    json["mask"] = {{"text", *options.mask}, {"masked", LangCmdText(masked)}, {"censored", censored}};
    out.Line(masked.IsNull() ? std::string("masked: nothing to mask")
                             : fmt::format("masked: {}{}", masked.str(), censored ? " (holds a masked letter)" : ""));
  }

  std::vector<std::string> problems;
  for (const Engine::LogEntry& entry : log.Entries()) {
    // Plain log entries are dropped; warnings and errors are kept with their type in front.
    if (entry.type == Engine::LogType::Log) continue;
    problems.push_back(std::string(Engine::LogTypeName(entry.type)) + ": " + entry.text);
  }
  json["log"] = problems;
  for (const std::string& line : problems) out.Line(line);
  return failures;
}

}  // namespace tolvane

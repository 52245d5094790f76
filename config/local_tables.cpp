/*
 * Loads two built-in JSON tables into static lists and maps and records whether the censored words
 * arrived whole. LoadLocalConfig calls Load, which derives the path and lets loadJson read, bind
 * and hand the rows to a callback that stores them. Failures do not leave loadJson as the
 * exceptions it catches; they become one logged line, also kept in a shared string that
 * LoadLocalConfig clears before the censored-word load and reads after it.
 */
#include "config/local_tables.h"

#include <exception>
#include <memory>
#include <optional>
#include <string_view>

#include "base/lang/exceptions.h"
#include "config/censore_word_tools.h"
#include "config/config_binder.h"
#include "config/config_main_internal.h"
#include "frame/ports/builtin_resources.h"
#include "platform/engine/engine_log.h"
#include "resources/res_main.h"

namespace {

// The line logged last, for the load that wants to keep it.
std::string& LocalTablesLastError() {
  // One string shared by all tables, so it names the last failure of any load until someone clears
  // it.
  static std::string line;
  return line;
}

void LocalTablesError(const std::string& path, std::string_view message) {
  LocalTablesLastError() = "Error parsing JSON from " + path + ": " + std::string(message);
  Platform::Engine::EngineLog::Error(LocalTablesLastError());
}

// The list a load handed over, or an empty one for a missing table.
template <class T>
ConfigTableList<T> LocalTablesOrEmpty(const ConfigTableList<T>& list) {
  // Passes a present list through without copying its rows.
  return list != nullptr ? list : std::make_shared<typename ConfigTableList<T>::element_type>();
}

}  // namespace

template <class T>
std::string LocalTables::PathOf() {
  std::string name = ConfigTypeOf<T>().name;
  // "LocalLanguageConfig" loses the six letters at 13 and becomes "LocalLanguage". The folder
  // prefix is added after the loop, or its own "Config" would be erased too.
  for (std::size_t at; (at = name.find("Config")) != std::string::npos;) name.erase(at, 6);
  if (name == "Language" || name == "LocalLanguage") name += Resource::ResMain::LanguageSuffix;
  return "Config/Json/" + name;
}

template <class T>
void LocalTables::Load(const ListCallback<T>& callback) {
  loadJson<T>(PathOf<T>(), callback);
}

template <class T>
void LocalTables::loadJson(const std::string& path, const ListCallback<T>& callback) {
  std::optional<std::string> text;
  try {
    text = BuiltinResources().LoadText(path);
  } catch (const CommonLang::Exception& e) {
    LocalTablesError(path, e.Message());
    // Leaves without calling back, so the tables keep their earlier content; a missing resource
    // instead goes on with a null list.
    return;
  }
  ConfigTableList<T> list;
  if (!text) {
    LocalTablesError(path, "no such built-in resource");
  } else {
    const ConfigTypeInfo& type = ConfigTypeOf<T>();
    // Rows are bound into a fresh list, so a failure halfway never reaches the callback.
    auto rows = std::make_shared<typename ConfigTableList<T>::element_type>();
    const ConfigBindResult bound =
        BindConfigRows(type.name, type, *text, rows.get(), &config_detail::ConfigMainAppendRow<T>);
    if (!bound.ok) {
      LocalTablesError(path, bound.error);
      return;
    }
    if (bound.isNull) {
      LocalTablesError(path, "the text is null");
    } else {
      list = std::move(rows);
    }
  }
  try {
    // Inside the try because callbacks build maps, and ConvertToDic throws on a key seen twice.
    if (callback) callback(list);
  } catch (const CommonLang::Exception& e) {
    LocalTablesError(path, e.Message());
  } catch (const std::exception& e) {
    LocalTablesError(path, e.what());
  }
}

void LocalTables::LoadLocalConfig() {
  Load<LocalLanguageConfig>([](const ConfigTableList<LocalLanguageConfig>& list) {
    // The assignment happens after ConvertToDic returns, so a throw keeps the previous map.
    localLanguageDic = ConvertToDic(LocalTablesOrEmpty(list), [](const LocalLanguageConfig& row) { return row.ID; });
  });
  // Only a table that read whole counts: an empty filter would pass every
  // word.
  bool censorRead = false;
  // Drops an error left by the language table, which would otherwise be reported as the censored
  // words' error.
  LocalTablesLastError().clear();
  Load<CensorWordsConfig>([&censorRead](const ConfigTableList<CensorWordsConfig>& list) {
    censorWordsList = LocalTablesOrEmpty(list);
    censorWordsDic = ConvertToDic(censorWordsList, [](const CensorWordsConfig& row) { return row.ID; });
    // Set last: a duplicate key throws on the line above and leaves this false, and a null list
    // gives false as well.
    censorRead = list != nullptr;
  });
  censorWordsError.clear();
  if (!censorRead) {
    censorWordsError = LocalTablesLastError();
    if (censorWordsError.empty()) censorWordsError = PathOf<CensorWordsConfig>() + " did not load";
  }
  // Runs after a failed load too, once the list and the error line are both settled.
  CensoreWordTools::InitAllConsoreWords();
}

std::optional<CommonLang::Str> LocalTables::FindLocalLanguage(int32_t languageId) const {
  if (localLanguageDic == nullptr) return std::nullopt;
  const CommonLang::Ref<LocalLanguageConfig>* row = localLanguageDic->Find(languageId);
  if (row == nullptr || *row == nullptr) return std::nullopt;
  // A found row gives a filled optional whatever its Value holds; nullopt means there is no such
  // row.
  return (*row)->Value;
}

void LocalTables::Clear() {
  // Puts new objects in place instead of emptying the old ones, so a holder of an earlier table
  // keeps its rows.
  localLanguageDic = std::make_shared<ConfigTableDic<int32_t, LocalLanguageConfig>::element_type>();
  censorWordsList = LocalTablesOrEmpty<CensorWordsConfig>(nullptr);
  censorWordsDic = std::make_shared<ConfigTableDic<int32_t, CensorWordsConfig>::element_type>();
  censorWordsError.clear();
}

// The templates are defined in this source file, so other files can link only against the row
// types listed here; a new one needs its own three lines.
template std::string LocalTables::PathOf<LocalLanguageConfig>();
template std::string LocalTables::PathOf<CensorWordsConfig>();
template void LocalTables::Load<LocalLanguageConfig>(const ListCallback<LocalLanguageConfig>&);
template void LocalTables::Load<CensorWordsConfig>(const ListCallback<CensorWordsConfig>&);
template void LocalTables::loadJson<LocalLanguageConfig>(const std::string&, const ListCallback<LocalLanguageConfig>&);
template void LocalTables::loadJson<CensorWordsConfig>(const std::string&, const ListCallback<CensorWordsConfig>&);

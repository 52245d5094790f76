#pragma once
// LocalTables: the resource boot's two local tables, read straight from the
// built-in resources (BuiltinResources(), where the channel file is) before
// any download: the local language texts of Resource::ResMain's
// LanguageSuffix and the censored words, from which the censored-word trie
// is built. The config layer installs them as Resource::LocalTablesPort.
//
// The small loader here differs from ConfigMain's: it reads at once, never
// through bundles; it calls none of the script layer's hooks; the caller
// picks the key; and its one error text is "Error parsing JSON from "
// + path + ": " + the message. A table that is missing (or the JSON text
// `null`) is logged so and left empty; one that does not read, or holds a
// key twice, leaves its map as it was (the censored-word list is then
// already replaced).
//
// The censored-word table fails closed: when it does not load (missing,
// `null`, unreadable, a key twice), censorWordsError keeps the error line,
// the filter refuses every text (CensoreWordTools), and the start and the
// commands that load the table fail with that line.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "base/lang/str.h"
#include "config/config_main.h"
#include "config/config_rows.h"
#include "resources/ports/local_tables_port.h"

class LocalTables final : public Resource::ILocalTables {
 public:
  template <class T>
  using ListCallback = std::function<void(const ConfigTableList<T>& list)>;

  // Empty until the first load; replaced whole by each.
  static inline ConfigTableDic<int32_t, LocalLanguageConfig> localLanguageDic =
      std::make_shared<ConfigTableDic<int32_t, LocalLanguageConfig>::element_type>();
  static inline ConfigTableList<CensorWordsConfig> censorWordsList =
      std::make_shared<ConfigTableList<CensorWordsConfig>::element_type>();
  static inline ConfigTableDic<int32_t, CensorWordsConfig> censorWordsDic =
      std::make_shared<ConfigTableDic<int32_t, CensorWordsConfig>::element_type>();
  // The error line of the censored-word table's last load, naming its file;
  // empty when it read, and after Clear.
  static inline std::string censorWordsError;

  // Replaces localLanguageDic from "Config/Json/LocalLanguage" + the
  // language suffix, then censorWordsList and censorWordsDic from
  // "Config/Json/CensorWords", and adds the words to the trie.
  void LoadLocalConfig() override;
  std::optional<CommonLang::Str> FindLocalLanguage(int32_t languageId) const override;

  // Returns "Config/Json/" + T's name with every "Config" removed, followed
  // by the language suffix for "Language" and "LocalLanguage".
  template <class T>
  static std::string PathOf();
  // loadJson of PathOf<T>().
  template <class T>
  static void Load(const ListCallback<T>& callback);
  // Reads the built-in JSON table at `path` and calls `callback` once with
  // its rows, or with no list (after an error line) when there is no such
  // resource or its text is `null`. Text that does not read, and an error
  // thrown by `callback`, are logged and end the load.
  template <class T>
  static void loadJson(const std::string& path, const ListCallback<T>& callback);
  // ConfigMain::ConvertToDic: a map keyed by `pick(row)` under the config
  // maps' comparer; throws for a key seen twice.
  template <class Row, class Pick>
  static auto ConvertToDic(const ConfigTableList<Row>& list, Pick pick) {
    return ConfigMain::ConvertToDic(list, std::move(pick));
  }

  // Empties the three tables and forgets censorWordsError.
  static void Clear();
};

#pragma once
// ConfigMain: the config tables of the client. Each registered table is held
// in one static list (the rows in file order) and one static map from the
// table's key to the same row objects; `constant` holds the Constant table's
// one record. All are unset until a table is stored and stay for the life
// of the process. Main thread only; nothing here is locked.
//
// The per-table statics and store steps are generated from
// config/schema/registry.json into config_main_tables.inc.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/containers/hash_map.h"
#include "base/lang/exceptions.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "config/config_binder.h"
#include "config/config_enums.h"
#include "config/config_rows.h"
#include "config/enum_comparer.h"

struct ConstantConfig;

// A table's list: null until stored, and again after a null text.
template <class Row>
using ConfigTableList = CommonLang::Ref<CommonLang::List<CommonLang::Ref<Row>>>;

// A table's map from key to row, compared by EnumComparer.
template <class K, class Row>
using ConfigTableDic = CommonLang::Ref<CommonLang::HashMap<K, CommonLang::Ref<Row>, EnumComparer>>;

// One registered table, for the loader.
struct ConfigTableEntry {
  const char* name;      // the row type's name
  const char* fileName;  // the row type's name with "Config" removed
  // The asset's name takes the language suffix behind the file name.
  bool languageSuffix;
  // Binds `text` (a JSON array of rows) and hands the list to the table's
  // store step. Text that does not bind changes nothing and comes back as
  // the result's error; an error of the store step is thrown.
  ConfigBindResult (*store)(std::string_view text);
};

class ConfigMain {
 public:
  ConfigMain() = delete;

  // The Constant table's one record; null until it is stored.
  static CommonLang::Ref<ConstantConfig> constant;

  // Returns a map from `pick(row)` to each row of `list`, in list order, or
  // null when `list` is null. Throws DuplicateKeyException for a key that is
  // already in the map, NullReferenceException for a null row and
  // ArgumentNullException for an absent text key.
  template <class Row, class Pick>
  static auto ConvertToDic(const ConfigTableList<Row>& list, Pick pick)
      -> ConfigTableDic<std::decay_t<std::invoke_result_t<Pick&, const Row&>>, Row> {
    using Key = std::decay_t<std::invoke_result_t<Pick&, const Row&>>;
    if (list == nullptr) return nullptr;
    auto dic = std::make_shared<CommonLang::HashMap<Key, CommonLang::Ref<Row>, EnumComparer>>(list->Count(),
                                                                                             EnumComparer());
    for (const CommonLang::Ref<Row>& row : *list) {
      if (row == nullptr) throw CommonLang::NullReferenceException();
      dic->Add(pick(*row), row);
    }
    return dic;
  }

  // Binds `text` into rows of `Row` and stores them through `Store`. A
  // `null` text stores no list, which leaves both list and map null.
  // Instantiated once per registered table, beside its store step.
  template <class Row>
  static ConfigBindResult StoreText(std::string_view text);

  // Returns the registered tables in registration order.
  static std::span<const ConfigTableEntry> RegisteredTables();

  // Returns the asset path of `entry`: "Config/Json/{0}" formatted with its
  // file name, followed by `languageSuffix` where the entry takes it.
  static std::string AssetPath(const ConfigTableEntry& entry, std::string_view languageSuffix);

#include "config/config_main_tables.inc"
};

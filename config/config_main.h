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
#include <functional>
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
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

struct ConstantConfig;
class AssetLoader;
namespace Platform::Engine {
class ComponentRegistry;
}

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

class ConfigMain : public Platform::Engine::Behaviour {
 public:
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

  // --- Loader: the engine component that loads the tables at the first load (config_main_loader.cpp) ---
 public:
  // Hooks the script layer installs; each takes the table's file name.
  using HandlerUseNativeConfigLoad = std::function<bool(const std::string& fileName)>;
  using HandlerHasLoadedConfig = std::function<bool(const std::string& fileName)>;
  using HandlerStartLoadConfig = std::function<void()>;
  using FuncIdPartFunc = std::function<void()>;

  // One registered table not yet requested.
  struct LoadTask {
    const char* type = nullptr;  // the row type the text binds into
    std::string filePath;        // the name in the asset path, suffixed where it applies
    std::string fileName;        // the plain name the hooks get
    ConfigBindResult (*callback)(std::string_view text) = nullptr;  // the store step
  };

  ConfigMain();
  ~ConfigMain() override;
  // Registers the component as "ConfigMain", the name the data centre adds.
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  static inline ConfigMain* instance = nullptr;
  static inline bool ready = false;
  static inline bool startLoad = false;
  // Unset: the table is loaded natively.
  static inline HandlerUseNativeConfigLoad UseNativeConfigLoad;
  // Unset: the script layer holds no table.
  static inline HandlerHasLoadedConfig HasLoadedConfig;
  // Kept for the script layer; the loader never calls it.
  static inline HandlerStartLoadConfig StartLoadGameConfig;
  static inline FuncIdPartFunc idPartFunc;
  static void setFuncIdPartFunc(FuncIdPartFunc func) { idPartFunc = std::move(func); }
  static bool IsConfigLoadSuccess() noexcept { return isConfigLoadSuccess; }

  // Requests "Config/Json/Constant" into `constant`, then calls
  // `finishCallback`; not called when the text does not bind.
  void StartGameLoading(std::function<void()> finishCallback);
  // Registers every table and starts the keyed routine "LoadConfig" on the
  // CoroutineMgr (throws NullReferenceException when there is none); its
  // first pass, the first request, runs within this call. The key stays
  // held after the routine ends, until the manager's stop-all.
  void StartLoadConfig();
  // Registers every table the script layer does not hold, in registration
  // order.
  void Load();
  void Load(const ConfigTableEntry& entry);
  Platform::Engine::Routine LoadConfig();
  // Share of the registered tables not yet requested, in whole per cent;
  // 0 before the routine has counted them.
  int32_t LoadProgress() const noexcept;
  ::AssetLoader* AssetLoader() const noexcept { return assetsLoader.get(); }
  // Gives back every config text the loader holds.
  void ClearAssetLoader();
  // Clears the loader's statics and `constant` (the tables stay).
  static void TEST_ResetLoader();

  int32_t loadCount = 0;
  int32_t totalLoadCount = 0;
  EnumComparer enumComparer;
  std::vector<LoadTask> allLoadTask;  // a stack: the back is requested next

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void LoadJsonConfig(const std::string& path, const std::string& name, const char* type,
                      ConfigBindResult (*callback)(std::string_view text), const std::function<void()>& overCallback);
  void LoadFinish();
  template <class T>
  void loadJson(const std::string& path, std::function<void(CommonLang::Ref<T>)> callback);

  static inline bool isConfigLoadSuccess = false;
  std::unique_ptr<::AssetLoader> assetsLoader;
  bool isLoad = false;

};

// The loader side of ConfigMain: registration, the one-table-per-frame
// routine, the requests through the component's AssetLoader, and Constant.
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "base/lang/exceptions.h"
#include "config/config_binder.h"
#include "config/config_main.h"
#include "config/constant_config.h"
#include "frame/coroutine_mgr.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine_log.h"
#include "resources/asset_loader.h"
#include "resources/res_main.h"

namespace {

// Both load routes start from this prefix: LoadConfig puts it before a task's filePath, and
// StartGameLoading before "Constant".
constexpr const char* kCfgLoaderPathPrefix = "Config/Json/";
constexpr const char* kCfgLoaderErrorPrefix = "loadJson  Error path = ";

// The component behind a weak handle, so a text that arrives after the
// component is gone still stores its table but touches no count.
Platform::Engine::Handle<ConfigMain> CfgLoaderSelf(ConfigMain& main) {
  // shared_from_this works only once a shared_ptr owns the component, so this cannot be called
  // from the constructor.
  return Platform::Engine::Handle<ConfigMain>(std::static_pointer_cast<ConfigMain>(main.shared_from_this()));
}

}  // namespace

ConfigMain::ConfigMain() = default;

ConfigMain::~ConfigMain() {
  // The check keeps a component that dies late from clearing the pointer of a newer one that has
  // already taken its place.
  if (instance == this) instance = nullptr;
}

void ConfigMain::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<ConfigMain, Platform::Engine::Behaviour>("ConfigMain", "ConfigMain");
}

void ConfigMain::Awake() {
  instance = this;
  // The loads use assetsLoader without a null check, so Awake has to run before StartGameLoading
  // or StartLoadConfig.
  assetsLoader = std::make_unique<::AssetLoader>();
  // Cleared here rather than before the first frame: a load of one table
  // ends ready inside StartLoadConfig, before that frame comes.
  ready = false;
}

void ConfigMain::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ConfigMain::StartGameLoading(std::function<void()> finishCallback) {
  loadJson<ConstantConfig>(std::string(kCfgLoaderPathPrefix) + "Constant",
                           [finishCallback = std::move(finishCallback)](CommonLang::Ref<ConstantConfig> record) {
                             // Set before finishCallback runs, so the callback can read constant.
                             // A null text arrives here as a null record and still finishes; a
                             // text that does not bind never gets here.
                             constant = std::move(record);
                             if (finishCallback) finishCallback();
                           });
}

void ConfigMain::StartLoadConfig() {
  startLoad = true;
  // The queue must be full before the routine starts, because LoadConfig takes totalLoadCount from
  // its size and ends as soon as it is empty.
  Load();
  CoroutineMgr::CheckedInstance().StarCor("LoadConfig", LoadConfig());
}

void ConfigMain::Load() {
  for (const ConfigTableEntry& entry : RegisteredTables()) Load(entry);
}

void ConfigMain::Load(const ConfigTableEntry& entry) {
  const std::string fileName = entry.fileName;
  // With no hook set, every registered table is queued.
  if (HasLoadedConfig && HasLoadedConfig(fileName)) return;
  LoadTask task;
  task.type = entry.name;
  // Only the path carries the language suffix; fileName stays bare, and it is the name
  // LoadJsonConfig passes to the script side and to UseNativeConfigLoad.
  task.filePath = entry.languageSuffix ? fileName + Resource::ResMain::LanguageSuffix : fileName;
  task.fileName = fileName;
  task.callback = entry.store;
  // Raised per queued table, and lowered when its text has been stored or when native loading is
  // declined for it.
  ++loadCount;
  allLoadTask.push_back(std::move(task));
}

Platform::Engine::Routine ConfigMain::LoadConfig() {
  const Platform::Engine::Handle<ConfigMain> self = CfgLoaderSelf(*this);
  // Taken once, before the first pop, so LoadProgress divides by a fixed total while the queue
  // shrinks.
  totalLoadCount = static_cast<int32_t>(allLoadTask.size());
  // The component can go away during a suspension, so after each resume members are reached only
  // through self, and a dead handle ends the loop.
  while (self && !self->allLoadTask.empty()) {
    if (!self->isLoad) {
      // Taking from the back loads the tables in the reverse of the order in which they were
      // queued.
      LoadTask task = std::move(self->allLoadTask.back());
      self->allLoadTask.pop_back();
      self->isLoad = true;
      // The last argument runs once the request has been made, without waiting for the text, so
      // isLoad is normally false again by the next frame.
      self->LoadJsonConfig(kCfgLoaderPathPrefix + task.filePath, task.fileName, task.type, task.callback,
                           [self] {
                             if (self) self->LoadFinish();
                           });
    }
    co_await Platform::Engine::NextFrame{};
  }
}

void ConfigMain::LoadJsonConfig(const std::string& path, const std::string& name, const char* type,
                                ConfigBindResult (*callback)(std::string_view text),
                                const std::function<void()>& overCallback) {
  // Runs for each table, whichever way the native check below goes.
  Resource::ResMain::LoadConfigToLua(name, CommonLang::Str());
  const bool native = UseNativeConfigLoad ? UseNativeConfigLoad(name) : true;
  if (!native) {
    // No text will be delivered for this table, so its count is given back here.
    --loadCount;
  } else {
    // An exception that escapes the request is logged and goes no further, so overCallback still
    // runs and the queue moves on to the next table.
    try {
      const Platform::Engine::Handle<ConfigMain> self = CfgLoaderSelf(*this);
      assetsLoader->LoadJsonAsync(path, [self, callback, type](const std::string& text) {
        // Errors leave the delivery: a text that does not bind changes
        // nothing, a map that does not build keeps the new list.
        const ConfigBindResult result = callback(text);
        if (!result.ok)
          throw CommonLang::FormatException(std::string(type) + ": " + result.error);
        if (self) --self->loadCount;
      });
    } catch (const std::exception&) {
      Platform::Engine::EngineLog::Error(kCfgLoaderErrorPrefix + path);
      Platform::Engine::EngineLog::CurrentException("ConfigMain::LoadJsonConfig");
    }
  }
  if (overCallback) overCallback();
}

void ConfigMain::LoadFinish() {
  isLoad = false;
  if (!allLoadTask.empty()) return;
  // Set before OnConfigLoadSuccess, so code reached from that call already sees ready as true.
  ready = true;
  isConfigLoadSuccess = true;
  Resource::ResMain::Instance().OnConfigLoadSuccess();
}

// The template is defined in this source file, and the only type it is used with here is
// ConstantConfig.
template <class T>
void ConfigMain::loadJson(const std::string& path, std::function<void(CommonLang::Ref<T>)> callback) {
  ++loadCount;
  const Platform::Engine::Handle<ConfigMain> self = CfgLoaderSelf(*this);
  assetsLoader->LoadJsonAsync(path, [self, path, callback = std::move(callback)](const std::string& text) {
    try {
      auto record = std::make_shared<T>();
      const ConfigBindResult result = BindConfigObject(ConfigTypeOf<T>().name, text, *record);
      if (!result.ok) throw CommonLang::FormatException(result.error);
      // The callback runs inside the try, so what it throws is logged like a binding error, and
      // the count drops only after it returns.
      if (callback) callback(result.isNull ? nullptr : std::move(record));
      if (self) --self->loadCount;
    } catch (const std::exception& e) {
      Platform::Engine::EngineLog::Error(kCfgLoaderErrorPrefix + path);
      Platform::Engine::EngineLog::Error(CommonLang::ErrorTextWithCauses(e));
    }
  });
}

int32_t ConfigMain::LoadProgress() const noexcept {
  if (totalLoadCount == 0) return 0;
  // The percentage still queued, which falls from 100 to 0: with 40 tables in total and 10 left,
  // 10 * 100 / 40 gives 25. Multiplying first keeps the integer division from rounding to 0.
  return static_cast<int32_t>(allLoadTask.size()) * 100 / totalLoadCount;
}

void ConfigMain::ClearAssetLoader() {
  if (assetsLoader) assetsLoader->Destroy();
}

void ConfigMain::TEST_ResetLoader() {
  // Resets the flags, the hooks and constant; instance, the task queue and the counts keep their
  // values.
  ready = false;
  startLoad = false;
  isConfigLoadSuccess = false;
  UseNativeConfigLoad = nullptr;
  HasLoadedConfig = nullptr;
  StartLoadGameConfig = nullptr;
  idPartFunc = nullptr;
  constant = nullptr;
}

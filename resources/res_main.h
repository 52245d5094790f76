#pragma once

// Resource::ResMain: the resource boot, the engine component of the first
// scene that reads the channel settings, picks the resource mode and the
// language, hands over to the permission gate and, once the version update
// is over, runs the first load up to the login panel
// (res_main_first_load.cpp). One component serves the process: a second
// one destroys its own object when created. It also holds:
// - the config loader's seams: the language suffix of the table paths,
//   the script layer's load-to-script hook and the config-load-success
//   notice;
// - the language and the local tables read from the built-in resources
//   before any download (res_main_language.cpp; the tables themselves
//   are reached through Resource::LocalTables, ports/local_tables_port.h,
//   since their rows are config rows);
// - the frame-stepped file routines of the version update: readability
//   test, copy and HTTP download (res_main_files.cpp);
// - small loaders over the built-in resources and the art-key hook
//   (res_main_loaders.cpp).
// What it reaches above the resource layer goes through ports: the config
// loader (frame/ports/config_port.h), the form opener
// (ports/update_ui_port.h), the UI manager's notice and the animation and
// effect pools (ports/boot_services_port.h), the battle factory's flag
// (frame/ports/battle_port.h).
//
// Threading: main thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/lang/str.h"
#include "frame/loading_task.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/routine.h"
#include "resources/game_cdn_ab_version.h"
#include "resources/language_type.h"
#include "resources/resource_type.h"

class AppPermission;
class AssetLoader;
class GameUsedResComp;
namespace Platform::Assets {
class MaterialAsset;
class Sprite;
}  // namespace Platform::Assets
namespace Platform::Engine {
class ComponentRegistry;
class SceneObject;
class Transform;
}  // namespace Platform::Engine

namespace Resource {

class ResMain final : public Platform::Engine::Behaviour, public ILoadingTask {
 public:
  // File name of the table and its text; no text when the loader only
  // announces the table.
  using HandlerLoadConfigToLua = std::function<void(const std::string& fileName, const CommonLang::Str& text)>;
  using ConfigLoadSuccessListener = std::function<void()>;

  // The suffix of the current language ("CN", "CN-HK" or "EN"), appended to
  // the language tables' file names.
  static inline std::string LanguageSuffix = "CN";
  // Installed by the script layer; unset does nothing.
  static inline HandlerLoadConfigToLua LoadConfigToLuaHandler;

  static void RegistLoadConfigToLuaHandler(HandlerLoadConfigToLua handler) {
    LoadConfigToLuaHandler = std::move(handler);
  }
  // Calls the hook when one is installed.
  static void LoadConfigToLua(const std::string& fileName, const CommonLang::Str& text);

  // The live component when one exists; otherwise a detached object made
  // on first use, which tools and tests without a scene share. The
  // detached one has no engine object: it starts nothing by itself, adds
  // no components and runs its routines on CoroutineMgr like the
  // component.
  static ResMain& Instance();

  // The config loader has requested its last table. In this order: the UI
  // manager's notice, the config-success hook (when installed), the game
  // modules' ConfigLoadSuccess and the pop-up queue's battle listener (both
  // skipped while no module manager exists), then every listener in the
  // order they subscribed. A listener added or removed meanwhile takes
  // effect from the next notice.
  void OnConfigLoadSuccess();
  // Returns a token for RemoveConfigLoadSuccessListener (never 0).
  int64_t AddConfigLoadSuccessListener(ConfigLoadSuccessListener listener);
  // Nothing for an unknown token.
  void RemoveConfigLoadSuccessListener(int64_t token);
  int32_t ConfigLoadSuccessCount() const noexcept { return mConfigLoadSuccessCount; }

  // ---- Boot state the version update reads and writes ----
  using LoadingProgressCallback = std::function<void(int32_t percent)>;

  // The update has ended without the progress panel: the first load starts
  // once the splash panel allows it (whichever of this and CanLoading comes
  // second starts it).
  void ResCheckOver();
  // The update has ended with the progress panel shown: sets
  // IsStartLoading and starts the routine "StartUIResLoading" (not saved),
  // the first load behind the panel, reporting its progress; `finish` runs
  // when the login panel is shown.
  void StartUIResLoading(LoadingProgressCallback progress, std::function<void()> finish);
  bool IsLocalAssets() const noexcept { return ResourceType == Resource::ResourceType::Editor; }
  bool IsBundleAssets() const noexcept { return ResourceType == Resource::ResourceType::AssetsBundle; }

  Resource::ResourceType ResourceType = Resource::ResourceType::Editor;
  bool UseNetUpdate = false;
  // The installed bundle version as text ("1.2.3") and as its numbers.
  std::string StrABVersion;
  int32_t ABBV = 0;
  int32_t ABMV = 0;
  int32_t ABSV = 0;
  bool resCheckOver = false;
  bool IsStartLoading = false;

  // ---- The boot component and the first load (res_main_first_load.cpp) ----
  using LoadConfigSuccessHandler = std::function<void()>;
  // The load-time stopwatch of the log lines: gathers the time between
  // each Start and the next Stop.
  class Stopwatch {
   public:
    void Start() noexcept;
    void Stop() noexcept;
    int64_t ElapsedMilliseconds() const noexcept;

   private:
    std::chrono::steady_clock::duration mElapsed{};
    std::chrono::steady_clock::time_point mStarted{};
    bool mRunning = false;
  };

  // The component made first while no other is live; empty when none is.
  static inline Platform::Engine::Handle<ResMain> instance;
  // Installed by the script layer; called by OnConfigLoadSuccess.
  static inline LoadConfigSuccessHandler loadConfigSuccessHandler;
  static void RegistLoadConfigSuccessHandler(LoadConfigSuccessHandler handler) {
    loadConfigSuccessHandler = std::move(handler);
  }

  ResMain();
  ~ResMain() override;

  // Registers the component as "ResMain" ("Game.Resource.ResMain"; the
  // short name alone finds the global ResMain, registered before).
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // Reads the channel settings (GameSetting::Load), then the resource
  // mode: bundles when the settings say "ab" (UseNetUpdate, the resource
  // manager streaming, frame-rate target 60), else editor resources (the
  // target left alone); the language and the local tables; in bundle mode
  // the resource address (LocalAndServer::SetResUrl). A faulty channel
  // file throws (ChannelSettingsException) and changes nothing.
  void InitSetting();
  // AppPermission::Start on the permission object (nothing without one).
  void StartAppPermission();
  // Forgets the permission object.
  void ClearAppPermission();

  // The property CanLoading: the splash panel allows loading; setting true
  // once the update is over starts the first load.
  bool CanLoading() const noexcept { return canLoading; }
  void SetCanLoading(bool value);
  // Logs the start, sets IsStartLoading and starts the keyed routine
  // "ResLoading" (not saved) on CoroutineMgr; nothing more while that key
  // is held. Throws CommonLang::NullReferenceException without a
  // CoroutineMgr.
  void StartFastResLoading();
  // The routine "ResLoading": pool, base load, manifest (bundle mode),
  // day/night material, "Main/Main", data centre and config load, the
  // script layer's config load, the game modules, 2 s of frame time, the
  // login form.
  Platform::Engine::Routine FastResLoading();
  // The routine "StartUIResLoading", reporting its progress.
  Platform::Engine::Routine UIResLoading(LoadingProgressCallback progress, std::function<void()> finish);

  // Loads the material at `path` through the boot's asset loader and
  // counts a use of it in GameUsedResComp; null when it is missing.
  static std::shared_ptr<Platform::Assets::MaterialAsset> LoadMaterial(const std::string& path);
  // Takes one use of the material away (nothing for null).
  static void DestroyMaterial(const std::shared_ptr<Platform::Assets::MaterialAsset>& material);

  // Downloads the CDN bundle version file under "DownloadCDNABVersion" and
  // reads it into cdnABVersion (CheckCDNABVersion).
  void DownloadCDNABVersionFile();
  // Reads cdnABVersion from the downloaded file; returns true iff it is
  // newer than the installed ABBV.ABMV.ABSV (nothing acts on it). A file
  // shorter than four bytes is logged and leaves cdnABVersion as it was.
  bool CheckCDNABVersion();

  // The loading task (LoadingComp steps it once a tick while queued).
  bool IsFinished() const override { return isFinished; }
  int32_t Progress() const override { return loadProgress; }
  // Local text 202.
  const CommonLang::Str& LoadDesc() const override;
  void LoadUpdate() override;
  const CommonLang::Str& BGPath() const override { return mNoBGPath; }
  bool IsLocalRes() const override { return true; }
  // This object as a loading task, sharing the ownership of its holder
  // (the engine's, for the component).
  std::shared_ptr<ILoadingTask> AsLoadingTask();

  // True iff a live component exists.
  static bool IsValid() { return instance.Get() != nullptr; }

  std::shared_ptr<AssetLoader> assetLoader;
  Platform::Engine::Handle<GameUsedResComp> UsedResComp;
  std::unique_ptr<AppPermission> appPermission;
  int32_t loadStep = 0;
  int32_t loadProgress = 0;
  bool isFinished = false;
  bool showLoginUI = false;
  GameCDNABVersion cdnABVersion;
  Stopwatch sw;
  Stopwatch s1;
  bool LuaStartGameLoadingConfigSuccess = false;
  bool canLoading = false;
  bool FastLoadingSuccess = false;
  float waitTime = 0;
  bool startStep_0 = false;

 protected:
  void Awake() override;
  void Start() override;
  void OnApplicationFocus(bool focused) override;
  void OnDestroy() override;

 public:
  // ---- Language and local tables (res_main_language.cpp) ----
  using ChangeLanguageHandler = std::function<void()>;

  // The local text of `languageId`; no text, and the warning "Language ID
  // {0} not found in local language dictionary.", when the table lacks it.
  static CommonLang::Str LocalLanguage(int32_t languageId);
  // (Re)loads the local language texts of LanguageSuffix and the censored
  // words from the built-in resources and builds the censored-word trie.
  static void LoadLocalConfig();
  // Listeners told after a language change, in the order they were added.
  // Returns a token for RemoveChangeLanguageListener (never 0).
  static int64_t AddChangeLanguageListener(ChangeLanguageHandler handler);
  // Nothing for an unknown token.
  static void RemoveChangeLanguageListener(int64_t token);
  // Forgets every change-language listener (the boot component's end).
  static void ClearChangeLanguageListeners();
  // Forgets the listeners `match` accepts (a replaced script state's).
  static void RemoveChangeLanguageListeners(const std::function<bool(const ChangeLanguageHandler&)>& match);
  // "CN", "CN-HK" or "EN"; the empty text for any other value.
  std::string ParseSuffix(LanguageType type) const;
  // The property LanguageType: the current language. Setting it stores the
  // preference "Language" (the member name) every time and, for another
  // language, sets LanguageSuffix, shows the waiting overlay, reloads the
  // local tables, tells the listeners (one that throws is logged and the
  // rest still run) and goes back to the login panel with automatic login;
  // the overlay closes when the login panel is shown again.
  LanguageType GetLanguageType() const noexcept { return language; }
  void SetLanguageType(LanguageType value);
  // Start-up's choice: `language` from the settings' language text
  // (GameSetting::Language; ToLanguageType), its suffix, then
  // LoadLocalConfig.
  void InitLanguage(const std::string& languageText);

  // ---- File download and copy (res_main_files.cpp) ----
  // Every routine waits a frame at a time (one frame at least); the keyed
  // forms start through CoroutineMgr (not saved; a held key drops the
  // start) and every form releases its key when it ends. Sources are read
  // through the legacy reader (network, file and package addresses).
  // Every write goes to a temporary file beside the target, renamed over
  // it: the target is whole or untouched; missing parent folders are made.
  // A callback that throws is logged and the routine ends as it would.
  using HasFileCallback = std::function<void(bool readable)>;
  using FileCallback = std::function<void()>;
  using DownloadProgressCallback = std::function<void(const std::string& key, float progress)>;
  using DownloadErrorCallback = std::function<void(const std::string& key)>;
  // Called instead of the finish callback when the source cannot be read
  // or the target cannot be written; the text says which.
  using FileErrorCallback = std::function<void(const std::string& error)>;

  // Readability: the callback gets true iff the reader read `fromPath`
  // without error.
  static void HasStreamFile(const std::string& key, const std::string& fromPath, HasFileCallback callback);
  static Platform::Engine::Routine HasFile(std::string key, std::string fromPath, HasFileCallback callback);
  // Copies: an unreadable source or a target that cannot be written calls
  // `onError` with the text (an engine error is logged when none is given);
  // nothing is written and the finish callback does not run.
  static void CopyFile(const std::string& key, const std::string& fromPath, const std::string& toPath,
                       FileCallback callback, FileErrorCallback onError = {});
  static Platform::Engine::Routine Copy(std::string key, std::string fromPath, std::string toPath,
                                        FileCallback action, FileErrorCallback onError = {});
  static Platform::Engine::Routine CopyFileAsync(std::string fromPath, std::string toPath, FileCallback callback,
                                                 FileErrorCallback onError = {});
  // Downloads: 10 s time-out (DownloadFile, Download) or 100 s
  // (DownloadFileAsync). While running, `progressCallback` gets the key and
  // the fraction once a frame. A network or HTTP failure logs "<error>  <url>",
  // passes the error to NetError::ShowError and calls `netErrCallback` with
  // the key; a target that cannot be written logs its own text and calls
  // `netErrCallback` without telling NetError. An exception from the finish
  // callback is logged and told to NetError as a lost connection.
  static void DownloadFile(const std::string& key, const std::string& url, const std::string& toPath,
                           DownloadProgressCallback progressCallback, DownloadErrorCallback netErrCallback,
                           FileCallback callback);
  static Platform::Engine::Routine Download(std::string key, std::string url, std::string toPath,
                                            DownloadProgressCallback progressCallback,
                                            DownloadErrorCallback netErrCallback, FileCallback callback);
  static Platform::Engine::Routine DownloadFileAsync(std::string key, std::string url, std::string toPath,
                                                     DownloadProgressCallback progressCallback,
                                                     DownloadErrorCallback netErrCallback, FileCallback callback);

  // ---- Small loaders (res_main_loaders.cpp) ----
  using GetSpritePathHandler = std::function<std::string(const std::string& pathKey)>;
  using GameObjectCallback = std::function<void(Platform::Engine::Handle<Platform::Engine::SceneObject>)>;
  using SpriteCallback = std::function<void(std::shared_ptr<Platform::Assets::Sprite>)>;

  // Starts LoadResGameObjectAsync on CoroutineMgr under the key
  // "LoadGameObj_" + path (not saved), released when the load ends; while
  // a load of the path runs, starts nothing (its callback never runs).
  static void ResourceLoadGameObjectAsync(const std::string& path, Platform::Engine::Transform* parent,
                                          GameObjectCallback callback);
  // Requests the object template at `path` from the built-in resources,
  // waits a frame at a time until it is there, then copies it under
  // `parent` and hands the copy to `callback`. No template there (or no
  // built-in resources, or `parent` destroyed meanwhile): an error entry
  // and `callback` with an empty handle.
  static Platform::Engine::Routine LoadResGameObjectAsync(std::string path, Platform::Engine::Transform* parent,
                                                          GameObjectCallback callback);
  // The same for the sprite at `path`, on CoroutineMgr without a key; a
  // missing sprite gives an error entry and `callback` with null.
  static void ResourceLoadSpriteAsync(const std::string& path, SpriteCallback callback);
  // The art-key hook, held where the utilities read it (SpritePathPort).
  static GetSpritePathHandler GetHandlerGetSpritePath();
  static void SetHandlerGetSpritePath(GetSpritePathHandler handler);

  // The current language (start-up and SetLanguageType set it).
  LanguageType language = LanguageType::CN;

 private:
  void LoadUpdateStep_0();
  void LoadUpdateStep_5();
  // The first load's shared steps.
  Platform::Engine::Routine EnsurePoolAndBaseLoad();
  void LoadDayNightMaterial();
  void StartDataCenterAndConfig();
  void AddGameModules();
  void ShowLoginForm(std::function<void(Platform::Engine::Handle<Platform::Engine::SceneObject>)> onShown);
  void OnLoginShown(Platform::Engine::Handle<Platform::Engine::SceneObject> form, const std::function<void()>& finish);

  // A second component while one is live: it removes its object and
  // takes no part.
  bool mDuplicate = false;
  mutable CommonLang::Str mLoadDesc;
  CommonLang::Str mNoBGPath;
  std::vector<std::pair<int64_t, ConfigLoadSuccessListener>> mConfigLoadSuccess;
  int64_t mNextListenerToken = 1;
  int32_t mConfigLoadSuccessCount = 0;
};

}  // namespace Resource

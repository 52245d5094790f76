#pragma once

// GameModuleMap: the game module of type Map. It makes the map frame
// (MapMain) and its driver (MapCtrl), loads the three scene maps in turn
// (home, visited home, stage) through the factory it was given, tells the
// script layer when loading is done, keeps the foreground record (none,
// the home map or the stage map; never the visited home), offers the enter,
// leave and show operations and loads the maps' sprite atlases one per
// frame.
//
// LoadedSuccessedHandler fires once: when the second of "stage map loaded"
// and "config tables loaded" happens. Hooks are class-wide slots the
// script layer sets; an unset hook is skipped and one that throws is
// logged with Fun::LogErr.
//
// The enter and leave operations expect their map to be loaded (they throw
// CommonLang::NullReferenceException otherwise); the show and hide
// operations skip a map that is not there.
//
// Threading: main thread only, except SyncSceneMapLoadProgress and
// SyncStageMapLoadProgress, which the asset loader calls on its worker
// thread (the two fields are atomic).

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "frame/game_module.h"
#include "frame/ports/map_type_enum.h"
#include "game_utils/ports/hook_slot.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"

namespace gamepb {
class HomeOtherPlayerHomeData;
}

class IHomeSceneMap;
class IOtherHomeSceneMap;
class ISceneMapFactory;
class IStageSceneMap;

class GameModuleMap : public IGameModule, public std::enable_shared_from_this<GameModuleMap> {
 public:
  using Action = std::function<void()>;
  // The map objects the created hooks receive are the view objects of the
  // home and stage subsystems (engine components).
  using MapObjectHandle = Platform::Engine::Handle<Platform::Engine::Component>;
  using StartLoadHandler = std::function<void()>;
  using HandlerOnLoadedSuccessed = std::function<void()>;
  using HandlerOnHomeMapObjectCreated = std::function<void(MapObjectHandle mapObject)>;
  using HandlerOnStageMapObjectCreated = std::function<void(MapObjectHandle mapObject)>;
  using HandlerOtherHomeMapObjectCreated = std::function<void(MapObjectHandle mapObject)>;
  using HandlerMapMainUpdate = std::function<void(int64_t currentMS)>;
  using HandlerMapCameraEnabled = std::function<void(bool enabled)>;

  static constexpr const char* kAtlasRoutineKey = "LoadAllMapAtlasList";
  // The atlases every map shares, loaded once the queue is empty.
  static constexpr const char* kSharedAtlases[] = {"MapObject_Atlas", "StageBonfireAtlas",
                                                   "Home_Mess_Atlas"};

  // REQUIRES: `sceneMaps` is not null.
  explicit GameModuleMap(std::shared_ptr<ISceneMapFactory> sceneMaps);
  ~GameModuleMap() override;
  GameModuleMap(const GameModuleMap&) = delete;
  GameModuleMap& operator=(const GameModuleMap&) = delete;

  // ---- IGameModule ----
  GameModuleTypeEnum ModuleType() const override { return GameModuleTypeEnum::Map; }
  void OnInit() override;
  bool Enable() const override { return enabled; }
  void Enable(bool enable) override { enabled = enable; }
  void OnDestroy() override;
  void ConfigLoadSuccess() override;
  void OnEnterGameSuccess() override;
  void OnStartOuterGame(bool toLogin) override;

  // ---- scene maps and records ----
  const std::shared_ptr<IHomeSceneMap>& HomeMap() const noexcept { return mHomeMap; }
  const std::shared_ptr<IStageSceneMap>& StageMap() const noexcept { return mStageMap; }
  const std::shared_ptr<IOtherHomeSceneMap>& OtherHomeMap() const noexcept { return mOtherHomeMap; }
  MapTypeEnum ForeGroundMapType() const noexcept { return foreGroundMapType; }
  bool ForeGroundMapIsHomeMap() const noexcept;
  bool ForeGroundMapIsStageMap() const noexcept;
  bool MapLoadSuccess() const noexcept { return homeLoadSuccess && stageLoadSuccess; }
  bool ConfigLoaded() const noexcept { return configLoadSuccess; }

  // Each half in twentieths: file progress / 20 + object progress / 20.
  int32_t HomeMapLoadProgress() const noexcept;
  int32_t StageMapLoadProgress() const noexcept;
  int32_t EnterHomeMapProgress() const noexcept { return enterHomeMapProgress; }
  int32_t EnterStageMapProgress() const noexcept { return enterStageMapProgress; }
  // Any thread.
  void SyncSceneMapLoadProgress(int32_t progress) noexcept { loadHomeFileProgress.store(progress); }
  void SyncStageMapLoadProgress(int32_t progress) noexcept {
    loadStageFileProgress.store(progress);
  }
  void SyncEnterHomeMapProgress(int32_t progress) noexcept { enterHomeMapProgress = progress; }
  void SyncEnterStageMapProgress(int32_t progress) noexcept { enterStageMapProgress = progress; }
  int32_t TotalCount() const noexcept { return totalCount; }
  int32_t LoadMapAtlasProgress() const noexcept { return loadMapAtlasProgress; }
  // The atlas names still queued, in load order.
  const std::deque<std::string>& AllLoadMapAtlas() const noexcept { return allLoadMapAtlas; }

  // ---- loading ----
  void LoadHomeMap(Action finishAction);
  void LoadStageMap(Action finishAction);
  void LoadOtherHomeMap(Action finishAction);

  // ---- entering and leaving ----
  void StartEnterHomeMap(Action finishAction, bool ToForeGround);
  void StartEnterLocalHomeMap(Action finishAction, bool ToForeGround);
  // Once it has entered and `finishAction` has run, the stage hands on
  // the pushes it held while loading (IStageSceneMap::ServerEnterFinished).
  void StartEnterStageMap(Action finishAction, bool ToForeGround);
  void StartEnterLocalStageMap(Action finishAction, bool ToForeGround);
  // `finishAction` must be given.
  void StartOuterHomeMap(Action finishAction);
  void StartOuterStageMap(Action finishAction);

  // ---- foreground ----
  void ShowHomeMap();
  void ShowStageMap();
  void HideHomeMap();
  void HideStageMap();
  void HideAllMap();
  void ShowOtherHomeMap(std::shared_ptr<const gamepb::HomeOtherPlayerHomeData> homeData);
  void CloseOtherHomeMap();
  void OurerOtherHomeMap();

  // ---- atlases ----
  // Queues the home map's atlases, then the stage map's, and starts the
  // keyed routine that loads one per frame.
  void LoadAllMapAtlasList();
  // Loads one queued atlas (false), or the shared ones once the queue is
  // empty (true).
  bool LoadMapAtlasList();

  void OnStageMapEnterGameSuccess();
  // The UI manager's close-form listener; does nothing.
  void OnCloseForm(const std::string& uiTag);

  // ---- script hooks ----
  static inline GameUtils::HookSlot<StartLoadHandler> HandlerStartLoad;
  static inline GameUtils::HookSlot<HandlerOnLoadedSuccessed> LoadedSuccessedHandler;
  static inline GameUtils::HookSlot<HandlerOnHomeMapObjectCreated> HomeMapObjectCreatedHandler;
  static inline GameUtils::HookSlot<HandlerOnStageMapObjectCreated> StageMapObjectCreatedHandler;
  static inline GameUtils::HookSlot<HandlerOtherHomeMapObjectCreated>
      OtherHomeMapObjectCreatedHandler;
  static inline GameUtils::HookSlot<HandlerMapMainUpdate> MapMainUpdateHandler;
  static inline GameUtils::HookSlot<HandlerMapCameraEnabled> MapCameraEnabledHandler;
  // Forgets every hook (tests, a new script state).
  static void ClearHooks();

 private:
  friend class GameModuleMapAtlasSteps;

  void OnFrameCreated();
  void OnStageMapLoaded();
  void StartEnter(bool home, bool local, Action finishAction, bool toForeGround);
  void FinishEnter(bool home, bool local, bool toForeGround, const Action& finishAction);
  // Puts the map the record names back in front (the visited home is left).
  void RestoreForeGround();

  std::shared_ptr<ISceneMapFactory> mSceneMaps;

  bool enabled = false;
  bool homeLoadSuccess = false;
  bool stageLoadSuccess = false;
  bool configLoadSuccess = false;
  std::deque<std::string> allLoadMapAtlas;
  int32_t totalCount = 0;
  int32_t loadMapAtlasProgress = 0;
  MapTypeEnum foreGroundMapType = MapTypeEnum::None;
  std::shared_ptr<IOtherHomeSceneMap> mOtherHomeMap;
  std::shared_ptr<IHomeSceneMap> mHomeMap;
  std::atomic<int32_t> loadHomeFileProgress{0};
  int32_t loadHomeObjectProgress = 0;  // nothing advances it
  int32_t enterHomeMapProgress = 0;
  std::shared_ptr<IStageSceneMap> mStageMap;
  std::atomic<int32_t> loadStageFileProgress{0};
  int32_t loadStageObjectProgress = 0;  // nothing advances it
  int32_t enterStageMapProgress = 0;
  // Cleared when the module goes, so a load finishing later touches nothing.
  std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

#pragma once

// GuideAllMap: the tutorial host, one component on the object "Guide"
// under the application root, bound to the tutorial script
// "PlayerGuide/PlayerGuideScript". It gives the script a black full-screen
// mask on the cut-scene layer, a logic tick every 0.1 s (the script's
// "OnUpdate") and a view tick every 1/30 s under the keyed routines
// "GuideMapUpdateLogic" and "GuideMapUpdateView", a loading-task face for
// a local tutorial home map, one-shot local answers to the home data's
// requests, and forwards to the home data and the local home map.
//
// Loading: ShowGuideHomeMap keeps its arguments as the local home map to
// load; without one (or for a stage map, which this host never loads) the
// task finishes at its first step, so a loading queue holding the host
// always ends. With one: 45 at the first step, then one more a step up to
// 80 until the map has loaded, then 100 for twelve steps, finished on the
// next.
//
// Lifetime: created -> disposed (ticks stopped, IsActive cleared, the
// script's "CloseAllUI" called) -> destroyed by DestroyGuideAllUI. The
// object and the mask stay until then. The home and map subsystems are
// reached through GuideHomeDataPort and GuideMapPort.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/lang/str.h"
#include "frame/loading_task.h"
#include "frame/ports/map_port.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/routine.h"
#include "platform/lua/lua_state.h"
#include "ui/ports/guide_ports.h"

class LuaScript;

namespace gamepb {
class VentureUser;
}
namespace Platform::Engine {
class Image;
}

class GuideAllMap : public Platform::Engine::Behaviour, public ILoadingTask {
 public:
  using Action = std::function<void()>;
  using HomeMapPtr = std::shared_ptr<IGuideHomeMap>;
  using HomeBuildingPtr = GuideHomeLocalHooks::HomeBuildingPtr;
  using RewardRepPtr = GuideHomeLocalHooks::RewardRepPtr;
  using RewardInfoPtr = GuideHomeLocalHooks::RewardInfoPtr;
  using RewardInfoList = GuideHomeLocalHooks::RewardInfoList;
  using LocalSetProductHandler = decltype(GuideHomeLocalHooks::OnLocalSetProduct);
  using LocalGetProductTimeHandler = decltype(GuideHomeLocalHooks::OnLocalGetProductTime);
  using LocalCollectRewardHandler = decltype(GuideHomeLocalHooks::OnLocalCollectReward);
  using LocalWorkerDispatchHandler = decltype(GuideHomeLocalHooks::OnLocalWorkerDispatch);
  using LocalBuildingSpeedUpHandler = decltype(GuideHomeLocalHooks::OnLocalBuildingSpeedUp);

  struct HomeMapParam {
    int32_t cameraPos = 0;
    std::vector<int32_t> unlockAreas;
    std::function<void(HomeMapPtr)> action;
    float cameraScale = 0;
  };
  struct StageMapParam {
    std::shared_ptr<gamepb::VentureUser> ventureUser;
    Action action;
    float cameraScale = 0;
  };

  static constexpr const char* kScriptPath = "PlayerGuide/PlayerGuideScript";
  static constexpr const char* kLogicKey = "GuideMapUpdateLogic";
  static constexpr const char* kViewKey = "GuideMapUpdateView";
  static constexpr float kLogicWait = 0.1f;
  static constexpr float kViewWait = 0.033333335f;

  static inline Platform::Engine::Handle<GuideAllMap> Instance;
  static inline bool IsActive = false;

  // Makes the object "Guide" with the host, its script and its mask.
  static Platform::Engine::Handle<GuideAllMap> CreatePlayerGuideNode();
  // Destroys the host's object and the mask; nothing without a live host.
  static void DestroyGuideAllUI();

  // --- mask ---
  // Fades the mask in over `time` ms, then runs `callback`.
  void ShowGuideMask(int32_t time, Action callback);
  // Fades an enabled mask out over `closeTime` ms, then disables it.
  void HideGuideMask(int32_t closeTime);

  // --- the script's UI ---
  void ShowAllUI();
  void HideAllUI();

  // --- local maps ---
  // Keep the arguments as the local map to load.
  void ShowGuideHomeMap(int32_t cameraPos, std::vector<int32_t> unlockAreas, std::function<void(HomeMapPtr)> action,
                        float cameraScale);
  void ShowGuideStageMap(std::shared_ptr<gamepb::VentureUser> ventureUser, Action action, float cameraScale);
  std::optional<MapTypeEnum> CurrentMapType() const { return currentShowMapType; }
  void HideMap(MapTypeEnum type);
  void HideCurrentGuideMap();

  // --- loading task ---
  void LoadUpdate() override;
  bool IsFinished() const override { return isFinished; }
  int32_t Progress() const override { return progress; }
  const CommonLang::Str& LoadDesc() const override { return desc; }
  const CommonLang::Str& BGPath() const override { return bgPath; }
  bool IsLocalRes() const override { return false; }
  // The host as a loading task for the loading lists; it reads as
  // finished once the host is gone.
  std::shared_ptr<ILoadingTask> AsLoadingTask();

  LuaScript* GetLuaScript() const;

  // --- one-shot local answers ---
  void RegistLocalSetProductListener(LocalSetProductHandler handler) { localSetProductHandler = std::move(handler); }
  void RegistLocalGetProductTimeListener(LocalGetProductTimeHandler handler) {
    localGetProductTimeHandler = std::move(handler);
  }
  void RegistLocalCollectRewardListener(LocalCollectRewardHandler handler) {
    localCollectRewardHandler = std::move(handler);
  }
  void RegistLocalWorkerDispatchListener(LocalWorkerDispatchHandler handler) {
    localWorkerDispatch = std::move(handler);
  }
  void RegistLocalBuildingSpeedUpListener(LocalBuildingSpeedUpHandler handler) {
    localBuildingSpeedUp = std::move(handler);
  }
  // Each runs and forgets its registered answer; nothing without one (-1
  // for the product time).
  HomeBuildingPtr OnHomeMapLocalSetProduct(int32_t homePlantationCid);
  int32_t OnHomeMapLocalGetProductTime();
  RewardRepPtr OnHomeMapLocalCollectReward(int64_t buildingUid);
  RewardInfoPtr OnHomeMapLocalWorkerDispatch(int64_t workerUid, int64_t buildingUid, int32_t plantCfgId,
                                             int32_t consoleIndex);
  RewardInfoList OnHomeMapLocalBuildingSpeedUp(int64_t buildingUid, int32_t itemCfgId, int32_t itemNum, bool isAll);

  // --- forwards ---
  void HomeMapLocalAppendBuilding(HomeBuildingPtr homeBuildingInfo, Action finishCallback, bool exist);
  void HomeMapLocalRemoveBuilding(int64_t buildingId);
  void HomeMapLocalAppendViewWorkerUnit(int64_t workerUnitId, int32_t unitCid, int32_t mapLocation, Action callback);
  IGuideHomeMap::GameObject GetGuideHomeUnitObj(int64_t workerUnitId);
  void HomeMapLocalRemoveViewWorkerUnit(int64_t workerUnitId);
  void HomeMapLocalWorkerUnitMoveTo(int64_t workerUnitId, int32_t toMapLocation, int32_t moveSpeed,
                                    Action completeCallback);
  void LocalWorkerSetMapLocation(int64_t workerUnitId, int32_t mapLocation);
  void LocalWorkerPlayAct(int64_t workerUid, const std::string& actName, bool isLoop, Action finishFunc);

  // --- end ---
  void AllGuideFinished() { Dispose(); }
  // Stops the ticks, clears IsActive, forgets the local home map, calls the
  // script's "CloseAllUI" and drops the home data.
  void Dispose();
  // Dispose, then one frame.
  Platform::Engine::Routine OuterMap();

  // The local home map load and its hooks on the home data.
  void LoadHomeMap();
  void RegistLocalHomeMapDelegate();
  void UnRegistLocalHomeMapDelegate();

  Platform::Engine::Handle<Platform::Engine::Image> guideMaskImg;
  Platform::Lua::LuaRef luaUpdateFunc, funcShowAllUI, funcHideAllUI, funcCloseAllUI;
  HomeMapPtr localHomeMap;
  std::optional<MapTypeEnum> currentShowMapType;
  int64_t currentTime = 0;
  float detlaAnimationTime = 0;
  int64_t currentUpdateAnimationMS = 0;
  int64_t lastUpdateAnimationMS = 0;
  bool run = false;
  bool IsDestroy = false;
  LocalSetProductHandler localSetProductHandler;
  LocalGetProductTimeHandler localGetProductTimeHandler;
  LocalCollectRewardHandler localCollectRewardHandler;
  LocalWorkerDispatchHandler localWorkerDispatch;
  LocalBuildingSpeedUpHandler localBuildingSpeedUp;
  int32_t loadStep = 0;
  int32_t progress = 0;
  CommonLang::Str desc{std::string()};
  std::optional<MapTypeEnum> loadMapType;
  std::optional<HomeMapParam> homeMapParam;
  std::optional<StageMapParam> stageMapParam;
  bool startLoadMap = false;
  bool isFinished = false;
  int32_t waitCount = 0;

  // The bodies of the two ticks, one pass each.
  void LogicTick();
  void ViewTickTime();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void MakeMask();
  void CompleteHomeMapLoad();

  CommonLang::Str bgPath;
};

#pragma once

// MapMain: the root component of the map frame, the object built from the
// template "Prefabs/Map/GameMap" (one for the application's life). It
// gives the map code class-wide access to the camera, the roots, the
// screen and view scales and the zoom layers; steps the touch core, the
// drop items and the script layer's frame hooks; switches the map camera
// for battles and for the game events "HideCurrentMap" and
// "ShowCurrentMap"; and owns the frame's background loops: one render
// thread and one home route thread, started when the frame is made and
// stopped and joined when it goes.
//
// The map view's parts (touch core, atlas-effect pool, surface layer,
// renderer, cloud holder, assist, drop items) come through MapMainSlots;
// a part the view does not provide is skipped.
//
// Hooks are script-set slots; an unset hook is skipped, one that throws is
// logged with Fun::LogErr. A drop item that throws is logged and dropped;
// the other items and LuaMapMainUpdate still run.
//
// Threading: main thread only, except AppendDropItemObj (any thread).

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/lang/array.h"
#include "base/lang/object.h"
#include "frame/ports/map_type_enum.h"
#include "game_utils/custom_object_pool.h"
#include "map/frame/map_main_slots.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/routine.h"
#include "platform/engine/tween.h"
#include "platform/lua/lua_state.h"

namespace CommonLang {
class Random;
}
namespace Platform::Engine {
class Camera;
class ComponentRegistry;
class SceneObject;
class Transform;
}  // namespace Platform::Engine

class AllMapLightsComp;
class AllMapSkelanComp;
class AllMapSyncViewComp;
class AssetLoader;
class GameModuleMap;
class LuaScript;
class MapFindRouteThread;
class MapRenderThread;
class MapFrameThreads;
class IClientEffectComp;
class IMapEffectItem;
class MapEffectObject;
struct EffectParam;
struct LaunchMapEffect;
enum class AnimationTypeEnum : int32_t;

class MapMain : public Platform::Engine::Behaviour {
 public:
  using Vector2 = Platform::Engine::Vector2;
  using Vector3 = Platform::Engine::Vector3;
  using TransformHandle = Platform::Engine::Handle<Platform::Engine::Transform>;
  using ObjectHandle = Platform::Engine::Handle<Platform::Engine::SceneObject>;
  using TweenHandle = Platform::Engine::TweenHandle;
  using Ease = Platform::Engine::Ease;

  using MapMainUpdateHandler = std::function<void()>;
  using MapMainLateUpdateHandler = std::function<void()>;
  using MapMainDropRewardItemHandler = std::function<void(
      TransformHandle uiTrans, MapViewObjectHandle mapObject, MapTypeEnum mapType, int32_t itemId,
      int32_t num, float posX, float posY, float targetPosX, float targetPosY,
      std::string targetTransKey, int32_t cameraLayer)>;
  using MapMainShowMapEffectHandler = std::function<MapEffectObject*(
      std::shared_ptr<LaunchMapEffect> mapEffect, std::shared_ptr<IMapEffectItem> mapItem,
      MapViewObjectHandle mapObject)>;
  using MapMainPlayEffectHandler = std::function<IClientEffectComp*(
      std::string effectId, AnimationTypeEnum type, TransformHandle parent, bool isLoop)>;
  using MapMainSetEffectCompPositionOffsetHandler =
      std::function<void(std::string effectId, IClientEffectComp* effect)>;
  using MapMainSetEffectCompLocalPositionOffsetHandler =
      std::function<void(std::string effectId, IClientEffectComp* effect)>;
  using MapMainSetMapEffectParmaHandler =
      std::function<void(std::string effectId, std::shared_ptr<EffectParam> param)>;

  // ---- constants ----
  static constexpr std::string_view LAYER_SORTING_MAP = "Map";
  static constexpr std::string_view LAYER_SORTING_MAPSORTING = "MapSorting";
  static constexpr std::string_view LAYER_SORTING_CONSTRUCTION = "Construction";
  static constexpr int32_t LAYER_SUFACE = 0;
  static constexpr int32_t LAYER_UP = 1;
  static constexpr int32_t LAYER_SORT = 0;
  static constexpr int32_t LAYER_EFFECT = 300;
  static constexpr int32_t LAYER_TOP = 310;
  static constexpr int32_t LAYER_FOG = 320;
  static constexpr int32_t LAYER_UP_FOG = 330;
  static constexpr float TIME_CAMERA_MOVE_MAX = 0.5f;
  static constexpr float TIME_CAMERA_MOVE_MIN = 0.2f;
  static constexpr float TIME_CAMERA_SCALE = 0.3f;
  static constexpr const char* kFrameTemplatePath = "Prefabs/Map/GameMap";
  static constexpr const char* kFrameScriptPath = "Map/MapMain/MapMainObj";
  static constexpr const char* kEventTag = "MapMain";

  // ---- class-wide state ----
  static inline std::array<int32_t, 4> ViewSize{};
  static inline std::array<std::array<float, 2>, 4> ScaleLayer{};
  static inline ObjectHandle Root;
  static inline ObjectHandle CacheRoot;
  static inline ObjectHandle UIRoot;
  static inline Platform::Engine::Handle<Platform::Engine::Camera> MapCamera;
  static inline Vector2 DeviseSize{1080, 1920};
  static inline float DeviseWHScale = 0.5625f;
  static inline float ViewScale = 1;
  static inline Vector3 TextUIScale{0, 0, 0};
  static inline float ScreenSizeW = 0;
  static inline float ScreenSizeH = 0;
  static inline float ScreenSizeHW = 0;
  static inline float ScreenSizeHH = 0;
  static inline int32_t NoVisibleLayer = 10;
  static inline GameModuleMap* MapModule = nullptr;
  static inline TweenHandle cameraMoveTweener;
  static inline TweenHandle cameraOrthoSizeTweener;
  static inline Vector3 velocity{0, 0, 0};
  // Published for the scripts and the map view; nothing here waits on them.
  static inline float WaitUpdateTime = 1.0f / 18.0f;
  static inline int32_t WaitFrameMS = 55;
  static inline float FrameUpdateTime = 1.0f / 60.0f;
  static inline float SkelanAnimationWaitTime = 2.0f / 60.0f;
  static inline float AnimationWaitTime = 1.0f / 60.0f * 3.0f;  // 0.050000004, one step above 0.05
  static inline float MoveTweenTime = 0.9f;
  static const Platform::Engine::WaitSeconds WaitUpdate;
  static const Platform::Engine::WaitSeconds UpdateWait;

  MapMain();
  ~MapMain() override;

  // Registers the component as "MapMain" ("Game.GameMap.MapMain").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  // The frame's component; null until the frame is made and once it is
  // destroyed.
  static MapMain* Instance() noexcept { return instance; }

  // ---- class-wide operations ----
  // The view block (25 × 25), the route grids, the search blocks, the
  // screen sizes and the view scales. Called once before any map exists.
  static void StaticAwake();
  // Makes the map frame and then calls `callback`; nothing (no callback)
  // when a frame exists.
  static void Initlized(GameModuleMap* mapModule, std::function<void()> callback);
  // ViewSize {64, 96, 96, 128} and ScaleLayer from the constant table.
  static void InitViewSize();
  // The first zoom layer i with ScaleLayer[i][0] × zoomFactor < scaleValue
  // ≤ ScaleLayer[i][1] × zoomFactor; 0 when none.
  static int32_t ViewScaleLayer(float scaleValue, float zoomFactor);
  static void SetMapCameraRect();
  // The camera tweens; none (empty) while the map camera is off. A move
  // stops only the running move, a zoom only the running zoom.
  static TweenHandle DoCameraMove(const Vector3& pos, float time, Ease ease);
  static TweenHandle DoCameraOrthoSize(float value, float time, Ease ease);
  // One critically damped camera step toward `pos` over this frame.
  static void CameraSmoothMove(const Vector3& pos, float time);
  // The screen position of a world point under the map camera, relative
  // to the screen centre (z 0 for the map form); zero without a camera.
  static Vector3 GetUILocalPosByScreen(const Platform::Engine::Transform& trans);
  static Vector3 GetUILocalPosByScreen(const Vector3& worldPos);
  static Vector3 GetUILocalPosByMapWorldPos(float mapX, float mapY);
  // The engine layer of Root; 0 without one.
  static int32_t Layer();
  static void Destroy() {}

  // ---- instance operations ----
  void OnMapMainInit();
  bool MapCameraEnabled() const;
  void MapCameraEnabled(bool enabled);
  void OnBattleShow(bool isShowUI);
  void OnBattleExit();
  void OnEnterGameSuccess() {}
  void OnOuterGameSuccess();
  void StartLoad();
  // Any thread; the item joins the list at the next frame.
  void AppendDropItemObj(std::shared_ptr<IMapDropItemObj> item);
  void ShowMapDropReward(TransformHandle uiTrans, MapViewObjectHandle mapObject,
                         MapTypeEnum mapType, int32_t itemId, int32_t num, float posX, float posY,
                         float targetPosX, float targetPosY, const std::string& targetTransKey,
                         int32_t cameraLayer, bool isLocal);
  void LocalShowMapDropReward(TransformHandle uiTrans, MapViewObjectHandle mapObject,
                              MapTypeEnum mapType, int32_t itemId, int32_t num, float posX,
                              float posY, float targetPosX, float targetPosY,
                              const std::string& targetTransKey, int32_t cameraLayer);
  // A random whole number of thousandths in [minDistance, maxDistance).
  float GetRandomDropDistance();
  // 0: null; 1: one random angle in [0, 6.283); more: evenly spread.
  CommonLang::Ref<CommonLang::Array<float>> GetRewardItemDirection(int32_t rewardCount);
  // Reseeds the drop placement source (seeded by the clock otherwise).
  void SetRandomSeed(int32_t seed);
  void DisposeAllMap();
  void CreateSufaceLayer();
  // REQUIRES: CreateSufaceLayer ran (a caller error otherwise).
  void ShowSufaceLayer(MapViewObjectHandle mapObject);
  void HideSufaceLayer();
  const std::shared_ptr<IMapSufaceLayer>& SufaceLayer() const noexcept { return mapSufaceLayer; }
  // Null unless UseAssist and the root has one.
  IMapAssistComp* AssistComp();
  void SetAssistBaseMap(BaseMap* baseMap, MapViewObjectHandle mapObject);
  void AssistSyncPos();
  // "SortItemObjPool" under CacheRoot and the pool of sort-item objects
  // (each a copy of a template with a sprite renderer, made on first use).
  void CreateSortItemObjPool();
  // Null before CreateSortItemObjPool.
  CustomObjectPool<ObjectHandle>* PoolSortItemObj() const noexcept {
    return mPoolSortItemObj.get();
  }
  IMapRenderer* BaseMapRenderer();
  IStageMapSyncCloudComp* StageMapSyncCloudComp();
  // The render thread's task holders; they exist while the frame does.
  ::AllMapSkelanComp& AllMapSkelanComp() const;
  ::AllMapSyncViewComp& AllMapSyncViewComp() const;
  ::AllMapLightsComp& AllMapLightsComp() const;
  void HideCurrentShowMap();

  // The frame's loops (running while the frame exists).
  MapFindRouteThread& FindRouteThread() const;
  MapRenderThread& RenderThread() const;
  const MapFrameThreads& Threads() const noexcept { return *mThreads; }

  // ---- state ----
  bool IsDestroy = false;
  bool IsStartGuide = false;
  bool isShowBattleUI = false;
  bool UseAssist = true;
  MapTypeEnum CurrentShowMap = MapTypeEnum::None;
  int32_t minDistance = 800;
  int32_t maxDistance = 1200;
  // Only written by routines nothing starts; the scripts may read it.
  int64_t CurrentTime() const noexcept { return currentTime; }
  const std::shared_ptr<IMapTouchFingerCore>& TouchFingerCore() const noexcept {
    return mTouchFingerCore;
  }
  const std::shared_ptr<IMapAtlasEffectPool>& AtlasEffectPool() const noexcept {
    return mAtlasEffectPool;
  }
  AssetLoader* FrameAssetLoader() const noexcept { return assetLoader.get(); }
  LuaScript* LuaMapMainObj() const;
  // Drop items being animated, and those queued to join.
  size_t DropItemCount() const noexcept { return allDropItemsObj.size(); }
  size_t PendingDropItemCount() const;
  const TransformHandle& PoolTrans() const noexcept { return poolTrans; }

  // ---- script hooks ----
  MapMainUpdateHandler LuaMapMainUpdate;
  MapMainLateUpdateHandler LuaMapMainLateUpdate;
  MapMainDropRewardItemHandler LuaMapMainDropReward;
  MapMainShowMapEffectHandler LuaMapMainShowMapEffect;
  MapMainPlayEffectHandler LuaMapMainPlayEffect;
  MapMainSetEffectCompPositionOffsetHandler LuaMapMainSetEffectCompPositionOffset;
  MapMainSetEffectCompLocalPositionOffsetHandler LuaMapMainSetEffectCompLocalPositionOffset;
  MapMainSetMapEffectParmaHandler LuaMapMainSetMapEffectParam;

  // Test hook: forgets the frame and puts every class-wide value back.
  static void TEST_Reset();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  static void OnFrameObject(GameModuleMap* mapModule, const std::function<void()>& callback,
                            const std::shared_ptr<AssetLoader>& loader, ObjectHandle frame);
  void OnGameEvent(const std::string& key);
  void StepDropItems();

  static inline MapMain* instance = nullptr;

  Platform::Engine::Handle<LuaScript> luaMapMainObj;
  Platform::Lua::LuaRef luaOnStartLoad;
  std::shared_ptr<IMapTouchFingerCore> mTouchFingerCore;
  std::shared_ptr<IMapAtlasEffectPool> mAtlasEffectPool;
  bool mInitDone = false;  // OnMapMainInit ran: the frame steps from then on
  std::vector<std::shared_ptr<IMapDropItemObj>> allDropItemsObj;
  mutable std::mutex mAppendLock;
  std::deque<std::shared_ptr<IMapDropItemObj>> appendDropItemObjs;
  std::shared_ptr<IMapSufaceLayer> mapSufaceLayer;
  ObjectHandle mSufaceLayerObject;
  bool isStartChangeMap = false;
  std::unique_ptr<AssetLoader> assetLoader;
  std::unique_ptr<CommonLang::Random> random;
  std::unique_ptr<CustomObjectPool<ObjectHandle>> mPoolSortItemObj;
  ObjectHandle moduleSortItemObj;
  TransformHandle poolTrans;
  std::shared_ptr<IMapRenderer> baseMapRenderer;
  std::shared_ptr<IStageMapSyncCloudComp> stageMapSyncCloudComp;
  int64_t currentTime = 0;
  std::unique_ptr<MapFrameThreads> mThreads;
};

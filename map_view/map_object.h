#pragma once

// MapObject: the component that shows one map in the scene. Its object
// carries the camera layer (MapBasicLayer), optionally a LuaScript whose
// table supplies the map's script functions, a child "SortingLayer" (the
// map object adds its MapSortingLayer there and builds its SortingLayer
// over it) and a child "EffectLayer" (the named-effect player's parent).
// A shown map object sits under the map frame's root, a hidden one under
// its cache root. It is abstract: a derived map object supplies the map
// controller, the frame delta time and the floating-UI root.
//
// Script functions are looked up once, before the first frame, in the
// order of kScriptFunctionNames; a missing one is not called, except
// "OnShow", whose absence (like any error it raises) is written with
// Fun::LogErr while Show completes.
//
// View sync: the map object owns one MapViewSync. Its own render-thread
// step tells the sorting layer which items enter and which scene effects
// lie inside the new area; its main-thread step applies both once the
// surface layer has applied the pass.
//
// Threading: main thread, except the job's render-thread operations. The
// render thread reads only the job's own copies (areas, scene-effect
// cells, the map width), never an engine object of the map object.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/containers/sync_message_queue.h"
#include "map/frame/map_main_slots.h"
#include "map_data/view_area.h"
#include "map_view/i_map_layer_owner.h"
#include "map_view/i_suface_map_object.h"
#include "map_view/map_object_config_param.h"
#include "map_view/map_sorting_layer.h"
#include "map_view/map_view_sync.h"
#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/routine.h"

namespace Platform::Engine {
class ComponentRegistry;
class SceneObject;
class Transform;
}  // namespace Platform::Engine
namespace Platform::Skeleton {
class SkeletonDataAsset;
}

class BaseMap;
class ClientSkelanComp;
class GameBaseMap;
class LuaScript;
class MapBasicLayer;
class MapEffectMapObject;
class MapEffectObject;
class MapEffectPlay;
class IMapEffectItem;
class LifecycleComp;
class SortingLayer;
class UnitAnimation;
class UnitSkelanAnimation;
struct LaunchMapEffect;

class MapObject : public Platform::Engine::Behaviour,
                  public IMapLayerOwner,
                  public ISufaceMapObject,
                  public IMapViewSyncOwner {
 public:
  using Vector2 = Platform::Engine::Vector2;
  using Vector3 = Platform::Engine::Vector3;
  using TransformHandle = Platform::Engine::Handle<Platform::Engine::Transform>;
  using ObjectHandle = Platform::Engine::Handle<Platform::Engine::SceneObject>;
  using Callback = std::function<void()>;
  using ConfigLoadSuccessHandler = std::function<void()>;
  using EnterMapSuccessHandler = std::function<void(bool isLocal)>;
  using ScriptCall = std::function<void()>;
  using ScriptCallWithMap = std::function<void(MapObject*)>;
  using AnimationCallback = std::function<void(ObjectHandle)>;
  using UnitAnimationCallback = std::function<void(std::shared_ptr<UnitAnimation>)>;
  using SkeletonDataCallback =
      std::function<void(std::shared_ptr<Platform::Skeleton::SkeletonDataAsset>)>;
  using VisibleWorkerMoodBubbleDelegate = std::function<void(
      int64_t workerUid, bool isVisible, Platform::Engine::Handle<LifecycleComp> workerUnitObj,
      const std::string& resName, TransformHandle parentTrans)>;
  using ChangeWorkerMoodDelegate =
      std::function<void(int64_t workerUid, const std::string& moodPath)>;

  // ---- constants ----
  static constexpr int32_t kVisibleLayer = 9;
  static constexpr int32_t kZoomHiddenLayer = 10;
  static constexpr std::string_view LAYER_SORTING_MAP = "Map";
  static constexpr std::string_view LAYER_SORTING_MAPSORTING = "MapSorting";
  static constexpr std::string_view LAYER_SORTING_CONSTRUCTION = "Construction";
  static constexpr int32_t LAYER_SUFACE = 0;
  static constexpr int32_t LAYER_UP = 1;
  static constexpr int32_t LAYER_SORT = 5;
  static constexpr int32_t LAYER_EFFECT = 300;
  static constexpr int32_t LAYER_TOP = 310;
  static constexpr int32_t LAYER_FOG = 320;
  static constexpr int32_t LAYER_UP_FOG = 330;
  static constexpr int32_t Layer_UI = 400;
  static constexpr const char* kSortingLayerChild = "SortingLayer";
  static constexpr const char* kEffectLayerChild = "EffectLayer";
  static constexpr const char* kShowVisibleLine = " Object Show  IsVisible = true";
  // The script functions in the order they are looked up.
  static constexpr std::array<const char*, 8> kScriptFunctionNames{
      "LoadMap", "DisposeMap", "LateUpdateMap", "InitMap",
      "OnHide",  "OnShow",     "OnUpdate",      "OnLateUpdate"};
  static constexpr float kSkelanTimeScale = 1.3f;

  MapObject();
  ~MapObject() override;

  // ---- abstract ----
  virtual float DeltaTime() = 0;
  virtual ::GameBaseMap* GameBaseMap() = 0;
  virtual Platform::Engine::Transform* UITrans() = 0;

  // Whether this is the home map object (its surface layer makes waves).
  virtual bool IsHomeMapObject() const { return false; }

  // ---- virtual operations ----
  virtual bool IsEmpty() const { return isEmpty; }
  virtual void IsEmpty(bool empty) { isEmpty = empty; }
  virtual void AwakeDo();
  virtual void DestroyDo() {}
  virtual void OnInit();
  virtual void OnLateUpdate();
  // Frame-stepped: "LoadMap", the sorting layer, one frame.
  virtual Platform::Engine::Routine Load();
  virtual void Dispose();
  virtual void SetBaseMap(::BaseMap* baseMap);
  virtual void OnEnterMapSuccess(bool isLocal);
  virtual void ConfigLoadSuccess() {}
  virtual void OnVisible() {}
  // Shows the map on the cell; nothing unless ready and hidden.
  virtual void Show(int32_t col, int32_t row);
  // Parks the map under the cache root; `clear` is not used.
  virtual void Hide(bool clear);
  virtual void ToBackGround() {}
  virtual void OnUnitObjMoveComplete(int64_t /*unitId*/) {}
  virtual void UpdateSkelanAnimation(float deltaTime);
  // Frame-stepped: one scene-effect step while shown on an active camera.
  virtual Platform::Engine::Routine UpdateAnimation(float deltaTime);
  virtual void OnChangeCameraLayer(int32_t /*cameraLayer*/) {}

  // ---- properties ----
  bool IsVisible() const noexcept { return visible; }
  void IsVisible(bool value);
  const std::shared_ptr<::MapEffectPlay>& MapEffectPlay() const noexcept { return effectPlay; }
  ::SortingLayer* SortingLayer() const noexcept { return sortingLayer.get(); }
  ::BaseMap* BaseMap() const noexcept { return baseMap; }
  ::MapSortingLayer* MapSortingLayerComp() const { return mapSortingLayer.Get(); }
  // Binds the camera layer and makes the effect player on first use.
  ::MapBasicLayer* MapBasicLayer();
  ::ViewArea* MoveToArea();
  bool IsReady();
  bool IsActive() const;
  bool IsForeground() const;
  LuaScript* Script() const;
  // The map controller's camera zoom layer; 0 without a controller.
  int32_t CameraLayer() override;

  // ---- ISortingMapObject ----
  ::MapBasicData* MapBasicData() override;
  ::MapViewData* MapViewData() override;
  ::ViewArea* ViewArea() override;
  Vector3 ScaleSortingObj() override;

  // ---- IMapLayerOwner ----
  const MapObjectConfigParam& ConfigParam() const override { return configParam; }
  MapViewObjectHandle ViewObject() const override;

  // ---- operations ----
  bool GridIsExplore(int32_t point);
  void SetCameraMapLocation(int32_t mapLocation, Callback callback);
  // Shows the map (re-parented when hidden), then "OnShow".
  void Show(const Callback& loadOverAction);
  // Activates or deactivates the object when its state differs.
  void OnVisible(bool value);

  // Skeletal animations, grouped by file.
  // The object is gone on arrival: the callback gets none; one that was
  // never made calls nothing.
  void AppendAnimation(const std::string& fileName, const TransformHandle& parent,
                       AnimationCallback callback);
  // A unit's animation under `parent` (the sorting layer's items when
  // empty), scaled for the map and queued for the render thread's update.
  void LoadUnitAnimation(const std::string& avatarFileName, float baseScaleValue,
                         UnitAnimationCallback callback, TransformHandle parent = {});
  void ChangeSkelanAnimation(const std::shared_ptr<UnitAnimation>& uAnimation,
                             const std::string& fileName, bool useDayNight, Callback callback);
  void ChangeAnimation(const std::string& fileName, const SkeletonDataCallback& callback,
                       bool useDayNight);
  void DestroyUnitAnimation(const std::shared_ptr<UnitAnimation>& unitAnimation);
  void DestroyAnimation(const ObjectHandle& animation);
  void DestroyAnimationImm(const ObjectHandle& animation) { DestroyAnimation(animation); }
  void BackGroundUpdateAnimation();
  void ForeGroundUpdateAnimation();
  UnitSkelanAnimation* SkelanGroup(const std::string& fileName) const;

  // Day-night units: the ids registered (the map renderer's colouring
  // follows them).
  void AppendUnitDayNight(int64_t unitId);
  void RemoveUnitDayNight(int64_t unitId);
  void RemoveAllUnitDayNight();
  const std::vector<int64_t>& UseDayNightUnits() const noexcept { return allUseDayNightUnits; }

  // Scene effects.
  void UpdateAllSceneEffect(float deltaTime);
  MapEffectObject* ShowSceneEffect(const std::shared_ptr<LaunchMapEffect>& launchEffect,
                                   bool isLoop);
  // Bound to the item, not entered among the scene effects.
  MapEffectObject* ShowBindItemEffect(const std::shared_ptr<LaunchMapEffect>& launchEffect,
                                      const std::shared_ptr<IMapEffectItem>& itemObj, bool isLoop);
  // The old effect's component goes back to the effect pool first.
  MapEffectObject* ChangeBindItemEffect(MapEffectObject* effectObject,
                                        const std::shared_ptr<LaunchMapEffect>& launchEffect,
                                        const std::shared_ptr<IMapEffectItem>& itemObj,
                                        bool isLoop);
  // Through the map frame's script hook; null without one.
  MapEffectObject* ShowMapEffect(const std::shared_ptr<LaunchMapEffect>& launchEffect,
                                 const std::shared_ptr<IMapEffectItem>& itemObj);
  // The scene effect entered under `instanceId`; null when none.
  MapEffectObject* SceneEffect(int32_t instanceId) const;
  size_t SceneEffectCount() const;
  void PlayEffectInMap(const std::string& effectName, const std::string& particleName,
                       const Vector2& effectPos, const Vector3& effectScale, int32_t effectOrder,
                       bool save);

  // ---- view sync ----
  void ResetMArea();
  // Offers a sync pass when shown and the camera layer's area is valid and
  // differs from the area synced last, and no finish of ours waits.
  void OnSyncMapViewArea();
  // Main thread, the pass handed back.
  void OnSyncViewThreadFinished();
  // Main thread, after the surface layer applied a pass: the sorting
  // items and the scene effects.
  virtual void DoSyncMapViewAreaFinished();
  void DoSyncMapAreaToSceneEffect();
  // The area synced last (a copy).
  ::ViewArea SyncedArea() const;
  bool IsSyncFinishWaiting() const;

  // ---- IMapViewSyncOwner ----
  bool IsSyncVisible() override { return visible && !IsDestroy; }
  ::ViewArea* SyncViewArea() override { return ViewArea(); }
  ISufaceMapObject* SufaceMapObject() override { return this; }
  void OnSyncViewAreaByThread(::ViewArea& tempArea) override;
  void OnSyncViewAreaFinished() override { DoSyncMapViewAreaFinished(); }

  // ---- worker moods (the scripts set the delegates) ----
  static inline VisibleWorkerMoodBubbleDelegate OnVisibleWorkerMoodBubbleDelegate;
  static inline ChangeWorkerMoodDelegate OnChangeWorkerMoodDelegate;
  // Nothing for a visible bubble whose worker is missing or gone.
  static void OnVisibleWorkerMoodBubble(int64_t workerUid, bool isVisible,
                                        Platform::Engine::Handle<LifecycleComp> workerUnitObj,
                                        const std::string& resName, TransformHandle parentTrans);
  // Forwarded to OnChangeWorkerMoodDelegate when it is set.
  static void OnChangeWorkerMood(int64_t workerUid, const std::string& moodPath);

  // ---- state ----
  bool NeedSortingUnit = false;
  bool IsDestroy = false;
  MapObjectConfigParam configParam;
  ConfigLoadSuccessHandler HandlerConfigLoadSuccess;
  EnterMapSuccessHandler HandlerEnterMapSuccess;

 protected:
  void Awake() override { AwakeDo(); }
  void Start() override;
  void LateUpdate() override { OnLateUpdate(); }
  void OnDestroy() override;

  // Runs a bound script function; a missing one is skipped.
  static void CallScript(const ScriptCall& fn, const char* name);

  LuaScript* luaScript = nullptr;
  Platform::Engine::Handle<LuaScript> luaScriptHandle;
  ScriptCallWithMap luaLoadFunc;
  ScriptCall luaDisposeFunc;
  ScriptCall luaMapLateUpdateFunc;
  ScriptCallWithMap luaInitFunc;
  ScriptCall luaOnHideFunc;
  ScriptCall luaOnShowFunc;
  ScriptCall luaOnUpdateFunc;
  ScriptCall luaOnLateUpdateFunc;

 private:
  class EffectHost;
  struct SceneEffectEntry {
    Platform::Engine::Handle<MapEffectObject> effect;
    int32_t location = 0;
  };

  void BindScriptFunctions();
  // Plays the request's effect under the items and gives it its life;
  // null when nothing was made.
  MapEffectObject* PlayRequestEffect(const std::shared_ptr<LaunchMapEffect>& launchEffect,
                                     bool isLoop);
  void JoinSkelanGroup(const std::string& fileName,
                       const Platform::Engine::Handle<ClientSkelanComp>& comp);
  void ShowScriptLast();
  Platform::Engine::Transform* ChildTransform(const char* name) const;

  bool isEmpty = false;
  bool visible = false;
  Platform::Engine::Handle<::MapBasicLayer> basicLayer;
  Platform::Engine::Handle<::MapSortingLayer> mapSortingLayer;
  std::unique_ptr<::SortingLayer> sortingLayer;
  ::BaseMap* baseMap = nullptr;
  std::shared_ptr<::MapEffectPlay> effectPlay;
  std::shared_ptr<EffectHost> effectHost;
  std::map<std::string, std::unique_ptr<UnitSkelanAnimation>> allPlayUnitSkelans;
  std::vector<int64_t> allUseDayNightUnits;
  mutable std::mutex mSceneEffectLock;  // guards allSceneEffect
  std::map<int32_t, SceneEffectEntry> allSceneEffect;
  // The map width for the render thread, copied at each offer.
  std::atomic<int32_t> syncMapWidth{0};
  CommonLang::SyncMessageQueue<int32_t> enterMapAreaEffects;
  CommonLang::SyncMessageQueue<int32_t> outerMapAreaEffects;
  std::shared_ptr<MapViewSync> syncJob;
};

// Registers the components a map object adds (the sorting layer's);
// MapObject itself is abstract and each kind registers itself.
void RegisterMapObjectComponents(Platform::Engine::ComponentRegistry& registry);
// Fills the map frame's home-map-object slot (MapMainSlots): a map object
// answers through IsHomeMapObject, anything else is none.
void InstallMapObjectSlots();

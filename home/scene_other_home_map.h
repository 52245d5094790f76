#pragma once

// SceneOtherHomeMap: the scene that shows another player's home. The map
// module loads one at start, right after its own home scene, and keeps it
// for the whole run. The scene has no logic, grid or units: everything a
// visit shows is done by the hooks it calls and by its view
// (OtherHomeObject), which reaches the scene through IOtherHomeObject.
//
// The map comes from the map loader's one "Homeland" cache entry, so the
// visited home and the own home share the same MapBasicData.
//
// Loading: the map value arrives, the scene is made on the main thread,
// then the keyed routine "LoadOtherHomeMapObject" spawns the view prefab
// under MapMain::CacheRoot (hidden there), binds the view and calls the
// finish action. A view that has not arrived within kViewWaitFrames frames
// ends the load with an error line and no finish call, as a failed map
// load does.
//
// Leaving: OuterMap() clears EnterSuccess and calls OuterMapHandler at
// once; the routine form, started on MapCtrl::Instance, steps one frame
// between clearing, the hook and the view's leave handler.
//
// Hooks hold one listener each; an unset hook is skipped, one that throws
// is logged and the caller goes on.
//
// Threading: main thread only (the map value's callback aside, which only
// queues to the main thread).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "frame/ports/map_type_enum.h"
#include "game_utils/ports/hook_slot.h"
#include "map/ports/i_other_home_scene_map.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

class HomeExpandData;
class MapBasicData;
class MapValueRes;
class MapViewData;
class SceneOtherHomeMap;

// The visited home's view as the scene reaches it.
class IOtherHomeObject {
 public:
  virtual ~IOtherHomeObject() = default;
  // Binds the view to the scene; the load waits for its end.
  virtual Platform::Engine::Routine SetOtherSceneHomeMap(std::shared_ptr<SceneOtherHomeMap> scene) = 0;
  // Runs the view's leave handler when one is set.
  virtual void HandlerOuterMap() = 0;
};

class SceneOtherHomeMap final : public IOtherHomeSceneMap,
                                public std::enable_shared_from_this<SceneOtherHomeMap> {
 public:
  using ProgressAction = std::function<void(int32_t percent)>;
  using FinishAction = std::function<void(std::shared_ptr<SceneOtherHomeMap> scene)>;
  using SceneObjectHandle = Platform::Engine::Handle<Platform::Engine::SceneObject>;
  // Finds the view component on a spawned prefab instance, adding it when
  // missing; null when the object carries no view.
  using ViewBinder = std::function<std::shared_ptr<IOtherHomeObject>(const SceneObjectHandle& object)>;

  using HandlerSetHomeInfo = std::function<void(std::shared_ptr<const gamepb::HomeOtherPlayerHomeData> homeData)>;
  using HandlerOuterMap = std::function<void()>;
  using HandlerHomeMapToForeGround = std::function<void()>;
  using HandlerHomeMapToBackGround = std::function<void()>;

  static constexpr const char* TAG = "Homeland";
  static constexpr MapTypeEnum MapType = MapTypeEnum::PlayerHome;
  static constexpr const char* PrefabPath = "Prefabs/Map/PlayerHomeMap";
  static constexpr const char* kLoadRoutineKey = "LoadOtherHomeMapObject";
  static constexpr const char* kViewObjectName = "OtherHomeObject";
  static constexpr int32_t kViewWaitFrames = 600;

  // The view's side fills this; unset, the template is not loaded and a
  // loaded scene keeps no view.
  static inline ViewBinder OtherHomeObjectBinder;

  // Basic, expand and view data taken from the map value.
  explicit SceneOtherHomeMap(const MapValueRes& res);

  // Loads the home map (from the cache when present), then makes the
  // scene and its view; finishAction runs on the main thread.
  static void LoadSceneOtherHomeMap(ProgressAction progressAction, FinishAction finishAction);
  // Runs LoadHomeMapObject under its key on CoroutineMgr.
  static void CreateHomeMapObject(std::shared_ptr<SceneOtherHomeMap> scene, std::function<void()> finishAction);
  static Platform::Engine::Routine LoadHomeMapObject(std::shared_ptr<SceneOtherHomeMap> scene,
                                                     std::function<void()> finishAction);

  // ---- IOtherHomeSceneMap ----
  void SetHomeInfo(std::shared_ptr<const gamepb::HomeOtherPlayerHomeData> homeData) override;
  void OuterMap() override;
  // Needs MapCtrl::Instance; without it the leave is logged and dropped.
  void StartOuterOtherHomeMap(Action finishCallback) override;

  void ToForeGround();
  void ToBackGround();
  // The frame-stepped leave: clear, hook, the view's leave handler, done.
  Platform::Engine::Routine OuterMap(Action finishCallback);

  // Cleared when the visit is left; nothing here sets it.
  bool EnterSuccess = false;
  std::shared_ptr<MapBasicData> BasicData;
  std::shared_ptr<HomeExpandData> ExpandData;
  std::shared_ptr<MapViewData> ViewData;
  std::shared_ptr<IOtherHomeObject> MapObject;
  // The spawned prefab instance under the cache root.
  SceneObjectHandle ViewObject;

  GameUtils::HookSlot<HandlerSetHomeInfo> HomeMapSetHomeInfoHandler;
  GameUtils::HookSlot<HandlerOuterMap> OuterMapHandler;
  GameUtils::HookSlot<HandlerHomeMapToForeGround> HomeMapToForeGroundHandler;
  GameUtils::HookSlot<HandlerHomeMapToBackGround> HomeMapToBackGroundHandler;
};

#pragma once

// MapCtrl: the map driver, the component the map module puts on the map
// root once the frame exists. It steps the home and stage maps:
// - every frame while a map is in front: the stage and home map objects'
//   always-running updates (also outside the game);
// - every 0.033 s while in the game and a map is in front: the 33 ms task
//   list (UpdateTask33);
// - while in the game: one grouped unit-animation pass after another (a
//   pass that ends within its frame is followed by a frame's wait, so the
//   loop always yields);
// - every 0.05 s while in the game: one logic pass. With a map in front it
//   adds 50 to RunnintMS; a pass whose RunnintMS is not a multiple of 100
//   steps the map in the background, the others the map in front; a map
//   steps its pre-step, step and late step on three consecutive frames
//   with the pass's time. Every 20th pass in the game hands the time to
//   DataTools::HandlerUpdateData and GameModuleMap::MapMainUpdateHandler.
// Every phase, every 33 ms task, the map objects' updates and the pair of
// time hooks run inside guards that log with Fun::LogErr and go on.
//
// The scene maps run their own routines (enter and leave flows) on the
// driver: MapCtrl::Instance()->StartRoutine(...).
//
// Threading: main thread only.

#include <cstdint>
#include <memory>

#include "frame/ports/map_type_enum.h"
#include "map/frame/frame_update_task.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace Platform::Engine {
class ComponentRegistry;
}

class GameModuleMap;
class IHomeSceneMap;
class MapAllUnitAnimations;
class IStageSceneMap;

class MapCtrl : public Platform::Engine::Behaviour {
 public:
  static constexpr float logicFrameTime = 0.05f;
  static constexpr int32_t logicFrameMS = 50;
  static constexpr int32_t ForeRunMS = 100;
  static constexpr float frame33Time = 0.033f;
  static constexpr int32_t frame33MS = 33;
  // Every 20th counted logic pass hands the time to the script layer.
  static constexpr int32_t kTimeHookPasses = 20;
  static const Platform::Engine::WaitSeconds LogicWait;
  static const Platform::Engine::WaitSeconds frame33Wait;
  // The routines' names.
  static constexpr const char* kAnimationRoutine = "AnimationUpdate";
  static constexpr const char* kFrame33Routine = "MapFrame33Update";
  static constexpr const char* kLogicRoutine = "MapUpdateLogic";

  MapCtrl();
  ~MapCtrl() override;

  // Registers the component as "MapCtrl" ("Game.GameMap.MapCtrl").
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);
  // The driver made last; null before and once it is destroyed.
  static MapCtrl* Instance() noexcept { return instance; }

  // The map module: the foreground record and the scene maps.
  GameModuleMap* ModuleMap = nullptr;
  int64_t CurrentTime = 0;
  bool IsRunning = true;
  int32_t RunnintMS = 0;

  FrameUpdateTask& UpdateTask33() noexcept { return *updateTask_33; }
  // The grouped unit animations (scripts see it as AllMapSkelanComp).
  const std::shared_ptr<MapAllUnitAnimations>& AllUnitAnimations() const noexcept {
    return allUnitAnimations;
  }
  const std::shared_ptr<FrameUpdateTask>& UpdateTask33Ptr() const noexcept { return updateTask_33; }
  MapTypeEnum ForeMapType() const noexcept;
  IStageSceneMap* StageMap() const noexcept;
  IHomeSceneMap* HomeMap() const noexcept;
  // Logic passes counted in the game so far.
  int32_t LogicPassCount() const noexcept { return mPassCount; }

  // Starts the three routines again, each only when it is not running.
  void OnEnterGameSuccess();
  // Clears the 33 ms list and stops the three routines.
  void OnOuterGameSuccess();
  void StartLoad() {}

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  friend class MapCtrlSteps;

  void StartRoutines();

  static inline MapCtrl* instance = nullptr;

  std::shared_ptr<FrameUpdateTask> updateTask_33;
  std::shared_ptr<MapAllUnitAnimations> allUnitAnimations;
  int32_t mPassCount = 0;
  Platform::Engine::RoutineHandle mAnimationRoutine;
  Platform::Engine::RoutineHandle mFrame33Routine;
  Platform::Engine::RoutineHandle mLogicRoutine;
};

/*
 * Three coroutines owned by the component drive the maps at their own pace, sharing IsRunning and
 * GameApp::InGame as gates, while Update serves the map objects each frame. Awake has to run
 * before the routines start, since they dereference the task list and the animation driver it
 * creates. Maps are looked up through ModuleMap at the moment of use, because one may appear or go
 * while a routine is suspended. Guards wrap only the plain calls between two waits, so a failing
 * phase does not end its routine.
 */
#include "map/frame/map_ctrl.h"

#include "frame/game_app.h"
#include "game_utils/ports/data_tools.h"
#include "game_utils/time_helper.h"
#include "map/a_map_base_logic.h"
#include "map/frame/game_module_map.h"
#include "map/frame/map_all_unit_animations.h"
#include "map/frame/map_frame_guard_internal.h"
#include "map/ports/i_home_scene_map.h"
#include "map/ports/i_scene_map_object.h"
#include "map/ports/i_stage_scene_map.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/runtime.h"

using Platform::Engine::NextFrame;
using Platform::Engine::Routine;

const Platform::Engine::WaitSeconds MapCtrl::LogicWait(MapCtrl::logicFrameTime);
const Platform::Engine::WaitSeconds MapCtrl::frame33Wait(MapCtrl::frame33Time);

// The driver's routines; each reads the module afresh at every step.
class MapCtrlSteps {
 public:
  static Routine Animation(MapCtrl& ctrl);
  static Routine Frame33(MapCtrl& ctrl);
  static Routine Logic(MapCtrl& ctrl);

 private:
  static Routine StepStage(MapCtrl& ctrl, int64_t time);
  static Routine StepHome(MapCtrl& ctrl, int64_t time);
};

Routine MapCtrlSteps::Animation(MapCtrl& ctrl) {
  Platform::Engine::Runtime& runtime = ctrl.GetSceneObject().GetRuntime();
  while (ctrl.IsRunning) {
    if (!GameApp::InGame) {
      co_await NextFrame{};
      continue;
    }
    // Comparing frame counts tells whether the pass has already waited. One that ends in its
    // starting frame, such as a rebuild, needs the extra wait, or this loop would spin without
    // yielding; one that spanned frames goes straight on to the next pass.
    const int64_t began = runtime.FrameCount();
    co_await ctrl.allUnitAnimations->UpdateAnimations();
    if (runtime.FrameCount() == began) co_await NextFrame{};
  }
}

Routine MapCtrlSteps::Frame33(MapCtrl& ctrl) {
  while (ctrl.IsRunning) {
    // The task list is told a fixed 33 ms per round, whatever time has really passed since the
    // last one.
    if (GameApp::InGame && ctrl.ForeMapType() != MapTypeEnum::None)
      MapFrameInternal::Guarded("MapCtrl.UpdateTask33",
                                [&ctrl] { ctrl.updateTask_33->FrameUpdate(MapCtrl::frame33MS); });
    co_await MapCtrl::frame33Wait;
  }
}

Routine MapCtrlSteps::Logic(MapCtrl& ctrl) {
  // Only the pass count restarts with the routine; RunnintMS carries on, and with it the
  // alternation between the two maps.
  ctrl.mPassCount = 0;
  while (ctrl.IsRunning) {
    if (!GameApp::InGame) {
      co_await MapCtrl::LogicWait;
      continue;
    }
    ctrl.CurrentTime = TimeHelper::ServerTime();
    // The local copy gives the phases, which are spread over several frames, and the time hooks
    // one and the same time.
    const int64_t time = ctrl.CurrentTime;
    const MapTypeEnum fore = ctrl.ForeMapType();
    if (fore != MapTypeEnum::None) {
      ctrl.RunnintMS += MapCtrl::logicFrameMS;
      const bool background = ctrl.RunnintMS % MapCtrl::ForeRunMS != 0;
      const bool stageInFront = fore == IStageSceneMap::MapType;
      // With the stage in front, RunnintMS 50 gives background true and steps the home map, and
      // 100 gives false and steps the stage. With another map in front the two swap: 50 steps the
      // stage, 100 the home map.
      if (stageInFront != background) {
        co_await StepStage(ctrl, time);
      } else {
        co_await StepHome(ctrl, time);
      }
    }
    // Passes without a map in front count as well, so the hooks keep running then. Both hooks
    // share one guard: if the first throws, the second is skipped this time.
    ctrl.mPassCount += 1;
    if (ctrl.mPassCount % MapCtrl::kTimeHookPasses == 0) {
      MapFrameInternal::Guarded("MapCtrl time hooks", [time] {
        DataTools::HandlerUpdateData(time);
        GameModuleMap::MapMainUpdateHandler(time);
      });
    }
    // The wait begins after the map's steps, so a pass that steps a map starts the next one 0.05 s
    // after its late step, not after its own start.
    co_await MapCtrl::LogicWait;
  }
}

// The stage is fetched anew in each phase; if it goes away between frames, the remaining phases do
// nothing.
Routine MapCtrlSteps::StepStage(MapCtrl& ctrl, int64_t time) {
  MapFrameInternal::Guarded("SceneStageMap.PerUpdateLogic", [&] {
    if (IStageSceneMap* stage = ctrl.StageMap()) stage->PerUpdateLogic(time);
  });
  co_await NextFrame{};
  MapFrameInternal::Guarded("SceneStageMap.UpdateLogic", [&] {
    if (IStageSceneMap* stage = ctrl.StageMap()) stage->UpdateLogic(time);
  });
  co_await NextFrame{};
  MapFrameInternal::Guarded("SceneStageMap.LateUpdateLogic", [&] {
    if (IStageSceneMap* stage = ctrl.StageMap()) stage->LateUpdateLogic(time);
  });
}

// The pre-step goes to the home map's logic object, the other two phases to the map itself;
// without a logic object only the pre-step is left out.
Routine MapCtrlSteps::StepHome(MapCtrl& ctrl, int64_t time) {
  MapFrameInternal::Guarded("AMapBaseLogic.PerUpdate", [&] {
    if (IHomeSceneMap* home = ctrl.HomeMap())
      if (AMapBaseLogic* logic = home->Logic()) logic->PerUpdate(time);
  });
  co_await NextFrame{};
  MapFrameInternal::Guarded("SceneHomeMap.UpdateLogic", [&] {
    if (IHomeSceneMap* home = ctrl.HomeMap()) home->UpdateLogic(time);
  });
  co_await NextFrame{};
  MapFrameInternal::Guarded("SceneHomeMap.LateUpdateLogic", [&] {
    if (IHomeSceneMap* home = ctrl.HomeMap()) home->LateUpdateLogic(time);
  });
}

MapCtrl::MapCtrl() = default;
MapCtrl::~MapCtrl() = default;

void MapCtrl::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<MapCtrl, Platform::Engine::Behaviour>("MapCtrl", "Game.GameMap.MapCtrl");
}

MapTypeEnum MapCtrl::ForeMapType() const noexcept {
  return ModuleMap != nullptr ? ModuleMap->ForeGroundMapType() : MapTypeEnum::None;
}

// The raw pointer does not keep the map alive, so callers use it at once and do not hold it across
// a wait.
IStageSceneMap* MapCtrl::StageMap() const noexcept {
  return ModuleMap != nullptr ? ModuleMap->StageMap().get() : nullptr;
}

IHomeSceneMap* MapCtrl::HomeMap() const noexcept {
  return ModuleMap != nullptr ? ModuleMap->HomeMap().get() : nullptr;
}

void MapCtrl::Awake() {
  instance = this;
  updateTask_33 = std::make_shared<FrameUpdateTask>(frame33MS);
  allUnitAnimations = std::make_shared<MapAllUnitAnimations>(frame33MS);
  IsRunning = true;
}

void MapCtrl::Start() {
  StartRoutines();
}

// The checks matter because both Start and OnEnterGameSuccess come here: a second logic routine
// would advance RunnintMS and step the maps twice as often.
void MapCtrl::StartRoutines() {
  if (!mAnimationRoutine.IsRunning())
    mAnimationRoutine = StartRoutine(MapCtrlSteps::Animation(*this), kAnimationRoutine);
  if (!mFrame33Routine.IsRunning())
    mFrame33Routine = StartRoutine(MapCtrlSteps::Frame33(*this), kFrame33Routine);
  if (!mLogicRoutine.IsRunning())
    mLogicRoutine = StartRoutine(MapCtrlSteps::Logic(*this), kLogicRoutine);
}

void MapCtrl::OnEnterGameSuccess() {
  StartRoutines();
}

// The animation driver is not cleared: its groups and queues stay, and the next animation routine
// goes on from them.
void MapCtrl::OnOuterGameSuccess() {
  updateTask_33->Clear();
  StopRoutine(mAnimationRoutine);
  StopRoutine(mFrame33Routine);
  StopRoutine(mLogicRoutine);
}

void MapCtrl::Update() {
  if (ForeMapType() == MapTypeEnum::None) return;
  const float delta = GetSceneObject().GetRuntime().DeltaTime();
  // One guard covers both objects, so an error in the stage's update skips the home map's for this
  // frame.
  MapFrameInternal::Guarded("MapCtrl map objects", [this, delta] {
    if (IStageSceneMap* stage = StageMap())
      if (ISceneMapObject* object = stage->MapObject()) object->UpdateAways(delta);
    if (IHomeSceneMap* home = HomeMap())
      if (ISceneMapObject* object = home->MapObject()) object->UpdateAways(delta);
  });
}

void MapCtrl::OnDestroy() {
  // A newer driver may have taken over instance in its Awake; destroying the older one must not
  // clear that.
  if (instance == this) instance = nullptr;
}

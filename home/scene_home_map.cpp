/*
 * Loads the home scene, ticks it and takes it through entering and leaving. Loading goes from the
 * map loader to the main thread, builds the scene and its grid, then waits for the view. Entering
 * and leaving are routines run by MapCtrl that advance a frame at a time; EnterSuccess links them,
 * as SetSuccess raises it to end an entry and leaving lowers it again. Each tick updates the logic
 * before the view, and the late tick starts at most one queued route request.
 */
#include "home/scene_home_map.h"

#include <algorithm>
#include <string>
#include <utility>

#include "frame/coroutine_mgr.h"
#include "game_utils/fun.h"
#include "game_utils/long_bit_array.h"
#include "game_utils/loom.h"
#include "map/frame/map_ctrl.h"
#include "map/home_base_logic.h"
#include "map_data/home_expand_data.h"
#include "map_data/home_find_route_task.h"
#include "map_data/load_map_file.h"
#include "map_data/map_value_res.h"
#include "map_data/map_view_data.h"

using Platform::Engine::NextFrame;
using Platform::Engine::Routine;

// The scene's frame-stepped routines. Each holds the scene weakly and
// looks again after every frame, so a dropped scene ends them.
class SceneHomeMapSteps {
 public:
  static Routine Enter(std::weak_ptr<SceneHomeMap> weak, bool local,
                       IHomeSceneMap::Action finishAction, IHomeSceneMap::Progress prgsAction);
  static Routine Outer(std::weak_ptr<SceneHomeMap> weak, IHomeSceneMap::Action finishCallback);
  // Unlike the other two, this takes a shared pointer: nothing else may own the new scene until
  // finishAction receives it.
  static Routine LoadObject(std::shared_ptr<SceneHomeMap> scene,
                            SceneHomeMap::FinishAction finishAction);
};

Routine SceneHomeMapSteps::Enter(std::weak_ptr<SceneHomeMap> weak, bool local,
                                 IHomeSceneMap::Action finishAction,
                                 IHomeSceneMap::Progress prgsAction) {
  {
    // The lock sits in its own block so that it is released before the routine suspends. Held
    // across a frame, it would keep a dropped scene alive.
    const auto self = weak.lock();
    if (self == nullptr) co_return;
    self->BeginEnter(local);
  }
  int32_t waited = 0;
  while (true) {
    {
      const auto self = weak.lock();
      if (self == nullptr) co_return;
      // Tested before the first wait, so an enter hook that calls SetSuccess straight away
      // finishes the loop in the same frame.
      if (self->EnterSuccess) {
        self->enterProgress = 100;
        if (prgsAction) prgsAction(100);
        break;
      }
      if (waited >= self->EnterWaitMaxFrames) {
        // Without this bound a lost answer would hang the entry with
        // its bar at 100.
        Fun::LogErr("SceneHomeMap enter gave up after " + std::to_string(waited) +
                    " frames without SetSuccess");
        if (const auto failed = self->EnterMapFailHandler) failed();
        co_return;
      }
      ++waited;
      // Progress counts frames, not work done: the first pass reports 1, the hundredth 100, and
      // later passes repeat 100 until success or the bound of 900 waited frames.
      self->enterProgress = std::min(100, self->enterProgress + 1);
      if (prgsAction) prgsAction(self->enterProgress);
    }
    co_await NextFrame{};
  }
  // One more frame passes between reporting 100 and the finish action, so the scene has to be
  // checked again.
  co_await NextFrame{};
  if (weak.expired()) co_return;
  if (finishAction) finishAction();
}

// Leaves in three steps a frame apart: the logic, the outside hook, then the view. If the scene is
// dropped on the way, the remaining steps and finishCallback are skipped.
Routine SceneHomeMapSteps::Outer(std::weak_ptr<SceneHomeMap> weak,
                                 IHomeSceneMap::Action finishCallback) {
  if (const auto self = weak.lock()) {
    // Lowered first, so that the next entry waits for a new SetSuccess instead of taking the one
    // from this visit.
    self->EnterSuccess = false;
    self->OuterMapLogic();
  } else {
    co_return;
  }
  co_await NextFrame{};
  if (const auto self = weak.lock()) {
    if (const SceneHomeMap::HandlerOuterMap outer = self->OuterMapHandler) outer();
  } else {
    co_return;
  }
  co_await NextFrame{};
  if (const auto self = weak.lock()) {
    if (self->mMapObject != nullptr) self->mMapObject->HandlerOuterMap();
  } else {
    co_return;
  }
  if (finishCallback) finishCallback();
}

Routine SceneHomeMapSteps::LoadObject(std::shared_ptr<SceneHomeMap> scene,
                                      SceneHomeMap::FinishAction finishAction) {
  // Both results live on the heap and are shared with the callback, because the loader may answer
  // after this routine has given up and ended; the late write then still has a valid target.
  auto arrived = std::make_shared<std::shared_ptr<IMapHomeObject>>();
  auto done = std::make_shared<bool>(false);
  if (SceneHomeMap::MapObjectLoader) {
    SceneHomeMap::MapObjectLoader(*scene, [arrived, done](std::shared_ptr<IMapHomeObject> view) {
      *arrived = std::move(view);
      *done = true;
    });
    for (int32_t waited = 0; !*done; ++waited) {
      if (waited >= scene->EnterWaitMaxFrames) {
        Fun::LogErr("SceneHomeMap view " + std::string(SceneHomeMap::PrefabPath) +
                    " did not arrive");
        // Giving up only ends the wait: finishAction below still receives the scene, without a new
        // view.
        break;
      }
      co_await NextFrame{};
    }
  }
  // An empty result does not overwrite a view already set through SetMapObject.
  if (*arrived != nullptr) scene->mMapObject = *arrived;
  if (finishAction) finishAction(scene);
  if (CoroutineMgr* routines = CoroutineMgr::Instance())
    routines->StopKeyCor(SceneHomeMap::kLoadObjectRoutine);
}

namespace {

void SceneHomeRunOnDriver(Routine routine, const char* name) {
  MapCtrl* ctrl = MapCtrl::Instance();
  // Without a driver the routine is logged and dropped; callers get no return value that would
  // tell them.
  if (ctrl == nullptr) {
    Fun::LogErr(std::string("SceneHomeMap ") + name + ": no map driver");
    return;
  }
  ctrl->StartRoutine(std::move(routine), name);
}

}  // namespace

// Needs a non-null valueRes with basic data, as both are dereferenced here. mExpandData stays null
// when the map's expand data is missing or of another type.
SceneHomeMap::SceneHomeMap(const std::shared_ptr<MapValueRes>& valueRes, SeedSource seed)
    : baseLogic(std::make_unique<HomeBaseLogic>(std::move(seed))),
      mBasicData(valueRes->basicData),
      mExpandData(std::dynamic_pointer_cast<HomeExpandData>(valueRes->basicData->ExpandData)),
      mViewData(valueRes->viewData) {
  baseLogic->InitMap(mBasicData);
  // The logic lives and dies with the scene.
  baseLogic->SetEventDispatch(
      [this](const std::shared_ptr<MapB2MBaseEvent>& evt) { RecvB2MEvent(evt); });
}

// Defined here because the header only forward-declares HomeBaseLogic and LongBitArray, and
// unique_ptr needs their full types to delete them.
SceneHomeMap::~SceneHomeMap() = default;

// ---- creation and loading ----

void SceneHomeMap::LoadSceneHomeMap(std::function<void(int32_t)> progressAction,
                                    FinishAction finishAction) {
  LoadMapFile::LoadSceneHomeMapByThread(
      [finishAction = std::move(finishAction)](const std::string&,
                                               std::shared_ptr<MapValueRes> valueRes) {
        // Both pointers are checked because the scene's constructor reads through them.
        if (valueRes == nullptr || valueRes->basicData == nullptr) {
          Fun::LogErr("SceneHomeMap: the map " + std::string(TAG) + " did not load");
          return;
        }
        // The loader answers on the thread that asked, the main one as a rule.
        Loom::RunOrQueueOnMainThread([valueRes, finishAction] { CreateSceneHomeMap(valueRes, finishAction); });
      },
      std::move(progressAction));
}

void SceneHomeMap::CreateSceneHomeMap(const std::shared_ptr<MapValueRes>& valueRes,
                                      FinishAction finishAction) {
  // The scene must have a shared owner: weak_from_this, used by the routines and the route
  // callback, would otherwise be empty.
  auto scene = std::make_shared<SceneHomeMap>(valueRes);
  // The constructor leaves the grid sizes at 0, and with LogicMaxCol at 0 every LogicCol and
  // LogicRow answers 0, so the grid is built before anyone receives the scene.
  scene->SetLogicSize();
  CreateHomeMapObject(scene, std::move(finishAction));
}

void SceneHomeMap::CreateHomeMapObject(const std::shared_ptr<SceneHomeMap>& scene,
                                       FinishAction finishAction) {
  CoroutineMgr* routines = CoroutineMgr::Instance();
  if (routines == nullptr) {
    // No routine host: the scene goes without its view.
    if (finishAction) finishAction(scene);
    return;
  }
  routines->StarCor(kLoadObjectRoutine,
                    SceneHomeMapSteps::LoadObject(scene, std::move(finishAction)));
}

void SceneHomeMap::LoadExpandData(std::vector<uint8_t> expandBytes,
                                  std::function<void(std::shared_ptr<HomeExpandData>)> callback) {
  HomeExpandData::Load(std::move(expandBytes), std::move(callback));
}

// ---- tick and events ----

AMapBaseLogic* SceneHomeMap::Logic() {
  return baseLogic.get();
}

void SceneHomeMap::UpdateLogic(int64_t currentTime) {
  baseLogic->Update(currentTime);
  // The first tick has no earlier time to measure from, so the view is skipped. Ticks at 1000 and
  // 1016 give the view its first update with an interval of 16.
  if (lastUpdateTime > 0) {
    intervalTime = currentTime - lastUpdateTime;
    if (mMapObject != nullptr) mMapObject->HomeObjectFrameUpdate(currentTime, intervalTime);
  }
  lastUpdateTime = currentTime;
}

void SceneHomeMap::PerUpdateLogic(int64_t currentTime) {
  baseLogic->PerUpdate(currentTime);
}

void SceneHomeMap::LateUpdateLogic(int64_t currentTime) {
  baseLogic->LateUpdate(currentTime);
  StepFindRoute();
}

int32_t SceneHomeMap::RandomRange(int32_t min, int32_t max) {
  return baseLogic->RandomRange(min, max);
}

void SceneHomeMap::RecvB2MEvent(const std::shared_ptr<MapB2MBaseEvent>& evt) {
  if (const auto receive = RecvB2MEventHandler) receive(evt);
}

void SceneHomeMap::SendM2BEvent(std::shared_ptr<MapM2BBaseEvent> evt) {
  baseLogic->RecvMapEvent(std::move(evt));
}

void SceneHomeMap::ToForeGround() {
  if (const HandlerHomeMapToForeGround hook = HomeMapToForeGroundHandler) hook();
}

void SceneHomeMap::ToBackGround() {
  if (const HandlerHomeMapToBackGround hook = HomeMapToBackGroundHandler) hook();
}

void SceneHomeMap::ConfigLoadSuccess() {
  if (const HandlerConfigLoadedSuccess hook = ConfigLoadedSuccessHandler) hook();
}

// ---- enter and leave ----

void SceneHomeMap::StartEnterServerMap(Action finishAction, Progress prgsAction) {
  // Set before the routine is handed over, so that the enter hook already reads the right mode.
  IsLocal = false;
  SceneHomeRunOnDriver(SceneHomeMapSteps::Enter(weak_from_this(), false, std::move(finishAction),
                                                std::move(prgsAction)),
                       "EnterServerMap");
}

void SceneHomeMap::StartEnterLocalMap(Action finishAction, Progress prgsAction) {
  IsLocal = true;
  SceneHomeRunOnDriver(SceneHomeMapSteps::Enter(weak_from_this(), true, std::move(finishAction),
                                                std::move(prgsAction)),
                       "EnterLocalMap");
  baseLogic->EnterMap();
}

// The hook comes last so that it finds the masks, the logic and the reset progress ready, and may
// call SetSuccess itself.
void SceneHomeMap::BeginEnter(bool local) {
  if (mMapObject != nullptr)
    mMapObject->SetInitMapContructionAreaColors(MapConstructionAreaColors_expand,
                                                MapConstructionAreaColors_self);
  baseLogic->EnterMap();
  enterProgress = 0;
  const std::function<void()> hook = local ? EnterLocalMapHandler : EnterServerMapHandler;
  if (hook) hook();
}

void SceneHomeMap::StartOuterHomeMap(Action finishCallback) {
  SceneHomeRunOnDriver(OuterMap(std::move(finishCallback)), "OuterMap");
}

Routine SceneHomeMap::OuterMap(Action finishCallback) {
  return SceneHomeMapSteps::Outer(weak_from_this(), std::move(finishCallback));
}

// Clears only what belongs to one visit. The block entries, BuildingOccupation, EmptyPoints and
// LogicConfigBlock are not touched here, nor is the route queue, which
// OuterMapClearAllFindRouteTask empties.
void SceneHomeMap::OuterMapLogic() {
  baseLogic->OuterMap();
  {
    // The block ends the lock before the sets are cleared, as it guards only the explore bits.
    std::lock_guard lock(mExploreLock);
    if (ExploreArray != nullptr) ExploreArray->Clear();
  }
  unitOccupyLogicPoints.clear();
  LogicBuildingSelfOccupy.clear();
  LogicOtherOccupy.clear();
  IgnoralBlockLogicPoint.clear();
}

// ---- unit route requests ----

void SceneHomeMap::UnitFindRoute(int64_t unitId, int32_t startLogicPoint, int32_t finalLogicPoint,
                                 RouteCallback resultCallback) {
  // Only queues the request; the search starts from a later StepFindRoute, in order of arrival.
  // Repeated requests from one unit are not merged.
  std::shared_ptr<UnitFindRouteTask> task = UnitFindRouteTask::Get();
  task->Set(unitId, startLogicPoint, finalLogicPoint, std::move(resultCallback));
  allFindRouteTask.push_back(std::move(task));
}

void SceneHomeMap::StepFindRoute() {
  // One request at a time: while runningTask is set the queue stands still, so FindRouteFinished
  // must be called before the next can start. Three queued requests need at least three late
  // ticks.
  if (runningTask != nullptr) return;
  while (!allFindRouteTask.empty() && allFindRouteTask.front() == nullptr)
    allFindRouteTask.pop_front();
  if (allFindRouteTask.empty()) return;
  // Stored in runningTask before the start, so that FindRouteFinished finds it however early the
  // callback comes.
  runningTask = std::move(allFindRouteTask.front());
  allFindRouteTask.pop_front();
  const std::weak_ptr<SceneHomeMap> weak = weak_from_this();
  runningTask->StartFindRoute(*this, [weak] {
    if (const auto self = weak.lock()) self->FindRouteFinished();
  });
}

void SceneHomeMap::FindRouteFinished() {
  if (runningTask != nullptr) UnitFindRouteTask::Put(std::move(runningTask));
  // Set to null explicitly, so that StepFindRoute's guard opens whatever Put does with its
  // argument. A call with nothing running changes nothing.
  runningTask = nullptr;
}

// The running request is left alone and still returns to the pool through FindRouteFinished.
void SceneHomeMap::OuterMapClearAllFindRouteTask() {
  for (auto& task : allFindRouteTask)
    if (task != nullptr) UnitFindRouteTask::Put(std::move(task));
  allFindRouteTask.clear();
}

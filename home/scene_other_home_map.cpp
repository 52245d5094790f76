/*
 * Brings up the scene of a visited home in three stages and passes visit events on to its hooks.
 * The map loader's answer is moved to the main thread, a scene is built from it there, and a keyed
 * coroutine then spawns and binds the view before it reports the finish. Shared pointers in the
 * callbacks and in the coroutine keep the scene alive while it loads, whereas the leave routine
 * holds it weakly. After loading, the scene does nothing of its own per frame; it just forwards
 * calls.
 */
#include "home/scene_other_home_map.h"

#include <exception>
#include <string>
#include <utility>

#include "base/lang/exceptions.h"
#include "frame/coroutine_mgr.h"
#include "game_utils/fun.h"
#include "game_utils/loom.h"
#include "game_utils/transform_helper.h"
#include "map/frame/map_ctrl.h"
#include "map/frame/map_main.h"
#include "map_data/home_expand_data.h"
#include "map_data/load_map_file.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_value_res.h"
#include "map_data/map_view_data.h"
#include "platform/engine/scene_object.h"
#include "resources/asset_loader.h"

namespace {

// Hooks come from the script layer; one that throws must not break the
// visit flow that called it.
template <class Slot, class... Args>
void OtherHomeInvoke(const char* name, const Slot& slot, Args&&... args) {
  if (!slot) return;
  try {
    slot(std::forward<Args>(args)...);
  } catch (...) {
    // The exception is read inside the handler, as std::current_exception returns null once the
    // catch block has ended.
    Fun::LogErr(std::string("SceneOtherHomeMap.") + name + ": " +
                CommonLang::ErrorTextWithCauses(std::current_exception()));
  }
}

// What the prefab spawn hands back to the waiting load routine.
struct OtherHomeViewArrival {
  // Kept apart from view because a prefab can arrive without a view component: arrived is then
  // true while view stays null, and the load still finishes.
  bool arrived = false;
  SceneOtherHomeMap::SceneObjectHandle object;
  std::shared_ptr<IOtherHomeObject> view;
};

// The scene is locked anew after each frame wait, so it may be destroyed between steps without the
// routine touching it. The finish callback does not depend on the scene and runs even when the
// scene is gone.
Platform::Engine::Routine OtherHomeLeaveRoutine(std::weak_ptr<SceneOtherHomeMap> weak,
                                                IOtherHomeSceneMap::Action finishCallback) {
  if (auto scene = weak.lock()) scene->EnterSuccess = false;
  co_await Platform::Engine::NextFrame{};
  if (auto scene = weak.lock()) OtherHomeInvoke("OuterMapHandler", scene->OuterMapHandler);
  co_await Platform::Engine::NextFrame{};
  if (auto scene = weak.lock()) {
    // MapObject is null when no binder was set or the load has not got as far as binding, so the
    // view's part of the leave is optional.
    if (scene->MapObject != nullptr) scene->MapObject->HandlerOuterMap();
  }
  if (finishCallback) finishCallback();
}

}  // namespace

SceneOtherHomeMap::SceneOtherHomeMap(const MapValueRes& res)
    : BasicData(res.basicData), ViewData(res.viewData) {
  // The cast gives null when the map carries another kind of expand data or none, so users of
  // ExpandData must test it.
  if (BasicData != nullptr) ExpandData = std::dynamic_pointer_cast<HomeExpandData>(BasicData->ExpandData);
}

void SceneOtherHomeMap::LoadSceneOtherHomeMap(ProgressAction progressAction, FinishAction finishAction) {
  LoadMapFile::LoadSceneHomeMapByThread(
      [finishAction = std::move(finishAction)](const std::string& key, std::shared_ptr<MapValueRes> res) {
        if (res == nullptr || res->basicData == nullptr) {
          Fun::LogErr("SceneOtherHomeMap: map " + key + " did not load");
          return;
        }
        // The closure takes over the map value because the constructor reads it by reference,
        // possibly later, when the main thread's queue gets to it.
        auto create = [res = std::move(res), finishAction] {
          // The scene must be owned by a shared_ptr, as the leave routine reaches it through
          // weak_from_this.
          auto scene = std::make_shared<SceneOtherHomeMap>(*res);
          CreateHomeMapObject(scene, [scene, finishAction] {
            if (finishAction) finishAction(scene);
          });
        };
        // The loader answers on the thread that asked, the main one as a rule.
        Loom::RunOrQueueOnMainThread(std::move(create));
      },
      [progressAction = std::move(progressAction)](int32_t percent) {
        if (progressAction) progressAction(percent);
      });
}

void SceneOtherHomeMap::CreateHomeMapObject(std::shared_ptr<SceneOtherHomeMap> scene,
                                            std::function<void()> finishAction) {
  CoroutineMgr::CheckedInstance().StarCor(kLoadRoutineKey,
                                          LoadHomeMapObject(std::move(scene), std::move(finishAction)));
}

// The scene is taken by value, so the coroutine's frame owns a share of it across every frame
// wait.
Platform::Engine::Routine SceneOtherHomeMap::LoadHomeMapObject(std::shared_ptr<SceneOtherHomeMap> scene,
                                                               std::function<void()> finishAction) {
  if (!OtherHomeObjectBinder) {
    // No view layer to bind the template to: the scene goes without one.
    // One frame first, as a key stopped in a routine's first step stays held.
    co_await Platform::Engine::NextFrame{};
    // The finish action runs while the load key is still held; the key is released after it.
    if (finishAction) finishAction();
    if (CoroutineMgr* routines = CoroutineMgr::Instance()) routines->StopKeyCor(kLoadRoutineKey);
    co_return;
  }
  // Held on the heap and shared with the spawn callback, so an answer that comes after the wait
  // has given up still writes to live memory.
  auto arrival = std::make_shared<OtherHomeViewArrival>();
  MapMain* frame = MapMain::Instance();
  AssetLoader* loader = frame != nullptr ? frame->FrameAssetLoader() : nullptr;
  Platform::Engine::SceneObject* cacheRoot = MapMain::CacheRoot.Get();
  // Without a loader or a cache root no request is sent, and the loop below then runs to its limit
  // and ends as a timeout.
  if (loader != nullptr && cacheRoot != nullptr) {
    loader->LoadGameObjectASync(
        PrefabPath, Platform::Engine::HandleOf(&cacheRoot->GetTransform()), [arrival](SceneObjectHandle object) {
          Platform::Engine::SceneObject* spawned = object.Get();
          if (spawned == nullptr) return;
          spawned->SetName(kViewObjectName);
          // The root is fetched again, since frames may have passed since the request and the
          // earlier pointer may no longer hold.
          if (Platform::Engine::SceneObject* root = MapMain::CacheRoot.Get())
            TransformHelper::SetLayer(spawned->GetTransform(), root->GetLayer());
          // Binding comes before the move below, which empties the handle. The binder is tested
          // again as it may have been unset while the prefab loaded.
          if (OtherHomeObjectBinder) arrival->view = OtherHomeObjectBinder(object);
          arrival->object = std::move(object);
          arrival->arrived = true;
        });
  }
  // A spawn that fails logs and never answers, so the wait is bounded.
  for (int32_t waited = 0; !arrival->arrived; ++waited) {
    // Arrival is tested before each wait, so an answer given within the request itself costs no
    // frame. With a limit of 600, passes 0 to 599 wait one frame each and pass 600 gives up.
    if (waited >= kViewWaitFrames) {
      Fun::LogErr(std::string("SceneOtherHomeMap: the view ") + PrefabPath + " did not arrive within " +
                  std::to_string(kViewWaitFrames) + " frames");
      if (CoroutineMgr* routines = CoroutineMgr::Instance()) routines->StopKeyCor(kLoadRoutineKey);
      co_return;
    }
    co_await Platform::Engine::NextFrame{};
  }
  // Both fields are filled before the bind below, so the view finds itself and its object on the
  // scene when SetOtherSceneHomeMap runs.
  scene->ViewObject = arrival->object;
  scene->MapObject = arrival->view;
  if (scene->MapObject != nullptr) co_await scene->MapObject->SetOtherSceneHomeMap(scene);
  if (finishAction) finishAction();
  if (CoroutineMgr* routines = CoroutineMgr::Instance()) routines->StopKeyCor(kLoadRoutineKey);
}

void SceneOtherHomeMap::SetHomeInfo(std::shared_ptr<const gamepb::HomeOtherPlayerHomeData> homeData) {
  OtherHomeInvoke("HomeMapSetHomeInfoHandler", HomeMapSetHomeInfoHandler, std::move(homeData));
}

void SceneOtherHomeMap::ToForeGround() {
  OtherHomeInvoke("HomeMapToForeGroundHandler", HomeMapToForeGroundHandler);
}

void SceneOtherHomeMap::ToBackGround() {
  OtherHomeInvoke("HomeMapToBackGroundHandler", HomeMapToBackGroundHandler);
}

// The immediate form stops at the hook; the view's HandlerOuterMap is called by the routine form
// alone.
void SceneOtherHomeMap::OuterMap() {
  EnterSuccess = false;
  OtherHomeInvoke("OuterMapHandler", OuterMapHandler);
}

// On a scene not owned by a shared_ptr the weak pointer is empty, and the routine would do no more
// than call finishCallback.
Platform::Engine::Routine SceneOtherHomeMap::OuterMap(Action finishCallback) {
  return OtherHomeLeaveRoutine(weak_from_this(), std::move(finishCallback));
}

void SceneOtherHomeMap::StartOuterOtherHomeMap(Action finishCallback) {
  MapCtrl* ctrl = MapCtrl::Instance();
  if (ctrl == nullptr) {
    Fun::LogErr("SceneOtherHomeMap: no map driver to leave the visited home on");
    // finishCallback is not called on this path, so a caller must not wait on it without a driver.
    return;
  }
  ctrl->StartRoutine(OuterMap(std::move(finishCallback)), "OuterOtherHomeMap");
}

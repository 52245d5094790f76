// The controller's shared plumbing: routine keys, the bounded wait, the
// data store, the route loop hand-over and the camera size.

#include <memory>
#include <string>
#include <utility>

#include "account/data_main.h"
#include "frame/coroutine_mgr.h"
#include "game_utils/fun.h"
#include "home/home_map_find_route_comp.h"
#include "home/player_home.h"
#include "home/player_home_data.h"
#include "home/player_home_map.h"
#include "map/frame/map_main.h"
#include "map_data/map_find_route_thread.h"
#include "platform/engine/camera.h"

using Platform::Engine::NextFrame;

// Logs and gives up when there is no CoroutineMgr; the routine is then dropped without having been
// started here, and its completion action never runs.
void PlayerHomeMap::StartKeyed(std::string_view key, Routine routine) {
  CoroutineMgr* routines = CoroutineMgr::Instance();
  if (routines == nullptr) {
    Fun::LogErr("PlayerHomeMap " + std::string(key) + ": no routine host");
    return;
  }
  routines->StarCor(key, std::move(routine));
}

void PlayerHomeMap::StopKeyed(std::string_view key) {
  if (CoroutineMgr* routines = CoroutineMgr::Instance()) routines->StopKeyCor(key);
}

namespace {

// Sets the flag only once inner has run to its end. A routine stopped while it waits never gets
// there, so the flag stays false.
Platform::Engine::Routine PhmCoreMarkEnd(Platform::Engine::Routine inner, std::shared_ptr<bool> ended) {
  co_await std::move(inner);
  *ended = true;
}

}  // namespace

void PlayerHomeMap::StartKeyedFlow(std::string_view key, Routine routine) {
  // Shared, because a routine that is still waiting outlives this call and writes the flag later.
  auto ended = std::make_shared<bool>(false);
  StartKeyed(key, PhmCoreMarkEnd(std::move(routine), ended));
  // True only when the routine finished inside StartKeyed. A flow that is still waiting leaves it
  // false and must not be stopped here; it releases its own key when it ends.
  if (*ended) StopKeyed(key);
}

PlayerHomeData& PlayerHomeMap::HomeData() {
  // The store is made on demand, so the first call after OuterMap drops it starts with an empty
  // one. The returned reference is only good while DataMain holds that store, so fetch it again
  // after a wait.
  if (DataMain::playerHomeData == nullptr) DataMain::playerHomeData = std::make_shared<PlayerHomeData>();
  return *DataMain::playerHomeData;
}

void PlayerHomeMap::HandRouteQueue(bool serve) {
  MapMain* root = MapMain::Instance();
  if (serve) {
    HomeMapFindRouteComp* routes = playerHome != nullptr ? playerHome->FindRouteComp() : nullptr;
    if (root == nullptr || routes == nullptr) return;
    root->FindRouteThread().SetHomeFindRouteTask(routes->HomeFindRouteTask());
    servesRouteQueue = true;
    return;
  }
  // Only a controller that handed its queue over may withdraw one; otherwise an idle controller
  // would clear the task another one has set.
  if (!servesRouteQueue) return;
  servesRouteQueue = false;
  if (root != nullptr) root->FindRouteThread().SetHomeFindRouteTask(nullptr);
}

PlayerHomeMap::Routine PlayerHomeMap::WaitBounded(std::function<bool()> done, const char* what,
                                                  bool& ok) {
  // The condition is tested before each wait and once more after the last. With a limit of 3 it is
  // tested four times, with three frames waited between. A condition that already holds costs no
  // frame. The result goes through ok, which lives in the caller's frame, so the caller has to
  // await this routine to its end.
  for (int32_t waited = 0; !done(); ++waited) {
    if (waited >= EnterWaitMaxFrames) {
      Fun::LogErr(std::string("PlayerHomeMap: gave up waiting for ") + what);
      ok = false;
      if (EnterMapFailHandler) EnterMapFailHandler();
      co_return;
    }
    co_await NextFrame{};
  }
  ok = true;
}

float PlayerHomeMap::MapCameraSize() {
  Platform::Engine::Camera* camera = MapMain::MapCamera.Get();
  // Without a camera the size is 0, and CheckLayer is then called with 0.
  return camera != nullptr ? camera->GetOrthographicSize() : 0.0f;
}

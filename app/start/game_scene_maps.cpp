#include "app/start/game_scene_maps.h"

#include <fmt/format.h>

#include <string>
#include <utility>

#include "home/home_script_glue.h"
#include "home/scene_home_map.h"
#include "home/scene_other_home_map.h"
#include "map/frame/map_main.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_view_data.h"

namespace tolvane {

namespace {

void GsmTell(const DemoMapNotice& notice, const std::string& text) {
  if (notice) notice(DemoMapNote::Happening, text);
}

// The scripts' part in the home scene's entry (the glue's), and the map
// camera, which the player's home turns on when it is entered.
void GsmGlueHome(SceneHomeMap& scene, const DemoMapNotice& notice) {
  GlueSceneHomeMap(scene);
  auto withCamera = [notice](std::function<void()> glue, const char* how) {
    return [notice, glue = std::move(glue), how] {
      if (MapMain* frame = MapMain::Instance()) {
        frame->MapCameraEnabled(true);
        GsmTell(notice, "home: the map camera on");
      }
      GsmTell(notice, std::string("home scene entering ") + how);
      if (glue) glue();
    };
  };
  scene.EnterServerMapHandler = withCamera(std::move(scene.EnterServerMapHandler), "from the server");
  scene.EnterLocalMapHandler = withCamera(std::move(scene.EnterLocalMapHandler), "locally");
  scene.OuterMapHandler = [notice] { GsmTell(notice, "home scene left"); };
  scene.ConfigLoadedSuccessHandler = [notice] { GsmTell(notice, "home scene config loaded"); };
  scene.EnterMapFailHandler = [notice] { GsmTell(notice, "home scene entry gave up"); };
}

}  // namespace

GameSceneMapFactory::GameSceneMapFactory(DemoMapNotice notice) : mNotice(notice), mStages(std::move(notice)) {}

void GameSceneMapFactory::LoadSceneHomeMap(Progress progress, std::function<void(std::shared_ptr<IHomeSceneMap>)> done) {
  SceneHomeMap::LoadSceneHomeMap(
      [progress](int32_t percent) {
        if (progress) progress(percent);
      },
      [this, done = std::move(done)](std::shared_ptr<SceneHomeMap> scene) {
        mHome = scene;
        GsmGlueHome(*scene, mNotice);
        const MapBasicData& data = *scene->BasicData();
        GsmTell(mNotice, fmt::format("home scene loaded: {} x {} {}, logic grid {} x {}, {} atlas(es)", data.MaxCols(),
                                     data.MaxRows(), data.UseStaggered() ? "staggered" : "plain", scene->LogicMaxCol,
                                     scene->LogicMaxRow,
                                     scene->ViewData() != nullptr ? scene->ViewData()->atlasList.size() : 0));
        if (done) done(std::move(scene));
      });
}

void GameSceneMapFactory::LoadSceneStageMap(Progress progress,
                                            std::function<void(std::shared_ptr<IStageSceneMap>)> done) {
  mStages.LoadSceneStageMap(std::move(progress), std::move(done));
}

void GameSceneMapFactory::LoadSceneOtherHomeMap(std::function<void(std::shared_ptr<IOtherHomeSceneMap>)> done) {
  SceneOtherHomeMap::LoadSceneOtherHomeMap({}, [this, done = std::move(done)](std::shared_ptr<SceneOtherHomeMap> scene) {
    mOtherHome = scene;
    GsmTell(mNotice, "visited home scene made");
    if (done) done(std::move(scene));
  });
}

}  // namespace tolvane

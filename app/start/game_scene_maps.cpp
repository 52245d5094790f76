/*
 * Starts the subsystems' scene loads and, as each scene arrives, keeps it, wraps its handlers so
 * that entries and leaves are told, and hands it to the caller. The script glue runs before the
 * wrapping, since the wrappers take over the entry handlers they find on the scene. The factory's
 * own pointers are set before `done` runs, so a caller may already read the accessors from inside
 * its callback.
 */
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
#include "stage/scene_stage_map.h"
#include "stage/stage_map_object.h"
#include "stage/stage_script_glue.h"

namespace tolvane {

namespace {

// An empty notice is allowed; the text is then dropped.
void GsmTell(const GameMapNotice& notice, const std::string& text) {
  if (notice) notice(text);
}

// The scripts' part in the home scene's entry (the glue's), and the map
// camera, which the player's home turns on when it is entered.
void GsmGlueHome(SceneHomeMap& scene, const GameMapNotice& notice) {
  // Must run before the wrapping below: the wrappers take whatever entry handlers the scene holds
  // at that moment, and a later glue could put its own over them.
  GlueSceneHomeMap(scene);
  // Builds an entry handler that turns the camera on, tells the entry and only then runs the
  // handler it took over. Notice and handler are held by value, so the wrapper outlives this
  // function; an empty handler is skipped.
  auto withCamera = [notice](std::function<void()> glue, const char* how) {
    return [notice, glue = std::move(glue), how] {
      // Without a map frame the camera and its line are left out, but the entry is still told and
      // the glue still runs.
      if (MapMain* frame = MapMain::Instance()) {
        frame->MapCameraEnabled(true);
        GsmTell(notice, "home: the map camera on");
      }
      GsmTell(notice, std::string("home scene entering ") + how);
      if (glue) glue();
    };
  };
  // The old handler is moved into the wrapper before the assignment stores the wrapper in the same
  // member, so the handler does not end up calling itself.
  scene.EnterServerMapHandler = withCamera(std::move(scene.EnterServerMapHandler), "from the server");
  scene.EnterLocalMapHandler = withCamera(std::move(scene.EnterLocalMapHandler), "locally");
  // These three handlers are replaced outright, while the two entries above keep and call what was
  // there.
  scene.OuterMapHandler = [notice] { GsmTell(notice, "home scene left"); };
  scene.ConfigLoadedSuccessHandler = [notice] { GsmTell(notice, "home scene config loaded"); };
  scene.EnterMapFailHandler = [notice] { GsmTell(notice, "home scene entry gave up"); };
}

// The scripts' part in the stage (the glue's), with its entries and
// leave told.
void GsmGlueStage(SceneStageMap& scene, const GameMapNotice& notice) {
  GlueSceneStageMap(scene);
  // A stage without a view is a normal case: the scene is glued and only the view's part is left
  // out.
  if (StageMapObject* view = scene.StageObject()) GlueStageMapObject(*view);
  scene.EnterLocalMapHandler = [notice, glue = std::move(scene.EnterLocalMapHandler)] {
    // Told ahead of the glue's handler, so this line stands before any that the entry itself
    // brings.
    GsmTell(notice, "stage scene entering locally");
    glue();
  };
  scene.EnterServerMapHandler = [notice, glue = std::move(scene.EnterServerMapHandler)](
                                    const std::shared_ptr<gamepb::VentureUser>& user) {
    GsmTell(notice, "stage scene entering from the server");
    glue(user);
  };
  scene.OuterMapHandler = [notice] { GsmTell(notice, "stage scene left"); };
  scene.ConfigLoadedSuccessHandler = [notice] { GsmTell(notice, "stage scene config loaded"); };
}

}  // namespace

GameSceneMapFactory::GameSceneMapFactory(GameMapNotice notice) : mNotice(std::move(notice)) {}

void GameSceneMapFactory::LoadSceneHomeMap(Progress progress, std::function<void(std::shared_ptr<IHomeSceneMap>)> done) {
  // The wrapper lets the caller leave `progress` empty. The completion callback captures `this`,
  // so the factory has to live until the load has ended.
  SceneHomeMap::LoadSceneHomeMap(
      [progress](int32_t percent) {
        if (progress) progress(percent);
      },
      [this, done = std::move(done)](std::shared_ptr<SceneHomeMap> scene) {
        mHome = scene;
        GsmGlueHome(*scene, mNotice);
        const MapBasicData& data = *scene->BasicData();
        // A scene without view data is reported with 0 atlases.
        GsmTell(mNotice, fmt::format("home scene loaded: {} x {} {}, logic grid {} x {}, {} atlas(es)", data.MaxCols(),
                                     data.MaxRows(), data.UseStaggered() ? "staggered" : "plain", scene->LogicMaxCol,
                                     scene->LogicMaxRow,
                                     scene->ViewData() != nullptr ? scene->ViewData()->atlasList.size() : 0));
        // The scene is moved away last, after the text above has read from it; mHome keeps a share
        // of its own.
        if (done) done(std::move(scene));
      });
}

void GameSceneMapFactory::LoadSceneStageMap(Progress progress,
                                            std::function<void(std::shared_ptr<IStageSceneMap>)> done) {
  SceneStageMap::LoadSceneStageMap(
      [progress](int32_t percent) {
        if (progress) progress(percent);
      },
      [this, done = std::move(done)](std::shared_ptr<SceneStageMap> scene) {
        // Replaces the stage of an earlier load; that one lives on only while someone else holds
        // it.
        mStage = scene;
        GsmGlueStage(*scene, mNotice);
        const MapBasicData& data = *scene->BasicData();
        GsmTell(mNotice, fmt::format("stage scene loaded: {} x {} {}, {} atlas(es), {}", data.MaxCols(),
                                     data.MaxRows(), data.UseStaggered() ? "staggered" : "plain",
                                     scene->ViewData() != nullptr ? scene->ViewData()->atlasList.size() : 0,
                                     scene->StageObject() != nullptr ? "with its view" : "without a view"));
        if (done) done(std::move(scene));
      });
}

void GameSceneMapFactory::LoadSceneOtherHomeMap(std::function<void(std::shared_ptr<IOtherHomeSceneMap>)> done) {
  // The visited home takes no progress from the caller, so an empty value goes in its place. No
  // handlers are wrapped here: the one line told is that the scene was made.
  SceneOtherHomeMap::LoadSceneOtherHomeMap({}, [this, done = std::move(done)](std::shared_ptr<SceneOtherHomeMap> scene) {
    mOtherHome = scene;
    GsmTell(mNotice, "visited home scene made");
    if (done) done(std::move(scene));
  });
}

}  // namespace tolvane

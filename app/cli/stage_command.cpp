/*
 * Runs one trip through the stage map inside this process and reports what happened.
 * RunStageCommand hands the options to StRunRoad, which logs in and lets an StRoad fill an StRun;
 * the JSON, the text lines and the exit code are then built from that record. StRoad starts each
 * asynchronous part and steps frames in Await until a callback or flag ends the wait. Its steps
 * depend on their order: the loaded map is needed for the entry, the explored cells feed the cloud
 * layer, and the layers' textures feed the picture.
 */
#include "app/cli/stage_command.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "account/data_main.h"
#include "app/cli/home_demo.h"
#include "app/cli/home_enter_command.h"
#include "app/cli/picture_folder.h"
#include "app/cli/home_show_command.h"
#include "app/cli/map_show_command.h"
#include "app/start/login_road.h"
#include "game_utils/long_bit_array.h"
#include "game_utils/time_helper.h"
#include "map/frame/map_ctrl.h"
#include "map/frame/map_main.h"
#include "map_data/map_basic_data.h"
#include "map_data/stage_find_route_task_12.h"
#include "map_data/view_area.h"
#include "net/testing/loopback_game_server.h"
#include "platform/assets/asset.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/runtime.h"
#include "platform/snapshot/scene_snapshot.h"
#include "platform/snapshot/texture_snapshot.h"
#include "protocol/gamepb/venture_play.pb.h"
#include "protocol/gamepb/venture_records.pb.h"
#include "stage/data/player_personal_stage_data.h"
#include "stage/fog/stage_map_cloud_render_comp.h"
#include "stage/fog/stage_map_fog_cloud_render.h"
#include "stage/fog/stage_map_fog_render_comp.h"
#include "stage/fog/stage_map_render_cloud_comp.h"
#include "stage/scene_stage_map.h"
#include "stage/stage_map_object.h"
#include "stage/stage_script_glue.h"
#include "stage/testing/venture_fixture.h"
#include "tolvane_paths.h"

namespace tolvane {
namespace {

namespace Engine = Platform::Engine;
namespace Snapshot = Platform::Snapshot;

// Each wait of the road; the stage's own waits are shorter.
constexpr int64_t kStMaxFrames = 2400;
// Logic ticks once the stage is in, before the route search.
constexpr int32_t kStTicks = 40;
// Frames the cloud layers get to ease the explored cells in.
constexpr int32_t kStCloudFrames = 60;
// Passed as the first argument of the route search and printed back in the route line; the
// search's callback ignores the id it is handed.
constexpr int64_t kStRouteUnit = 1;
// The route: from the first zone's side of the door across to the second
// zone (a local entry opens only the first zone, so it stays there).
constexpr int32_t kStFromCol = 15, kStFromRow = 12;
constexpr int32_t kStServerToCol = 24, kStServerToRow = 12;
constexpr int32_t kStLocalToCol = 4, kStLocalToRow = 4;
// The snapshot: the scene and each texture as a square of this side.
constexpr int32_t kStSceneW = 960, kStSceneH = 960;
constexpr int32_t kStTextureSide = 512;
// Space that JoinImages is told to leave between the scene and the textures.
constexpr int32_t kStPictureGap = 8;
// How much room the picture leaves around the map.
constexpr float kStPictureMargin = 1.2f;
// The camera's area in cells, and a fog light's reach.
constexpr int32_t kStViewCells = 16;
// Counted in columns; Clouds turns it into a distance on the map and then into texture
// coordinates.
constexpr int32_t kStLightRadiusCells = 2;

// Answered and success are separate on purpose: a search that comes back without a path still ends
// the wait and is reported as "not found", not as a missing answer.
struct StRoute {
  bool answered = false;
  bool success = false;
  std::vector<int32_t> cells;
};

// The record of one trip, written by StRoad and read by RunStageCommand after the engine is gone,
// so it holds plain copies and no pointers into the map. A default value means that the step was
// not reached.
struct StRun {
  // Progress of loading the map itself; the next field holds the progress of the entry that
  // follows it.
  std::vector<int32_t> loadProgress;
  std::vector<int32_t> progress;
  bool loaded = false;
  bool viewMade = false;
  bool entered = false;
  bool left = false;
  // True when no cell counts as explored any more after the map was left.
  bool clearedOnLeave = false;
  // Stays an empty object when no venture state could be read, and the text output then leaves out
  // the venture line.
  nlohmann::json venture = nlohmann::json::object();
  std::vector<std::string> replayed;
  std::vector<std::string> requests;
  int32_t from = 0, to = 0;
  std::string fromText, toText;
  StRoute route;
  int32_t cells = 0;
  int32_t explored = 0;
  std::map<int32_t, std::pair<int32_t, int32_t>> byArea;  // area -> explored, cells
  nlohmann::json textures = nlohmann::json::object();
  // The file path of the picture, empty when none was asked for or the road never got that far.
  // Together with an empty pngError it means the picture was written.
  std::string png;
  int32_t pngWidth = 0, pngHeight = 0;
  std::string pngError;
  std::vector<std::string> logs;
};

// Cells are numbered row by row, so the column is the remainder and the row the quotient: on a map
// 30 columns wide, cell 375 gives (15, 12). Without columns the bare index is printed, which
// avoids a division by zero.
std::string StCell(const MapBasicData& basic, int32_t cell) {
  const int32_t cols = basic.MaxCols();
  return cols > 0 ? fmt::format("({}, {})", cell % cols, cell / cols) : std::to_string(cell);
}

// The venture state as the stage data holds it.
nlohmann::json StVenture(const gamepb::VentureUser& user) {
  // A part that the message does not carry is written as 0, so the keys are always there and the
  // text output can read them without checking. A 0 therefore does not tell an absent part from
  // one that holds 0.
  nlohmann::json v = nlohmann::json::object();
  v["area"] = user.has_area() ? user.area().id() : 0;
  v["cron_stage"] = user.has_area() ? user.area().cronstageid() : 0;
  std::vector<int32_t> passed;
  for (const auto& area : user.passedareas()) passed.push_back(area.id());
  v["passed_areas"] = passed;
  // Units are summed over the groups: two groups of 3 and 2 units give groups 2 and group_units 5.
  int32_t units = 0;
  for (const auto& group : user.groups()) units += group.units_size();
  v["groups"] = user.groups_size();
  v["group_units"] = units;
  v["armies"] = user.army_size();
  v["events"] = user.events_size();
  v["buildings"] = user.has_building() ? user.building().buildlist_size() : 0;
  v["bonfires"] = user.list_size();
  v["patrol_reward_time"] = user.has_cron() ? user.cron().rewardtimestamp() : 0;
  v["patrol_end_time"] = user.has_cron() ? user.cron().cronendtimemax() : 0;
  v["chest_boxes"] = user.has_boxinfo() ? user.boxinfo().boxnum() : 0;
  v["chest_level"] = user.has_boxinfo() ? user.boxinfo().boxlevel() : 0;
  return v;
}

// The texture's name, size, texels written and uploads.
nlohmann::json StTexture(const std::shared_ptr<Platform::Assets::Texture>& texture) {
  // A missing texture becomes JSON null, which the text output skips.
  if (texture == nullptr) return nullptr;
  // Counts texels with some red, green or blue; one that differs from black only in alpha is not
  // counted. A texture without pixel data reports 0 instead of being read.
  int32_t written = 0;
  if (texture->HasPixelData())
    for (const Engine::Color& c : texture->GetPixels()) written += (c.r != 0 || c.g != 0 || c.b != 0) ? 1 : 0;
  return {{"name", texture->GetName()},
          {"width", texture->Width()},
          {"height", texture->Height()},
          {"texels_lit", written},
          {"uploads", texture->ApplyCount()}};
}

// Good for one Go per object, since the cell lists are appended to and never cleared. It keeps
// references to the runtime, the options and the run, which must outlive it.
class StRoad {
 public:
  StRoad(Engine::Runtime& runtime, const StageOptions& options, StRun& run)
      : mRuntime(runtime), mOptions(options), mRun(run) {}

  // Owns the order of the trip and its teardown. The log capture comes first so that it hears
  // everything after it, and Leave runs even when the entry failed, because the map is loaded by
  // then.
  void Go(NetTesting::LoopbackGameServer& game) {
    Engine::LogCapture logs;
    mGame = &game;
    // Frames already received belong to the login; remembering their count keeps them out of the
    // list of requests.
    const size_t sentBefore = game.Received().size();
    // Held only for its lifetime: the map frame stays up until Go returns.
    const std::shared_ptr<void> frame =
        MakeMapShowFrame(mRuntime, std::filesystem::path(TOLVANE_TESTDATA) / "stage");
    // The map driver, on which the stage's routines run, as the map
    // module makes it; the road steps the logic phases itself.
    const Engine::Handle<Engine::SceneObject> driver = mRuntime.CreateObject("MapRoot");
    driver->AddComponent<MapCtrl>();
    Load();
    if (mMap != nullptr) {
      mOptions.local ? EnterLocal() : EnterServer();
      if (mRun.entered) Play();
      Leave();
    }
    // Read after Leave, so requests sent while leaving are included. A type is kept if it starts
    // with "gamepb.Venture", and the 7 characters of "gamepb." are cut:
    // "gamepb.VentureAreaInfoReq" becomes "VentureAreaInfoReq".
    const auto frames = game.Received();
    for (size_t i = sentBefore; i < frames.size(); ++i)
      if (frames[i].type.rfind("gamepb.Venture", 0) == 0) mRun.requests.push_back(frames[i].type.substr(7));
    if (mFog) mRuntime.DestroyImmediate(mFog.Get());
    mRuntime.DestroyImmediate(driver.Get());
    // The stage data was built with a raw pointer to the map, so the shared reference to it is
    // dropped before the map is.
    DataMain::PlayerPersonalStageData = nullptr;
    mMap.reset();
    // Copied while the capture is still alive; what the map frame logs as it goes down after this
    // is not in the list.
    mRun.logs = logs.Lines();
  }

 private:
  // One frame: the engine, then the stage's logic phases at the server
  // time, as the map frame runs them.
  void Step() {
    mRuntime.Step(1.0f / 32);
    // While the map is still loading only the engine is stepped. The logic phases begin with the
    // first step after Load has set mMap.
    if (mMap == nullptr) return;
    // Read once, so that the three phases of a frame see the same time.
    const int64_t now = TimeHelper::ServerTime();
    mMap->PerUpdateLogic(now);
    mMap->UpdateLogic(now);
    mMap->LateUpdateLogic(now);
  }

  // Steps frames until `done` holds and throws when the limit is reached, so the code after a call
  // can rely on its condition. 2400 frames of 1/32 s are 75 s of engine time. `perFrame` is for
  // work to be done during the wait, such as sending the held pushes.
  void Await(const char* what, const std::function<bool()>& done, const std::function<void()>& perFrame = {}) {
    if (!StepRoadUntil([this] { Step(); }, done, kStMaxFrames, perFrame))
      throw std::runtime_error(fmt::format("stage: {} did not come within {} frames (progress {}, sent {})", what,
                                           kStMaxFrames, fmt::join(mRun.progress, " "),
                                           mGame != nullptr ? mGame->Received().size() : 0));
  }

  void Load() {
    std::shared_ptr<SceneStageMap> loaded;
    SceneStageMap::LoadSceneStageMap([this](int32_t p) { mLoadProgress.push_back(p); },
                                     [&loaded](std::shared_ptr<SceneStageMap> map) { loaded = std::move(map); });
    Await("the stage map", [&loaded] { return loaded != nullptr; });
    // From here on Step also runs the map's logic phases, so the wait above had to work on the
    // local pointer.
    mMap = std::move(loaded);
    mRun.loadProgress = mLoadProgress;
    mRun.loaded = true;
    mRun.viewMade = mMap->StageObject() != nullptr;
    GlueSceneStageMap(*mMap);
    if (StageMapObject* view = mMap->StageObject()) GlueStageMapObject(*view);
    // Valid cells run from 0 to this number minus 1; the loops over the whole map and the
    // picture's far corner rely on it.
    mRun.cells = mMap->BasicData()->MaxCols() * mMap->BasicData()->MaxRows();
  }

  // The stage data, made ahead of the entry (which keeps it) so that its
  // hooks tell which held push was handed on.
  std::shared_ptr<PlayerPersonalStageData> MakeData() {
    auto data = std::make_shared<PlayerPersonalStageData>(mMap.get());
    // Gives each hook a listener that only notes its message's name. The inner lambda takes any
    // argument type, so one helper serves hooks with different messages. The names land in the
    // order in which the hooks fire.
    const auto heard = [this](const char* name) {
      return [this, name](const auto&) { mRun.replayed.emplace_back(name); };
    };
    data->OnVentureEpoch = heard("VentureEpochS2C");
    data->OnBuildingRewardAuto = heard("VentureBuildRewardAutoS2C");
    data->OnVentureEvent = heard("VentureEventS2C");
    data->OnVentureBattleRewards = heard("VentureBattleRewardsS2C");
    data->OnVentureBossSummonCount = heard("VentureSummonMonsterCountS2C");
    data->OnVentureArmyEffectItems = heard("VentureArmyEffectItemsS2C");
    data->OnVentureBuildingMonster = heard("VentureBuildingMonsterS2C");
    data->OnVentureBattleResult = heard("VentureBattleResultS2C");
    // Shared through DataMain, where the entry finds it; this has to be set before the entry
    // starts. The hooks point back to this object, so Go clears the pointer at its end.
    DataMain::PlayerPersonalStageData = data;
    return data;
  }

  // The answers are installed on the server before the entry starts, so that they are in place
  // when its first request arrives.
  void EnterServer() {
    const StageTesting::VentureFixture venture = StageTesting::VentureFixture::LoadDefault();
    venture.InstallChain(*mGame);
    const auto data = MakeData();
    bool done = false;
    mMap->StartEnterServerMap([&done] { done = true; }, [this](int32_t p) { mRun.progress.push_back(p); });
    // The held pushes go out once the stage data holds them: after the
    // venture info has come back, while the rest of the load runs.
    bool pushed = false;
    // The wait also ends when the map drops its entering flag without calling the finish action.
    // Then `done` is still false, the entry counts as failed, and Go skips Play but still leaves
    // the map.
    Await("the stage entry", [&] { return done || !mMap->IsEnterServerMap; },
          [&] {
            // A timeout of zero only looks whether the request has arrived and does not hold up
            // the frame.
            if (pushed || !mGame->WaitReceivedType("gamepb.VentureAreaInfoReq", -1, std::chrono::milliseconds(0)))
              return;
            // A false result leaves the flag unset, so the pushes are tried again on the next
            // frame.
            pushed = venture.PushHeld(*mGame);
          });
    mRun.entered = done;
    if (!done) return;
    // As the map module does once the entry's finish action has run.
    mMap->ServerEnterFinished();
    // Compares counts, not names: with eight held pushes it waits for eight hook calls, whichever
    // they are.
    Await("the held pushes", [&] { return mRun.replayed.size() >= venture.HeldPushes().size(); });
    // Besides the summary, this collects the cells of events and buildings, on which Clouds later
    // puts its lights.
    if (const auto user = data->StageInfo()) {
      mRun.venture = StVenture(*user);
      for (const auto& event : user->events()) mLitCells.push_back(event.pos());
      if (user->has_building())
        for (const auto& building : user->building().buildlist()) mLitCells.push_back(building.pos());
    }
  }

  // The venture state is set by hand before the entry starts, in place of the server's answers. No
  // cells are collected for lights here, so the local stage gets no fixed fog lights.
  void EnterLocal() {
    const auto data = MakeData();
    data->SetLocalVentureUser(PlayerPersonalStageData::CreateLocalVentureUser());
    data->SetLocalPassedArea({1});
    data->SetLocalVentureArea(1, 1, false, {});
    bool done = false;
    mMap->StartEnterLocalMap([&done] { done = true; }, [this](int32_t p) { mRun.progress.push_back(p); });
    Await("the local stage entry", [&done] { return done; });
    mRun.entered = true;
    mRun.venture = StVenture(*data->StageInfo());
  }

  // Explored must run before Clouds, which hands its cell list to the cloud layer, and Clouds
  // before WritePng, which draws the textures it kept.
  void Play() {
    const MapBasicData& basic = *mMap->BasicData();
    mRun.from = basic.ToIndex(kStFromCol, kStFromRow);
    mRun.to = mOptions.local ? basic.ToIndex(kStLocalToCol, kStLocalToRow) : basic.ToIndex(kStServerToCol, kStServerToRow);
    // The stage in front, as the map module brings it once entered, and
    // the camera on the route's start at the normal height, as the
    // scripts put it.
    mMap->ToForeGround();
    if (StageMapObject* view = mMap->StageObject()) {
      view->CameraZoomToNormal(0, {}, Platform::Engine::Ease::Linear);
      view->CameraMoveTo(mRun.from, 0, {}, Platform::Engine::Ease::Linear);
    }
    // 40 steps of 1/32 s, or 1.25 s of engine time.
    for (int32_t i = 0; i < kStTicks; ++i) Step();
    mRun.fromText = StCell(basic, mRun.from);
    mRun.toText = StCell(basic, mRun.to);
    // The answer arrives through the callback during later steps. A null result still counts as
    // answered, without success and without cells, so the wait below ends.
    mMap->ClientFindRoute_12Async(kStRouteUnit, mRun.from, mRun.to,
                                  [this](int64_t, std::shared_ptr<StageFindRouteResult> result) {
                                    mRun.route.answered = true;
                                    mRun.route.success = result != nullptr && result->success;
                                    if (result != nullptr) mRun.route.cells = result->Route();
                                  });
    Await("the route", [this] { return mRun.route.answered; });
    Explored();
    Clouds();
    if (!mOptions.png.empty()) WritePng();
  }

  // Counts twice: once over each cell of the map, once over the cells listed for each area. A cell
  // in no area appears only in the total, so the areas need not add up to it.
  void Explored() {
    const MapBasicData& basic = *mMap->BasicData();
    for (int32_t cell = 0; cell < mRun.cells; ++cell)
      if (mMap->IsExplore(cell)) mExplored.push_back(cell);
    mRun.explored = static_cast<int32_t>(mExplored.size());
    for (const auto& [area, cells] : basic.allAreaGrids) {
      int32_t lit = 0;
      for (int32_t cell : cells) lit += mMap->IsExplore(cell) ? 1 : 0;
      // For an area of 200 cells with 150 explored this stores {150, 200}.
      mRun.byArea[area] = {lit, static_cast<int32_t>(cells.size())};
    }
  }

  // The fog and cloud layers over the view, as the scripts make them;
  // the explored cells become the cloud layer's fixtures.
  void Clouds() {
    StageMapObject* view = mMap->StageObject();
    // Without a view there is nothing to attach the layers to; the textures then stay an empty
    // object and the picture shows the scene alone.
    if (view == nullptr) return;
    Engine::SceneObject& object = view->GetSceneObject();
    Engine::Transform* fogLayer = object.GetTransform().Find("FogLayer").Get();
    mFog = mRuntime.CreateObject("StageMapFogCloud");
    StageMapFogCloudRender* fog = mFog->AddComponent<StageMapFogCloudRender>().Get();
    fog->SetBasicData(mMap->SharedBasicData());
    // The layers go under the view's "FogLayer" child, or under the view itself if it has none.
    fog->SetParent(fogLayer != nullptr ? fogLayer : &object.GetTransform());
    fog->CreateFogComp();
    fog->CreateCloudComp();
    fog->CreateRenderCloudComp();
    fog->CreateOutside();
    // The layers start on their first frame.
    Step();
    // The camera's area around the route's end, as the view syncs it, so
    // the rendered layer's passes run.
    const MapBasicData& basic = *mMap->BasicData();
    const auto area = ViewArea::CreateArea(basic.Col(mRun.to), basic.Row(mRun.to), kStViewCells, kStViewCells,
                                           basic.MaxCols(), basic.MaxRows());
    fog->SyncViewArea(area.get());
    // A fog light on each venture event and building, as the scripts light
    // what stands on the map.
    if (StageMapFogRenderComp* comp = fog->FogRenderComp(); comp != nullptr && comp->FogLightRender() != nullptr) {
      // The distance along x between column 2 and column 0, made positive whichever way x runs,
      // then converted, since the lights are placed in texture coordinates.
      const float radius = StageMapFogCloudRender::MapDisToUV_Dis(
          std::abs(basic.PosX(kStLightRadiusCells, 0, true) - basic.PosX(0, 0, true)));
      for (const int32_t cell : mLitCells) {
        const float x = basic.PosX(cell), y = basic.PosY(cell);
        comp->FogLightRender()->AppendFixedLight(fog->MapPosToUV_X(x, y), fog->MapPosToUV_Y(x, y), radius, 1);
      }
    }
    fog->AddFixtureItems(mExplored);
    // 60 steps, or 1.875 s of engine time, for the easing to run.
    for (int32_t i = 0; i < kStCloudFrames; ++i) Step();
    // The rendered layer's pass runs on the map render thread, in its own
    // time: until its texture has been uploaded once.
    Await("the rendered cloud pass", [fog] {
      const StageMapRenderCloudComp* comp = fog->RenderCloudComp();
      return comp == nullptr || comp->Texture() == nullptr || comp->Texture()->ApplyCount() > 0;
    });
    // The figures are taken only now, after the easing and the upload. The textures are kept as
    // shared pointers because WritePng draws them after this method has returned.
    if (StageMapFogRenderComp* comp = fog->FogRenderComp(); comp != nullptr && comp->FogLightRender() != nullptr) {
      mRun.textures["fog_lights"] = StTexture(comp->FogLightRender()->LightTexture());
      mFogTexture = comp->FogLightRender()->LightTexture();
    }
    if (StageMapCloudRenderComp* comp = fog->CloudRenderComp()) {
      mRun.textures["clouds"] = StTexture(comp->Texture());
      mCloudTexture = comp->Texture();
    }
    if (StageMapRenderCloudComp* comp = fog->RenderCloudComp()) {
      mRun.textures["rendered_clouds"] = StTexture(comp->Texture());
      mRenderedTexture = comp->Texture();
    }
  }

  // Failures are recorded in pngError and not thrown, so the map is still left in order and the
  // rest of the report is printed.
  void WritePng() {
    // Set before the drawing, so that the command can tell a failed picture from one that was not
    // asked for.
    mRun.png = mOptions.png;
    std::vector<Snapshot::SceneImage> images;
    std::string why;
    if (MapMain::MapCamera && MapMain::Root) {
      Snapshot::SceneFrame picture;
      picture.width = kStSceneW;
      picture.height = kStSceneH;
      const MapBasicData& basic = *mMap->BasicData();
      picture.tileOf = [&basic](const Engine::SpriteRenderer& sprite) { return MapSnapshotTile(basic, sprite); };
      // The picture shows the whole map: the camera over its middle, high
      // enough for its height (the road is over, so it stays there).
      Engine::Vector3 first, last;
      // The first and last cell give opposite corners of the map. With corners (0, 0) and (30, 20)
      // the camera goes to (15, 10) and its size becomes 30 / 2 * 1.2 = 18. The longer side is
      // used because the picture is square; z stays as it was.
      basic.ToPos(0, first);
      basic.ToPos(mRun.cells - 1, last);
      Engine::Transform& lens = MapMain::MapCamera->GetTransform();
      lens.SetPosition({(first.x + last.x) / 2, (first.y + last.y) / 2, lens.GetPosition().z});
      MapMain::MapCamera->SetOrthographicSize(std::max(std::abs(last.y - first.y), std::abs(last.x - first.x)) / 2 *
                                              kStPictureMargin);
      if (auto scene = Snapshot::DrawScene(*MapMain::Root, *MapMain::MapCamera, picture, &why))
        images.push_back(std::move(*scene));
    }
    // The order here is the order in the joined picture: scene, fog lights, clouds, rendered
    // clouds. A texture that is missing or cannot be drawn is passed over.
    for (const auto& texture : {mFogTexture, mCloudTexture, mRenderedTexture})
      if (texture != nullptr)
        if (auto image = Snapshot::DrawTexture(*texture, kStTextureSide, &why)) images.push_back(std::move(*image));
    const std::optional<Snapshot::SceneImage> joined = Snapshot::JoinImages(images, kStPictureGap, &why);
    // An earlier drawing may have left a reason in `why` although the joined picture succeeds, so
    // the text becomes an error only when joining or writing fails.
    if (!joined || !Snapshot::WriteImagePng(*joined, mOptions.png, &why)) {
      mRun.pngError = why.empty() ? "nothing to draw" : why;
      return;
    }
    mRun.pngWidth = joined->width;
    mRun.pngHeight = joined->height;
  }

  void Leave() {
    bool done = false;
    mMap->StartOuterStageMap([&done] { done = true; });
    Await("the leave", [&done] { return done; });
    mRun.left = true;
    bool any = false;
    // The map object still exists after the leave, so its cells can be asked again; one that is
    // still explored makes the result false.
    for (int32_t cell = 0; cell < mRun.cells; ++cell) any = any || mMap->IsExplore(cell);
    mRun.clearedOnLeave = !any;
  }

  Engine::Runtime& mRuntime;
  const StageOptions& mOptions;
  StRun& mRun;
  NetTesting::LoopbackGameServer* mGame = nullptr;
  std::shared_ptr<SceneStageMap> mMap;
  std::vector<int32_t> mLoadProgress;
  std::vector<int32_t> mLitCells;  // venture events' and buildings' cells
  std::vector<int32_t> mExplored;  // the explored cells once the route is in
  Engine::Handle<Engine::SceneObject> mFog;
  std::shared_ptr<Platform::Assets::Texture> mFogTexture, mCloudTexture, mRenderedTexture;
};

// The login road calls back once the game is entered, with its server still running, and the whole
// stage trip happens inside that call. `run` is captured by reference and returned afterwards; if
// the callback never runs, its defaults report a stage that was not entered.
StRun StRunRoad(const StageOptions& options) {
  DemoLoomScope loom;
  Engine::Runtime runtime;
  ReadyLoginEngine(runtime);
  StRun run;
  LoginRoadOptions login;
  login.entered = [&](Engine::Runtime& rt, NetTesting::LoopbackGameServer* game) {
    StRoad road(rt, options, run);
    road.Go(*game);
  };
  RunLoginRoad(runtime, login);
  return run;
}

// The progress as ProgressRunsText writes it; "none" for none.
std::string StProgressText(const std::vector<int32_t>& progress) {
  const std::string text = ProgressRunsText(progress);
  return text.empty() ? "none" : text;
}

}  // namespace

int32_t RunStageCommand(const StageOptions& options, CommandOutput& out) {
  PictureFolder pictures(options.png);
  // The option names a folder, while the road wants a file, so it gets a copy of the options with
  // the path filled in, or an empty one when no pictures are wanted.
  StageOptions run = options;
  run.png = pictures.On() ? pictures.Next("stage fog clouds").string() : std::string();
  const StRun r = StRunRoad(run);
  if (!r.png.empty() && !r.pngError.empty()) pictures.Drop();
  nlohmann::json& json = out.Json();
  json["local"] = options.local;
  json["load_progress"] = r.loadProgress;
  json["progress"] = r.progress;
  json["loaded"] = r.loaded;
  json["view"] = r.viewMade;
  json["entered"] = r.entered;
  json["venture"] = r.venture;
  json["replayed"] = r.replayed;
  json["requests"] = r.requests;
  json["route"] = {{"from", r.from}, {"to", r.to}, {"answered", r.route.answered},
                   {"success", r.route.success}, {"cells", r.route.cells}};
  nlohmann::json areas = nlohmann::json::object();
  // JSON object keys are strings, so the area number is converted.
  for (const auto& [area, counts] : r.byArea) areas[std::to_string(area)] = {{"explored", counts.first}, {"cells", counts.second}};
  json["explored"] = {{"cells", r.explored}, {"of", r.cells}, {"areas", areas}};
  json["textures"] = r.textures;
  json["left"] = r.left;
  json["cleared_on_leave"] = r.clearedOnLeave;
  if (!r.png.empty() && r.pngError.empty()) json["picture_size"] = {r.pngWidth, r.pngHeight};
  json["log"] = r.logs;

  out.Line(fmt::format("{} stage entered: {}", options.local ? "local" : "server", r.entered ? "yes" : "no"));
  out.Line(fmt::format("load progress: {}; view {}", StProgressText(r.loadProgress), r.viewMade ? "made" : "missing"));
  out.Line("entry progress: " + StProgressText(r.progress));
  // Reading the values below relies on StVenture having written its full set of keys; an empty
  // object has none and is skipped.
  if (!r.venture.empty()) {
    const auto& v = r.venture;
    out.Line(fmt::format("venture: area {} (patrol stage {}), passed {}, {} group(s) with {} unit(s), {} army(ies), "
                         "{} event(s), {} building(s), {} bonfire(s), patrol reward {} until {}, chest {} box(es) level {}",
                         v["area"].get<int>(), v["cron_stage"].get<int>(),
                         v["passed_areas"].empty() ? std::string("none")
                                                   : fmt::format("{}", fmt::join(v["passed_areas"].get<std::vector<int>>(), " ")),
                         v["groups"].get<int>(), v["group_units"].get<int>(), v["armies"].get<int>(),
                         v["events"].get<int>(), v["buildings"].get<int>(), v["bonfires"].get<int>(),
                         v["patrol_reward_time"].get<int64_t>(), v["patrol_end_time"].get<int64_t>(),
                         v["chest_boxes"].get<int>(), v["chest_level"].get<int>()));
  }
  out.Line(fmt::format("held pushes handed on: {}", r.replayed.empty() ? "none" : fmt::format("{}", fmt::join(r.replayed, ", "))));
  out.Line(fmt::format("venture requests on the wire: {}",
                       r.requests.empty() ? "none" : fmt::format("{}", fmt::join(r.requests, ", "))));
  out.Line(fmt::format("route of unit {} from cell {} {} to {} {}: {}", kStRouteUnit, r.from, r.fromText, r.to, r.toText,
                       !r.route.answered ? "no answer"
                       : r.route.success ? fmt::format("{} cell(s): {}", r.route.cells.size(), fmt::join(r.route.cells, " "))
                                         : std::string("not found")));
  // Builds text such as "area 1 150 of 200, area 2 0 of 180"; the comma is put before each entry
  // but the first.
  std::string areasText;
  for (const auto& [area, counts] : r.byArea)
    areasText += fmt::format("{}area {} {} of {}", areasText.empty() ? "" : ", ", area, counts.first, counts.second);
  out.Line(fmt::format("explored: {} of {} cells ({})", r.explored, r.cells, areasText.empty() ? "no areas" : areasText));
  for (const char* name : {"fog_lights", "clouds", "rendered_clouds"}) {
    // The key is missing when the layer was not made, and null when the layer had no texture.
    if (!r.textures.contains(name) || r.textures[name].is_null()) continue;
    const auto& t = r.textures[name];
    out.Line(fmt::format("{}: texture {} {} x {}, {} texel(s) lit, {} upload(s)", name, t["name"].get<std::string>(),
                         t["width"].get<int>(), t["height"].get<int>(), t["texels_lit"].get<int>(), t["uploads"].get<int>()));
  }
  if (!r.png.empty() && r.pngError.empty())
    out.Line(fmt::format("picture of {} x {}: the map camera's view, the fog lights, the clouds, the rendered clouds",
                         r.pngWidth, r.pngHeight));
  pictures.Report(out);
  out.Line(fmt::format("left the stage: {}", !r.left ? "no" : r.clearedOnLeave ? "yes (explored cells cleared)" : "yes"));
  // The JSON carries the whole log; the text shows the number of lines and prints just the errors.
  const std::vector<std::string> errors = HomeEntryErrors(r.logs);
  out.Line(fmt::format("log: {} line(s), {} error(s)", r.logs.size(), errors.size()));
  for (const auto& line : errors) out.Line("  " + line);
  // The verdict comes after the full report, so a failed run still shows how far it got. The first
  // failure found decides the message.
  if (!r.entered) {
    out.Fail("the stage was not entered");
    return 1;
  }
  // Only a missing answer fails the command; a search that answered "not found" still returns 0.
  if (!r.route.answered) {
    out.Fail("the route search did not answer");
    return 1;
  }
  if (!r.png.empty() && !r.pngError.empty()) {
    out.Fail("the picture was not written (" + r.pngError + "), " + r.png);
    return 1;
  }
  return 0;
}

}  // namespace tolvane

/*
 * Shows a map through the headless map frame, moves the camera over it and reports what the
 * surface layer did. RunMapShow checks the options, installs the class-wide state in a fixed
 * order, lets MapShowRun drive the frames and destroys the objects while that state still stands.
 * MapShowRun boots the frame, shows the start cell, plays the touches, pans and draws, waiting for
 * the view sync before it measures. A phase is the difference of two MapShowTally readings, so the
 * first is taken just before the movement it measures. RunMapShowCommand writes the result as JSON
 * and lines.
 */
#include "app/cli/map_show_command.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/cli/data_folder.h"
#include "app/cli/map_command.h"
#include "app/cli/map_frame_run.h"
#include "app/cli/map_route_command.h"
#include "app/cli/picture_folder.h"
#include "app/cli/path_command.h"
#include "app/cli/map_show_view.h"
#include "anim/effects/client_effect_res_pool.h"
#include "config/config_main.h"
#include "config/lang_text.h"
#include "game_utils/loom.h"
#include "map/frame/all_map_sync_view_comp.h"
#include "map/frame/game_module_map.h"
#include "map/frame/map_main.h"
#include "map/frame/map_render_tasks.h"
#include "map_data/load_map_file.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_value_res.h"
#include "map_data/map_view_data.h"
#include "map_data/view_area.h"
#include "map_view/map_basic_layer.h"
#include "map_view/map_object.h"
#include "map_view/map_sorting_layer.h"
#include "map_view/map_suface_layer.h"
#include "map_view/map_view_components.h"
#include "map_view/touch_script.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"
#include "platform/snapshot/scene_snapshot.h"

namespace tolvane {
namespace {

namespace Engine = Platform::Engine;
namespace Snapshot = Platform::Snapshot;

// Used for the engine's Screen and for the pictures alike, so a picture has the size of the screen
// the camera was set up on.
constexpr int32_t kMapShowScreenW = 1080;
constexpr int32_t kMapShowScreenH = 1920;
// Real time on the steady clock; the frame's own wall clock is pinned and moves with the frames
// stepped, so it can't show that a sync hangs.
constexpr auto kMapShowSyncWait = std::chrono::seconds(5);

// The class-wide state the run sets besides the frame's: the screen, the
// main-thread dispatcher, the shared effect pool and the view's slots.
class MapShowInstall {
 public:
  // Has to run before BootMapFrame: the frame makes the parts its slots name when it is made
  // itself, so slots filled later would come too late.
  MapShowInstall() {
    Engine::Screen::SetSize(kMapShowScreenW, kMapShowScreenH);
    Loom::ResetForTests();
    InstallMapViewSlots();
  }
  // Runs after the runtime is gone, which RunMapShow declares later. The shared effect pool was
  // set to a component on one of that runtime's objects, so the pointer is cleared here and not
  // left behind.
  ~MapShowInstall() {
    MapMainSlots::Reset();
    ClientEffectResPool::ClearReadyPool();
    ClientEffectResPool::SetShared(nullptr);
    Loom::ResetForTests();
    Engine::Input::Reset();
    Engine::Screen::Reset();
  }
  MapShowInstall(const MapShowInstall&) = delete;
  MapShowInstall& operator=(const MapShowInstall&) = delete;
};

// The Constant table the run loads, the one before put back.
class MapShowConstant {
 public:
  // Holds a Ref, so the earlier table stays alive while the run has its own in the static slot.
  MapShowConstant() : mSaved(ConfigMain::constant) {}
  ~MapShowConstant() { ConfigMain::constant = mSaved; }
  MapShowConstant(const MapShowConstant&) = delete;
  MapShowConstant& operator=(const MapShowConstant&) = delete;

 private:
  CommonLang::Ref<ConstantConfig> mSaved;
};

// The surface layer's tallies at one moment.
struct MapShowTally {
  MapSufaceLayer::Tally counts;
  int64_t entered = 0, left = 0;

  // The counters keep running, so one reading says little alone: 120 nodes made before a move and
  // 135 after it mean the move made 15.
  static MapShowTally Of(const MapSufaceLayer& layer) {
    return {layer.Counts(), layer.CellsEntered(), layer.CellsLeft()};
  }
};

// The pan the options ask for, checked before anything is loaded.
struct MapShowPan {
  int32_t x = 0, y = 0;
  int32_t frames = 0;

  static MapShowPan Of(const MapShowOptions& options) {
    MapShowPan pan;
    if (!options.pan.empty()) ParseCellPair(options.pan, pan.x, pan.y);
    if (std::abs(pan.x) > kMaxMapShowPan || std::abs(pan.y) > kMaxMapShowPan)
      throw std::invalid_argument(
          fmt::format("--pan moves at most {} cells a frame each way", kMaxMapShowPan));
    // A negative count means the option was not given: a pan alone then runs 1 frame, and neither
    // option runs none. `--frames 10` without a pan runs 10 frames with the camera standing still.
    pan.frames = options.frames >= 0 ? options.frames : (options.pan.empty() ? 0 : 1);
    if (pan.frames > kMaxMapShowFrames)
      throw std::invalid_argument(fmt::format("--frames must be at most {}", kMaxMapShowFrames));
    return pan;
  }
};

// Drives one run and fills the result it is given. It holds references to its arguments, so it has
// to stay a short-lived object inside RunMapShow, whose locals outlast it.
class MapShowRun {
 public:
  MapShowRun(Engine::Runtime& runtime, const MapShowOptions& options, const MapShowPan& pan,
             const std::optional<TouchScript>& touches, const MapFrameInstall& install, PictureFolder& pictures,
             MapShowResult& result)
      : mRuntime(runtime),
        mOptions(options),
        mPan(pan),
        mTouches(touches),
        mInstall(install),
        mPictures(pictures),
        mResult(result) {}

  void Run() {
    // The view's component types go in through the callback because the boot makes the frame, and
    // with it the parts named in the slots, before it returns.
    BootMapFrame(mRuntime, mInstall.Maps(),
                 [](Engine::ComponentRegistry& registry) { DemoMapView::RegisterTypes(registry); });
    const std::shared_ptr<MapValueRes> res = MapRes();
    const MapBasicData& basic = *res->basicData;
    // Without --at the camera starts on the middle cell: a map of 40 x 30 gives column 20, row 15.
    int32_t cell = basic.ToIndex(basic.mapValue.width / 2, basic.mapValue.height / 2);
    if (!mOptions.at.empty()) cell = ParseMapCell(mOptions.at, basic, "at");
    // Refuses an index out of range and also the -1 that ParseMapCell returns for a col,row off
    // the map.
    if (!basic.IsInMap(cell))
      throw std::invalid_argument(fmt::format("--at \"{}\" is not a cell of {} ({} x {})",
                                              mOptions.at, mOptions.key, basic.mapValue.width,
                                              basic.mapValue.height));

    MapMain& frame = *MapMain::Instance();
    frame.CreateSufaceLayer();
    frame.MapCameraEnabled(true);
    Loom::Initialize();
    // The runtime's object owns the pool and the shared slot gets a plain pointer, which
    // MapShowInstall clears on leaving.
    ClientEffectResPool::SetShared(
        ClientEffectResPool::CreateEffectResPool(*mRuntime.CreateObject("EffectResPool")).Get());
    MapFrameStep(mRuntime);
    // Fetched once the layer is created and a frame has run; the tallies and phases below read
    // through this pointer, so it must be set before the first of them.
    mSuface = MapSufaceLayer::Current();
    if (mSuface == nullptr) throw std::runtime_error("the map frame made no surface layer");

    // A local of Run, so the view is gone before RunMapShow destroys the runtime's root objects.
    DemoMapView view(mRuntime, mOptions.key, res);
    MapFrameStepUntil(mRuntime, [&view] { return view.Ready(); }, "the map object did not load");

    mResult.key = mOptions.key;
    mResult.width = basic.mapValue.width;
    mResult.height = basic.mapValue.height;
    mResult.zoomFactor = view.ZoomFactor();
    int32_t col = basic.Col(cell), row = basic.Row(cell);

    // Read before Show, so the first phase counts the whole filling of an empty view.
    MapShowTally before = MapShowTally::Of(*mSuface);
    view.Show(col, row, mOptions.zoom);
    mResult.first = Settle(view, before);
    if (mTouches) {
      PlayTouches(view, *mTouches, basic.ToIndex(col, row));
      // The touches may have moved the camera, so the cell the pan starts from is read back from
      // its position. A camera standing off the map keeps the cell from before the touches.
      const Engine::Vector3 at = MapMain::MapCamera->GetTransform().GetPosition();
      const auto cell = basic.Grid(at.x, at.y);
      if (basic.IsInMap(cell.x, cell.y)) {
        col = cell.x;
        row = cell.y;
      }
    }

    // Read anew, so what the touches caused counts neither in the first phase nor in the pan.
    before = MapShowTally::Of(*mSuface);
    int32_t panPasses = 0;
    for (int32_t i = 0; i < mPan.frames; ++i) {
      if (mPan.x != 0 || mPan.y != 0) {
        // The camera stops at the border: on a map 40 wide, column 38 with a pan of 3 becomes 39,
        // not 41. The remaining frames still run and are still counted.
        col = std::clamp(col + mPan.x, 0, basic.mapValue.width - 1);
        row = std::clamp(row + mPan.y, 0, basic.mapValue.height - 1);
        view.MoveTo(col, row);
      }
      panPasses += SettleFrame(view);
    }
    mResult.panFrames = mPan.frames;
    mResult.pan = Phase(view, before);
    // Phase can't know the passes, as it sees just the counters, so the sum from the loop is
    // filled in afterwards.
    mResult.pan.passes = panPasses;

    Engine::Camera& camera = *MapMain::MapCamera;
    mResult.col = col;
    mResult.row = row;
    mResult.cameraSize = camera.GetOrthographicSize();
    mResult.zoomLayer = view.CameraLayer();
    // May be dereferenced because Settle has returned, and it doesn't return before the view area
    // exists.
    const ViewArea& area = *view.Object().ViewArea();
    mResult.areaCol = area.Col;
    mResult.areaRow = area.Row;
    mResult.areaCols = area.Cols;
    mResult.areaRows = area.Rows;
    const Engine::SceneObject& root = *MapMain::Root;
    mResult.drawn = static_cast<int32_t>(Snapshot::SceneDrawOrder(root, camera).size());
    if (mPictures.On()) WritePng(view, root, camera, mPictures.Next("end"));
  }

 private:
  // The map from the map loader (the scene maps' own entry for theirs).
  std::shared_ptr<MapValueRes> MapRes() const {
    // The view needs the grid as well as the view data, so a map that has one without the other is
    // refused here and the rest of the run may use both unchecked.
    const std::shared_ptr<MapValueRes> res = LoadMapFile::LoadNormalMap(mOptions.key);
    if (res == nullptr || res->basicData == nullptr || res->viewData == nullptr)
      throw std::invalid_argument("map \"" + mOptions.key + "\" did not load with a view");
    return res;
  }

  // Tells whether the view has caught up with the camera. The task must be unlocked and finished,
  // the object must not be waiting to take the result over, and the synced area must equal the
  // wanted one; a finished task alone could still belong to an earlier area. No view area yet
  // counts as not idle.
  bool SyncIdle(DemoMapView& view) const {
    const auto& task = MapMain::Instance()->AllMapSyncViewComp().SyncViewTask();
    MapObject& object = view.Object();
    const ViewArea* area = object.ViewArea();
    return !task->IsLock() && task->IsFinished() && !object.IsSyncFinishWaiting() &&
           area != nullptr && object.SyncedArea().Equals(*area);
  }

  // One frame, then frames until the view area the camera layer holds is
  // the synced one; returns whether a sync was applied.
  int32_t SettleFrame(DemoMapView& view) {
    // A copy, because the synced area is compared with it after the frames have changed it.
    const ViewArea start = view.Object().SyncedArea();
    MapFrameStep(mRuntime);
    const auto until = std::chrono::steady_clock::now() + kMapShowSyncWait;
    while (!SyncIdle(view)) {
      if (std::chrono::steady_clock::now() > until)
        throw std::runtime_error("a view sync was not applied within 5 s");
      // Gives work on other threads real time to get on; without the pause the loop would spin
      // through frames, and each frame moves the pinned clock.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      MapFrameStep(mRuntime);
    }
    // Compares the areas before and after, so several syncs within one call count as 1, and a call
    // that ends on the area it began with counts as 0.
    return view.Object().SyncedArea().Equals(start) ? 0 : 1;
  }

  MapShowPhase Settle(DemoMapView& view, const MapShowTally& before) {
    // The frames have to settle before Phase reads the counters, or the sync still under way would
    // be missing from them.
    const int32_t passes = SettleFrame(view);
    MapShowPhase phase = Phase(view, before);
    phase.passes = passes;
    return phase;
  }

  MapShowPhase Phase(DemoMapView& view, const MapShowTally& before) const {
    // The entered, left, made, reused and released figures are differences from `before`; the
    // node, sorting object and sort item counts further down are what the layers hold at this
    // moment.
    const MapShowTally now = MapShowTally::Of(*mSuface);
    MapShowPhase phase;
    phase.cellsEntered = now.entered - before.entered;
    phase.cellsLeft = now.left - before.left;
    phase.nodesMade = now.counts.nodesMade - before.counts.nodesMade;
    phase.nodesReused = now.counts.nodesReused - before.counts.nodesReused;
    phase.nodesReleased = now.counts.nodesReleased - before.counts.nodesReleased;
    phase.sortingObjsMade = now.counts.sortingObjsMade - before.counts.sortingObjsMade;
    phase.sortingObjsReused = now.counts.sortingObjsReused - before.counts.sortingObjsReused;
    phase.sortingObjsReleased = now.counts.sortingObjsReleased - before.counts.sortingObjsReleased;
    phase.beach = mSuface->NodeCount(MapViewData::ViewLayer_Beach);
    phase.ground = mSuface->NodeCount(MapViewData::ViewLayer_Suface);
    phase.up1 = mSuface->NodeCount(MapViewData::ViewLayer_Up_1);
    phase.up2 = mSuface->NodeCount(MapViewData::ViewLayer_Up_2);
    phase.up3 = mSuface->NodeCount(MapViewData::ViewLayer_Up_3);
    phase.sortingObjs = mSuface->SortingObjCount();
    if (const MapSortingLayer* sorting = view.Object().MapSortingLayerComp())
      phase.sortItems = sorting->SortItemCount();
    return phase;
  }

  // The world scale of a renderer's object (its own and its parents').
  // The open cell nearest `cell` (fewest steps across, then the lowest
  // index); -1 on a map without one.
  static int32_t NearestOpenCell(const MapBasicData& basic, int32_t cell) {
    int32_t best = -1, bestSteps = 0;
    for (int32_t c = 0; c < basic.TotalCells(); ++c) {
      const int32_t steps =
          std::abs(basic.Col(c) - basic.Col(cell)) + std::abs(basic.Row(c) - basic.Row(cell));
      // The strict comparison keeps the lower index on a tie: with cells 7 and 9 both one step
      // from 8, 7 stays. DemoMapOpen is asked last, so just for cells that would win.
      if ((best < 0 || steps < bestSteps) && DemoMapOpen(basic, c)) {
        best = c;
        bestSteps = steps;
      }
    }
    return best;
  }

  void PlayTouches(DemoMapView& view, const TouchScript& script, int32_t cameraCell) {
    const MapBasicData& basic = *view.Res().basicData;
    const int64_t start = mRuntime.FrameCount();
    // Stamps a line with the frames since the script began: a start at frame 128 and a note at
    // frame 140 give "t0012".
    const auto note = [this, start](const std::string& text) {
      mResult.trace.push_back(fmt::format("t{:04} {}", mRuntime.FrameCount() - start, text));
    };
    const auto cellText = [&basic](int32_t cell) {
      return fmt::format("{},{}", basic.Col(cell), basic.Row(cell));
    };
    // The second callback captures this function's locals by reference, so both are taken off
    // again with SetNotice({}, {}) before the function returns.
    view.SetNotice(note, [&](int32_t col, int32_t row) {
      const int32_t to = basic.ToIndex(col, row);
      const std::vector<int32_t> route = view.WalkUnitTo(to);
      // A route holds its start cell, so fewer than two cells means that there is no way or
      // nowhere to go.
      if (route.size() < 2) {
        note(fmt::format("unit {} finds no open way to {}", kMapShowUnit, cellText(to)));
        return;
      }
      // Adds the steps, not the cells, when the walk is ordered: a route of 5 cells adds 4,
      // whether or not a later order cuts the walk short.
      mResult.unitWalked += static_cast<int32_t>(route.size()) - 1;
      note(fmt::format("unit {} walks {} cell(s) from {} to {}", kMapShowUnit, route.size() - 1,
                       cellText(route.front()), cellText(route.back())));
    });
    const int32_t unitCell = NearestOpenCell(basic, cameraCell);
    if (unitCell < 0) throw std::runtime_error("the map has no open cell for the unit");
    view.AddUnit(kMapShowUnit, unitCell, kMapShowUnitMsPerCell);
    mResult.unitStart = unitCell;
    note(fmt::format("unit {} stands on {}", kMapShowUnit, cellText(unitCell)));
    const Engine::SceneObject& root = *MapMain::Root;
    for (size_t i = 0; i < script.FrameCount(); ++i) {
      // The touches are set before the step, so the frame sees them as its own input.
      script.Apply(i);
      MapFrameStep(mRuntime);
      const size_t played = i + 1;
      // Counts from 1: with a value of 10 the pictures come after frames 10, 20 and so on, the
      // first named "frame 0010". The test for more than 0 also keeps the remainder from dividing
      // by zero.
      if (mOptions.pngEvery > 0 && played % static_cast<size_t>(mOptions.pngEvery) == 0)
        WritePng(view, root, *MapMain::MapCamera, mPictures.Next(fmt::format("frame {:04}", played)));
    }
    mResult.touchFrames = static_cast<int32_t>(script.FrameCount());
    // Lifts the touches that the script may have left down, and gives the frame a step to notice
    // that before the walk is waited for.
    Engine::Input::SetTouches({});
    MapFrameStep(mRuntime);
    // The unit may still be on its way when the script ends, so its last cell is read after it
    // stops; the limit turns a walk without end into an error.
    for (int32_t i = 0; view.UnitWalking() && i < kMaxMapShowWalkFrames; ++i) MapFrameStep(mRuntime);
    if (view.UnitWalking())
      throw std::runtime_error(
          fmt::format("the unit still walks after {} frames", kMaxMapShowWalkFrames));
    mResult.unitEnd = view.UnitCell();
    note(fmt::format("unit {} stands on {}", kMapShowUnit, cellText(mResult.unitEnd)));
    view.SetNotice({}, {});
    // Catches the view up with the last camera move, so that syncs the touches caused aren't
    // counted in the pan.
    SettleFrame(view);
  }

  void WritePng(DemoMapView& view, const Engine::SceneObject& root, const Engine::Camera& camera,
                const std::filesystem::path& file) {
    const MapBasicData& basic = *view.Res().basicData;
    Snapshot::SceneFrame picture;
    picture.width = kMapShowScreenW;
    picture.height = kMapShowScreenH;
    // The callback sizes each sprite from the map's cells; it holds `basic` by reference, which
    // the view's map data keeps alive through the write.
    picture.tileOf = [&basic](const Engine::SpriteRenderer& sprite) { return MapSnapshotTile(basic, sprite); };
    std::string why;
    if (!Snapshot::WriteScenePng(root, camera, picture, file, &why))
      throw std::runtime_error("the picture was not written (" + why + "), " + file.string());
    mResult.pngWidth = picture.width;
    mResult.pngHeight = picture.height;
  }

  Engine::Runtime& mRuntime;
  const MapShowOptions& mOptions;
  const MapShowPan& mPan;
  const std::optional<TouchScript>& mTouches;
  const MapFrameInstall& mInstall;
  PictureFolder& mPictures;
  MapShowResult& mResult;
  MapSufaceLayer* mSuface = nullptr;
};

nlohmann::json MapShowPhaseJson(const MapShowPhase& p) {
  return {{"cells", {{"entered", p.cellsEntered}, {"left", p.cellsLeft}}},
          {"nodes", {{"made", p.nodesMade}, {"reused", p.nodesReused}, {"released", p.nodesReleased}}},
          {"sorting_objects",
           {{"made", p.sortingObjsMade}, {"reused", p.sortingObjsReused}, {"released", p.sortingObjsReleased}}},
          {"passes", p.passes},
          {"shown",
           {{"beach", p.beach},
            {"ground", p.ground},
            {"up1", p.up1},
            {"up2", p.up2},
            {"up3", p.up3},
            {"sorting_objects", p.sortingObjs}}},
          {"sort_items", p.sortItems}};
}

std::string MapShowPhaseText(const char* name, const MapShowPhase& p) {
  return fmt::format(
      "{}: {} view sync(s); cells {} entered, {} left; cell nodes {} made, {} reused, {} given back; "
      "sorting objects {} made, {} reused, {} given back; shown: {} beach, {} ground, {} up 1, "
      "{} up 2, {} up 3 node(s), {} sorting object(s); {} sort item(s)",
      name, p.passes, p.cellsEntered, p.cellsLeft, p.nodesMade, p.nodesReused, p.nodesReleased,
      p.sortingObjsMade, p.sortingObjsReused, p.sortingObjsReleased, p.beach, p.ground, p.up1, p.up2,
      p.up3, p.sortingObjs, p.sortItems);
}

}  // namespace

MapShowResult RunMapShow(const MapShowOptions& options) {
  // Tested first, so that NaN and infinity get their own message and not the one about the range.
  if (!std::isfinite(options.zoom))
    throw std::invalid_argument("--zoom must be a number");
  // The constant named Max is the lower bound here and the one named Min the upper, so the two
  // must not be swapped to match their names.
  if (!(options.zoom >= kDemoMapViewScaleMax && options.zoom <= kDemoMapViewScaleMin))
    throw std::invalid_argument(
        fmt::format("--zoom must be within {} and {}", kDemoMapViewScaleMax, kDemoMapViewScaleMin));
  // -1 passes, as it stands for an option that was not given; MapShowPan::Of turns it into 0 or 1
  // frames.
  if (options.frames < -1)
    throw std::invalid_argument("--frames must not be negative");
  const MapShowPan pan = MapShowPan::Of(options);
  PictureFolder pictures(options.png);
  if (options.pngEvery < 0) throw std::invalid_argument("--png-every must not be negative");
  // Pictures along the way need a folder to go to and script frames to count, as the pan writes
  // none.
  if (options.pngEvery > 0 && (options.png.empty() || options.touches.empty()))
    throw std::invalid_argument("--png-every needs --png and --touches");
  std::optional<TouchScript> touches;
  if (!options.touches.empty()) {
    const std::string text = ReadBoundedFile(options.touches, kMaxOptionFileBytes, "--touches script");
    std::string error;
    // Parsed ahead of the boot, so a broken script fails before any map is loaded.
    touches = TouchScript::Parse(text, &error);
    if (!touches) throw std::invalid_argument(options.touches + ": " + error);
  }
  MapShowResult result;
  const std::filesystem::path folder = MapResourceFolder("");
  // Declared outside the block below, so that errors logged while the objects and the installs are
  // torn down are counted too.
  Engine::LogCapture log;
  {
    // The order of these locals matters, as they are destroyed in reverse: the runtime goes first,
    // then the scripts, the Constant table, the view's state and the map subsystems, and the asset
    // folder last.
    const MapResourceScope resources(folder);
    const MapFrameInstall install;
    const MapShowInstall viewInstall;
    const MapShowConstant constant;
    const MapFrameLua lua(folder);
    Engine::Runtime runtime;
    MapShowRun(runtime, options, pan, touches, install, pictures, result).Run();
    // The objects go while the script state and the maps they reach exist.
    for (const auto& root : runtime.RootObjects()) runtime.DestroyImmediate(root.Get());
  }
  // Read after the block has closed, when the teardown has had its say in the log.
  CountMapFrameErrors(log, result.errors, result.firstError);
  result.pictures = pictures.Written();
  return result;
}

int RunMapShowCommand(const MapShowOptions& options, CommandOutput& out) {
  const MapShowResult r = RunMapShow(options);
  nlohmann::json& json = out.Json();
  json["map"] = {{"key", r.key}, {"cols", r.width}, {"rows", r.height}, {"zoom_factor", r.zoomFactor}};
  json["camera"] = {{"cell", {r.col, r.row}}, {"size", r.cameraSize}, {"zoom_layer", r.zoomLayer}};
  json["area"] = {{"col", r.areaCol}, {"row", r.areaRow}, {"cols", r.areaCols}, {"rows", r.areaRows}};
  json["first"] = MapShowPhaseJson(r.first);
  json["pan"] = MapShowPhaseJson(r.pan);
  // Set after the phase object is assigned, because that assignment replaces whatever "pan" held
  // before.
  json["pan"]["frames"] = r.panFrames;
  if (!options.touches.empty()) {
    json["touches"] = {{"frames", r.touchFrames},
                       {"trace", r.trace},
                       {"unit", {{"start", r.unitStart}, {"end", r.unitEnd}, {"walked", r.unitWalked}}}};
  }
  json["drawn"] = r.drawn;
  json["errors"] = r.errors;
  out.Line(fmt::format("map {}: {} x {} cells, zoom factor {}", r.key, r.width, r.height, r.zoomFactor));
  out.Line(MapShowPhaseText("shown", r.first));
  for (const std::string& line : r.trace) out.Line(line);
  if (!options.touches.empty())
    out.Line(fmt::format("touches: {} frame(s); the unit walked {} cell(s)", r.touchFrames, r.unitWalked));
  if (r.panFrames > 0) out.Line(MapShowPhaseText(fmt::format("pan, {} frame(s)", r.panFrames).c_str(), r.pan));
  out.Line(fmt::format("camera on {},{} at size {} (zoom layer {}); view area {},{} {} x {}; {} renderer(s) on the camera's layers",
                       r.col, r.row, r.cameraSize, r.zoomLayer, r.areaCol, r.areaRow, r.areaCols, r.areaRows,
                       r.drawn));
  if (!options.png.empty()) ReportPictures(r.pictures, out);
  // Errors in the engine log fail the command even though the run came to its end; the JSON and
  // the lines are already written by then, so the figures can still be read.
  if (r.errors != 0) {
    out.Fail(fmt::format("the engine log holds {} error(s), the first: {}", r.errors, r.firstError));
    return 1;
  }
  return 0;
}

// Gives a sprite a plain tile sized in map cells, its shape chosen by sorting order: a diamond of
// 3 x 3 cells for the surface, one of a single cell for the beach, and an upright quad for the
// rest.
Snapshot::SpriteTile MapSnapshotTile(const MapBasicData& basic, const Engine::SpriteRenderer& sprite) {
  // One cell's width and height on the map.
  const float cellW = std::fabs(basic.PosX(1, 0, true) - basic.PosX(0, 0, true)) * 2;
  // Doubled because the next column lies half a cell away on each axis: a difference of 0.25 in y
  // means cells 0.5 high.
  const float cellH = std::fabs(basic.PosY(1, 0, true) - basic.PosY(0, 0, true)) * 2;
  float scale = 1;
  // Multiplies the x scales from the sprite's own transform up to the root; the sign is dropped,
  // so a mirrored parent doesn't give a negative size.
  for (const Engine::Transform* t = &sprite.GetTransform(); t != nullptr; t = t->GetParent().Get())
    scale *= std::fabs(t->GetLocalScale().x);
  // Keeps the divisions below from dividing by zero when a parent is scaled to nothing.
  scale = std::max(scale, 1e-6f);
  const int32_t order = sprite.GetSortingOrder();
  Snapshot::SpriteTile tile{Snapshot::SpriteTile::Shape::Quad, cellW * 0.6f, cellH * 1.2f};
  if (order == MapSufaceLayer::SortingOrder_Suface) tile = {Snapshot::SpriteTile::Shape::Diamond, 3 * cellW, 3 * cellH};
  if (order == MapSufaceLayer::SortingOrder_Beach) tile = {Snapshot::SpriteTile::Shape::Diamond, cellW, cellH};
  // Divides the scales out again, so the tile keeps its size in cells once the transform is
  // applied: a tile 3 wide under a scale of 0.5 is given as 6. The height uses the x scale as
  // well.
  tile.width /= scale;
  tile.height /= scale;
  return tile;
}

}  // namespace tolvane

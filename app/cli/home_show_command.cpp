/*
 * Enters the demo home, brings its map view up in a frame built for the purpose, and reports what
 * is on the screen, with a picture if asked. RunHomeShowCommand gives the home entry three
 * callbacks: one loads the view, one builds the map frame (HsFrame), and one, HsLook, waits for
 * the view and collects an HsResult. Reporting starts only after the entry has returned, from that
 * result alone. The functions outside the unnamed namespace offer the same frame, wait and picture
 * to other callers, who must stop the view loop themselves after ShowHomeView.
 */
#include "app/cli/home_show_command.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "anim/anim_components.h"
#include "anim/effects/client_effect_res_pool.h"
#include "app/cli/picture_folder.h"
#include "app/cli/home_enter_command.h"
#include "app/cli/map_show_command.h"
#include "app/cli/map_frame_run.h"
#include "app/start/game_maps.h"
#include "config/config_main.h"
#include "config/lang_text.h"
#include "frame/coroutine_mgr.h"
#include "frame/ports/map_port.h"
#include "home/home_building_de.h"
#include "home/home_construction_comp.h"
#include "home/player_home.h"
#include "home/view/home_building_obj.h"
#include "home/view/home_map_object.h"
#include "home/view/home_view_components.h"
#include "map/frame/all_map_sync_view_comp.h"
#include "map/frame/map_frame_components.h"
#include "map/frame/map_frame_ports.h"
#include "map/frame/map_frame_template.h"
#include "map/frame/map_main.h"
#include "map/frame/map_render_tasks.h"
#include "map_data/map_basic_data.h"
#include "map_data/view_area.h"
#include "map_view/map_basic_layer.h"
#include "map_view/map_suface_layer.h"
#include "map_view/map_view_components.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"
#include "platform/snapshot/scene_snapshot.h"
#include "resources/game_used_res_comp.h"
#include "resources/resource_manager.h"
#include "stage/stage_components.h"
#include "tolvane_paths.h"
#include "ui/ui_lua_types.h"

namespace tolvane {
namespace {

namespace Engine = Platform::Engine;
namespace Snapshot = Platform::Snapshot;

constexpr int32_t kHsScreenW = kHomeShowScreenW;
constexpr int32_t kHsScreenH = kHomeShowScreenH;
// The frames the frame's template and the Constant table may take.
constexpr int64_t kHsBootFrames = 200;
// Seconds per view step, 0.03125, a power of two that a float holds exactly, so summed steps
// gather no rounding from the constant itself.
constexpr float kHsFrame = 1.0f / 32;
// ShowHomeView starts the loop under this key and StopHomeViewLoop finds it by the same key; the
// two have to match.
constexpr const char* kHsUpdateViewKey = "TolvaneHomeShowUpdateView";

// The resource folder of one test data set: "app" gives <testdata>/app/res.
std::filesystem::path HsFolder(const char* name) {
  return std::filesystem::path(TOLVANE_TESTDATA) / name / "res";
}

// Steps the engine, with no home map yet, until `done` holds. `what` is worded as the failure,
// since it goes straight into the message: "map frame: the map frame was not made within 200
// frames".
void HsBootStep(Engine::Runtime& runtime, const std::function<bool()>& done, const char* what) {
  if (!StepHomeEntryUntil(runtime, nullptr, done, kHsBootFrames))
    throw std::runtime_error(fmt::format("map frame: {} within {} frames", what, kHsBootFrames));
}

// The map frame as the program's boot brings it, in the road's engine:
// the components, the view's slots, the frame object with its roots and
// camera, the zoom layers from the Constant table and the surface layer.
// The frame's scripts and the Constant table come from the demo's
// resources; the maps from `mapFolder` (the home's for `home enter`).
class HsFrame {
 public:
  HsFrame(Engine::Runtime& runtime, std::filesystem::path mapFolder)
      : mRuntime(runtime), mMapFolder(std::move(mapFolder)), mLua(HsFolder("app")), mConstant(ConfigMain::constant) {
    // A boot that stops half-way puts back what it installed.
    try {
      // A destructor does not run for an object whose constructor throws, so the catch calls
      // Release itself before passing the error on.
      Boot();
    } catch (...) {
      Release();
      throw;
    }
  }

  // The runtime is held by reference, so the frame has to be destroyed before the runtime is.
  ~HsFrame() { Release(); }

  HsFrame(const HsFrame&) = delete;
  HsFrame& operator=(const HsFrame&) = delete;

 private:
  // The order is the contract here: the component types are registered before objects take them,
  // the Constant table is loaded before the frame is made, and the frame exists before its layers
  // are.
  void Boot() {
    Engine::Screen::SetSize(kHsScreenW, kHsScreenH);
    Register(mRuntime.Registry());
    InstallMapViewSlots();
    RegisterMapFrameTemplate();
    InstallMapFramePorts();
    MapPort::Get()->MapMainStaticAwake();

    ResourceManager::SetLocalFolder(HsFolder("app"));
    // The shared-resource registry the map's atlases load through, as the
    // game's root holds it: without one every ground sprite is empty.
    if (GameUsedResComp::Current() == nullptr) {
      // Made only when no registry is there yet. Otherwise mResources stays empty, which tells
      // Release that the registry belongs to someone else and must be left alone.
      mResources = mRuntime.CreateObject("MapResMain");
      mResources->AddComponent<GameUsedResComp>()->SetResourceType(Resource::ResourceType::Editor);
    }
    bool loaded = false;
    mConfig = mRuntime.CreateObject("ConfigMain");
    // Loading finishes over later frames, so the callback only sets a flag and the step below
    // drives the engine until it is set.
    mConfig->AddComponent<ConfigMain>()->StartGameLoading([&loaded] { loaded = true; });
    HsBootStep(
        mRuntime, [&loaded] { return loaded; }, "the Constant table did not load");
    MapMain::InitViewSize();
    MapMain::Initlized(nullptr, {});
    HsBootStep(
        mRuntime, [] { return MapMain::Instance() != nullptr; }, "the map frame was not made");
    // Switched only now: the Constant table and the frame's scripts were read from the app folder,
    // and what loads from here on is looked up in the map folder.
    ResourceManager::SetLocalFolder(mMapFolder);

    MapMain& frame = *MapMain::Instance();
    // As the map module does once the frame is made: the touch core, and
    // the frame's own step from then on.
    frame.OnMapMainInit();
    frame.CreateSufaceLayer();
    frame.MapCameraEnabled(true);
    mEffects = mRuntime.CreateObject("EffectResPool");
    // The pool lives on mEffects but is reached through a shared pointer, so Release has to clear
    // that pointer before the object goes.
    ClientEffectResPool::SetShared(ClientEffectResPool::CreateEffectResPool(*mEffects).Get());
    StepHomeEntry(mRuntime, nullptr);
  }

  // Runs from the destructor and also after a boot that stopped anywhere, so each object is tested
  // before it is destroyed. The shared slots, ports and template are reset in either case.
  void Release() {
    // The frame's object holds the roots; its loops stop as it goes.
    if (MapMain::Root) {
      Engine::Transform* top = &MapMain::Root->GetTransform();
      while (top->GetParent()) top = top->GetParent().Get();
      mRuntime.DestroyImmediate(&top->GetSceneObject());
    }
    if (mConfig) mRuntime.DestroyImmediate(mConfig.Get());
    if (mResources) {
      mRuntime.DestroyImmediate(mResources.Get());
      GameUsedResComp::ResetForTests();
    }
    MapMainSlots::Reset();
    ClientEffectResPool::ClearReadyPool();
    ClientEffectResPool::SetShared(nullptr);
    if (mEffects) mRuntime.DestroyImmediate(mEffects.Get());
    ResetMapFramePorts();
    // Takes the frame's code template out again, so a later load of that path does not get this
    // frame's.
    ResourceManager::SetCodeTemplate(MapMain::kFrameTemplatePath, nullptr);
    // Loading replaced the static table; the one saved in the constructor's initializer list goes
    // back for whoever used it before.
    ConfigMain::constant = mConstant;
    Engine::Screen::Reset();
  }

  // What the road's engine lacks of the frame's stack, then the map and
  // home views'.
  static void Register(Engine::ComponentRegistry& registry) {
    if (registry.Find("GameUsedResComp") == nullptr) GameUsedResComp::RegisterType(registry);
    if (registry.Find("ConfigMain") == nullptr) ConfigMain::RegisterType(registry);
    if (registry.Find("LangText") == nullptr) LangText::RegisterType(registry);
    if (registry.Find("LineRenderer") == nullptr) RegisterAnimComponents(registry);
    if (registry.Find("UIManager") == nullptr) RegisterUiComponents(registry);
    RegisterMapFrameComponents(registry);
    RegisterMapViewComponents(registry);
    RegisterHomeViewComponents(registry);
    RegisterStageComponents(registry);
  }

  Engine::Runtime& mRuntime;
  std::filesystem::path mMapFolder;
  MapFrameLua mLua;
  // The table that was current before the boot; Release puts it back.
  CommonLang::Ref<ConstantConfig> mConstant;
  // These handles are empty until Boot makes their objects, and Release relies on that.
  Engine::Handle<Engine::SceneObject> mConfig;
  Engine::Handle<Engine::SceneObject> mEffects;
  Engine::Handle<Engine::SceneObject> mResources;
};

struct HsBuilding {
  int64_t uid = 0;
  std::string object;
  float x = 0, y = 0;
  int32_t order = 0;
};

// Filled in stages, and left at its defaults from the stage that failed: entered, then viewMade,
// then shown, then the camera, views and draw counts, then the picture. A pngWidth of 0 therefore
// means no picture was written.
struct HsResult {
  bool entered = false;
  bool viewMade = false;
  bool shown = false;
  int32_t cols = 0, rows = 0;
  float cameraX = 0, cameraY = 0, cameraSize = 0;
  ViewArea area;
  std::map<int32_t, int32_t> bySub;  // buildings of the home by sub kind
  int32_t buildings = 0;
  std::vector<HsBuilding> views;
  std::map<std::string, int32_t> drawnByLayer;
  int32_t drawn = 0;
  int32_t pngWidth = 0, pngHeight = 0;
  std::string pngFile, pngError;
  std::vector<std::string> errors;
};

// Null both when the map has no object and when the object is another kind of view.
HomeMapObject* HsView(PlayerHomeMap& map) {
  return dynamic_cast<HomeMapObject*>(map.Object());
}

// Shown: in front, its view area taken and synced, the frame's sync idle.
bool HsShown(HomeMapObject& view) {
  const MapMain* frame = MapMain::Instance();
  const ViewArea* area = view.ViewArea();
  if (frame == nullptr || area == nullptr || area->Cols == 0 || !view.IsForeground()) return false;
  const auto& task = frame->AllMapSyncViewComp().SyncViewTask();
  return !task->IsLock() && task->IsFinished() && !view.IsSyncFinishWaiting() &&
         view.SyncedArea().Equals(*area);
}

// The script layer's home loop: the view's step every frame.
Engine::Routine HsViewLoop(PlayerHomeMap& map) {
  for (;;) {
    co_await map.UpdateView(kHsFrame);
    // Without this wait an UpdateView that finishes at once would keep the loop spinning inside a
    // single frame.
    co_await Engine::NextFrame{};
  }
}

// What the entered home's view shows, and the snapshot.
void HsLook(Engine::Runtime& runtime, PlayerHomeMap& map, PictureFolder& pictures, HsResult& r) {
  r.entered = true;
  if (PlayerHome* home = map.GetPlayerHome(); home != nullptr && home->Constrcution() != nullptr) {
    // Area buildings and decorations are held in two dictionaries, and both go into the same
    // counts. They come from the home's data, so they are filled even when no view was made.
    for (const auto* dic :
         {&home->Constrcution()->AreaBuildingDic(), &home->Constrcution()->DecorateBuildingDic()})
      for (const auto& [area, list] : *dic)
        for (const auto& b : list)
          if (b != nullptr) {
            ++r.bySub[b->BuildingSub()];
            ++r.buildings;
          }
  }
  HomeMapObject* view = HsView(map);
  r.viewMade = view != nullptr;
  if (view == nullptr) return;
  r.shown = ShowHomeView(runtime, map);
  // Stopped before the result is looked at, so the loop does not outlive this function when the
  // view failed to show either.
  StopHomeViewLoop();
  if (!r.shown) return;
  // The map data and the view area can be dereferenced from here on, because ShowHomeView gives
  // true only when both are there.
  const MapBasicData& basic = *map.BasicData();
  r.cols = basic.mapValue.width;
  r.rows = basic.mapValue.height;

  const Engine::Camera& camera = *MapMain::MapCamera;
  const Engine::Vector3 at = camera.GetTransform().GetPosition();
  r.cameraX = at.x;
  r.cameraY = at.y;
  r.cameraSize = camera.GetOrthographicSize();
  r.area = *view->ViewArea();
  for (const auto& [uid, obj] : view->AllBuildings()) {
    if (obj == nullptr) continue;
    const Engine::Vector3& p = obj->Position();
    r.views.push_back({uid, obj->GetSceneObject().GetName(), p.x, p.y, obj->ItemSortingOrder()});
  }
  const Engine::SceneObject& root = *MapMain::Root;
  // The draw order takes in what this camera draws, so the counts describe the picture and not the
  // whole scene; the layer counts add up to r.drawn.
  for (const Snapshot::SceneDrawItem& item : Snapshot::SceneDrawOrder(root, camera)) {
    ++r.drawnByLayer[item.renderer->GetSortingLayerName()];
    ++r.drawn;
  }
  if (!pictures.On()) return;
  r.pngFile = pictures.Next("home").string();
  // The file name was taken from the folder before the write, so a failed write drops it again.
  // pngFile and pngError stay set for the failure message.
  r.pngError = WriteHomeShowPng(basic, r.pngFile);
  if (r.pngError.empty()) {
    r.pngWidth = kHsScreenW;
    r.pngHeight = kHsScreenH;
  } else {
    pictures.Drop();
  }
}

nlohmann::json HsJson(const HsResult& r, const HomeEntryRun& run) {
  nlohmann::json j;
  j["entered"] = r.entered;
  j["shown"] = r.shown;
  j["map"] = {{"key", "Homeland"}, {"cols", r.cols}, {"rows", r.rows}};
  j["camera"] = {
      {"position", {r.cameraX, r.cameraY}},
      {"size", r.cameraSize},
      {"area",
       {{"col", r.area.Col}, {"row", r.area.Row}, {"cols", r.area.Cols}, {"rows", r.area.Rows}}}};
  // Started as an explicit object, and the views below as an explicit array, so an empty home
  // prints {} and [] instead of null.
  nlohmann::json bySub = nlohmann::json::object();
  for (const auto& [sub, count] : r.bySub) bySub[std::to_string(sub)] = count;
  j["home"] = {
      {"buildings", r.buildings}, {"by_sub", bySub}, {"level", run.home.value("level", 0)}};
  nlohmann::json views = nlohmann::json::array();
  for (const HsBuilding& b : r.views)
    views.push_back(
        {{"uid", b.uid}, {"object", b.object}, {"position", {b.x, b.y}}, {"order", b.order}});
  j["building_views"] = views;
  j["drawn"] = {{"renderers", r.drawn}, {"by_layer", r.drawnByLayer}};
  j["errors"] = r.errors;
  return j;
}

}  // namespace

// The shared_ptr<void> hides the type but remembers how to delete it: letting go of the last copy
// runs ~HsFrame and takes the map frame down. A boot that fails throws from here.
std::shared_ptr<void> MakeMapShowFrame(Engine::Runtime& runtime, const std::filesystem::path& mapFolder) {
  return std::make_shared<HsFrame>(runtime, mapFolder);
}

std::shared_ptr<void> MakeHomeShowFrame(Engine::Runtime& runtime) { return MakeMapShowFrame(runtime, HsFolder("home")); }

// Starts the view loop and waits for the view, moves the camera and waits again, so it may take up
// to twice kHomeShowFrames. Once started, the loop is left running whether the result is true or
// false; the caller ends it with StopHomeViewLoop.
bool ShowHomeView(Engine::Runtime& runtime, PlayerHomeMap& map) {
  HomeMapObject* view = HsView(map);
  if (view == nullptr) return false;
  CoroutineMgr::CheckedInstance().StarCor(kHsUpdateViewKey, HsViewLoop(map));
  const auto show = [&] {
    return StepHomeEntryUntil(
        runtime, &map, [view] { return HsShown(*view); }, kHomeShowFrames);
  };
  // The first wait comes before the camera is moved, and the null check before the map's size is
  // read to find its middle.
  if (!show() || map.BasicData() == nullptr) return false;
  const MapBasicData& basic = *map.BasicData();
  // The scripts would put the camera where the player left it; the show
  // puts it on the map's middle at the normal height.
  if (MapBasicLayer* layer = view->MapBasicLayer()) {
    layer->ShowMap(basic.mapValue.width / 2, basic.mapValue.height / 2);
    layer->ScaleToNormal(false, 0);
    // Moving and scaling the camera can change the view area, so the view counts as shown only
    // once the new area has been synced as well.
    return show();
  }
  return true;
}

void StopHomeViewLoop() {
  // Does nothing when there is no coroutine manager, so it can be called after the manager has
  // gone.
  if (CoroutineMgr* routines = CoroutineMgr::Instance()) routines->StopKeyCor(kHsUpdateViewKey);
}

// Gives an empty string on success and the reason otherwise. A failure for which the writer names
// no reason becomes "not written", so it cannot be mistaken for success.
std::string WriteHomeShowPng(const MapBasicData& basic, const std::string& file) {
  if (!MapMain::MapCamera || !MapMain::Root) return "no map camera";
  Snapshot::SceneFrame picture;
  picture.width = kHsScreenW;
  picture.height = kHsScreenH;
  picture.tileOf = [&basic](const Engine::SpriteRenderer& sprite) { return MapSnapshotTile(basic, sprite); };
  std::string why;
  if (Snapshot::WriteScenePng(*MapMain::Root, *MapMain::MapCamera, picture, file, &why)) return "";
  return why.empty() ? "not written" : why;
}

int32_t RunHomeShowCommand(const HomeShowOptions& options, CommandOutput& out) {
  PictureFolder pictures(options.png);
  HsResult r;
  HomeEntrySteps steps;
  // Whether the loader gave a view, for the failure's reason.
  bool loaded = false;
  // The caller's loader is used if there is one, else the default. The choice is made once, when
  // the lambda is built, and the wrapper only notes whether a view came back.
  steps.view = [loader = options.view ? options.view : MakeHomeMapObjectLoader(kHomeMapScript),
                &loaded](PlayerHomeMap& map) {
    PlayerHomeMap::ViewRef view = loader(map);
    // Keeps an earlier success: if the loader is called again and gives null, loaded stays true.
    loaded = loaded || view != nullptr;
    return view;
  };
  steps.ready = MakeHomeShowFrame;
  // Everything from the scene has to be gathered inside this callback, while the entry still holds
  // the runtime and the map; the report below reads only copied values.
  steps.entered = [&](Engine::Runtime& runtime, PlayerHomeMap& map) {
    HsLook(runtime, map, pictures, r);
  };
  const HomeEntryRun run = RunHomeEntry(steps);
  // The entry's own verdict replaces the flag HsLook set when it was called.
  r.entered = run.entered;
  r.errors = HomeEntryErrors(run.logs);

  out.Json().update(HsJson(r, run));
  out.Line(fmt::format("server home entered: {}; view shown: {}", r.entered ? "yes" : "no",
                       r.shown ? "yes" : "no"));
  out.Line(fmt::format("map Homeland: {} x {} cells", r.cols, r.rows));
  out.Line(fmt::format("camera at ({}, {}) size {}; view area {},{} {} x {}", r.cameraX, r.cameraY,
                       r.cameraSize, r.area.Col, r.area.Row, r.area.Cols, r.area.Rows));
  std::vector<std::string> subs;
  for (const auto& [sub, count] : r.bySub) subs.push_back(fmt::format("sub {} x{}", sub, count));
  // Two buildings of sub 101 and one of sub 102 print as "home: 3 building(s): sub 101 x2, sub 102
  // x1"; the colon goes when there is nothing to list.
  out.Line(fmt::format("home: {} building(s){}{}", r.buildings, subs.empty() ? "" : ": ",
                       fmt::join(subs, ", ")));
  out.Line(fmt::format("building views: {}", r.views.size()));
  for (const HsBuilding& b : r.views)
    out.Line(fmt::format("  {} {} at ({}, {}) order {}", b.uid, b.object, b.x, b.y, b.order));
  std::vector<std::string> layers;
  for (const auto& [layer, count] : r.drawnByLayer)
    layers.push_back(fmt::format("{} {}", layer, count));
  out.Line(fmt::format("drawn: {} renderer(s){}{}", r.drawn, layers.empty() ? "" : ": ",
                       fmt::join(layers, ", ")));
  pictures.Report(out);
  // Logged errors are reported but do not change the exit code; only the checks below do.
  out.Line(fmt::format("log: {} error(s)", r.errors.size()));
  for (const std::string& line : r.errors) out.Line("  " + line);

  // Checked in the order the stages run, since an early failure leaves the later flags false too
  // and would otherwise be reported under the wrong reason.
  if (!r.entered) {
    out.Fail(loaded ? "the home was not entered"
                    : "the home was not entered: the view loader made no view");
    return 1;
  }
  if (!r.viewMade) {
    out.Fail("the home's view is not a home map view");
    return 1;
  }
  if (!r.shown) {
    out.Fail(fmt::format("the home view did not show within {} frames", kHomeShowFrames));
    return 1;
  }
  // A missing picture counts as a failure only when pictures were asked for, as the width is also
  // 0 when they were not.
  if (pictures.On() && r.pngWidth == 0) {
    out.Fail(fmt::format("the picture was not written ({}), {}", r.pngError, r.pngFile));
    return 1;
  }
  return 0;
}

}  // namespace tolvane

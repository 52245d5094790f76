/*
 * Enters the home from the game server, plays a touch script on its view and reports what happened
 * as text and JSON. RunHomePlayCommand hands callbacks to RunHomeEntry: one keeps a pointer to the
 * server script, another runs HpPlay once the home is entered, and HpPlay fills the HpResult that
 * is printed after the leave. Each played frame keeps one order: the touches pass HpScriptLayer's
 * filter, outstanding replies are awaited, the road steps, the event log polls, and the layer
 * checks its long-press timer. Changing that order changes what the log records and when the edit
 * mode opens.
 */
#include "app/cli/home_play_command.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/cli/home_enter_command.h"
#include "net/server_main.h"
#include "app/cli/home_show_command.h"
#include "home/home_map_reward_box_comp.h"
#include "home/player_home.h"
#include "home/player_home_map.h"
#include "home/testing/home_loopback_script.h"
#include "home/view/home_reward_box_object.h"
#include "protocol/gamepb/home_state.pb.h"
#include "home/testing/home_event_log.h"
#include "home/view/home_building_obj.h"
#include "home/view/home_map_object.h"
#include "tolvane_paths.h"
#include "map/frame/map_main.h"
#include "map_data/map_basic_data.h"
#include "map_view/touch_script.h"
#include "platform/engine/camera.h"
#include "platform/engine/runtime.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"

namespace tolvane {
namespace {

namespace Engine = Platform::Engine;

// The long-press indicator's fill, after which the script layer opens the
// edit mode.
constexpr int64_t kHpFillFrames = 16;

// Also used for the chest. The cell and the screen point come from the same world position, see
// HpPlace.
struct HpBuilding {
  int64_t uid = 0;
  int32_t col = 0, row = 0;
  float x = 0, y = 0;  // on the screen, pixels
};

// Outlives the map and its view, which are gone when the command prints, so it holds plain values
// and no pointers into them.
struct HpResult {
  bool shown = false;
  // Script frames only; the settling frames are not counted.
  int32_t frames = 0;
  std::vector<HpBuilding> buildings;
  std::optional<HpBuilding> chest;  // the demo chest's view, once shown
  std::vector<std::string> log;
  std::vector<std::string> pngFrames;
  // The first failure only; later ones do not replace it.
  std::string pngError;
};

// Throws std::invalid_argument, with the file name in front, both for a file that does not open
// and for one that does not parse.
TouchScript HpReadScript(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::invalid_argument(file + ": cannot be read");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  std::optional<TouchScript> script = TouchScript::Parse(text, &error);
  if (!script) throw std::invalid_argument(file + ": " + error);
  return *script;
}

// The script layer's part while the fingers play.
class HpScriptLayer {
 public:
  HpScriptLayer(Engine::Runtime& runtime, PlayerHomeMap& map, HomeMapObject& view)
      : mRuntime(runtime), mMap(map) {
    // The lambda holds `this`, so the delegate must not be called once the layer is gone.
    view.Delegate_VisibleBuildingLongPressUI = [this](bool visible, HomeBuildingObj*) {
      // Shown at frame 100, the indicator is due at frame 116. Hiding it earlier puts -1 back, so
      // a short press opens nothing.
      mFillEnds = visible ? mRuntime.FrameCount() + kHpFillFrames : -1;
    };
  }

  // The frame's touches the map gets: those on the open edit panel's
  // button strip press its confirm button instead, and their finger stays
  // on the panel until it goes up.
  std::vector<Engine::Touch> Filter(const std::vector<Engine::Touch>& touches, HomeTesting::HomeEventLog& log) {
    std::vector<Engine::Touch> map;
    for (const Engine::Touch& t : touches) {
      const bool began = t.phase == Engine::TouchPhase::Began;
      // Only a touch that begins on the strip counts as a press; a finger that slides onto it from
      // the map still goes to the map.
      if (began && mMap.IsEditStatus() && t.position.y < kHomePlayPanelPixels) {
        // The check above sees only the beginning, so the finger is remembered. Otherwise its
        // moves and its end would reach the map without their start.
        mOnPanel.insert(t.fingerId);
        // Noted before the confirm, so this line stands ahead of whatever the confirm brings into
        // the log.
        log.Note("edit panel: confirm");
        mMap.ConfirmDrag(false);
      }
      // Tested before the erase below, so the touch that ends a panel press is kept from the map
      // as well.
      if (mOnPanel.count(t.fingerId) == 0) map.push_back(t);
      // The id is forgotten once the finger is up, so a later press with the same id can reach the
      // map.
      if (t.phase == Engine::TouchPhase::Ended || t.phase == Engine::TouchPhase::Canceled)
        mOnPanel.erase(t.fingerId);
    }
    return map;
  }

  // After each frame: an indicator that stayed up for its fill opens the
  // edit mode.
  void AfterFrame() {
    if (mFillEnds < 0 || mRuntime.FrameCount() < mFillEnds) return;
    // Cleared before the call, so one long press finishes once and a timer set during the call is
    // not wiped.
    mFillEnds = -1;
    mMap.BuildingLongPressFinish();
  }

 private:
  Engine::Runtime& mRuntime;
  PlayerHomeMap& mMap;
  // The frame count at which the fill ends; -1 when none is pending.
  int64_t mFillEnds = -1;
  std::set<int32_t> mOnPanel;
};

// "shots/home.png" at frame 12 gives "shots/home_0012.png". Four digits keep the names in order up
// to frame 9999; larger numbers just grow longer.
std::string HpFrameFile(const std::string& png, size_t frame) {
  std::filesystem::path file(png);
  file.replace_filename(fmt::format("{}_{:04}{}", file.stem().string(), frame, file.extension().string()));
  return file.string();
}

// Where an object stands: its cell and its place on the screen.
HpBuilding HpPlace(const MapBasicData& basic, int64_t uid, const Engine::Transform& trans) {
  const Engine::Vector3 at = trans.GetPosition();
  const auto grid = basic.Grid(at.x, at.y);
  HpBuilding place{uid, grid.x, grid.y, 0, 0};
  // Without a map camera the cell is still filled, and x and y stay 0.
  if (const Engine::Camera* camera = MapMain::MapCamera.Get()) {
    const Engine::Vector3 p = camera->WorldToScreenPoint(at);
    place.x = p.x;
    place.y = p.y;
  }
  return place;
}

// The game server pushes the demo chest on its cell; frames run until its
// view stands.
void HpPushChest(Engine::Runtime& runtime, PlayerHomeMap& map, HomeMapObject& view,
                 HomeTesting::HomeLoopbackScript& server, HpResult& r) {
  const MapBasicData& basic = *map.BasicData();
  gamepb::HomeCleanEventUnlockAreaChestS2C push;
  gamepb::HomeCleanEventChest* chest = push.add_chestlist();
  chest->set_uid(kHomePlayChestUid);
  chest->set_pos(basic.ToIndex(kHomePlayChestCol, kHomePlayChestRow));
  chest->set_chesttype(gamepb::ChestType_UnlockArea);
  if (!server.Server().Push(push)) throw std::runtime_error("home play: the chest was not pushed");
  // The push is waited for without stepping, so it lands on the same frame
  // run after run.
  ServerMain* client = ServerMain::Instance();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Ends as soon as anything is queued for the client; with no ServerMain instance there is no
  // wait at all.
  while (client != nullptr && client->Game().QueuedCount() == 0) {
    if (std::chrono::steady_clock::now() > until) throw std::runtime_error("home play: the chest push did not arrive within 5 s");
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  // This one frame has to take in the push and make the view: the lookup below has no second try
  // and throws on null.
  StepHomeEntry(runtime, &map);
  const HomeRewardBoxViews* boxes = view.RewardBoxViews();
  const HomeRewardBoxObject* box = boxes != nullptr ? boxes->GetRewardBoxObject(kHomePlayChestUid) : nullptr;
  if (box == nullptr) throw std::runtime_error("home play: the pushed chest has no view");
  // Set only once the view was found, so HpPlay can take a filled `chest` as a sign that there is
  // one to watch.
  r.chest = HpPlace(basic, kHomePlayChestUid, box->GetTransform());
}

void HpPlay(Engine::Runtime& runtime, PlayerHomeMap& map, const TouchScript& script, const HomePlayOptions& options,
            HomeTesting::HomeLoopbackScript* server, HpResult& r) {
  auto* view = dynamic_cast<HomeMapObject*>(map.Object());
  // A view of another type counts as not shown, and ShowHomeView is then not called.
  r.shown = view != nullptr && ShowHomeView(runtime, map);
  if (!r.shown) {
    StopHomeViewLoop();
    return;
  }
  const MapBasicData& basic = *map.BasicData();
  // Taken before the first scripted touch, so these are the places before the script moves
  // anything. Views without building data are left out.
  for (const auto& [uid, obj] : view->AllBuildings())
    if (obj != nullptr && obj->GetHomeBuildingDE() != nullptr) r.buildings.push_back(HpPlace(basic, uid, obj->GetTransform()));
  // Comes before the event log is made, so the log starts with the chest already standing.
  if (server != nullptr) HpPushChest(runtime, map, *view, *server, r);
  HpScriptLayer layer(runtime, map, *view);
  {
    // The log has its own block, so it is gone before the delegate is cleared and the view loop
    // stopped.
    HomeTesting::HomeEventLog log(runtime, map, *view);
    HomeMapRewardBoxComp* boxes = map.GetPlayerHome() != nullptr ? map.GetPlayerHome()->RewardBoxComp() : nullptr;
    if (r.chest && boxes != nullptr)
      log.Watch(fmt::format("chest {}", kHomePlayChestUid), [boxes] {
        // The lookup gives the chest only while it is not open, so null reads as "opening".
        return boxes->GetNotOpenBoxById(kHomePlayChestUid) != nullptr ? std::string("closed") : std::string("opening");
      });
    // One frame of the play. Replies are awaited before the step, so the server thread's speed
    // does not decide which frame they land in. The poll follows the step to see its results, and
    // an edit mode opened by the layer meets the next frame's touches.
    const auto frame = [&] {
      if (!log.AwaitReplies())
        throw std::runtime_error("home play: a home request had no answer within 5 s");
      StepHomeEntry(runtime, &map);
      log.Poll();
      layer.AfterFrame();
    };
    for (size_t i = 0; i < script.FrameCount(); ++i) {
      Engine::Input::SetTouchSupported(true);
      // Set before the step that reads them. A confirm on the panel acts inside Filter, ahead of
      // that step.
      Engine::Input::SetTouches(layer.Filter(script.FrameAt(i), log));
      frame();
      // Counted from 1: with pngEvery 10 the pictures follow frames 10, 20 and so on, not the very
      // first frame.
      const size_t played = i + 1;
      if (options.pngEvery > 0 && played % static_cast<size_t>(options.pngEvery) == 0) {
        const std::string file = HpFrameFile(options.png, played);
        const std::string why = WriteHomeShowPng(basic, file);
        // A picture that fails does not stop the play; the command reports it at the end.
        if (!why.empty() && r.pngError.empty()) r.pngError = file + ": " + why;
        if (why.empty()) r.pngFrames.push_back(file);
      }
    }
    // Lifts all fingers, or the last frame's touches would repeat through the settling frames.
    // What happens in those frames still reaches the log, as its lines are taken after them.
    Engine::Input::SetTouches({});
    for (int32_t i = 0; i < kHomePlaySettleFrames; ++i) frame();
    r.frames = static_cast<int32_t>(script.FrameCount());
    r.log = log.Lines();
  }
  // Its lambda points at `layer`, a local of this function, while the view lives on after the
  // return.
  view->Delegate_VisibleBuildingLongPressUI = nullptr;
  // The final picture, also when every N frames were pictured too.
  if (!options.png.empty()) {
    // Shows the home after settling, so it can differ from the last numbered picture.
    const std::string why = WriteHomeShowPng(basic, options.png);
    if (why.empty())
      r.pngFrames.push_back(options.png);
    else if (r.pngError.empty())
      r.pngError = options.png + ": " + why;
  }
  StopHomeViewLoop();
  // The touches were set through static calls and would otherwise stay set after the play.
  Engine::Input::Reset();
}

}  // namespace

int32_t RunHomePlayCommand(const HomePlayOptions& options, CommandOutput& out) {
  if (options.pngEvery < 0) throw std::invalid_argument("--png-every must not be negative");
  // The numbered files take their names from the --png path. With pngEvery 0 only the final
  // picture is written.
  if (options.pngEvery > 0 && options.png.empty()) throw std::invalid_argument("--png-every needs --png");
  const std::string file = options.touches.empty()
                               ? (std::filesystem::path(TOLVANE_TESTDATA) / "home" / "home_play_touches.json").string()
                               : options.touches;
  // Read before the road starts, so a bad script ends the command before any server is up.
  const TouchScript script = HpReadScript(file);

  HpResult r;
  HomeEntrySteps steps;
  steps.view = MakeHomeMapObjectLoader();
  steps.ready = MakeHomeShowFrame;
  HomeTesting::HomeLoopbackScript* server = nullptr;
  // Keeps only a pointer: the script lives until the leave, and `entered` runs before that. The
  // parameter hides the touch script of the same name.
  steps.serve = [&server](HomeTesting::HomeLoopbackScript& script) { server = &script; };
  // `server` is still null when this lambda is made; captured by reference, it is read when the
  // home has been entered.
  steps.entered = [&](Engine::Runtime& runtime, PlayerHomeMap& map) { HpPlay(runtime, map, script, options, server, r); };
  const HomeEntryRun run = RunHomeEntry(steps);
  const std::vector<std::string> errors = HomeEntryErrors(run.logs);

  nlohmann::json& json = out.Json();
  json["entered"] = run.entered;
  json["shown"] = r.shown;
  json["touches"] = {{"file", std::filesystem::path(file).filename().string()}, {"frames", r.frames}};
  nlohmann::json buildings = nlohmann::json::array();
  // Screen points are rounded to whole pixels, halves away from zero: 412.5 gives 413.
  for (const HpBuilding& b : r.buildings)
    buildings.push_back({{"uid", b.uid}, {"cell", {b.col, b.row}}, {"screen", {std::lround(b.x), std::lround(b.y)}}});
  json["buildings"] = buildings;
  // Without a chest the key is left out instead of being null.
  if (r.chest)
    json["chest"] = {{"uid", r.chest->uid},
                     {"cell", {r.chest->col, r.chest->row}},
                     {"screen", {std::lround(r.chest->x), std::lround(r.chest->y)}}};
  json["event_log"] = r.log;
  json["requests"] = run.requests;
  json["png_frames"] = r.pngFrames;
  json["errors"] = errors;

  out.Line(fmt::format("server home entered: {}; view shown: {}", run.entered ? "yes" : "no", r.shown ? "yes" : "no"));
  out.Line(fmt::format("touch script {}: {} frame(s)", std::filesystem::path(file).filename().string(), r.frames));
  out.Line(fmt::format("building views: {}", r.buildings.size()));
  for (const HpBuilding& b : r.buildings)
    out.Line(fmt::format("  {} on {},{} at screen ({}, {})", b.uid, b.col, b.row, std::lround(b.x), std::lround(b.y)));
  if (r.chest)
    out.Line(fmt::format("chest {} on {},{} at screen ({}, {})", r.chest->uid, r.chest->col, r.chest->row,
                         std::lround(r.chest->x), std::lround(r.chest->y)));
  out.Line(fmt::format("event log: {} line(s)", r.log.size()));
  for (const std::string& line : r.log) out.Line("  " + line);
  out.Line(fmt::format("home requests on the wire: {}",
                       run.requests.empty() ? "none" : fmt::format("{}", fmt::join(run.requests, ", "))));
  if (!r.pngFrames.empty()) out.Line(fmt::format("snapshots: {}", fmt::join(r.pngFrames, ", ")));
  // Errors in the engine log are printed but do not change the return value.
  out.Line(fmt::format("log: {} error(s)", errors.size()));
  for (const std::string& line : errors) out.Line("  " + line);
  // The checks follow the order of the road and come after all output, so the earliest missing
  // step is named: a home that was not entered has no view either.
  if (!run.entered) {
    out.Fail("the home was not entered");
    return 1;
  }
  if (!r.shown) {
    out.Fail(fmt::format("the home view did not show within {} frames", kHomeShowFrames));
    return 1;
  }
  if (!r.pngError.empty()) {
    out.Fail("a snapshot was not written: " + r.pngError);
    return 1;
  }
  return 0;
}

}  // namespace tolvane

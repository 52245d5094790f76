#pragma once

// The headless client start, composed of the client's own subsystems.
// The first scene (an object "GameRoot" with the application root, the
// routine manager, the event bus and the game connection ServerMain, the
// UI root "MainNode/UIRoot" with its layers and the form manager, and an
// object "ResMain" carrying the resource boot, Resource::ResMain) is made
// whole before the first frame, so every component exists before any
// starts. The boot then runs as the client's: channel settings read from
// the resource folder's "Config/channel_list" -> the consent gate (the
// player answers the consent panel one frame after it opens, agreeing,
// or refusing, which quits) -> the splash panel, which starts the version
// update (GameResUploading) and, after its fade, allows loading when the
// check is over or asks for the progress panel -> the first load
// ("ResLoading" or, behind the panel, "StartUIResLoading") -> the login
// form "UI_LoginPanelNew", opened through the form manager from the row
// the entry script lends, whose LuaScript "UI/UI_LoginPanelNew" gets
// "OnShow". With editor resources (the channel file's res_type not "ab")
// the check is over at once.
// What only the engine and the device would give is the platform layer's
// (platform/): the scripts' types registered into each new script state,
// the update's dialogs answered as a player taps them a frame after they
// open, the device's notifications. The network, chat, mail, map and UI
// ports are the subsystems' own, the network's and the map frame's with their
// calls noted on the timeline.
//
// With `console` the first scene's GameRoot also carries GameModuleMgr
// and its ResMain the skeleton pool the battles' units draw from;
// the boot adds the game modules (the battle flow's battle module over
// the battle data of the resource folder, the map module over the game's
// scene maps, app/start/game_maps.h) and the main panel "UI_MainPanel"
// (with the function bar, "UI/UI_FuncBar") opens after the login panel.
// Once the config loader has requested its last table the player enters
// the game through the login road (app/start/login_road.h) against the
// servers in this process, and the start goes on as the login panel's
// scripts do once in: the login panel closed, GameApp::InGame set, the
// manager's enter-game success called, the stage map entered behind (as
// the tutorial enters it, locally) and the home map in front; frames are
// stepped until the pop-up queue has played what the scripts queued and
// the red-dot module has handed its requests over (bounded by
// kMaxConsoleFrames), and a developer command goes to the game server.
// With `login` alone the same road runs once the login panel shows; the
// scenario then runs in the entered game.
//
// Threading: main thread; one run at a time per process (it installs the
// process-wide ports and puts the defaults back when it ends).

#include <cstdint>
#include <filesystem>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/start/login_road.h"
#include "app/start/start_timeline.h"

namespace Platform::Engine {
class Runtime;
}

namespace tolvane {

enum class StartScenario { Start, ShortPause, LongPause, Quit };

// "start", "short-pause", "long-pause", "quit"; throws
// std::invalid_argument for another name.
StartScenario ParseStartScenario(const std::string& name);
const char* StartScenarioName(StartScenario scenario) noexcept;

struct StartOptions {
  StartScenario scenario = StartScenario::Start;
  bool refuse = false;               // the consent panel refuses
  std::filesystem::path resources;   // default testdata/app/res
  bool tree = false;                 // dump the login panel's scene tree
  float scroll = 0;                  // first drag its server list by this much
  bool console = false;              // the game modules, then the login road into the game
  // Bundle resources: the channel file says "ab" and points at an
  // in-process resource server over `cdn`; the package is `package`, the
  // persistent folder a new temporary one. Once per process: the local
  // places are fixed on first use.
  bool bundles = false;
  // Once the login panel shows: the login road against servers in this
  // process (app/start/login_road.h); `console` takes it too.
  bool login = false;
  std::filesystem::path package;     // default testdata/res/demo
  std::filesystem::path cdn;         // default testdata/res/cdn
  // Each screen up to the login panel drawn into "start-NN.png" there
  // (empty: none).
  std::filesystem::path pngFolder;
  // With bundles: the resource server the channel file names, outside
  // this start (empty: one in this process over `cdn`).
  std::string resUrl;
  // The whole road (app/play): with `play` GameRoot also carries the game
  // modules' manager and the chat client (GameIMChat), the start's player
  // presses nothing (the road's player answers the panels), `frame` runs
  // at the end of every frame, and once the login panel shows and the
  // config tables are requested, `play` runs in the started client in
  // place of the login road; the start ends when it returns.
  std::function<void(Platform::Engine::Runtime& runtime)> frame;
  std::function<void(Platform::Engine::Runtime& runtime)> play;
};

// What the UI showed from one frame on, up to the login panel: the panels
// and forms on the UI root's layers ("TopLayer/PanelSharp"), bottom to
// top, and the UI root's scene tree lines.
struct StartScreen {
  int64_t frame = 0;
  std::vector<std::string> panels;
  std::vector<std::string> treeLines;
  std::string png;  // the snapshot's file, when one was written
};

// Frames of 1/32 s the start may take before it counts as stuck.
inline constexpr int32_t kMaxStartFrames = 2000;
// Frames of 1/32 s the entry into the game may take to settle.
inline constexpr int32_t kMaxConsoleFrames = 320;
// The fake wall clock's pauses of the two pause scenarios, in ms.
inline constexpr int64_t kStartShortPauseMs = 120'000;
inline constexpr int64_t kStartLongPauseMs = 300'000;

// The built-in resources' table of the tip ids that play the "not enough"
// sound (ui/panels/float_text.h: one id a line).
inline constexpr std::string_view kNotEnoughSoundTable = "Config/NotEnoughSoundIds.txt";

struct StartResult {
  std::optional<LoginRoadResult> login;  // with StartOptions::login or console
  std::vector<StartLine> lines;
  std::vector<StartScreen> screens;
  int64_t frames = 0;      // engine frames stepped
  bool shown = false;      // the login panel got "OnShow"
  bool quit = false;       // the application ended (refusal, quit)
  int32_t errors = 0;      // error entries of the engine log
  std::string firstError;
  // With `tree`: the UI root's scene tree (scene_tree.h) and its lines,
  // taken after the scenario and the drag.
  nlohmann::json tree;
  std::vector<std::string> treeLines;
  // With `scroll`: each server-list item the drag moved to another line,
  // { "item": instance id, "from": line, "to": line, "text": its label }.
  nlohmann::json recycled = nlohmann::json::array();
  // With `console`: the modules' names in the manager's order, the frame
  // the game was entered in (-1: never), the pop-up tasks seen
  // (StartPopups::Json), and the function bar's function and red-dot
  // listeners (StartFunctions, StartDots).
  std::vector<std::string> modules;
  int64_t entered = -1;
  nlohmann::json popups = nlohmann::json::array();
  nlohmann::json functions = nlohmann::json::array();
  nlohmann::json dots = nlohmann::json::array();
  // With `bundles`: { "steps": the update's steps, "installed": bundles
  // copied from the package, "downloaded": bundles fetched from the
  // server, "requests": every server path in arrival order, "persistent":
  // the persistent bundle folder at the end, { "name", "bytes", "md5" } }.
  nlohmann::json update;
  // The frame the boot asked for the login panel in and the wall time
  // from the start to then (-1: never).
  int64_t loginFrame = -1;
  double loginMs = -1;
  // The tip ids the "not enough" sound plays for, read from the built-in
  // resources' kNotEnoughSoundTable while the run lasted.
  size_t notEnoughSoundIds = 0;
  // With `console`: the developer console's tag lists, in text order of
  // the tags, { "tag": name, "count": entries kept, "lines": the entries }.
  nlohmann::json console = nlohmann::json::array();
};

// Runs the start and then the scenario. Throws std::runtime_error for a
// missing resource folder, for a start that neither shows the login panel
// nor quits within kMaxStartFrames, for a first load that ends without it
// (naming the error that ended it), for a login script that fails and for
// a snapshot that cannot be written, and as LoginRoad::Enter for a login
// road that fails. With `console`, also for an entry
// into the game that has not settled within kMaxConsoleFrames.
StartResult RunStart(const StartOptions& options);

}  // namespace tolvane

#pragma once

// `tolvane home show [--png DIR] [--json]`: the demo home entered from
// the game server (as `tolvane home enter` enters it) with the real home
// view, drawn headless. The map frame comes up in the road's engine as
// the program's boot brings it (its roots, camera and surface layer, the
// map and home view components, the composition root's view loader);
// frames are stepped until the view shows with its view area synced, and
// what the map camera sees is drawn (platform/snapshot/scene_snapshot.h:
// ground tiles as 3 x 3-cell diamonds, beach cells as one-cell diamonds,
// other sprites as quads standing on their cell) and, with --png, written
// into the folder DIR ("01-home.png"; picture_folder.h).
//
// Prints the map and the camera (position, orthographic size, view area),
// the home as entered (buildings by sub kind), the view's building views
// (uid, scene object, position, sorting order), the renderers the
// snapshot draws by sorting layer, and the error lines of the log. Every
// value comes from fixed data and fixed frames, so two runs print alike.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/cli/command_output.h"
#include "home/player_home_map.h"

class MapBasicData;
namespace Platform::Engine {
class Runtime;
}

namespace tolvane {

struct HomeShowOptions {
  std::string png;  // a picture folder; empty: none
  // Stands in for the composition root's view loader (for tests); unset:
  // MakeHomeMapObjectLoader(kHomeMapScript).
  PlayerHomeMap::ViewLoader view;
};

// Frames the view may take to show once the home is entered.
inline constexpr int64_t kHomeShowFrames = 2400;
// The screen the home is drawn on, in pixels.
inline constexpr int32_t kHomeShowScreenW = 1080;
inline constexpr int32_t kHomeShowScreenH = 1920;

// The map frame as the program's boot brings it, for HomeEntrySteps::ready:
// what it gives puts back what it installed when let go.
std::shared_ptr<void> MakeHomeShowFrame(Platform::Engine::Runtime& runtime);
// The same with the maps read from `mapFolder` (the stage's for `stage`).
std::shared_ptr<void> MakeMapShowFrame(Platform::Engine::Runtime& runtime, const std::filesystem::path& mapFolder);
// Once the home is entered: starts the script layer's view loop, steps
// until the view shows, puts the camera on the map's middle at the normal
// height and steps until it shows again. The loop runs on until
// StopHomeViewLoop. False when the view did not show within
// kHomeShowFrames frames.
bool ShowHomeView(Platform::Engine::Runtime& runtime, PlayerHomeMap& map);
void StopHomeViewLoop();
// Writes what the map camera sees as a PNG; empty, or why it was not
// written.
std::string WriteHomeShowPng(const MapBasicData& basic, const std::string& file);

// 1 when the home was not entered, the view never showed or the PNG was
// not written.
int32_t RunHomeShowCommand(const HomeShowOptions& options, CommandOutput& out);

}  // namespace tolvane

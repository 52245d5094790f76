#pragma once

// `tolvane home show [--png FILE] [--json]`: the demo home entered from
// the game server (as `tolvane home enter` enters it) with the real home
// view, drawn headless. The map frame comes up in the road's engine as
// the program's boot brings it (its roots, camera and surface layer, the
// map and home view components, the composition root's view loader);
// frames are stepped until the view shows with its view area synced, and
// what the map camera sees is drawn (platform/snapshot/scene_snapshot.h:
// ground tiles as 3 x 3-cell diamonds, beach cells as one-cell diamonds,
// other sprites as quads standing on their cell) and, with --png, written.
//
// Prints the map and the camera (position, orthographic size, view area),
// the home as entered (buildings by sub kind), the view's building views
// (uid, scene object, position, sorting order), the renderers the
// snapshot draws by sorting layer, and the error lines of the log. Every
// value comes from fixed data and fixed frames, so two runs print alike.

#include <cstdint>
#include <string>

#include "app/cli/command_output.h"
#include "home/player_home_map.h"

namespace tolvane {

struct HomeShowOptions {
  std::string png;  // the file to write; empty: none
  // Stands in for the composition root's view loader (for tests); unset:
  // MakeHomeMapObjectLoader().
  PlayerHomeMap::ViewLoader view;
};

// Frames the view may take to show once the home is entered.
inline constexpr int64_t kHomeShowFrames = 2400;

// 1 when the home was not entered, the view never showed or the PNG was
// not written.
int32_t RunHomeShowCommand(const HomeShowOptions& options, CommandOutput& out);

}  // namespace tolvane

#pragma once

// `tolvane map frame [--seconds S] [--foreground home|stage] [--check]
// [--json]`: the map frame headless on the game's scene maps (the older
// home scene, the visited home and the personal stage with its view,
// app/start/game_maps.h) over the bundled resources. The engine runs the
// map module through the module manager (beside the battle module, which
// keeps the frame's battle subscriptions and has no battle data to load
// here), the frame's ports are installed and the application root's map
// start-up runs; once both maps have loaded (frame kMapFrameBootEnd), the
// one behind is entered, then the one in front (the home from its scene,
// the stage locally, as the tutorial enters them), GameApp is put in the
// game and S seconds of frame time run in frames of 1/32 s.
//
// The trace, a line per happening: the loads ("boot", as they finish on
// the loader's threads), then stamped with their frame the enters and
// leaves, the map module's calls of the scenes, every logic phase the
// scenes show (pass, map, phase, time, RunnintMS: the stage's pre-step,
// step and late step, the home's step and late step) and the time hooks of
// every 20th pass. The wall clock is pinned and moves with the frame clock
// (whole milliseconds of the frames stepped), so the server time and the
// trace are the same in every run; the frame's render loop and home route
// loop run beside it and are left out of it. Their start with the frame
// and their stop with it are reported apart.

#include <cstdint>
#include <string>
#include <vector>

#include "app/cli/command_output.h"

namespace tolvane {

struct MapFrameOptions {
  double seconds = 2;
  std::string foreground = "home";  // or "stage"
  bool check = false;               // run again afresh; fail unless the digests agree
};

inline constexpr double kMaxMapFrameSeconds = 600;

struct MapFrameRunResult {
  std::vector<std::string> trace;
  uint64_t digest = 0;
  int64_t frames = 0;         // engine frames stepped, boot included
  int32_t passes = 0;         // logic passes counted in the game
  int32_t phases = 0;         // map phases traced
  int32_t timeHooks = 0;      // calls of the time hook pair
  bool loopsRan = false;      // the render and home route loops ran with the frame
  bool loopsStopped = false;  // and were stopped and joined when it went
  int32_t errors = 0;         // error and exception entries of the engine log
  std::string firstError;
};

// Throws std::invalid_argument for a bad foreground or a length outside
// (0, kMaxMapFrameSeconds], std::runtime_error when the maps do not load
// or enter within a bounded number of frames.
MapFrameRunResult RunMapFrame(const MapFrameOptions& options);

// Prints the trace, the counts and the digest; with `check`, also the
// second run's digest. Returns the number of failures (engine errors, a
// check whose digests differ).
int RunMapFrameCommand(const MapFrameOptions& options, CommandOutput& out);

}  // namespace tolvane

#pragma once

// `tolvane battle flow`: the bundled battle (the one `tolvane battle`
// runs) through the client battle host, drawn by the recording view on the
// engine's frame loop, shown or in the background, paced by the frame-rate
// target and the time scale. Prints the frames, zone steps, waves, result,
// the digest of every wave, both sides' remaining HP and statistics.
// --check runs `tolvane battle`'s headless battle beside it and fails
// unless the first wave's digest is the same; a battle that runs to its
// time limit is not comparable (the shown clock may end it a step apart)
// and fails the check. No server.

#include <cstdint>
#include <filesystem>

#include "app/cli/command_output.h"

namespace tolvane {

struct BattleFlowOptions {
  int64_t seed = 1;
  int32_t fps = 30;      // the engine's frame-rate target
  float speed = 1;       // the battle's time scale
  bool background = false;
  int32_t waves = 1;     // the visiting formation fights this many waves
  int32_t scene = 9001;
  bool check = false;
};

// Returns the number of failed checks; a battle that did not finish
// counts as one. Throws std::exception with a one-line message on bad
// options or data.
int RunBattleFlowCommand(const std::filesystem::path& battleFolder, const BattleFlowOptions& options,
                         CommandOutput& out);

}  // namespace tolvane

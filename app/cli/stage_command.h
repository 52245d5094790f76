#pragma once

// `tolvane stage [--local] [--png DIR] [--json]`: the client enters the
// game at the game server in this process (the login road, as `tolvane
// login` runs it), then the personal stage map. The map frame comes up as
// the program's boot brings it; the stage map "PlayerStage" of
// testdata/stage loads through the map loader with its view; the game
// server answers the venture load's six requests from
// testdata/stage/venture.json and pushes its held messages while the load
// runs, which the stage data holds and hands on once the entry is over.
// The stage then ticks with the map frame, a 12-neighbour route search
// runs through the model's queue, the fog and cloud layers are made over
// the view and the explored cells clear the clouds; then the map is left.
//
// --local enters the tutorial's stage instead (a local venture state with
// area 1 passed): no venture request reaches the wire.
//
// Prints the load and entry progress, the venture state as entered, the
// held pushes as they were handed on, the venture requests on the wire,
// the route, the explored cells by area, the fog and cloud textures'
// writes and uploads and the log's errors; --png draws what the map
// camera sees beside the fog and cloud textures in one picture in the
// folder DIR ("01-stage-fog-clouds.png"; picture_folder.h). Every value
// comes from fixed data and fixed frames, so two runs print alike.

#include <cstdint>
#include <string>

#include "app/cli/command_output.h"

namespace tolvane {

struct StageOptions {
  bool local = false;
  std::string png;  // a picture folder; empty: none
};

// 1 when the stage was not entered, the route did not come back or the
// PNG was not written.
int32_t RunStageCommand(const StageOptions& options, CommandOutput& out);

}  // namespace tolvane

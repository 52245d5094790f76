#pragma once

// `tolvane map route [KEY] --from C --to C [--search S] [--walk] [--res DIR]
// [--json]`: loads the map asset "GameMap/" + KEY (default "PlayerStage")
// and finds a route between two cells (an index, or col,row) with one of
// the map searches: stage12 (the live stage search, frame-stepped, twelve
// neighbours), stage (the stage cell search over its zone tables), home
// (eight neighbours on the map's grid as the logic grid), grid (the logic
// map's route component) or world (zones, doors and search blocks; the
// map's expand block must be a world block, as DemoWorld's is). Cells
// whose "BlockLayer" is 1 are blocked; nothing is fogged. Prints the
// route, the expansions, the frames to the answer and the map drawn
// ("#" blocked, "o" the route, "S" and "F"); --walk moves a map unit
// along the route cell by cell, 200 ms a cell.

#include <cstdint>
#include <string>

#include "app/cli/command_output.h"

class MapBasicData;

namespace tolvane {

// A cell given as an index or as col,row: its index (-1 for a col,row off
// the map). Throws std::runtime_error naming the option `what` when the
// text is neither.
int32_t ParseMapCell(const std::string& text, const MapBasicData& data, const char* what);

struct MapRouteOptions {
  std::string key = "PlayerStage";
  std::string folder;
  std::string from;
  std::string to;
  std::string search = "stage12";
  bool walk = false;
};

// The number of failures (a missing map, a cell off the map, an unknown
// search, a map without the data the search needs). No route found is an
// answer, not a failure.
int RunMapRouteCommand(const MapRouteOptions& options, CommandOutput& out);

}  // namespace tolvane

#pragma once

// `tolvane home model [--records FILE] [--json]`: builds the demo home the
// way an entry from server data does. The 24 x 24 "Homeland" comes
// through the map loader from testdata/home/res; the home config rows
// come through the ConfigTools lookups that testdata/home/HomeConfig.lua
// installs in a Lua state; the server's records (gamepb messages in JSON
// form: "homeInfo" a HomeInfo, "buildingPages" a list of
// HomeBuildingInfoS2C, "workers" a HomeWorkerInfoRep; default
// testdata/home/home_records.json) fill the home data store, and each
// building record becomes a building filed by HomeConstructionComp.
// Prints the buildings by area, the occupied cells, the explored areas,
// the fishing points, the worker records and one route from the home
// route search, run on the real route loop with its answer handed back on
// the main thread.

#include <string>

#include "app/cli/command_output.h"

namespace tolvane {

struct HomeModelOptions {
  // As given (relative to the working folder or absolute); empty: the
  // bundled records.
  std::string records;
};

// The number of failures. Throws std::runtime_error with one line naming
// the file (and the member) for a records file that does not read.
int RunHomeModelCommand(const HomeModelOptions& options, CommandOutput& out);

}  // namespace tolvane

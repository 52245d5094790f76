#pragma once

// `tolvane home enter [--local] [--json]`: the player enters the home from
// the game server. In this process it starts the login road's servers
// with the demo home on the game server (testdata/home/home_enter_records.json:
// the home info, two pages of buildings pushed while the list is asked
// for, the worker list), logs in as `tolvane login` does, loads the home
// map, shows a view that draws nothing, enters the home (the progress
// timeline), levels a building up, moves one, collects one and recycles
// one, and leaves. Prints the progress, the home as entered, the home map
// events the controller handed on, the home requests on the wire and the
// outcome of each action.
//
// --local enters the same records as the local (tutorial) home after the
// login: local answers stand in for the server, and no home request
// reaches the wire.

#include <cstdint>

#include "app/cli/command_output.h"

namespace tolvane {

struct HomeEnterOptions {
  bool local = false;
};

// 1 when the home was not entered or an action did not come back.
int32_t RunHomeEnterCommand(const HomeEnterOptions& options, CommandOutput& out);

}  // namespace tolvane

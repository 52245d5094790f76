#pragma once

// `tolvane login [--server N] [--account NAME]`: the login road against
// servers in this process (app/start/login_road.h): each step with its
// frame, the clock offset after the entry and the load's progress to 100.

#include <cstdint>

#include "app/cli/command_output.h"
#include "app/start/login_road.h"

namespace tolvane {

// Prints `result`'s steps and summary into `out`.
void PrintLoginRoad(const LoginRoadResult& result, CommandOutput& out);

// Runs the road in an engine of its own; 1 when a token reached the log.
int32_t RunLoginCommand(const LoginRoadOptions& options, CommandOutput& out);

}  // namespace tolvane

#pragma once

// `tolvane play [--server HOST:PORT] [--png DIR] [--check] [--json]`: the
// whole road in one client (app/play/play_road.h), against servers in
// this process or `tolvane serve all` outside it. Prints the timeline
// (milestone, frame, server clock, what the servers saw), the snapshots
// written, the quit's checks and the digests; --check runs the road again
// in this process once the first has quit (so what a client leaves behind
// shows) and fails unless both digests agree. A missing milestone, an
// error-level log line, a connection left open or a thread left running
// fails the run with one line naming the step.

#include <cstdint>
#include <string>

#include "app/cli/command_output.h"

namespace tolvane {

struct PlayCommandOptions {
  std::string server;
  std::string png;
  bool check = false;
};

// The number of failures; throws std::invalid_argument for a bad --server.
int32_t RunPlayCommand(const PlayCommandOptions& options, CommandOutput& out);

}  // namespace tolvane

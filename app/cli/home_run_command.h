#pragma once

// `tolvane home run [--seconds S] [--records FILE] [--check] [--json]`:
// the demo home lives for S seconds of game time. It is entered from its
// records as `tolvane home model` enters it (default
// testdata/home/home_run_records.json, which adds a merchant's stall), its
// buildings bring their staff, every worker record with a job is
// dispatched to its building, a fisherman goes to a shore, a reward event
// is filed and later completed, the travelling merchant comes, reward
// boxes are placed and opened, and the workers' mood turns to strolling,
// to hunger and back. One fixed clock drives the server, UI and logic
// times in 100 ms logic steps; route searches are answered on the main
// thread, one step after they were asked, so two runs are the same run.
// Prints the home map events by kind, the workers by kind and status, the
// boxes opened and the MD5 digest of the event log (the events, then a
// line per worker each second); --check runs twice and fails unless the
// digests agree.

#include <cstdint>
#include <string>

#include "app/cli/command_output.h"

namespace tolvane {

// Most seconds of game time one run lives.
inline constexpr int32_t kHomeRunMaxSeconds = 3600;

struct HomeRunOptions {
  int32_t seconds = 120;
  // As given; empty: the bundled run records.
  std::string records;
  bool check = false;
};

// The number of failures. Throws std::runtime_error for a records file
// that does not read or seconds outside 1..3600.
int RunHomeRunCommand(const HomeRunOptions& options, CommandOutput& out);

}  // namespace tolvane

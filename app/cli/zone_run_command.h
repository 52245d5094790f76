#pragma once

// `tolvane zone run [ROOT]`: builds one scene of a zone editor data root as
// a zone, with stand-in units that cast the fixture's spell on a timer,
// steps it a number of frames and prints every event it sends out, one
// line each, and a digest of those lines. Equal seeds give equal digests:
// --thread runs the zone on a worker thread, and --check runs it on this
// thread, on a worker and on this thread again and fails unless all three
// digests agree.
//
// The scene is read from its XML form (the binary scene files hold only
// the scene's header, not its objects).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/cli/command_output.h"
#include "app/cli/zone_run_record.h"

namespace tolvane {

// Most frames one zone run or duel steps.
inline constexpr int32_t kMaxZoneRunFrames = 100000;

struct ZoneRunOptions {
  // Empty: the bundled XML root.
  std::string root;
  int32_t scene = 1;
  int32_t frames = 300;
  int32_t seed = 1;
  int32_t intervalMS = 33;
  // How often each unit casts, in simulated ms.
  int32_t castIntervalMS = 1000;
  bool thread = false;
  bool check = false;
};

struct ZoneRunResult {
  std::vector<std::string> events;  // one line per delivered event
  uint64_t digest = 0;              // FNV-1a over the lines, each ended by '\n'
  int32_t units = 0;                // units the scene placed
  int32_t spellsLaunched = 0;
  int32_t unitsAlive = 0;           // after the last frame
};

// Runs the scene on the calling thread with its own catalogue and zone.
// REQUIRES: the program's types are registered and the engine's factory is
// installed. Throws std::exception with a one-line message on bad input.
ZoneRunResult RunZoneScene(const std::filesystem::path& root, const ZoneRunOptions& options);

// The same, on a new thread; a failure there is thrown here.
ZoneRunResult RunZoneSceneOnWorker(const std::filesystem::path& root, const ZoneRunOptions& options);

// Returns the number of failed checks (digests that differ; 0 without
// --check).
int RunZoneRunCommand(const std::filesystem::path& dataFolder, const ZoneRunOptions& options,
                      CommandOutput& out);

}  // namespace tolvane

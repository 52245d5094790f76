#pragma once

// `tolvane frame --frames N`: steps the client's frame core headless for N
// frames of 1/32 s. Four workers on the pool hand their results to the
// main thread through the dispatcher, a keyed repeating task counts, and
// both raise events that the bus delivers; the trace of what happened, a
// line per happening with its frame, and its digest come out alike on
// every run.

#include <cstdint>
#include <string>
#include <vector>

#include "app/cli/command_output.h"

namespace tolvane {

struct FrameCommandOptions {
  int32_t frames = 64;  // frames to step before the quit
};

inline constexpr int32_t kMaxFrameRunFrames = 100000;

struct FrameRunResult {
  std::vector<std::string> trace;
  uint64_t digest = 0;
  int32_t workerResults = 0;  // results the main thread received
  int32_t taskRuns = 0;       // runs of the keyed task
  int32_t eventsHeard = 0;    // deliveries to the probe's handlers
  int32_t errors = 0;         // error and exception entries of the engine log
};

// Throws std::invalid_argument for a frame count outside 1..kMaxFrameRunFrames
// and std::runtime_error when the workers do not hand their results in
// time.
FrameRunResult RunFrames(const FrameCommandOptions& options);

// Returns the number of error entries of the engine log (0 for a sound
// run), with the reason recorded in `out`.
int32_t RunFrameCommand(const FrameCommandOptions& options, CommandOutput& out);

}  // namespace tolvane

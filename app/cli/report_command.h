#pragma once

// `tolvane report [--seed N]`: a battle report fetched from a report
// server in this process (a real HTTP server on 127.0.0.1), both of its
// sides, and its formations run headless on the bundled battle data: the
// result and the digest, twice (the same seed gives the same digest).

#include <cstdint>
#include <filesystem>

#include "app/cli/command_output.h"

namespace tolvane {

struct ReportCommandOptions {
  int64_t seed = 1;
  int64_t battleId = 9001001;
};

// `battleFolder` holds root/, LuaScripts/ and maps/ (formations/ is not
// read: the report brings the line-ups). The number of failures: the
// report did not arrive, a second request was posted, the battle failed
// or the two runs disagreed, or the token reached the log.
int32_t RunReportCommand(const std::filesystem::path& battleFolder, const ReportCommandOptions& options,
                         CommandOutput& out);

}  // namespace tolvane

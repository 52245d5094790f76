/*
 * Runs the login demo and turns its result into text lines, JSON and an exit status.
 */
#include "app/cli/login_command.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace tolvane {

void PrintLoginRoad(const LoginRoadResult& result, CommandOutput& out) {
  // Frames are padded to four digits, so frame 12 prints as "f0012".
  for (const LoginRoadLine& line : result.lines) out.Line(fmt::format("f{:04} {}: {}", line.frame, line.step, line.text));
  out.Line(fmt::format("login: server {}, player {}{}, clock offset {} ms, progress {}, {} token lines", result.server,
                       result.playerId, result.created ? " (created)" : "", result.clockOffsetMs,
                       fmt::join(result.progress, " "), result.tokenLines));
}

int32_t RunLoginCommand(const LoginRoadOptions& options, CommandOutput& out) {
  const LoginRoadResult result = RunLoginDemo(options);
  PrintLoginRoad(result, out);
  out.Json()["login"] = result.Json();
  // Checked last, so a run that fails here has still printed its steps and filled the JSON.
  if (result.tokenLines != 0) {
    out.Fail(fmt::format("{} log lines carried a token", result.tokenLines));
    return 1;
  }
  return 0;
}

}  // namespace tolvane

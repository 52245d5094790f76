#pragma once

// `tolvane clock`: the client's server clock and date texts at a chosen
// moment in a chosen time zone: server time, day start, week index, every
// countdown style of a span, and the chat and offline labels of moments
// before it, with the language texts of a fixed table (a JSON object of
// language id to text).

#include <cstdint>
#include <filesystem>
#include <string>

#include "app/cli/command_output.h"

namespace tolvane {

// The longest span and server offset taken, in ms: ten years of 365 days.
inline constexpr int64_t kMaxClockSpanMs = 315'360'000'000;

struct ClockCommandOptions {
  std::string tz = "CST-8";              // POSIX TZ rule of the device
  std::string now = "2026-12-29 08:00:00";  // device-local moment
  int64_t serverOffsetMs = 0;            // server minus device time
  int64_t spanMs = 93784000;             // the span the countdowns show (1 d 2 h 3 min 4 s)
  std::filesystem::path lang;            // language table; default testdata/app/lang.json
};

// The bundled language table.
std::filesystem::path DefaultLanguageTable();

// Sets the process's time zone, device clock, server clock and language
// hook for the call and puts them back after. Throws std::runtime_error
// (one line) for a zone rule, moment or language table that does not read.
void RunClockCommand(const ClockCommandOptions& options, CommandOutput& out);

}  // namespace tolvane

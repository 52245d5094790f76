#pragma once

// `tolvane start`: the client starts headless (app/start/client_start.h) and
// the timeline of its start is printed up to the login panel's "OnShow",
// one line per happening with its frame, followed by what the chosen
// scenario does after it (a short or a long pause, a quit). The timeline
// is the same in every run; the wall time it took is reported apart.

#include <cstdint>
#include <span>
#include <string>

#include "app/cli/command_output.h"
#include "app/cli/scenario_file.h"
#include "app/start/client_start.h"

namespace tolvane {

// The bundled scenarios, one file a keyword: testdata/scenarios/start/.
std::span<const BundledScenario> StartScenarioFiles();
// The scenario a --scenario value names: a keyword or a file
// (scenario_file.h). Throws std::runtime_error as ChooseScenario.
StartScenario ChooseStartScenario(const std::string& value);

// Writes the timeline ("lines": frame, source, text), the frame count, the
// login panel's and the application's state and, in "wall_ms" only, the
// wall time; with `tree`, the UI root's scene tree ("tree") and the
// server-list items a drag of `scroll` recycled ("recycled"); with
// `console`, the game modules ("modules"), the frame the game was entered
// in ("entered"), the pop-ups ("popups"), the function bar's functions
// and red dots ("functions", "dots") and "console", kept for the
// developer console; with `login` or `console`, the login road's steps
// ("login", as `tolvane login` prints them). Returns the number of error
// entries of the engine log (0 for a sound start) and of log lines that
// carried a token, with the first failure recorded in `out`. Throws as
// RunStart.
int32_t RunStartCommand(const StartOptions& options, CommandOutput& out);

}  // namespace tolvane

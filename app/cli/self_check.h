#pragma once

// The base library's self-check: runs a fixed set of operations with known
// results and reports each one. Deterministic; reads no files.

#include "app/cli/command_output.h"

namespace tolvane {

// Runs every check, reporting into `out`. Returns the number of failures.
int RunSelfCheck(CommandOutput& out);

}  // namespace tolvane

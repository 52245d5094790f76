#pragma once

// `tolvane lua reach`: what the client's scripts may reach, read from the
// registry the program binds its scripts with: the listed types bound, by
// namespace; the listed callback types scripts can stand in for, by owner
// class; the black list's size; and whatever is still pending.

#include "app/cli/command_output.h"

namespace tolvane {

// Returns the number of pending entries (0 when scripts reach every one).
int RunLuaReachCommand(CommandOutput& out);

}  // namespace tolvane

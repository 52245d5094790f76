#pragma once

// `tolvane anim [--json]`: a hero of the skeletal fixtures (hero_a) taken
// from the skeletal pool plays Move (looping), Attack once and Idle
// (looping) under a controller, with a looping effect on it from the
// effect pool (parked in the ready pool during the attack and taken back
// for the idle) and a map effect with a life on a map that has no data.
// The clock steps 1/32 s a frame. Prints every event in order with its
// frame and time (acts started and completed, skeleton events, effects
// played, finished, parked, taken, destroyed, resources unloaded) and the
// counts while playing, after everything is destroyed and after the pools
// have unloaded what nobody uses.

#include <cstdint>

#include "app/cli/command_output.h"

namespace tolvane {

// The number of failed checks (an act that did not complete as it
// should, an effect that did not come back, counts that did not return
// to zero).
int32_t RunAnimCommand(CommandOutput& out);

}  // namespace tolvane

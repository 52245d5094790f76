#pragma once

// `tolvane ui --scenario rewards`: one scripted stretch of the UI on a
// stepped clock of 1/32 s frames. The main panel opens with a bag button
// and a claim button on it, then the query form with its mask; tips float
// and a tip panel fits beside the claim button; seven rewards burst and
// their icons fly into the bag, which pulses; the guide finger points at
// the claim button; then every UI closes. Each happening is printed with
// its frame (form hooks, mask index and alpha, animation and flight ends,
// burst and pool counts, finger binds), and the UI tree at three points:
// forms open, rewards landed, all closed. With a snapshot folder the same
// points (and the burst) are drawn into "rewards-NN.png" there.
//
// The seeds are fixed, so two runs print the same.

#include <cstdint>
#include <span>

#include "app/cli/command_output.h"
#include "app/cli/scenario_file.h"
#include "app/cli/ui_command.h"

namespace tolvane {

// The bundled scenarios, one file a keyword: testdata/scenarios/ui/.
std::span<const BundledScenario> UiScenarioFiles();

// The number of failures: checks that did not hold and snapshots that
// could not be written.
int32_t RunUiRewardsScenario(const UiCommandOptions& options, CommandOutput& out);

}  // namespace tolvane

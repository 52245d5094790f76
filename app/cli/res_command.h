#pragma once

// `tolvane res`: the resource stack in bundle mode over an installed
// persistent folder (its "ABVersion.dat", "ABMap.dat" and scrambled
// bundles in "bundle"): one AssetLoader loads a sprite out of a shared
// atlas, a text over frames and an instance over frames on a stepped
// runtime, then gives everything back with Destroy. It prints the loads
// and the bundle, asset and atlas counts before and after the Destroy.

#include <filesystem>

#include "app/cli/command_output.h"

namespace tolvane {

struct ResCommandOptions {
  std::filesystem::path folder;  // the persistent folder; default testdata/res/demo
};

// The bundled installed folder.
std::filesystem::path DefaultResFolder();

// Runs the loads. The stack's managers live for the process, so this is
// meant to run once in it (tests reset the stack between runs); the mode
// is put back. Throws std::runtime_error (one line) for a folder
// without a readable bundle set, or when this process already fixed its
// persistent folder elsewhere. Returns the number of loads that gave
// nothing.
int RunResCommand(const ResCommandOptions& options, CommandOutput& out);

}  // namespace tolvane

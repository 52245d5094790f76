#pragma once

// `tolvane zone ROOT`: loads a zone editor data root from the data folder
// into a catalogue and reports what it holds: the resource version, the
// engine constants it reads first, the templates of each kind and the
// scenes, and every file the load could not read.

#include <filesystem>
#include <string>

#include "app/cli/command_output.h"

namespace tolvane {

struct ZoneCommandOptions {
  // Empty: the bundled root of the chosen form.
  std::string root;
  bool xml = false;  // read the XML forms instead of the binary ones
};

// REQUIRES: the program's types are registered and the engine's factory
// is installed. Throws std::exception with a one-line message on bad input.
// Returns the number of files the load could not read; when there are any,
// the first (file, member, cause) is the output's fail reason.
int RunZoneCommand(const std::filesystem::path& dataFolder, const ZoneCommandOptions& options, CommandOutput& out);

}  // namespace tolvane

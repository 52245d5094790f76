#pragma once

// `tolvane xml FILE`: loads a binding-form XML data file from the data
// folder, binds it to its records and reports them with the size and MD5
// of their binary form.

#include <filesystem>
#include <string>

#include "app/cli/command_output.h"

namespace tolvane {

// REQUIRES: the program's types are registered. Throws std::exception
// with a one-line message on bad input.
void RunXmlCommand(const std::filesystem::path& dataFolder, const std::string& file, CommandOutput& out);

}  // namespace tolvane

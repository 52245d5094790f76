#pragma once

// `tolvane config`: the first config load over a local development folder
// (Config/Json/ tables and LuaScripts/Main/Main.lua): a real Lua state runs
// the script entry, which installs the loader's hooks; ConfigMain then
// reads Constant and requests the tables one per frame on a stepped
// runtime. It prints the request order (first and last five), the counts,
// the load progress and, with --table and --id, one row of the texts the
// loader holds; with --ui, a UI form's row that the scripts lend through
// ConfigTools, looked up twice (a row is cached, a missing one asked
// again).

#include <filesystem>
#include <string>

#include "app/cli/command_output.h"

namespace tolvane {

struct ConfigCommandOptions {
  std::filesystem::path folder;  // default testdata/config/demo
  std::string table;             // a table's file name ("Drop") or row type ("DropConfig")
  std::string id;                // the key of the row asked for
  std::string ui;                // a UI form name for ConfigTools
};

std::filesystem::path DefaultConfigFolder();

// Runs the load. Throws std::runtime_error (one line) for a folder without
// the script entry, an unknown table, or --table without --id. Returns 1
// for each of: the row asked for not found, the load not ended, loads left
// unfinished or error entries logged (a table missing or not reading).
int RunConfigCommand(const ConfigCommandOptions& options, CommandOutput& out);

}  // namespace tolvane

#pragma once

// `tolvane lua run <script> --frames N`: runs one component script
// headless. A scene object is built with a LuaScript bound to the script
// (as an object template binds it), the engine steps N frames of 1/32 s,
// then the object is destroyed during one more frame. What comes out, in
// order, is each event the component forwarded to its script (with the
// frame and the arguments) and each engine log line, the scripts' print
// included.
//
// The scripts are the text assets "LuaScripts/<script>" of a resource
// folder, read through the resource layer.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/cli/command_output.h"

namespace tolvane {

struct LuaRunOptions {
  std::string script;              // module path, dots or slashes between folders
  int32_t frames = 5;              // frames before the destroy
  std::filesystem::path resources;  // default testdata/app/res
};

inline constexpr int32_t kMaxLuaRunFrames = 10000;

// One line of a run: a forward (`event` set) or a log entry (`logType`).
struct LuaRunLine {
  int64_t frame = 0;
  std::string event;              // "Update"; empty for a log line
  std::vector<std::string> args;  // of the forward, trailing nils left out
  std::string logType;            // "Log", "Error", "Exception", ...
  std::string text;               // of the log entry
  std::string where;              // its stack trace or the engine callback
};

struct LuaRunResult {
  std::vector<LuaRunLine> lines;
  int32_t forwards = 0;
  int32_t errors = 0;       // error and exception entries of the engine log
  std::string firstError;  // the first of them, "where: text"
};

// The bundled resource folder.
std::filesystem::path DefaultLuaResourceFolder();

// Throws std::invalid_argument for a frame count outside
// 1..kMaxLuaRunFrames or a script path that would leave the resource
// folder, and std::runtime_error (naming the script) for a missing folder
// or script and for a script that does not load (does not compile, or
// fails while its chunk or its Awake runs). Errors of later events are
// logged by the engine and counted in the result.
LuaRunResult RunLuaScript(const LuaRunOptions& options);

// Returns the number of error entries of the engine log (0 for a sound
// run), with the first recorded in `out`.
int32_t RunLuaCommand(const LuaRunOptions& options, CommandOutput& out);

}  // namespace tolvane

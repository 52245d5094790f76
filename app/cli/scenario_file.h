#pragma once

// What `--scenario` names, the same way for every subcommand: a keyword
// naming one of the command's bundled scenario files under testdata/, or
// the path of a scenario file (relative to the working folder or
// absolute). Where the scenario is only a choice among the ones a command
// plays (start, ui), the file names it in a small JSON object:
//
//   {"command": "start", "scenario": "quit", "about": "..."}
//
// "command" is the subcommand the file is for, "scenario" one of its
// keywords and "about", optional, a line for the reader; nothing else.
// Where the scenario is data (chat login), the file is that data.
//
// Every refusal is "<what>, <value or file>", the reason of the command's
// one failure line.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tolvane {

struct BundledScenario {
  std::string_view keyword;
  std::string_view file;  // under testdata/
};

// "a, b or c": the keywords as the help and the refusals list them.
std::string ScenarioKeywords(std::span<const BundledScenario> bundled);

// The file `value` names: a keyword's bundled file, else `value` as a
// path. Throws std::runtime_error "--scenario must be a, b or a scenario
// file, VALUE" for a bare word (no '/' or '.') that is neither a keyword
// nor a file.
std::filesystem::path ScenarioFileOf(const std::string& value, std::span<const BundledScenario> bundled);

// The JSON object in `file`. Throws std::runtime_error naming the file
// when it does not read, is no JSON, holds a key twice or is no object.
nlohmann::json ReadScenarioObject(const std::filesystem::path& file);

// The keyword the small form in `file` names for `command`. Throws
// std::runtime_error naming the file for any other form.
std::string ReadScenarioKeyword(const std::filesystem::path& file, std::string_view command,
                                std::span<const BundledScenario> bundled);

// ReadScenarioKeyword(ScenarioFileOf(value, bundled), ...).
std::string ChooseScenario(const std::string& value, std::string_view command,
                           std::span<const BundledScenario> bundled);

}  // namespace tolvane

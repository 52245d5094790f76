#pragma once

// How a tolvane subcommand reports: readable lines by default, or exactly
// one JSON object on standard output with --json.

#include <nlohmann/json.hpp>

#include <iosfwd>
#include <string>
#include <vector>

namespace tolvane {

class CommandOutput {
 public:
  explicit CommandOutput(bool json) : mJson(json) {}

  bool IsJson() const { return mJson; }
  // Adds a readable line (printed only in text mode).
  void Line(std::string text) { mLines.push_back(std::move(text)); }
  // The JSON object printed in JSON mode.
  nlohmann::json& Json() { return mObject; }

  // Writes the result to `out`.
  void Write(std::ostream& out) const;

 private:
  bool mJson;
  std::vector<std::string> mLines;
  nlohmann::json mObject = nlohmann::json::object();
};

}  // namespace tolvane

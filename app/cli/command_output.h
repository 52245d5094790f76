#pragma once

// How a tolvane subcommand reports: readable lines by default, or exactly
// one JSON object on standard output with --json. Text that is not valid
// UTF-8 (file names, data texts, error messages) goes into the JSON with
// each stray byte written as the text "\xNN", so the object can always be
// printed and nothing is lost.

#include <nlohmann/json.hpp>

#include <iosfwd>
#include <string>
#include <string_view>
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

  // Records why the command fails: the one line tolvane prints on
  // standard error, and the "error" member in JSON mode. The first reason
  // given stays.
  void Fail(std::string reason);
  const std::string& FailReason() const { return mFailReason; }
  // Replaces the reason with the finished failure line, which the JSON's
  // "error" then holds word for word.
  void SetFailure(std::string line) { mFailReason = std::move(line); }

  // Writes the result to `out`; never throws on bad UTF-8. Text lines show
  // the bundled paths from the checkout (ShownText); JSON keeps them whole.
  void Write(std::ostream& out) const;

 private:
  bool mJson;
  std::vector<std::string> mLines;
  nlohmann::json mObject = nlohmann::json::object();
  std::string mFailReason;
};

// `text` with every byte that is not part of a valid UTF-8 sequence
// written as "\xNN" (two upper-case hex digits); valid text is unchanged.
std::string EscapeInvalidUtf8(std::string_view text);

// A copy of `value` whose strings and keys all pass EscapeInvalidUtf8.
nlohmann::json EscapedJson(const nlohmann::json& value);

}  // namespace tolvane

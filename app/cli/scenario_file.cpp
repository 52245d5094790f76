/*
 * Turns the value of --scenario into a file path and, where the file is only a choice, into one of
 * the command's keywords. ChooseScenario joins the steps: ScenarioFileOf picks the path, then
 * ReadScenarioKeyword parses the file through ReadScenarioObject and checks its members. A bundled
 * file passes the same checks as one the user names. No state is kept between calls.
 */
#include "app/cli/scenario_file.h"

#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

#include "tolvane_paths.h"

#include "app/cli/data_folder.h"
#include "base/files/json_reader.h"

namespace tolvane {

namespace {

// "the --scenario file <what>, FILE"
[[noreturn]] void ScenarioFileFault(const std::string& what, const std::filesystem::path& file) {
  throw std::runtime_error("the --scenario file " + what + ", " + file.string());
}

// The pointer leads into `object`, so it is good only while that object lives unchanged. A member
// that is not a string gives null, which the callers report as not named.
const std::string* ScenarioText(const nlohmann::json& object, const char* key) {
  const nlohmann::json& member = CommonLang::JsonReader::Member(object, key);
  return member.is_string() ? member.get_ptr<const std::string*>() : nullptr;
}

}  // namespace

std::string ScenarioKeywords(std::span<const BundledScenario> bundled) {
  std::string list;
  for (size_t i = 0; i < bundled.size(); ++i) {
    // The last separator differs: for a, b and c, i = 1 adds ", " and i = 2 adds " or ", giving
    // "a, b or c". A single keyword gets none.
    if (i > 0) list += i + 1 == bundled.size() ? " or " : ", ";
    list += bundled[i].keyword;
  }
  return list;
}

std::filesystem::path ScenarioFileOf(const std::string& value, std::span<const BundledScenario> bundled) {
  // Keywords are tried first, so they win over a file of the same name in the working folder;
  // writing "./quit" instead of "quit" reaches the file.
  for (const BundledScenario& scenario : bundled)
    if (value == scenario.keyword) return std::filesystem::path(TOLVANE_TESTDATA) / scenario.file;
  std::string mustBe;  // "a, b or "
  for (const BundledScenario& scenario : bundled) mustBe += std::string(scenario.keyword) + ", ";
  // With a and b the loop leaves "a, b, "; replacing the last two characters gives "a, b or ". An
  // empty list is left alone, as there is nothing to replace.
  if (!mustBe.empty()) mustBe.replace(mustBe.size() - 2, 2, " or ");
  std::error_code ec;
  // A bare word that names nothing is a keyword mistyped, not a file.
  if (value.find_first_of("/.") == std::string::npos && !std::filesystem::exists(value, ec))
    throw std::runtime_error("--scenario must be " + mustBe + "a scenario file, " + value);
  // A value with a '/' or '.' is returned without a check that it exists; a missing file only
  // shows when it is read.
  return value;
}

nlohmann::json ReadScenarioObject(const std::filesystem::path& file) {
  using CommonLang::JsonReader;
  const std::string text = ReadBoundedFile(file.string(), kMaxOptionFileBytes, "--scenario file");
  JsonReader::Fault fault;
  nlohmann::json object = JsonReader::TryParse(text, JsonReader::Rules{.uniqueKeys = true}, &fault);
  if (object.is_discarded()) {
    if (fault.tooDeep || fault.duplicateKey) ScenarioFileFault("does not read: " + fault.cause, file);
    ScenarioFileFault(fmt::format("is not JSON (it stops at byte {})", fault.byte), file);
  }
  if (!object.is_object()) ScenarioFileFault("holds no JSON object", file);
  return object;
}

std::string ReadScenarioKeyword(const std::filesystem::path& file, std::string_view command,
                                std::span<const BundledScenario> bundled) {
  // Kept in a local because the string pointers below lead into it. The keyword is returned as a
  // copy, so it outlives the form.
  const nlohmann::json form = ReadScenarioObject(file);
  // Checked before the required members, so a misspelled "scenaro" is reported by its own name and
  // not as a missing "scenario".
  for (const auto& [key, value] : form.items())
    if (key != "command" && key != "scenario" && key != "about")
      ScenarioFileFault("has a member \"" + key + "\" besides \"command\", \"scenario\" and \"about\"", file);
  if (form.contains("about") && !form["about"].is_string()) ScenarioFileFault("has an \"about\" that is no text", file);
  const std::string* forCommand = ScenarioText(form, "command");
  if (forCommand == nullptr) ScenarioFileFault("names no \"command\"", file);
  // Compared before the scenario is looked up, so a file meant for another command is refused as
  // such, not for an unknown keyword.
  if (*forCommand != command)
    ScenarioFileFault(fmt::format("is for `tolvane {}`, not `tolvane {}`", *forCommand, command), file);
  const std::string* name = ScenarioText(form, "scenario");
  if (name == nullptr) ScenarioFileFault("names no \"scenario\"", file);
  for (const BundledScenario& scenario : bundled)
    if (*name == scenario.keyword) return *name;
  ScenarioFileFault(fmt::format("names the scenario \"{}\", not {}", *name, ScenarioKeywords(bundled)), file);
}

std::string ChooseScenario(const std::string& value, std::string_view command,
                           std::span<const BundledScenario> bundled) {
  return ReadScenarioKeyword(ScenarioFileOf(value, bundled), command, bundled);
}

}  // namespace tolvane

/*
 * Checks how a --scenario value becomes a scenario: the value resolves to a file, the file is read
 * as a JSON object, and its keyword is accepted only for the command that asked. The fixture
 * writes small forms into a temporary folder and turns each refusal into plain text, so accepted
 * and refused forms share one table. The bundled files go through the same calls, which ties each
 * command's keyword list to the files it names.
 */
#include "app/cli/scenario_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "app/cli/chat_login_command.h"
#include "app/cli/start_command.h"
#include "app/cli/ui_scenario.h"

namespace tolvane {
namespace {

namespace fs = std::filesystem;

class ScenarioFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time from deleting each other's
    // folder.
    folder = fs::temp_directory_path() / ("scenario_file_test_" + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  fs::path Write(const std::string& text) {
    const fs::path file = folder / ("form" + std::to_string(++files) + ".json");
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // path is returned.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  // The keyword the form names for `tolvane start`, or the refusal.
  std::string StartFormOf(const std::string& text) {
    const fs::path file = Write(text);
    try {
      return ReadScenarioKeyword(file, "start", StartScenarioFiles());
    } catch (const std::runtime_error& e) {
      const std::string why = e.what();
      // The path differs from run to run, so it is checked here and then cut off with its
      // separator. For "bad, /tmp/a.json" that is 16 characters less 11 for the path and 2 for ",
      // ", leaving "bad".
      EXPECT_TRUE(why.ends_with(", " + file.string())) << why;
      return why.substr(0, why.size() - file.string().size() - 2);
    }
  }

  fs::path folder;
  int files = 0;
};

TEST_F(ScenarioFileTest, AFormNamesOneScenarioOfItsCommandAndNothingElse) {
  // The byte in a "stops at" refusal counts from 1 and lies just past the end of a form that is
  // cut short: the unfinished form has 33 bytes and stops at 34, the empty one at 1.
  const struct {
    std::string text;
    std::string read;
  } cases[] = {
      {R"({"command": "start", "scenario": "quit"})", "quit"},
      {R"({"about": "six minutes", "scenario": "long-pause", "command": "start"})", "long-pause"},
      {R"({"command": "ui", "scenario": "rewards"})", "the --scenario file is for `tolvane ui`, not `tolvane start`"},
      {R"({"scenario": "quit"})", "the --scenario file names no \"command\""},
      {R"({"command": "start", "scenario": 3})", "the --scenario file names no \"scenario\""},
      {R"({"command": "start", "scenario": "nap"})",
       "the --scenario file names the scenario \"nap\", not start, short-pause, long-pause or quit"},
      {R"({"command": "start", "scenario": "quit", "frames": 9})",
       "the --scenario file has a member \"frames\" besides \"command\", \"scenario\" and \"about\""},
      {R"({"command": "start", "scenario": "quit", "about": ["a"]})",
       "the --scenario file has an \"about\" that is no text"},
      {R"({"command": "start", "scenario": "quit", "scenario": "start"})",
       "the --scenario file does not read: key 'scenario' appears twice in one object"},
      {R"(["start", "quit"])", "the --scenario file holds no JSON object"},
      {R"({"command": "start", "scenario": )", "the --scenario file is not JSON (it stops at byte 34)"},
      {"", "the --scenario file is not JSON (it stops at byte 1)"},
  };
  for (const auto& c : cases) EXPECT_EQ(StartFormOf(c.text), c.read) << c.text;
  // These 300 nested arrays are balanced, so the refusal must be "does not read" and not "is not
  // JSON". Only the start of the message is compared.
  EXPECT_EQ(StartFormOf("{\"about\": " + std::string(300, '[') + std::string(300, ']') + "}").rfind(
                "the --scenario file does not read: ", 0),
            0u);
}

// Each keyword names a bundled file, and that file names the keyword.
TEST_F(ScenarioFileTest, EveryKeywordReadsAsItselfFromItsBundledFile) {
  for (const BundledScenario& s : StartScenarioFiles())
    EXPECT_EQ(ChooseScenario(std::string(s.keyword), "start", StartScenarioFiles()), s.keyword);
  for (const BundledScenario& s : UiScenarioFiles())
    EXPECT_EQ(ChooseScenario(std::string(s.keyword), "ui", UiScenarioFiles()), s.keyword);
  // These files are checked only for a "player" member, not for a keyword that matches.
  for (const BundledScenario& s : ChatLoginScenarioFiles())
    EXPECT_TRUE(ReadScenarioObject(ScenarioFileOf(std::string(s.keyword), ChatLoginScenarioFiles())).contains("player"));
  EXPECT_EQ(ChooseStartScenario("short-pause"), StartScenario::ShortPause);
  EXPECT_EQ(ChooseStartScenario(Write(R"({"command": "start", "scenario": "long-pause"})").string()),
            StartScenario::LongPause);
}

TEST_F(ScenarioFileTest, ABareWordIsAKeywordAndAnythingElseAPath) {
  // Keywords are case-sensitive, so "Quit" is refused. A dot or a slash makes the value a path,
  // returned unchanged even though nothing was written there.
  const struct {
    std::string value;
    std::string refusal;  // empty: taken as a path
  } cases[] = {
      {"nap", "--scenario must be start, short-pause, long-pause, quit or a scenario file, nap"},
      {"Quit", "--scenario must be start, short-pause, long-pause, quit or a scenario file, Quit"},
      {"nap.json", ""},
      {"out/quit", ""},
  };
  for (const auto& c : cases) {
    if (c.refusal.empty()) {
      EXPECT_EQ(ScenarioFileOf(c.value, StartScenarioFiles()), fs::path(c.value));
      continue;
    }
    try {
      ScenarioFileOf(c.value, StartScenarioFiles());
      ADD_FAILURE() << c.value << " was taken";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), c.refusal);
    }
  }
  try {
    ScenarioFileOf("nope", UiScenarioFiles());
    ADD_FAILURE() << "nope was taken";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "--scenario must be rewards or a scenario file, nope");
  }
  // A file of that name in the working folder is read as a file.
  const fs::path saved = fs::current_path();
  // The same "nap" is refused above; only the file makes the difference. The working folder
  // belongs to the whole process, so it is restored before TearDown removes this one.
  fs::current_path(folder);
  std::ofstream("nap") << R"({"command": "start", "scenario": "quit"})";
  EXPECT_EQ(ChooseScenario("nap", "start", StartScenarioFiles()), "quit");
  fs::current_path(saved);
}

}  // namespace
}  // namespace tolvane

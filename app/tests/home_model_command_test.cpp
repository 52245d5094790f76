/*
 * Runs the home model command in-process and checks its report on a home, both as JSON and as
 * text. Two helpers carry the successful runs: each builds a fresh CommandOutput, runs the command
 * and hands back what it collected, so the tests share no output object. Without a records path
 * the run covers the demo home; with one it covers the given file. The refusal test calls the
 * command directly instead, because a malformed file has to surface as an exception and not as an
 * exit code.
 */
#include "app/cli/home_model_command.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "base/tests/support/temp_dir.h"

namespace tolvane {
namespace {

// An exit code other than 0 is recorded with its reason but does not stop the test; the JSON is
// returned all the same, so later mismatches may only follow from that first failure.
nlohmann::json HomeModel(const std::string& records = "") {
  CommandOutput out(true);
  HomeModelOptions options;
  options.records = records;
  EXPECT_EQ(RunHomeModelCommand(options, out), 0) << out.FailReason();
  return out.Json();
}

std::string HomeModelText() {
  CommandOutput out(false);
  EXPECT_EQ(RunHomeModelCommand({}, out), 0) << out.FailReason();
  std::ostringstream text;
  out.Write(text);
  return text.str();
}

TEST(HomeModelCommandTest, TheDemoHomeShowsWhatItsRecordsAndMapHold) {
  const nlohmann::json j = HomeModel();
  // Each pointer is a JSON pointer into the report, so "/buildings/3" is the fourth building. The
  // whole value found there is compared: an object with one more member than listed fails as well.
  struct Fact {
    const char* pointer;
    // A braced list becomes an object when each item is a pair that starts with a string, and an
    // array otherwise. Map cells in these values count row by row, 24 to a row: the building at
    // col 9, row 4 has its first cell at 4 * 24 + 9 = 105.
    nlohmann::json value;
  };
  const Fact facts[] = {
      {"/map", {{"key", "Homeland"}, {"cols", 24}, {"rows", 24}}},
      {"/home", {{"level", 3}, {"prosperity", 1200}, {"building_records", 6}}},
      // Filed by area type in record order; the decoration apart.
      {"/buildings/0",
       {{"area", 1},
        {"uid", 11},
        {"upgrade", 102},
        {"base", 1},
        {"sub", 2},
        {"lv", 2},
        {"col", 9},
        {"row", 4},
        {"cols", 2},
        {"rows", 2},
        {"kind", "building"}}},
      {"/buildings/3",
       {{"area", 3},
        {"uid", 14},
        {"upgrade", 401},
        {"base", 4},
        {"sub", 5},
        {"lv", 1},
        {"col", 14},
        {"row", 20},
        {"cols", 3},
        {"rows", 2},
        {"kind", "building"}}},
      {"/buildings/4/kind", "decoration"},
      // A record whose cell is off the map is not built.
      {"/skipped",
       nlohmann::json::array({{{"uid", 16}, {"pos", 9999}, {"why", "cell off the map"}}})},
      {"/events", {{"delivered", 5}, {"building_appends", 5}}},
      // 2 x 2 gold mine at 105, kitchen at 222, farmland at 300, the
      // decoration's cell 258 and the 3 x 2 fish ground at 494.
      {"/occupied",
       {105, 106, 129, 130, 222, 223, 246, 247, 258, 300, 301, 324, 325, 494, 495, 496, 518, 519,
        520}},
      // The unlocked blocks [3, 1] are explored in ascending order.
      {"/explored_areas", {{{"area", 1}, {"cells", 12}}, {{"area", 3}, {"cells", 12}}}},
      {"/unexplored_areas", {0, 4, 2}},
      {"/fishing/points", {241, 540, 142, 384}},
      {"/fishing/shores", {218, 242, 266, 515, 516, 117, 141, 165}},
      // Three of rank 5 and two of rank 7; four are named by buildings.
      {"/workers", {{"records", 5}, {"with_job", 4}}},
      {"/route/search", "route loop"},
      {"/route/found", true},
      {"/route/from", 291},
      {"/route/to", 308},
      // Round the farmland at (12, 12): up a row before it, back after.
      {"/route/cells",
       {291, 292, 293, 294, 295, 296, 297, 298, 299, 276, 277, 278, 279, 280, 281, 282, 283, 308}},
  };
  // A mismatch lets the remaining facts run, but a pointer that leads nowhere makes at() throw,
  // which ends the test there.
  for (const Fact& f : facts)
    EXPECT_EQ(j.at(nlohmann::json::json_pointer(f.pointer)), f.value) << f.pointer;

  // The route steps to a neighbour of the 72-wide logic grid each time
  // and stands on no occupied cell.
  const auto& logic = j["route"]["logic"];
  // With fewer than two cells the loop below would compare nothing and pass.
  ASSERT_GE(logic.size(), 2u);
  for (size_t i = 1; i < logic.size(); ++i) {
    // Column and row are compared apart because neighbouring numbers need not be neighbouring
    // cells: 71 and 72 differ by one, yet lie in columns 71 and 0. Diagonal steps are allowed.
    const int a = logic[i - 1].get<int>(), b = logic[i].get<int>();
    EXPECT_LE(std::abs(a % 72 - b % 72), 1) << i;
    EXPECT_LE(std::abs(a / 72 - b / 72), 1) << i;
  }
  const std::set<int> occupied(j["occupied"].begin(), j["occupied"].end());
  for (const auto& cell : j["route"]["cells"])
    EXPECT_EQ(occupied.count(cell.get<int>()), 0u) << cell;
}

// Every expected piece ends in a newline, so extra words at the end of a line fail the test, while
// text before the piece goes unnoticed.
TEST(HomeModelCommandTest, TheTextNamesEachFactOnItsLine) {
  const std::string text = HomeModelText();
  for (const char* line :
       {"home \"Homeland\" 24 x 24, level 3, prosperity 1200, 6 building record(s) from "
        "home_records.json\n",
        "buildings of area type 3: #14 upgrade 401 (base 4, lv 1) at (14, 20) 3 x 2\n",
        "decorations of area type 1: #15 upgrade 701 (base 7, lv 1) at (18, 10) 1 x 1\n",
        "record #16 skipped: cell off the map (cell 9999)\n",
        "explored areas: 1 (12 cells), 3 (12 cells); unexplored: 0, 4, 2\n",
        "fishing points: 241, 540, 142, 384; shore cells: 218, 242, 266, 515, 516, 117, 141, 165\n",
        "worker records: 5, 4 with a job\n",
        "route on the route loop from cell 291 to 308: 52 logic cell(s) over cells 291, 292, 293, "
        "294, 295, 296, "
        "297, 298, 299, 276, 277, 278, 279, 280, 281, 282, 283, 308\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

// Catches state that one run leaves behind for the next, in either output form.
TEST(HomeModelCommandTest, ASecondRunInTheSameProcessPrintsTheSame) {
  EXPECT_EQ(HomeModel().dump(), HomeModel().dump());
  EXPECT_EQ(HomeModelText(), HomeModelText());
}

TEST(HomeModelCommandTest, AMalformedRecordsFileIsRefusedNamingFileAndMember) {
  // The three required members without their outer braces, so that a case can append a further
  // member before closing the object.
  const std::string good = R"("homeInfo": {}, "buildingPages": [], "workers": {})";
  struct Case {
    const char* what;
    std::string text;
    // Only the start of the message is compared. Texts that end in ": " leave the detail after the
    // member's name open.
    std::string message;
  };
  const Case cases[] = {
      {"not JSON", "{", "bad.json: not JSON"},
      {"a list", "[]", "bad.json: not a JSON object"},
      {"an unknown member", "{" + good + R"(, "homeinfo": {}})",
       "bad.json: unknown member \"homeinfo\""},
      {"a member missing", R"({"homeInfo": {}, "buildingPages": []})",
       "bad.json: member \"workers\" is missing"},
      {"a field of the wrong kind",
       R"({"homeInfo": {"level": "high"}, "buildingPages": [], "workers": {}})",
       "bad.json: member \"homeInfo\": "},
      {"an unknown field", R"({"homeInfo": {"lvl": 3}, "buildingPages": [], "workers": {}})",
       "bad.json: member \"homeInfo\": "},
      {"the second page",
       R"({"homeInfo": {}, "buildingPages": [{}, {"BuildingList": [{"pos": true}]}], "workers": {}})",
       "bad.json: member \"buildingPages[1]\": "},
      {"pages not a list", R"({"homeInfo": {}, "buildingPages": {}, "workers": {}})",
       "bad.json: member \"buildingPages\" is not a list"},
      {"a worker entry",
       R"({"homeInfo": {}, "buildingPages": [], "workers": {"WorkerList": [{"num": []}]}})",
       "bad.json: member \"workers\": "},
      {"workers not an object", R"({"homeInfo": {}, "buildingPages": [], "workers": 5})",
       "bad.json: member \"workers\" is not an object"},
  };
  CommonLang::testing::TempDir dir;
  const std::string path = dir.File("bad.json");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The stream is a temporary, so the text is flushed and the file closed at the end of this
    // statement, before the command opens it. Truncating keeps nothing of the previous case.
    std::ofstream(path, std::ios::trunc) << c.text;
    CommandOutput out(true);
    // Only std::runtime_error counts as a refusal. Any return, even with a non-zero code, is
    // reported as accepted, and an exception of another family, such as the JSON library's own,
    // escapes and fails the test.
    try {
      RunHomeModelCommand({path}, out);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      const std::string message = e.what();
      // The leading "bad.json" is swapped for the real path, as the temporary folder differs by
      // run: "bad.json: not JSON" becomes the path followed by ": not JSON". A result of 0 from
      // rfind means the message starts with that text.
      EXPECT_EQ(message.rfind(path + c.message.substr(std::string("bad.json").size()), 0), 0u)
          << message;
      // Covers the open tail too, which the prefix comparison does not look at.
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
  }
  // The well-formed empty home builds: no buildings, no route blocked.
  std::ofstream(path, std::ios::trunc) << "{" + good + "}";
  const nlohmann::json empty = HomeModel(path);
  // Compared with an empty array and not tested with empty(), which would also accept null.
  EXPECT_EQ(empty["buildings"], nlohmann::json::array());
  EXPECT_EQ(empty["occupied"], nlohmann::json::array());
  EXPECT_EQ(empty["route"]["found"], true);
}

}  // namespace
}  // namespace tolvane

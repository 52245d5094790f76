#include "app/cli/home_play_command.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/tests/support/picture_checks.h"
#include "base/tests/support/temp_dir.h"
#include "tolvane_paths.h"

namespace tolvane {
namespace {

// The event log of the default script on the demo home, compared with
// testdata/home/touch_golden/home_play.log; TOLVANE_UPDATE_GOLDEN=1
// writes it instead (review the diff).
std::string HomePlayGolden(const std::string& actual) {
  const std::string path = std::string(TOLVANE_TESTDATA) + "/home/touch_golden/home_play.log";
  if (std::getenv("TOLVANE_UPDATE_GOLDEN") != nullptr) std::ofstream(path, std::ios::binary) << actual;
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The default script on the server home through the real touch core: the
// tap chooses a building, the long press opens the edit mode, the drop
// sends the move, the server's answer moves the record, and the pinch
// crosses the zoom layers; the whole log is the golden one.
TEST(HomePlayCommandTest, TheDefaultScriptMovesABuildingOnTheServer) {
  CommandOutput out(true);
  ASSERT_EQ(RunHomePlayCommand({}, out), 0) << out.FailReason();
  const nlohmann::json& j = out.Json();
  EXPECT_EQ(j["entered"], true);
  EXPECT_EQ(j["shown"], true);
  const auto requests = j["requests"].get<std::vector<std::string>>();
  EXPECT_EQ(std::count(requests.begin(), requests.end(), "HomeBuildingMoveReq"), 1);
  const auto log = j["event_log"].get<std::vector<std::string>>();
  const auto has = [&log](const std::string& part) {
    return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(has("press edit"));
  EXPECT_TRUE(has("record 12 at"));
  EXPECT_TRUE(has("zoom layer 1"));
  std::string text;
  for (const std::string& line : log) text += line + "\n";
  EXPECT_EQ(text, HomePlayGolden(text));
}

// Pictures every N script frames, and the end always: --png-every adds
// pictures, it does not replace the last one.
TEST(HomePlayCommandTest, PicturesEveryNFramesEndWithTheLastOne) {
  CommonLang::testing::TempDir dir;
  HomePlayOptions options;
  options.pngEvery = 60;
  options.png = (dir.Path() / "pictures").string();
  CommandOutput out(true);
  ASSERT_EQ(RunHomePlayCommand(options, out), 0) << out.FailReason();
  const auto pictures = out.Json()["pictures"].get<std::vector<std::string>>();
  ASSERT_GE(pictures.size(), 2u);
  EXPECT_EQ(std::filesystem::path(pictures.front()).filename(), "01-frame-0060.png");
  EXPECT_EQ(std::filesystem::path(pictures.back()).filename(),
            fmt::format("{:02}-end.png", pictures.size()));
  for (const std::string& file : pictures) EXPECT_GT(std::filesystem::file_size(file), 0u) << file;
  // Each shows the home's ground.
  std::vector<std::string> ground;
  for (int n = 1; n <= 6; ++n) ground.push_back("HomeGround_" + std::to_string(n));
  for (const std::string& file : {pictures.front(), pictures.back()}) {
    const auto image = testing::ReadPicture(file);
    EXPECT_GT(testing::PictureColours(image), 16u) << file;
    EXPECT_GT(testing::NamesShare(image, ground), 0.3) << file;
  }
}

TEST(HomePlayCommandTest, BadOptionsAreRefusedBeforeTheEntry) {
  struct Case {
    const char* what;
    HomePlayOptions options;
  };
  const std::string missing = std::string(TOLVANE_TESTDATA) + "/home/no_such_touches.json";
  const std::string notScript = std::string(TOLVANE_TESTDATA) + "/home/home_config.json";
  const std::vector<Case> cases = {
      {"negative --png-every", {"", -1, "a.png"}},
      {"--png-every without --png", {"", 5, ""}},
      {"a missing script", {missing, 0, ""}},
      {"a file that is no touch script", {notScript, 0, ""}},
      {"a folder for the script", {TOLVANE_TESTDATA, 0, ""}},
      {"a file for the picture folder", {"", 0, notScript}},
  };
  for (const Case& c : cases) {
    CommandOutput out(false);
    EXPECT_THROW(RunHomePlayCommand(c.options, out), std::invalid_argument) << c.what;
  }
}

}  // namespace
}  // namespace tolvane

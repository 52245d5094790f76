#include "app/cli/home_show_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>

#include "account/data_main.h"
#include "app/tests/support/picture_checks.h"
#include "app/tests/support/png_size.h"
#include "map/frame/map_main.h"

namespace tolvane {
namespace {

// The demo home shown once for the tests that only read its output.
class HomeShowCommandTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    pictures = std::filesystem::temp_directory_path() / ("home_show_test_" + std::to_string(::getpid()));
    out = new CommandOutput(false);
    exit = RunHomeShowCommand(Options(), *out);
  }
  static void TearDownTestSuite() {
    delete out;
    out = nullptr;
    std::filesystem::remove_all(pictures);
  }

  static HomeShowOptions Options() {
    HomeShowOptions options;
    options.png = pictures.string();
    return options;
  }
  static std::string Text(const CommandOutput& output) {
    std::ostringstream text;
    output.Write(text);
    return text.str();
  }

  static inline std::filesystem::path pictures;
  static inline CommandOutput* out = nullptr;
  static inline int32_t exit = -1;
};

// The server home entered with the real view: it shows on the map camera
// with a synced view area over the 24 x 24 home, the home holds its seven
// buildings, every renderer drawn is counted under its sorting layer, and
// the frame and the home data go with the run.
TEST_F(HomeShowCommandTest, TheEnteredHomeShowsOnTheMapCamera) {
  ASSERT_EQ(exit, 0) << out->FailReason();
  const nlohmann::json& j = out->Json();
  EXPECT_EQ(j["entered"], true);
  EXPECT_EQ(j["shown"], true);
  EXPECT_EQ(j["map"]["cols"], 24);
  EXPECT_EQ(j["map"]["rows"], 24);
  EXPECT_GT(j["camera"]["size"].get<float>(), 0);
  const nlohmann::json& area = j["camera"]["area"];
  EXPECT_GT(area["cols"].get<int>(), 0);
  EXPECT_GT(area["rows"].get<int>(), 0);
  EXPECT_EQ(j["home"]["buildings"], 7);
  int32_t bySub = 0;
  for (const auto& [sub, count] : j["home"]["by_sub"].items()) bySub += count.get<int32_t>();
  EXPECT_EQ(bySub, 7);
  // One view a building, each on its own object; the ones in the camera's
  // frame draw their image and floor.
  ASSERT_TRUE(j["building_views"].is_array());
  EXPECT_EQ(j["building_views"].size(), 7u);
  for (const auto& v : j["building_views"])
    EXPECT_EQ(v["object"].get<std::string>(), "BuildingObj_" + std::to_string(v["uid"].get<int64_t>())) << v.dump();
  EXPECT_GT(j["drawn"]["by_layer"].value("MapSorting", 0), 0);
  int32_t byLayer = 0;
  for (const auto& [layer, count] : j["drawn"]["by_layer"].items()) byLayer += count.get<int32_t>();
  EXPECT_EQ(byLayer, j["drawn"]["renderers"].get<int32_t>());
  // A clean run: the demo's entry and view log no error.
  EXPECT_TRUE(j["errors"].empty()) << j["errors"].dump();
  EXPECT_EQ(DataMain::playerHomeData, nullptr);
  EXPECT_EQ(MapMain::Instance(), nullptr);
}

// The PNG is the frame's size.
TEST_F(HomeShowCommandTest, ThePngIsTheMapCamerasFrame) {
  ASSERT_EQ(exit, 0) << out->FailReason();
  const std::string png = (pictures / "01-home.png").string();
  EXPECT_EQ(out->Json()["pictures"], nlohmann::json::array({png}));
  EXPECT_EQ(testing::PngSize(png), (std::pair<uint32_t, uint32_t>{1080, 1920}));
}

// Regression: the home's picture drew its buildings on an empty ground.
// The home's ground tiles cover most of the frame, the buildings' icons
// stand on it, and the picture is not one colour.
TEST_F(HomeShowCommandTest, ThePictureShowsTheGroundUnderTheBuildings) {
  ASSERT_EQ(exit, 0) << out->FailReason();
  const auto image = testing::ReadPicture((pictures / "01-home.png").string());
  EXPECT_GT(testing::PictureColours(image), 16u);
  std::vector<std::string> ground;
  for (int n = 1; n <= 6; ++n) ground.push_back("HomeGround_" + std::to_string(n));
  EXPECT_GT(testing::NamesShare(image, ground), 0.5);
  EXPECT_GT(testing::NamesShare(image, {"HomeBuildingAtlas/Building_201"}), 0.002);
}

// Another run prints the same text: nothing in it depends on the run.
TEST_F(HomeShowCommandTest, TheTextIsTheSameEveryRun) {
  ASSERT_EQ(exit, 0) << out->FailReason();
  const std::string text = Text(*out);
  for (const char* part :
       {"server home entered: yes; view shown: yes", "map Homeland: 24 x 24 cells",
        "home: 7 building(s): sub ", "building views: ", "drawn: "})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  CommandOutput again(false);
  ASSERT_EQ(RunHomeShowCommand(Options(), again), 0) << again.FailReason();
  EXPECT_EQ(Text(again), text);
}

// A loader that makes no view: the entry cannot show the home, and the
// command says so.
TEST(HomeShowCommandFailTest, NoViewIsAFailure) {
  CommandOutput out(true);
  HomeShowOptions options;
  options.view = [](PlayerHomeMap&) { return PlayerHomeMap::ViewRef(); };
  EXPECT_EQ(RunHomeShowCommand(options, out), 1);
  EXPECT_EQ(out.FailReason(), "the home was not entered: the view loader made no view");
  EXPECT_EQ(out.Json()["entered"], false);
}

}  // namespace
}  // namespace tolvane

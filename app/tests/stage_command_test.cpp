#include "app/cli/stage_command.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "account/data_main.h"
#include "app/tests/support/picture_checks.h"

namespace tolvane {
namespace {

nlohmann::json Stage(bool local, const std::string& png = {}) {
  CommandOutput out(true);
  StageOptions options;
  options.local = local;
  options.png = png;
  EXPECT_EQ(RunStageCommand(options, out), 0) << out.FailReason();
  return out.Json();
}

std::vector<std::string> Texts(const nlohmann::json& list) {
  std::vector<std::string> texts;
  for (const auto& item : list) texts.push_back(item.get<std::string>());
  return texts;
}

// A PNG's width and height from its header; zeros when it is not one.
std::pair<uint32_t, uint32_t> PngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char head[24] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head) || head[1] != 'P' || head[2] != 'N' || head[3] != 'G')
    return {0, 0};
  const auto word = [&head](int at) {
    return uint32_t{head[at]} << 24 | uint32_t{head[at + 1]} << 16 | uint32_t{head[at + 2]} << 8 | head[at + 3];
  };
  return {word(16), word(20)};
}

std::vector<std::string> Errors(const nlohmann::json& log) {
  std::vector<std::string> errors;
  for (const std::string& line : Texts(log))
    if (line.rfind("Error", 0) == 0) errors.push_back(line);
  return errors;
}

// From the game server: the bar climbs by 3 to 15 and holds there while
// the six venture replies come, in the chain's order; the pushes the
// server sends meanwhile are held and handed on in their order once the
// entry is over (the building reward too); the venture state is the
// fixture's; the route crosses the door into the second zone, which the
// venture state opens; leaving clears the explored cells.
TEST(StageCommandTest, TheServerStageIsEnteredFromTheVentureStateAndLeft) {
  const nlohmann::json j = Stage(false);
  EXPECT_EQ(j["entered"], true);
  EXPECT_EQ(j["view"], true);
  const std::vector<int32_t> progress = j["progress"].get<std::vector<int32_t>>();
  ASSERT_GE(progress.size(), 6u);
  EXPECT_EQ(std::vector<int32_t>(progress.begin(), progress.begin() + 5), (std::vector<int32_t>{3, 6, 9, 12, 15}));
  EXPECT_EQ(progress.back(), 100);
  for (size_t i = 5; i + 1 < progress.size(); ++i) EXPECT_EQ(progress[i], 15) << i;
  EXPECT_EQ(Texts(j["requests"]),
            (std::vector<std::string>{"VentureInfoReq", "VentureAreaInfoReq", "VentureExploreCronInfoReq",
                                      "VentureEventInfoReq", "VentureBuildingInfoReq", "VentureBonfireInfoReq"}));
  EXPECT_EQ(Texts(j["replayed"]),
            (std::vector<std::string>{"VentureEpochS2C", "VentureBuildRewardAutoS2C", "VentureEventS2C",
                                      "VentureBattleRewardsS2C", "VentureSummonMonsterCountS2C"}));
  const nlohmann::json& v = j["venture"];
  EXPECT_EQ(v["area"], 3);
  EXPECT_EQ(v["cron_stage"], 30);
  EXPECT_EQ(v["passed_areas"], (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(v["groups"], 3);
  EXPECT_EQ(v["group_units"], 3);
  EXPECT_EQ(v["armies"], 2);
  EXPECT_EQ(v["events"], 2);
  EXPECT_EQ(v["bonfires"], 2);
  EXPECT_EQ(v["patrol_reward_time"], 1000);
  EXPECT_EQ(v["patrol_end_time"], 5000);

  EXPECT_EQ(j["route"]["success"], true);
  const std::vector<int32_t> route = j["route"]["cells"].get<std::vector<int32_t>>();
  ASSERT_FALSE(route.empty());
  EXPECT_EQ(route.front(), j["route"]["from"]);
  EXPECT_EQ(route.back(), j["route"]["to"]);
  EXPECT_EQ(j["explored"]["cells"], j["explored"]["of"]) << "both zones are open";
  EXPECT_GT(j["textures"]["clouds"]["texels_lit"].get<int32_t>(), 0);
  EXPECT_GT(j["textures"]["clouds"]["uploads"].get<int32_t>(), 0);
  // The rendered layer's pass ran on the render thread and was uploaded.
  EXPECT_GT(j["textures"]["rendered_clouds"]["texels_lit"].get<int32_t>(), 0);
  EXPECT_GE(j["textures"]["rendered_clouds"]["uploads"].get<int32_t>(), 1);
  EXPECT_GT(j["textures"]["fog_lights"]["texels_lit"].get<int32_t>(), 0) << "the venture's events and building";
  EXPECT_EQ(j["left"], true);
  EXPECT_EQ(j["cleared_on_leave"], true);
  EXPECT_TRUE(Errors(j["log"]).empty()) << Errors(j["log"]).front();
  EXPECT_EQ(DataMain::PlayerPersonalStageData, nullptr);
}

// The tutorial's stage: nothing on the wire, only the first zone opens,
// so the route stays in it.
TEST(StageCommandTest, TheLocalStageOpensOnlyItsPassedArea) {
  const nlohmann::json j = Stage(true);
  EXPECT_EQ(j["entered"], true);
  EXPECT_TRUE(j["requests"].empty());
  EXPECT_TRUE(j["replayed"].empty());
  EXPECT_EQ(j["venture"]["area"], 1);
  EXPECT_EQ(j["venture"]["groups"], 3);
  EXPECT_EQ(j["explored"]["areas"]["1"]["explored"], j["explored"]["areas"]["1"]["cells"]);
  EXPECT_EQ(j["explored"]["areas"]["2"]["explored"], 0);
  EXPECT_EQ(j["route"]["success"], true);
  EXPECT_TRUE(Errors(j["log"]).empty()) << Errors(j["log"]).front();
}

// The snapshot holds the map camera's view, the fog lights, the clouds and
// the rendered clouds side by side.
TEST(StageCommandTest, ThePngShowsTheViewBesideTheFogAndTheClouds) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tolvane_stage_" + std::to_string(getpid()));
  const std::filesystem::path file = folder / "01-stage-fog-clouds.png";
  const nlohmann::json j = Stage(true, folder.string());
  EXPECT_EQ(j["pictures"], nlohmann::json::array({file.string()}));
  const auto [width, height] = PngSize(file);
  EXPECT_EQ(width, j["picture_size"][0].get<uint32_t>());
  EXPECT_EQ(width, 960u + 3 * (8 + 512));
  EXPECT_EQ(height, 960u);
  // The view is not its bare ground: the fog's mesh and the holes' tiles
  // cover much of it.
  const auto image = testing::ReadPicture(file);
  EXPECT_GT(testing::PictureColours(image), 16u);
  EXPECT_LT(testing::BoxHolds(image, 0, 0, 960, 960, testing::Rgb(0.17, 0.18, 0.2), 3), 0.7);
  EXPECT_GT(testing::BoxHolds(image, 0, 0, 960, 960, testing::NameRgb("hole_1"), 3), 0.001);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tolvane

#include "app/cli/home_enter_command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "account/data_main.h"

namespace tolvane {
namespace {

nlohmann::json HomeEnter(bool local) {
  CommandOutput out(true);
  HomeEnterOptions options;
  options.local = local;
  EXPECT_EQ(RunHomeEnterCommand(options, out), 0) << out.FailReason();
  return out.Json();
}

std::vector<std::string> Texts(const nlohmann::json& list) {
  std::vector<std::string> texts;
  for (const auto& item : list) texts.push_back(item.get<std::string>());
  return texts;
}

// The server enter against the in-process game server: the bar climbs by
// 3 to 30, holds there while the lists come, then goes 32 ... 100; the
// buildings arrive row by row through the controller's hooks (the one off
// the map is left out with a log line), the workers come with their
// records, and each action goes on the wire and comes back.
TEST(HomeEnterCommandTest, TheServerHomeIsEnteredActedOnAndLeft) {
  const nlohmann::json j = HomeEnter(false);
  EXPECT_EQ(j["entered"], true);
  std::vector<int32_t> progress = j["progress"].get<std::vector<int32_t>>();
  ASSERT_GE(progress.size(), 18u);
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(progress[static_cast<size_t>(i)], 3 * (i + 1)) << i;
  const std::vector<int32_t> tail(progress.end() - 8, progress.end());
  EXPECT_EQ(tail, (std::vector<int32_t>{32, 42, 58, 68, 78, 88, 98, 100}));
  for (size_t i = 10; i + 8 < progress.size(); ++i) EXPECT_EQ(progress[i], 30) << i;

  EXPECT_EQ(j["home"]["level"], 3);
  EXPECT_EQ(j["home"]["buildings"], 7);
  EXPECT_EQ(j["home"]["building_records"], 7);
  EXPECT_EQ(j["home"]["worker_records"], 5);
  // The four records bound to a building at their work positions, and the
  // three staff their buildings bring.
  EXPECT_EQ(j["home"]["workers"], 7);
  EXPECT_EQ(j["events"]["append worker"], 7);
  EXPECT_EQ(j["events"]["append building"], 7);
  EXPECT_EQ(j["events"]["fishing spot"], 1);
  EXPECT_EQ(j["events"]["remove building"], 1);
  const std::vector<std::string> log = Texts(j["event_log"]);
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "append building 11");  // row 4, the first row with a building

  EXPECT_EQ(Texts(j["requests"]),
            (std::vector<std::string>{"HomeInfoReq", "HomeCleanEventInfoReq", "HomeBuildingInfoReq",
                                      "HomeWorkerInfoReq", "HomeBuildingLevelUpReq", "HomeBuildingMoveReq",
                                      "HomeBuildingOutputRewardReq", "HomeBuildingResolveReq"}));
  const std::vector<std::string> actions = Texts(j["actions"]);
  ASSERT_EQ(actions.size(), 4u);
  EXPECT_EQ(actions[0], "level-up: building 11 from 102 to 103");
  EXPECT_EQ(actions[3], "recycle: building 17 gone");
  EXPECT_EQ(j["left"], true);
  EXPECT_EQ(DataMain::playerHomeData, nullptr);
  // A clean run: the demo's entry logs no error.
  for (const std::string& line : Texts(j["log"])) EXPECT_EQ(line.rfind("Error: ", 0), std::string::npos) << line;
}

// The same records as the local (tutorial) home: 42, 58, 68 and the
// callback's 100, and not one home request on the wire.
TEST(HomeEnterCommandTest, TheLocalHomeSendsNothing) {
  const nlohmann::json j = HomeEnter(true);
  EXPECT_EQ(j["entered"], true);
  EXPECT_EQ(j["progress"], (nlohmann::json{42, 58, 68, 100}));
  EXPECT_TRUE(j["requests"].empty());
  EXPECT_EQ(j["home"]["level"], 1);
  EXPECT_EQ(j["actions"].size(), 4u);
  EXPECT_EQ(j["left"], true);
}

TEST(HomeEnterCommandTest, TheTextNamesEachStep) {
  CommandOutput out(false);
  ASSERT_EQ(RunHomeEnterCommand(HomeEnterOptions{}, out), 0);
  std::ostringstream text;
  out.Write(text);
  for (const char* part : {"server home entered: yes", "progress: 3 6 9", " 32 42 58 68 78 88 98 100",
                           "home requests on the wire: HomeInfoReq", "level-up: building 11", "move: building 11",
                           "collect: building 11", "recycle: building 17 gone", "left the home: yes"})
    EXPECT_NE(text.str().find(part), std::string::npos) << part << "\n" << text.str();
}

}  // namespace
}  // namespace tolvane

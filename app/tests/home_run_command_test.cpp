#include "app/cli/home_run_command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

namespace tolvane {
namespace {

nlohmann::json HomeRun(int seconds, bool check = false) {
  CommandOutput out(true);
  HomeRunOptions options;
  options.seconds = seconds;
  options.check = check;
  EXPECT_EQ(RunHomeRunCommand(options, out), 0) << out.FailReason();
  return out.Json();
}

// Seventy seconds of the demo home: its staff, four production workers, a
// fisherman, the reward event's figure and the merchant come; the event's
// figure leaves 20 s after its completion at 8 s, the merchant at 45 s;
// the boxes open at 10, 20 and 30 s; the workers' mood is back to normal
// at 60 s, so they sleep at their buildings, which have no crop.
TEST(HomeRunCommandTest, TheDemoHomeLivesThroughItsScript) {
  const nlohmann::json j = HomeRun(70);
  EXPECT_EQ(j["steps"], 700);
  EXPECT_EQ(j["events"]["AppendBuildingEvent"], 7);
  EXPECT_EQ(j["events"]["WorkerUnitAppendEvent"], 10);
  EXPECT_EQ(j["events"]["WorkerUnitRemoveEvent"], 2);
  EXPECT_EQ(j["boxes"], (nlohmann::json{{"opened", 3}, {"placed", 3}}));
  EXPECT_EQ(j["merchant"], true);
  EXPECT_EQ(j["workers"]["production"], (nlohmann::json{{"Sleep", 4}}));
  EXPECT_EQ(j["workers"]["building figure"].size(), 1u);
  EXPECT_EQ(j["workers"]["building figure"].begin().value(), 3);
  EXPECT_EQ(j["workers"]["fisherman"].begin().value(), 1);
  EXPECT_FALSE(j["workers"].contains("merchant"));
  EXPECT_FALSE(j["workers"].contains("reward-event figure"));
  EXPECT_EQ(j["digest"].get<std::string>().size(), 32u);
}

TEST(HomeRunCommandTest, RunsAgreeAndTheLogFollowsTheTime) {
  const nlohmann::json checked = HomeRun(25, true);
  EXPECT_EQ(checked["check"]["agrees"], true);
  EXPECT_EQ(checked["check"]["digest"], checked["digest"]);
  EXPECT_EQ(HomeRun(25)["digest"], checked["digest"]);
  EXPECT_NE(HomeRun(26)["digest"], checked["digest"]);
}

TEST(HomeRunCommandTest, SecondsOutsideTheRangeAreRefused) {
  for (const int seconds : {0, -5, 3601}) {
    CommandOutput out(true);
    HomeRunOptions options;
    options.seconds = seconds;
    EXPECT_THROW(RunHomeRunCommand(options, out), std::runtime_error) << seconds;
  }
}

TEST(HomeRunCommandTest, TheTextNamesEachFact) {
  CommandOutput out(false);
  HomeRunOptions options;
  options.seconds = 12;
  ASSERT_EQ(RunHomeRunCommand(options, out), 0);
  std::ostringstream text;
  out.Write(text);
  for (const char* line : {"the demo home ran 12 s of game time in 120 logic steps of 100 ms",
                           "home map events: AppendBuildingEvent 7, WorkerUnitAppendEvent 10",
                           "workers, production: 4 (Work 4)", "reward boxes: 3 placed, 0 opened; the merchant came",
                           "event log: "})
    EXPECT_NE(text.str().find(line), std::string::npos) << line << "\n" << text.str();
}

}  // namespace
}  // namespace tolvane

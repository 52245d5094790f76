/*
 * Runs the rewards scenario in process and judges it by the JSON it leaves in its CommandOutput:
 * the events, the trees and the pictures. The events are flattened to one string each and then
 * looked up by their opening words, so order becomes a comparison of indices. Each test makes its
 * own run, and only the picture test sets a folder for the PNGs.
 */
#include "app/cli/ui_scenario.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tests/support/picture_checks.h"
#include "base/tests/support/temp_dir.h"

namespace {

// The frame number stays in front of the text, as in "12 tip fitted", so comparing the lists of
// two runs compares timing as well as order.
std::vector<std::string> ScenarioTestEvents(const nlohmann::json& events) {
  std::vector<std::string> texts;
  for (const auto& e : events) texts.push_back(std::to_string(e["frame"].get<int>()) + " " + e["event"].get<std::string>());
  return texts;
}

// The first index of an event beginning with `start`; -1 for none.
int ScenarioTestFind(const std::vector<std::string>& events, const std::string& start) {
  // The search skips the frame number: in "12 tip fitted" the space is at 2, so the match starts
  // at 3, on "tip fitted".
  for (size_t i = 0; i < events.size(); ++i)
    if (events[i].substr(events[i].find(' ') + 1).starts_with(start)) return static_cast<int>(i);
  return -1;
}

TEST(UiRewardsScenarioTest, HappeningsComeInTheScenariosOrderAndTwoRunsPrintTheSame) {
  tolvane::CommandOutput first(true), second(true);
  ASSERT_EQ(tolvane::RunUiRewardsScenario({}, first), 0) << first.Json().dump(1);
  ASSERT_EQ(tolvane::RunUiRewardsScenario({}, second), 0);
  const std::vector<std::string> events = ScenarioTestEvents(first.Json()["events"]);
  EXPECT_EQ(events, ScenarioTestEvents(second.Json()["events"]));

  // Starts at -1 so that an event at index 0 passes the strict comparison.
  int last = -1;
  for (const char* start : {"OnOpenUI UI_MainPanel", "OnOpenUI UI_CommonQuery", "mask MiddleLayer: shown, index 0 of 2",
                            "UI_CommonQuery open animation done", "tip fitted", "float tips started: 3",
                            "bursts under effectParent: 8", "burst called back", "icons spawned: 7",
                            "bag pulses: lifted to order 25", "flights done: 7 of 7", "bag lift faded: order 10",
                            "finger binds: target 1 ClaimBtn 0 -40; shown true", "OnCloseUI UI_CommonQuery",
                            "OnCloseUI UI_MainPanel", "mask MiddleLayer: hidden"}) {
    const int at = ScenarioTestFind(events, start);
    EXPECT_GT(at, last) << start;
    // A missing event gives -1 and fails above, but does not move the mark, so the entries after
    // it are still checked.
    if (at >= 0) last = at;
  }
}

TEST(UiRewardsScenarioTest, AfterTheCloseNoFormIsLeftOnTheLayers) {
  tolvane::CommandOutput out(true);
  ASSERT_EQ(tolvane::RunUiRewardsScenario({}, out), 0);
  const nlohmann::json& root = out.Json()["trees"]["all closed"];
  ASSERT_EQ(root["children"].size(), 5u);  // four layers and the prefab cache
  for (const auto& layer : root["children"]) {
    for (const auto& child : layer["children"]) {
      const std::string name = child["name"];
      // The cache is among the layers walked, so a form kept there fails too.
      EXPECT_FALSE(name.starts_with("UI_MainPanel") || name.starts_with("UI_CommonQuery"))
          << name << " under " << layer["name"];
    }
  }
}

// The five pictures show the forms, and the burst's shows the three tips
// with their texts on their grounds and the bursts' icons.
TEST(UiRewardsScenarioTest, ThePicturesShowTheFormsAndTheTips) {
  CommonLang::testing::TempDir folder;
  tolvane::UiCommandOptions options;
  options.pngFolder = folder.Path() / "shots";
  tolvane::CommandOutput out(true);
  ASSERT_EQ(tolvane::RunUiRewardsScenario(options, out), 0);
  const auto& pngs = out.Json()["pictures"];
  ASSERT_EQ(pngs.size(), 5u);
  // A picture that cannot be read comes back empty with 0 colours and fails here as well.
  for (const auto& png : pngs)
    EXPECT_GT(tolvane::testing::PictureColours(tolvane::testing::ReadPicture(png.get<std::string>())), 2u);
  // The checks below hold for the burst only, so its place in the list is pinned first.
  ASSERT_EQ(std::filesystem::path(pngs[1].get<std::string>()).filename(), "02-burst.png");
  const auto burst = tolvane::testing::ReadPicture(pngs[1].get<std::string>());
  // White text covers little of the upper half: at 1080 x 1920 the threshold is about 2074 of
  // 1036800 pixels.
  EXPECT_GT(tolvane::testing::BoxHolds(burst, 0, 0, burst.width, burst.height / 2, tolvane::testing::Rgb(1, 1, 1), 10),
            0.002);
  // The query's ground under the tips.
  EXPECT_GT(tolvane::testing::BoxHolds(burst, 150, 1000, 200, 200, tolvane::testing::Rgb(0.93, 0.9, 0.82)), 0.9);
  // The bursts' icons across the query, in the colour their name gives.
  EXPECT_GT(tolvane::testing::BoxHolds(burst, 0, 800, burst.width, 500, tolvane::testing::NameRgb("icon"), 3), 0.005);
}

}  // namespace

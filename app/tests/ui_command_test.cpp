#include "app/cli/ui_command.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "app/tests/support/picture_checks.h"
#include "app/tests/support/png_size.h"
#include "base/tests/support/temp_dir.h"

namespace {

TEST(UiCommandTest, ScreenSizesReadOnlyAsWidthByHeightInRange) {
  const struct {
    const char* text;
    bool ok;
    int32_t width, height;
  } cases[] = {
      {"1080x2400", true, 1080, 2400}, {"1x1", true, 1, 1},          {"16384x16384", true, 16384, 16384},
      {"16385x100", false, 0, 0},      {"0x100", false, 0, 0},       {"-5x100", false, 0, 0},
      {"1080X2400", false, 0, 0},      {"1080x", false, 0, 0},       {"x2400", false, 0, 0},
      {"1080x2400x3", false, 0, 0},    {"1080 x 2400", false, 0, 0}, {"", false, 0, 0},
      {"99999999999x1", false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    tolvane::UiCommandOptions options;
    EXPECT_EQ(tolvane::ParseScreenSize(c.text, options), c.ok);
    if (c.ok) {
      EXPECT_EQ(options.width, c.width);
      EXPECT_EQ(options.height, c.height);
    } else {
      EXPECT_EQ(options.width, 1080) << "left as it was";
      EXPECT_EQ(options.height, 1920);
    }
  }
}

// The run's last state: the query keeps the middle mask right under it,
// at the default dimming, and the kept form came back from the cache.
TEST(UiCommandTest, TheRunEndsWithTheMaskUnderTheQueryAndTheCacheEmpty) {
  tolvane::CommandOutput out(true);
  EXPECT_EQ(tolvane::RunUiCommand({}, out), 0);
  const nlohmann::json& tree = out.Json()["tree"];
  ASSERT_EQ(tree.size(), 2u);
  const nlohmann::json* middle = nullptr;
  for (const auto& layer : tree[0]["children"][0]["children"])
    if (layer["name"] == "MiddleLayer") middle = &layer;
  ASSERT_NE(middle, nullptr);
  const auto& children = (*middle)["children"];
  ASSERT_EQ(children.size(), 3u);
  EXPECT_EQ(children[0]["name"], "Mask");
  EXPECT_TRUE(children[0]["active"].get<bool>());
  EXPECT_NEAR(children[0]["alpha"].get<float>(), 0.8509804f, 1e-6);
  EXPECT_EQ(children[1]["name"], "UI_CommonQuery");
  EXPECT_EQ(children[2]["name"], "UI_FullScreen");
  EXPECT_TRUE(tree[1]["children"].empty()) << "UICacheNode";
}

// A snapshot per step, of the screen's size: the PNG header says so.
TEST(UiCommandTest, SnapshotsAreWrittenPerStepAtTheScreenSize) {
  CommonLang::testing::TempDir folder;
  tolvane::UiCommandOptions options;
  options.width = 540;
  options.height = 1200;
  options.pngFolder = folder.Path() / "shots";
  tolvane::CommandOutput out(true);
  EXPECT_EQ(tolvane::RunUiCommand(options, out), 0);
  const auto& steps = out.Json()["steps"];
  ASSERT_FALSE(steps.empty());
  for (const auto& step : steps) {
    const std::string file = step["png"].get<std::string>();
    EXPECT_EQ(tolvane::testing::PngSize(file), (std::pair<uint32_t, uint32_t>{540, 1200})) << file;
  }
}

// Each step's picture shows its forms: the notice on top of the mask
// holds its colour over its rectangle; no picture is one colour.
TEST(UiCommandTest, EachPictureShowsItsForms) {
  CommonLang::testing::TempDir folder;
  tolvane::UiCommandOptions options;
  options.pngFolder = folder.Path() / "shots";
  tolvane::CommandOutput out(true);
  ASSERT_EQ(tolvane::RunUiCommand(options, out), 0);
  bool main = false, notice = false;
  for (const auto& step : out.Json()["steps"]) {
    const auto image = tolvane::testing::ReadPicture(step["png"].get<std::string>());
    EXPECT_GT(tolvane::testing::PictureColours(image), 2u) << step["name"];
    if (step["opened"] == nlohmann::json::array({"UI_MainPanel"})) {
      main = true;
      // Its ground fills the screen, its title reads at the top.
      EXPECT_GT(tolvane::testing::BoxHolds(image, 0, 600, 1080, 600, tolvane::testing::Rgb(0.2, 0.3, 0.27)), 0.99);
      EXPECT_GT(tolvane::testing::BoxHolds(image, 0, 40, 1080, 120, tolvane::testing::Rgb(1, 1, 1), 40), 0.01);
    }
    if (step["opened"] == nlohmann::json::array({"UI_Notice"})) {
      notice = true;
      // 900 x 300 in the middle of the 1080 x 1920 screen.
      EXPECT_GT(tolvane::testing::BoxHolds(image, 100, 820, 880, 280, tolvane::testing::Rgb(0.25, 0.3, 0.45)), 0.99);
    }
  }
  EXPECT_TRUE(main);
  EXPECT_TRUE(notice);
}

}  // namespace

#include "app/cli/chat_ui_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/support/picture_checks.h"
#include "base/tests/support/temp_dir.h"

namespace tolvane {
namespace {

const nlohmann::json& ChatUiStep(const nlohmann::json& j, const std::string& name) {
  for (const auto& step : j["steps"])
    if (step["step"] == name) return step;
  static const nlohmann::json none = nlohmann::json::object();
  ADD_FAILURE() << "no step " << name;
  return none;
}

// The whole run against the bundled scenario: the window opens on the
// country channel, each tab shows what it should, the sent line carries
// the coloured mention and the emoji tag, and the push shows at the end.
TEST(ChatUiCommandTest, TheWindowGoesThroughItsTabsSendsAndTakesAPush) {
  CommonLang::testing::TempDir dir;
  ChatUiOptions options;
  options.tree = true;
  options.png = (dir.Path() / "pictures").string();
  CommandOutput out(true);
  ASSERT_EQ(RunChatUiCommand(options, out), 0) << out.Json().dump(1);
  const nlohmann::json& j = out.Json();

  const nlohmann::json& open = ChatUiStep(j, "open UI_Chat")["window"];
  EXPECT_EQ(open["tab"], "World");
  EXPECT_EQ(open["opened"], "country_3");
  EXPECT_EQ(open["panels"], nlohmann::json({"Message"}));
  EXPECT_EQ(open["bodyX"], -755);
  EXPECT_TRUE(ChatUiStep(j, "open UI_Chat").contains("tree"));

  EXPECT_EQ(ChatUiStep(j, "tab Union")["window"]["opened"], "union_3_55");
  EXPECT_EQ(ChatUiStep(j, "tab KVK")["window"]["placeholder"], "The cross-server channel opens with the season");
  EXPECT_EQ(ChatUiStep(j, "tab Private")["window"]["opened"], "friend_4242_7");
  EXPECT_EQ(ChatUiStep(j, "tab Private")["window"]["name"], "Kai");
  EXPECT_EQ(ChatUiStep(j, "tab Friend")["window"]["panels"], nlohmann::json({"Friend"}));

  const nlohmann::json& sent = ChatUiStep(j, "send with a mention and an emoji")["window"]["messages"];
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back(), "see you <color=#008FFF>@Kai </color><sprite=3>");
  const nlohmann::json& pushed = ChatUiStep(j, "push")["window"]["messages"];
  ASSERT_FALSE(pushed.empty());
  EXPECT_EQ(pushed.back(), "pushed from the server");

  EXPECT_EQ(j["closed"], 1);
  EXPECT_EQ(j["pictures"], nlohmann::json({(dir.Path() / "pictures" / "01-chat-window.png").string()}));
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "pictures" / "01-chat-window.png"));
  // Regression: the title read as a language id and no message showed.
  EXPECT_EQ(open["name"], "World");
  const auto image = testing::ReadPicture((dir.Path() / "pictures" / "01-chat-window.png").string());
  EXPECT_GT(testing::PictureColours(image), 16u);
  // Message bubbles fill the list, their dark texts in them; the sent
  // line's mention in its colour.
  const double bubbles = testing::BoxHolds(image, 0, 290, image.width, 1200, testing::Rgb(0.86, 0.9, 0.96));
  EXPECT_GT(bubbles, 0.2);
  EXPECT_GT(testing::BoxHolds(image, 0, 290, image.width, 1200, testing::Rgb(0.1, 0.1, 0.14), 30), 0.003);
  EXPECT_GT(testing::BoxHolds(image, 0, 290, image.width, 1200, 0x008FFFu, 30), 0.0003);
  // The senders' names show above their bubbles, not under them.
  EXPECT_GT(testing::BoxHolds(image, 0, 290, image.width, 1200, testing::Rgb(0.62, 0.8, 1), 20), 0.001);
  // The title reads at its size in the top bar (one line of capitals'
  // height, not a small mark in a corner), and each tab shows its name.
  const uint32_t white = testing::Rgb(1, 1, 1);
  const auto title = testing::InkBands(image, 240, 20, 600, 80, white, 40);
  ASSERT_EQ(title.size(), 1u);
  EXPECT_GE(title[0].second - title[0].first, 25);
  for (const int x : {165, 335, 505, 675, 845})
    EXPECT_GT(testing::BoxHolds(image, x, 1790, 150, 120, white, 40), 0.02) << "the tab at " << x;
}

}  // namespace
}  // namespace tolvane

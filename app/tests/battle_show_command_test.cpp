#include "app/cli/battle_show_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "app/tests/support/picture_checks.h"
#include "base/tests/support/temp_dir.h"
#include "platform/snapshot/scene_snapshot.h"
#include "tolvane_paths.h"

namespace tolvane {
namespace {

// The digest `tolvane battle verify` gives for a bundled task.
std::string VerifyDigest(const std::string& task = "win") {
  std::ifstream in(std::filesystem::path(TOLVANE_TESTDATA) / "battle" / "verify" / "expected" / (task + ".txt"));
  std::string line;
  while (std::getline(in, line))
    if (const auto at = line.find("digest "); at != std::string::npos) return line.substr(at + 7);
  return {};
}

nlohmann::json Show(const BattleShowOptions& options) {
  CommandOutput out(true);
  EXPECT_EQ(RunBattleShowCommand(options, out), 0) << out.FailReason();
  return out.Json();
}

// The events of one kind, as texts.
std::vector<std::string> Events(const nlohmann::json& j, const std::string& kind) {
  std::vector<std::string> texts;
  for (const auto& e : j["trace"]["events"])
    if (e["kind"] == kind) texts.push_back(e["text"].get<std::string>());
  return texts;
}

// The nodes of a tree (its JSON form) that carry a component, depth first.
void NodesWith(const nlohmann::json& node, const std::string& component, std::vector<const nlohmann::json*>& found) {
  for (const auto& c : node["components"])
    if (c == component) found.push_back(&node);
  if (node.contains("children"))
    for (const auto& child : node["children"]) NodesWith(child, component, found);
}

size_t CountWith(const nlohmann::json& node, const std::string& component) {
  std::vector<const nlohmann::json*> found;
  NodesWith(node, component, found);
  return found.size();
}

bool AnyStartsWith(const std::vector<std::string>& texts, const std::string& prefix) {
  for (const auto& t : texts)
    if (t.rfind(prefix, 0) == 0) return true;
  return false;
}

// The shown battle is the verified one: the same result and digest, with
// every unit drawn, acting, losing HP on its bar and taking words, the
// display counting the clock down, and the result screen with its music.
TEST(BattleShowCommandTest, TheShownBattleDrawsItsUnitsAndEndsWithTheVerifiedDigest) {
  const nlohmann::json j = Show({});
  EXPECT_EQ(j["result"], "win");
  EXPECT_EQ(j["digest"], VerifyDigest());
  EXPECT_EQ(j["wave_digest"], VerifyDigest());
  EXPECT_EQ(j["result_screen"], true);

  const auto units = Events(j, "unit");
  EXPECT_EQ(units.size(), 10u);
  std::set<std::string> acting;
  for (const auto& a : Events(j, "action")) acting.insert(a.substr(0, a.find(' ')));
  EXPECT_EQ(acting.size(), 10u);
  const auto actions = Events(j, "action");
  EXPECT_TRUE(AnyStartsWith(actions, "1 Move (loop)"));
  bool attacked = false;
  for (const auto& a : actions) attacked = attacked || a.find(" attack") != std::string::npos;
  EXPECT_TRUE(attacked);
  // Five units of each side die: their bars drain to zero.
  int32_t drained = 0;
  for (const auto& b : Events(j, "bar")) drained += b.find("hp 0.000") != std::string::npos ? 1 : 0;
  EXPECT_GE(drained, 8);
  const auto words = Events(j, "word");
  ASSERT_FALSE(words.empty());
  EXPECT_TRUE(AnyStartsWith(words, "unit "));
  EXPECT_NE(words.front().find("NormalDamage -"), std::string::npos) << words.front();

  const auto hud = Events(j, "hud");
  EXPECT_TRUE(AnyStartsWith(hud, "_speedBtnText \"X1\""));
  EXPECT_TRUE(AnyStartsWith(hud, "_timeBtn_Txt \"1:30\""));
  EXPECT_TRUE(AnyStartsWith(hud, "_timeBtn_Txt \"1:00\""));
  const auto scripts = Events(j, "script");
  EXPECT_TRUE(AnyStartsWith(scripts, "display shown: battle show"));
  EXPECT_TRUE(AnyStartsWith(scripts, "result screen: skipped false"));
  EXPECT_EQ(Events(j, "sound"), std::vector<std::string>{"BGM_Battle_Win on \"BackgroundSource\""});
  for (const auto& e : j["errors"]) EXPECT_EQ(e, "自动替换字体  ") << e;

  // The archers' arrows fly as pooled effects; dying units burst, over
  // their bars too.
  const auto effects = Events(j, "effect");
  const std::set<std::string> files(effects.begin(), effects.end());
  EXPECT_EQ(files, (std::set<std::string>{"Death_Effect", "Death_EffectHP", "spell_arrow"}));
  EXPECT_GT(std::count(effects.begin(), effects.end(), "spell_arrow"), 20);
}

// A battle on a tiled map is drawn by the map view over that map's tiles
// and ends as its verification run does.
TEST(BattleShowCommandTest, TheMapBattleIsDrawnOverItsTilesAndEndsWithTheVerifiedDigest) {
  BattleShowOptions options;
  options.task = (std::filesystem::path(TOLVANE_TESTDATA) / "battle" / "verify" / "map.json").string();
  options.tree = true;
  const nlohmann::json j = Show(options);
  EXPECT_EQ(j["digest"], VerifyDigest("map"));
  EXPECT_EQ(Events(j, "unit").size(), 10u);
  EXPECT_FALSE(Events(j, "effect").empty());

  // The shown view is the one whose units stand on its "Units" node.
  std::vector<const nlohmann::json*> views;
  NodesWith(j["trees"]["units"]["battle"], "MapBattleObject", views);
  const nlohmann::json* shown = nullptr;
  for (const nlohmann::json* view : views)
    if (CountWith(*view, "MapRenderUnit") == 10u) shown = view;
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(CountWith(*shown, "BattleMapSceneObject"), 1u);
  // The map's two ground blocks and its bush as cell nodes, its tree and
  // rock as sorting objects.
  EXPECT_EQ(CountWith(*shown, "BattleMapCellNode"), 3u);
  EXPECT_EQ(CountWith(*shown, "BattleMapSortingObj"), 2u);
}

// The trees and pictures are taken when every unit stands and at the
// result, the battle and its display each time.
TEST(BattleShowCommandTest, TreesAndPicturesAtTheTwoPoints) {
  CommonLang::testing::TempDir dir;
  BattleShowOptions options;
  options.tree = true;
  options.png = (dir.Path() / "pictures").string();
  const nlohmann::json j = Show(options);
  ASSERT_EQ(j["pictures"].size(), 4u);
  for (const auto& png : j["pictures"]) EXPECT_GT(std::filesystem::file_size(png.get<std::string>()), 0u);
  EXPECT_EQ(std::filesystem::path(j["pictures"][0].get<std::string>()).filename(), "01-units-battle.png");
  EXPECT_EQ(std::filesystem::path(j["pictures"][3].get<std::string>()).filename(), "04-result-display.png");
  ASSERT_TRUE(j["trees"].contains("units"));
  EXPECT_EQ(j["trees"]["units"]["battle"]["name"], "GameBattle");
  EXPECT_EQ(j["trees"]["result"]["ui"]["name"], "UIRoot");
}

// Regression: the battle pictures were a dark screen with one square and
// pure white displays. They differ from each other; the battle shows its
// backdrop filling the camera, the units' HP bars and a damage word; the
// display lays the head-up display's buttons where its template puts them.
TEST(BattleShowCommandTest, ThePicturesShowUnitsBarsWordsAndTheDisplay) {
  CommonLang::testing::TempDir dir;
  BattleShowOptions options;
  options.png = (dir.Path() / "pictures").string();
  const nlohmann::json j = Show(options);
  ASSERT_EQ(j["pictures"].size(), 4u);
  std::vector<Platform::Snapshot::SceneImage> images;
  for (const auto& png : j["pictures"]) images.push_back(testing::ReadPicture(png.get<std::string>()));
  for (size_t a = 0; a < images.size(); ++a) {
    EXPECT_GT(testing::PictureColours(images[a]), 16u) << a;
    for (size_t b = a + 1; b < images.size(); ++b) EXPECT_NE(images[a].pixels, images[b].pixels) << a << " " << b;
  }
  const auto& battle = images[0];
  const int w = battle.width, h = battle.height;
  // The backdrop: a corner of the screen holds the scene sprite's colour.
  EXPECT_GT(testing::BoxHolds(battle, 0, h - 200, 200, 200, testing::NameRgb("Person_Stage_Bg_04")), 0.9);
  // The units stand as figures in their skeleton data's colours, drawn at
  // 0.9 over the backdrop.
  const auto figure = [&battle](const std::string& data) {
    const uint32_t top = testing::NameRgb(data), under = testing::NameRgb("Person_Stage_Bg_04");
    uint32_t rgb = 0;
    for (int shift : {16, 8, 0})
      rgb |= static_cast<uint32_t>((top >> shift & 255) * 0.9 + (under >> shift & 255) * 0.1 + 0.5) << shift;
    return testing::BoxHolds(battle, 0, 0, battle.width, battle.height, rgb, 3);
  };
  for (const char* data : {"archer_SkeletonData", "guardian_SkeletonData", "swordsman_SkeletonData"})
    EXPECT_GT(figure(data), 0.001) << data;
  // Ten bars (green for one side, red for the other) and a word.
  EXPECT_GT(testing::BoxHolds(battle, 0, 0, w, h, testing::NameRgb("Battle_Down_Img_HpGreen")), 0.002);
  EXPECT_GT(testing::BoxHolds(battle, 0, 0, w, h, testing::NameRgb("Battle_Down_Img_HpRed")), 0.002);
  EXPECT_GT(testing::BoxHolds(battle, 0, 0, w, h, testing::Rgb(1, 0.32, 0.22)), 0.001);
  // The display: the speed button at the lower right, the pause button at
  // the upper left.
  const auto& display = images[1];
  EXPECT_GT(testing::BoxHolds(display, w - 205, h - 165, 30, 30, testing::NameRgb("BattleUI/btn_speed")), 0.95);
  EXPECT_GT(testing::BoxHolds(display, 35, 155, 30, 30, testing::NameRgb("BattleUI/btn_pause")), 0.95);
}

TEST(BattleShowCommandTest, AMissingTaskFileIsAClearError) {
  CommandOutput out(true);
  BattleShowOptions options;
  options.task = "/nonexistent/task.json";
  EXPECT_ANY_THROW(RunBattleShowCommand(options, out));
}

}  // namespace
}  // namespace tolvane

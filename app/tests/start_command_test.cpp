#include "app/cli/start_command.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/tests/support/png_size.h"
#include "app/tests/support/quiet_sink.h"
#include "base/lang/console.h"
#include "base/tests/support/temp_dir.h"
#include "config/config_main.h"
#include "frame/console_main.h"
#include "frame/game_all_to_oneself_manager.h"
#include "frame/game_app.h"
#include "frame/game_func_module.h"
#include "frame/game_red_dot_module.h"
#include "frame/lua_script.h"
#include "frame/ports/map_port.h"
#include "frame/ports/ui_tools_port.h"
#include "game_utils/ports/data_tools.h"
#include "map/frame/map_frame_ports.h"
#include "map/frame/map_main.h"
#include "resources/game_res_uploading.h"
#include "resources/resource_manager.h"
#include "ui/panels/float_text.h"
#include "tolvane_paths.h"
#include "app/tests/support/picture_checks.h"
#include "zone/data/template_manager.h"
#include "zone/instance/instance_zone_factory.h"

namespace tolvane {
namespace {

StartOptions StartOptionsOf(StartScenario scenario, bool refuse = false, bool login = false) {
  StartOptions o;
  o.scenario = scenario;
  o.refuse = refuse;
  o.login = login;
  return o;
}

std::vector<std::string> StartTexts(const StartResult& r) {
  std::vector<std::string> texts;
  for (const StartLine& line : r.lines) texts.push_back(line.source + ": " + line.text);
  return texts;
}

// The texts with the servers' ports (each run's own, as the system picks
// them) written as "<port>".
std::vector<std::string> StartTextsWithoutPorts(const StartResult& r) {
  std::vector<std::string> texts = StartTexts(r);
  const std::regex port("127\\.0\\.0\\.1:[0-9]+");
  for (std::string& text : texts) text = std::regex_replace(text, port, "127.0.0.1:<port>");
  return texts;
}

// The zone factory of the base load reports to the console.
class StartCommandTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { CommonLang::Console::SetSink(std::make_shared<testing::QuietSink>()); }
  static void TearDownTestSuite() { CommonLang::Console::SetSink(nullptr); }

  const CommonAI::Zone::Instance::InstanceZoneFactory* factory = &CommonAI::Zone::TemplateManager::Factory();
};

// What the process had before a start comes back after it: no root, no
// script manager, no resource layer, the flags down and the zone factory
// the process had (the base load installs the game's).
void ExpectStartLeftNothingInstalled(const CommonAI::Zone::Instance::InstanceZoneFactory* factoryBefore) {
  EXPECT_EQ(&CommonAI::Zone::TemplateManager::Factory(), factoryBefore);
  EXPECT_EQ(GameApp::Registered(), nullptr);
  EXPECT_EQ(LuaScript::GetLuaEnvManager(), nullptr);
  EXPECT_TRUE(ResourceManager::LocalResFullPaths.empty());
  EXPECT_FALSE(GameApp::IsQuit.load());
  EXPECT_FALSE(GameApp::InGame.load());
  EXPECT_EQ(GameResUploading::Current(), nullptr) << "the update's driver goes with the run";
  EXPECT_FALSE(ConfigMain::UseNativeConfigLoad) << "the entry script's config hook goes with the run";
}

// Each screen up to the login panel is drawn at the phone's size.
TEST_F(StartCommandTest, SnapshotsShowEachScreenAtThePhonesSize) {
  CommonLang::testing::TempDir folder;
  StartOptions options = StartOptionsOf(StartScenario::Start);
  options.pngFolder = folder.Path() / "shots";
  const StartResult r = RunStart(options);
  ASSERT_GE(r.screens.size(), 2u);
  EXPECT_EQ(r.screens.back().panels, (std::vector<std::string>{"MiddleLayer/UI_LoginPanelNew"}));
  for (const StartScreen& screen : r.screens)
    EXPECT_EQ(testing::PngSize(screen.png), (std::pair<uint32_t, uint32_t>{1080, 2340})) << screen.png;
  ExpectStartLeftNothingInstalled(factory);
}

// Regressions in the start's pictures: the consent text was one clipped
// line with its link tags printed, "Loading scripts (25%)" sat over a full
// bar, and the server list's rows spilled out of its frame under the Start
// button. Now the consent wraps on three lines inside its box, the bar is
// filled to the slider's value, and the rows stay in the list's viewport.
TEST_F(StartCommandTest, TheStartsPicturesShowTheirScreensAsLaidOut) {
  CommonLang::testing::TempDir folder;
  StartOptions options = StartOptionsOf(StartScenario::Start);
  options.pngFolder = folder.Path() / "shots";
  const StartResult r = RunStart(options);
  const auto screenWith = [&r](const std::string& panel) -> std::string {
    for (const StartScreen& screen : r.screens)
      for (const std::string& p : screen.panels)
        if (p == panel) return screen.png;
    ADD_FAILURE() << "no screen with " << panel;
    return {};
  };
  const auto consent = testing::ReadPicture(screenWith("TopLayer/PanelPermission"));
  EXPECT_GT(testing::PictureColours(consent), 16u);
  const uint32_t ink = testing::Rgb(0.12, 0.12, 0.14);
  EXPECT_GT(testing::BoxHolds(consent, 130, 1096, 820, 34, ink, 40), 0.01);  // first line
  EXPECT_GT(testing::BoxHolds(consent, 130, 1170, 820, 34, ink, 40), 0.01);  // last line
  EXPECT_EQ(testing::BoxHolds(consent, 130, 1304, 820, 14, ink, 20), 0);    // nothing under the box
  // The text's box spans 1000 to 1300 from the top: three lines (printed
  // link tags make four), none cut by the box's edges.
  const auto lines = testing::InkBands(consent, 130, 1000, 820, 300, ink, 40);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_GT(lines.front().first, 1000);
  EXPECT_LT(lines.back().second, 1299);
  EXPECT_GT(testing::BoxHolds(consent, 100, 880, 880, 90, testing::Rgb(0.55, 0.36, 0.2)), 0.6);  // the title bar

  const auto loading = testing::ReadPicture(screenWith("TopLayer/PanelLoading"));
  EXPECT_LT(testing::BoxHolds(loading, 90, 1962, 900, 36, testing::Rgb(0.3, 0.62, 0.35)), 0.3);
  EXPECT_GT(testing::BoxHolds(loading, 90, 2005, 900, 50, testing::Rgb(1, 1, 1), 40), 0.01);  // its text
  // The logo, a shape with no art, reads its name (80 to 320 from the top).
  EXPECT_GT(testing::BoxHolds(loading, 240, 80, 600, 240, testing::Rgb(0.16, 0.11, 0.05), 30), 0.05);

  // The panel keeps to the safe area (86 pixels up): the list's viewport
  // spans 472 to 1834 from the top, the Start button 1994 to 2134.
  const auto login = testing::ReadPicture(r.screens.back().png);
  const uint32_t row = testing::Rgb(0.3, 0.42, 0.66);
  EXPECT_GT(testing::BoxHolds(login, 100, 480, 880, 1340, row), 0.5);
  EXPECT_EQ(testing::BoxHolds(login, 0, 1840, 1080, 150, row), 0);
  EXPECT_GT(testing::BoxHolds(login, 300, 1994, 480, 140, testing::Rgb(0.25, 0.62, 0.34)), 0.6);
  ExpectStartLeftNothingInstalled(factory);
}

TEST_F(StartCommandTest, DefaultStartMatchesTheGoldenTimeline) {
  std::ifstream file(std::string(TOLVANE_TESTDATA) + "/app/start_timeline.json");
  ASSERT_TRUE(file) << "golden file missing";
  const nlohmann::json expected = nlohmann::json::parse(file);
  CommandOutput out(true);
  EXPECT_EQ(RunStartCommand(StartOptionsOf(StartScenario::Start), out), 0);
  nlohmann::json got = out.Json();
  ASSERT_TRUE(got.contains("wall_ms"));
  EXPECT_GE(got["wall_ms"].get<double>(), 0.0);
  got.erase("wall_ms");
  EXPECT_EQ(got, expected) << "differences: " << nlohmann::json::diff(expected, got).dump();
  ExpectStartLeftNothingInstalled(factory);
}

// The program fills the "not enough" sound's tip ids from its resources'
// table while it runs, and takes them away with the run.
TEST_F(StartCommandTest, TheNotEnoughSoundIdsComeFromTheResources) {
  const StartResult r = RunStart(StartOptionsOf(StartScenario::Start));
  EXPECT_EQ(r.notEnoughSoundIds, 12u);
  EXPECT_FALSE(FloatTextComp::IsNotEnoughSoundId(700100000));
  ExpectStartLeftNothingInstalled(factory);
}

// Lines that must come in this order.
void ExpectStartLinesInOrder(const std::vector<std::string>& texts, const std::vector<std::string>& wanted) {
  auto at = texts.begin();
  for (const std::string& want : wanted) {
    at = std::find(at, texts.end(), want);
    ASSERT_NE(at, texts.end()) << "missing, or out of order: " << want;
    ++at;
  }
}

// What follows the login panel's "OnShow" in each scenario: lines that must
// come in this order, lines that must not come, and the end state.
struct StartScenarioCase {
  const char* name;
  StartOptions options;
  std::vector<std::string> inOrder;
  std::vector<std::string> absent;
  bool shown;
  bool quit;
};

TEST_F(StartCommandTest, ScenariosAndRefusalTakeTheirOwnPaths) {
  const std::string handleQuit = "log: Log: <color=#A4FFA3>Notice: HandleApplicationQuit    </color>";
  const std::string cleared = "notify: shown ones cleared";
  const std::vector<StartScenarioCase> cases = {
      {"short pause: focus",
       StartOptionsOf(StartScenario::ShortPause),
       {"ui: UI_LoginPanelNew OnShow done, InGame true", "app: to the background",
        "log: Log: notifications: the daily reminder is due", "app: back after 120 s",
        "log: Log: focus: the view refreshes", cleared},
       {"net: pause: connection closed", handleQuit},
       true,
       false},
      // The player logged in, so there is a game connection to close.
      {"long pause (exactly the limit): the connection restarts",
       StartOptionsOf(StartScenario::LongPause, false, true),
       {"login: the login road starts", "app: to the background", "app: back after 300 s",
        "net: pause: connection closed", "net: resume: connection reported lost",
        "log: Log: <color=#A4FFA3>Notice: NetStateEnum.CONNECT_LOST  1  </color>", cleared},
       {"log: Log: focus: the view refreshes"},
       true,
       false},
      {"quit: three harmless runs",
       StartOptionsOf(StartScenario::Quit),
       {"app: quit", "log: Log: GameApp OnApplicationQuit", "net: quit: network closed", handleQuit,
        "net: quit: network closed", handleQuit, "net: quit: network closed", handleQuit},
       {},
       true,
       true},
      {"refusal: the application quits before the base load",
       StartOptionsOf(StartScenario::Start, true),
       {"screen: TopLayer/PanelPermission", "gate: consent refused", handleQuit},
       {"log: Log: <color=#A4FFA3>Notice: GameResUploading PanelSharpUI Show  </color>", "boot: base load",
        "boot: require Main/Main"},
       false,
       true},
  };
  for (const StartScenarioCase& c : cases) {
    SCOPED_TRACE(c.name);
    const StartResult r = RunStart(c.options);
    const std::vector<std::string> texts = StartTexts(r);
    ExpectStartLinesInOrder(texts, c.inOrder);
    for (const std::string& never : c.absent)
      EXPECT_EQ(std::find(texts.begin(), texts.end(), never), texts.end()) << never;
    EXPECT_EQ(r.shown, c.shown);
    EXPECT_EQ(r.quit, c.quit);
    EXPECT_EQ(r.errors, 0) << r.firstError;
    ExpectStartLeftNothingInstalled(factory);
  }
}

// The node at the end of a path of names, depth first; null for none.
const nlohmann::json* StartTreeNode(const nlohmann::json& node, const std::vector<std::string>& path,
                                    size_t at = 0) {
  if (node["name"] != path[at]) return nullptr;
  if (at + 1 == path.size()) return &node;
  for (const nlohmann::json& child : node["children"])
    if (const nlohmann::json* found = StartTreeNode(child, path, at + 1)) return found;
  return nullptr;
}

TEST_F(StartCommandTest, TheTreeShowsTheSafeAreaAndTheRecycledServerList) {
  const std::vector<std::string> content = {"UIRoot", "MiddleLayer", "UI_LoginPanelNew", "Container",
                                            "ServerList", "Viewport", "Content"};
  struct Row {
    float scroll;
    size_t recycled;
    std::string firstShown;  // the label of the first item in sibling order
  };
  for (const Row& row : {Row{0, 0, "S1  Server 1"}, Row{120, 0, "S1  Server 1"}, Row{250, 2, "S3  Server 3"}}) {
    SCOPED_TRACE(row.scroll);
    StartOptions options = StartOptionsOf(StartScenario::Start);
    options.tree = true;
    options.scroll = row.scroll;
    const StartResult r = RunStart(options);
    EXPECT_EQ(r.errors, 0) << r.firstError;
    // The phone's safe area leaves 66 below and 132 above the container,
    // and the form manager lifts its bottom by its notch offset of 20.
    const nlohmann::json* container = StartTreeNode(r.tree, {"UIRoot", "MiddleLayer", "UI_LoginPanelNew", "Container"});
    ASSERT_NE(container, nullptr);
    EXPECT_EQ((*container)["rect"], nlohmann::json({{"x", 0}, {"y", 86}, {"width", 1080}, {"height", 2122}}));
    const nlohmann::json* list = StartTreeNode(r.tree, content);
    ASSERT_NE(list, nullptr);
    // Forty servers of 110 with 10 between and 10 above; fourteen items.
    EXPECT_EQ((*list)["rect"]["height"], 4810);
    ASSERT_EQ((*list)["children"].size(), 14u);
    EXPECT_EQ((*list)["children"][0]["children"][0]["text"], row.firstShown);
    ASSERT_EQ(r.recycled.size(), row.recycled);
    for (size_t i = 0; i < row.recycled; ++i) {
      EXPECT_EQ(r.recycled[i]["from"], std::to_string(i));
      EXPECT_EQ(r.recycled[i]["to"], std::to_string(14 + i));
      EXPECT_EQ(r.recycled[i]["text"], fmt::format("S{0}  Server {0}", 15 + i));
    }
    ExpectStartLeftNothingInstalled(factory);
  }
}

// The hooks the run's scripts installed and the pop-up queue's state do
// not outlive the run.
void ExpectStartLeftNoGameHooks() {
  EXPECT_FALSE(DataTools::IsFunctionOpen());
  EXPECT_FALSE(GameFuncModule::NotOpenTypeHook());
  EXPECT_FALSE(GameRedDotModule::StartHandler());
  EXPECT_FALSE(UIToolsPort::Get()->HasShowUpgradePanel());
  const auto& queue = GameAllToOneselfManager::Instance();
  EXPECT_FALSE(queue->IsRun());
  EXPECT_EQ(queue->PlayTask(), nullptr);
  EXPECT_TRUE(queue->AllTask().empty());
}

TEST_F(StartCommandTest, TheConsoleStartAddsTheModulesEntersTheGameAndPlaysTheLevelUp) {
  StartOptions options = StartOptionsOf(StartScenario::Start);
  options.console = true;
  options.tree = true;
  const StartResult r = RunStart(options);
  EXPECT_EQ(r.errors, 0) << r.firstError;
  ExpectStartLeftNothingInstalled(factory);
  ExpectStartLeftNoGameHooks();
  EXPECT_EQ(r.modules, (std::vector<std::string>{"Battle", "Map", "Func", "RedDot"}));

  // The modules come after the script load and before the login panel;
  // the game is entered once the config tables are all requested; the
  // pop-up is queued by the entry, then plays and ends.
  const std::string levelUp = "TaskGameUpgrade type = PlayerUpgrade IsPlaying = ";
  const std::vector<std::string> texts = StartTexts(r);
  ExpectStartLinesInOrder(texts, {"boot: script load over", "modules: added Battle", "modules: added Map",
                                  "modules: added Func", "modules: added RedDot",
                                  "ui: open UI_LoginPanelNew", "ui: open UI_MainPanel",
                                  "config: every table requested, the game modules told",
                                  "login: the login road starts", "login: entered as player 920077",
                                  "game: entered", "popups: queued " + levelUp + "False",
                                  "log: Log: level-up panel: PlayerUpgrade", "popups: played " + levelUp + "True",
                                  "log: Log: level-up panel: closed", "popups: finished " + levelUp + "False"});
  ASSERT_EQ(r.popups.size(), 1u);
  const nlohmann::json& popup = r.popups[0];
  ASSERT_TRUE(popup.contains("played") && popup.contains("finished")) << popup.dump();
  EXPECT_GE(popup["queued"].get<int64_t>(), r.entered);
  EXPECT_GT(popup["played"].get<int64_t>(), r.entered);
  EXPECT_GT(popup["finished"].get<int64_t>(), popup["played"].get<int64_t>());

  // The closed bag is covered by its notice button and takes no taps; the
  // mail is open and shows its red dot, the bag's dot stays off.
  const std::vector<std::string> bar = {"UIRoot", "BottomLayer", "UI_MainPanel", "Container", "Bar"};
  const auto under = [&bar](std::initializer_list<std::string> rest) {
    std::vector<std::string> path = bar;
    path.insert(path.end(), rest);
    return path;
  };
  const nlohmann::json* notice = StartTreeNode(r.tree, under({"BagButton", "FuncNoticeBtn_5"}));
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ((*notice)["components"], nlohmann::json({"Image", "Button"}));
  EXPECT_EQ((*notice)["rect"], nlohmann::json({{"x", 0}, {"y", 0}, {"width", 180}, {"height", 160}}));
  const nlohmann::json* mail = StartTreeNode(r.tree, under({"MailButton"}));
  ASSERT_NE(mail, nullptr);
  EXPECT_EQ((*mail)["children"].size(), 1u) << "an open function has no notice button";
  for (const auto& [button, shown] : {std::pair{"MailButton", true}, std::pair{"BagButton", false}}) {
    const nlohmann::json* dot = StartTreeNode(r.tree, under({button, "RedDot"}));
    ASSERT_NE(dot, nullptr) << button;
    EXPECT_EQ((*dot)["active"], shown) << button;
  }
  EXPECT_EQ(r.functions, nlohmann::json::parse(R"([
      {"id": 5, "name": "F_Bag", "element": "BagButton", "open": false, "interactable": false,
       "notice": "FuncNoticeBtn_5"},
      {"id": 9, "name": "F_Mail", "element": "MailButton", "open": true, "interactable": true,
       "notice": null}])"));

  // A tester's command: the picker fills the input, the send goes to the
  // game server, whose answer comes back; the console files both under
  // "GM".
  ExpectStartLinesInOrder(texts, {"popups: finished " + levelUp + "False", "console: picker: input \"setPF \"",
                                  "net: gamepb.AdminCmdReq sent, gamepb.AdminCmdRep awaited",
                                  "net: gamepb.AdminCmdRep came"});
  const nlohmann::json* gm = nullptr;
  for (const nlohmann::json& list : r.console)
    if (list["tag"] == "GM") gm = &list;
  ASSERT_NE(gm, nullptr) << r.console.dump();
  // Each tagged line, and the engine's copy of it: the command, then the answer.
  ASSERT_EQ((*gm)["count"], 4);
  for (size_t i = 0; i < 4; ++i)
    EXPECT_NE((*gm)["lines"][i].get<std::string>().find(i < 2 ? "]setPF" : "]Succes"), std::string::npos)
        << (*gm)["lines"][i];

  // Nothing of this run is left for the next: a second one says the same
  // (but for the ports its servers listen on).
  const StartResult again = RunStart(options);
  EXPECT_EQ(StartTextsWithoutPorts(again), StartTextsWithoutPorts(r));
  ExpectStartLeftNoGameHooks();
}

// The console start runs the game modules over the resource folder: the
// battle module loads the test battle's data, the maps load as the
// modules are added (the stage with its view), the config tables reach
// them, and once the login road has entered the game the stage is entered
// behind (locally, as the tutorial enters it) and the home in front (the
// map camera comes on, so the pop-up plays); the logic phases stay off the
// timeline. The frame, its module and its ports go with the run.
TEST_F(StartCommandTest, TheConsoleStartRunsTheMapModuleOverItsScenes) {
  StartOptions options = StartOptionsOf(StartScenario::Start);
  options.console = true;
  const StartResult r = RunStart(options);
  EXPECT_EQ(r.errors, 0) << r.firstError;
  const std::vector<std::string> texts = StartTexts(r);
  ExpectStartLinesInOrder(
      texts, {"map: map frame start-up", "boot: script load over", "modules: added Battle",
              "modules: added Map", "map: home scene loaded: 48 x 48 plain, logic grid 144 x 144, 3 atlas(es)",
              "map: visited home scene made", "map: stage scene loaded: 60 x 60 staggered, 4 atlas(es), with its view",
              "ui: open UI_LoginPanelNew", "map: stage scene config loaded",
              "map: home scene config loaded", "login: entered as player 920077", "game: entered",
              "map: stage scene entering locally",
              "map: home: the map camera on", "map: home scene entering from the server",
              "game: home map entered", "game: stage map entered",
              "popups: played TaskGameUpgrade type = PlayerUpgrade IsPlaying = True"});
  ExpectStartLinesInOrder(texts, {"modules: added Battle", "battle: battle data loaded: 12 units, 27 skills, 1 scenes",
                                  "game: entered", "battle: the battle module is on"});
  for (const std::string& text : texts) EXPECT_FALSE(text.starts_with("map: pass ")) << text;
  EXPECT_EQ(MapMain::Instance(), nullptr);
  EXPECT_EQ(MapMain::MapModule, nullptr);
  EXPECT_EQ(dynamic_cast<const MapFrameMapPort*>(MapPort::Get().get()), nullptr);
  ExpectStartLeftNothingInstalled(factory);
}

TEST_F(StartCommandTest, TheConsoleStartReportsItsModulesAndPopupsInTheJson) {
  StartOptions options = StartOptionsOf(StartScenario::Quit);
  options.console = true;
  CommandOutput out(true);
  EXPECT_EQ(RunStartCommand(options, out), 0);
  const nlohmann::json& json = out.Json();
  // Every line the console filed reached "All" as well.
  const nlohmann::json& console = json["console"];
  ASSERT_GE(console.size(), 2u) << console.dump();
  EXPECT_EQ(console[0]["tag"], "All");
  size_t tagged = 0;
  for (size_t i = 1; i < console.size(); ++i) tagged += console[i]["count"].get<size_t>();
  EXPECT_EQ(console[0]["count"].get<size_t>(), tagged);
  EXPECT_GT(tagged, 0u);
  EXPECT_FALSE(ConsoleMain::Enabled.load()) << "the console goes off with the run";
  EXPECT_EQ(json["modules"], nlohmann::json({"Battle", "Map", "Func", "RedDot"}));
  ASSERT_EQ(json["popups"].size(), 1u);
  EXPECT_TRUE(json["popups"][0].contains("finished"));
  EXPECT_EQ(json["dots"], nlohmann::json::parse(R"([{"element": "BagButton", "types": [2], "shown": false},
                                                    {"element": "MailButton", "types": [1], "shown": true}])"));
  // The scenario still follows the entry into the game.
  EXPECT_TRUE(json["quit"].get<bool>());
  EXPECT_FALSE(json.contains("tree"));
  ExpectStartLeftNothingInstalled(factory);
  ExpectStartLeftNoGameHooks();
}

// A resource folder with the channel file, the start-up panels and the
// given entry script.
std::filesystem::path StartFaultyFolder(const CommonLang::testing::TempDir& dir, const std::string& mainText) {
  const std::filesystem::path bundled = std::filesystem::path(TOLVANE_TESTDATA) / "app" / "res";
  const std::filesystem::path root = dir.Path() / "res";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "Config");
  std::filesystem::create_directories(root / "LuaScripts" / "Main");
  std::filesystem::copy_file(bundled / "Config" / "channel_list.json", root / "Config" / "channel_list.json");
  for (const char* panels : {"Prefabs", "QueryTip", "Templates"})
    std::filesystem::copy(bundled / panels, root / panels, std::filesystem::copy_options::recursive);
  std::ofstream(root / "LuaScripts" / "Main" / "Main.lua") << mainText;
  return root;
}

std::string StartFailureOf(const StartOptions& options) {
  try {
    RunStart(options);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no failure";
}

TEST_F(StartCommandTest, AStartThatCannotGoOnFailsWithOneReason) {
  const CommonLang::testing::TempDir dir;
  StartOptions options;
  options.resources = StartFaultyFolder(dir, "error('no data centre')\n");
  const std::string failure = StartFailureOf(options);
  EXPECT_NE(failure.find("the first load stopped: ResMain.FastResLoading: LuaError: Main/Main.lua:1: no data centre"),
            std::string::npos)
      << failure;
  ExpectStartLeftNothingInstalled(factory);
  // An entry script that never ends its load leaves the panel unopened.
  options.resources = StartFaultyFolder(dir, "print('waiting for ever')\n");
  const std::string stuck = StartFailureOf(options);
  EXPECT_EQ(stuck.rfind("the login panel did not open within 2000 frames; last ", 0), 0u) << stuck;
  ExpectStartLeftNothingInstalled(factory);
  options.resources = "/nonexistent/tolvane/res";
  EXPECT_EQ(StartFailureOf(options), "no resource folder /nonexistent/tolvane/res");
  EXPECT_THROW(ParseStartScenario("nap"), std::invalid_argument);
  EXPECT_EQ(ParseStartScenario("long-pause"), StartScenario::LongPause);
}

}  // namespace
}  // namespace tolvane

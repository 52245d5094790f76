// The main panel, its hiding list and the battle state, the sub-panels on
// a reload, the shared bars borrowed and given back, and the transition
// panel's open, close and reverse.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "account/data_main.h"
#include "base/tests/support/temp_dir.h"
#include "config/lang_text.h"
#include "frame/game_event_manager.h"
#include "frame/game_module_mgr.h"
#include "frame/lua_script.h"
#include "frame/ports/main_panel_port.h"
#include "frame/ports/map_port.h"
#include "game_utils/fun.h"
#include "game_utils/ports/camera_ports.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_type_registry.h"
#include "resources/resource_manager.h"
#include "ui/manager/ui_manager.h"
#include "ui/manager/ui_tools_lua_types.h"
#include "ui/panels/main_panel_lua_types.h"
#include "ui/panels/effect_params.h"
#include "ui/panels/panel_cutscenes_ui.h"
#include "ui/panels/prayer_altar_renderer.h"
#include "ui/panels/panel_main_bottom.h"
#include "ui/panels/ui_main_panel.h"
#include "ui/panels/ui_player_base_info.h"
#include "ui/panels/ui_player_economy.h"
#include "ui/ports/ui_bars_port.h"
#include "ui/ports/ui_screen_ports.h"
#include "ui/tests/support/ui_manager_world.h"

namespace {

namespace fs = std::filesystem;
using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using Strings = std::vector<std::string>;

// `extra` goes straight behind the LuaScript entry, so it must be empty or begin with a comma to
// keep the JSON valid. Every form runs the same UI/ToolsForm script, whose noted calls the tests
// read.
std::string PanelForm(const std::string& name, const std::string& extra) {
  return R"({"name": ")" + name + R"(", "ui": true, "sizeDelta": [1080, 1920],
    "components": [{"type": "LuaScript", "params": {"LuaScriptPath": "UI/ToolsForm"}})" + extra + "]}";
}

// Stands for the battle screen; setting `shown` is enough to make the main panel believe that a
// battle is on view.
class PanelBattle final : public IUIBattleScreenPort {
 public:
  bool shown = false;
  bool IsShow() const override { return shown; }
};

// Starts on no map, so a reload refreshes a sub-panel only after a test has chosen one.
class PanelMap final : public IMapPort {
 public:
  MapTypeEnum shown = MapTypeEnum::None;
  MapTypeEnum CurrentShowMap() const override { return shown; }
};

UiTestSupport::WorldSettings PanelSettings(const fs::path& builtins) {
  UiTestSupport::WorldSettings s;
  s.builtins = builtins;
  return s;
}

// The panel's state is static and its forms note their calls in a Lua table. The fixture supplies
// the templates, records script calls and events, and takes down what it installed so the next
// test starts from nothing.
class MainPanelTest : public ::testing::Test {
 protected:
  MainPanelTest() : w(PanelSettings(builtins.Path())) {
    // The panel is opened by name from the local folder, so both templates must lie there under
    // these paths before the first Show.
    UiTesting::WriteTemplateFile(w.folder.Path() / "Prefabs/UI/UI_MainPanel.asset",
                                 PanelForm("UI_MainPanel", R"(, {"type": "UI_MainPanel"})"));
    UiTesting::WriteTemplateFile(w.folder.Path() / "Prefabs/UI/UI_HorseRaceLamp.asset",
                                 PanelForm("UI_HorseRaceLamp", ""));
    ResourceManager::SetLocalFolder(w.folder.Path());
    // Runs ahead of any form: the forms' script needs the module and both tables to note what
    // happens to it.
    w.lua->DoString("require('UI.ToolsForms') ToolsShown = {} ToolsCalls = {}");
    UIBattleScreenPort::Install(battle);
    MapPort::Install(map);
    // One tag covers all four events, so a single call in the destructor removes them. The
    // handlers hold `this` and must not outlive the fixture.
    for (const char* key : {"UI_MainPanelHide", "UI_MainPanelVisible", "CutscenesUIShow", "CutscenesUIHide"})
      GameEventManager::RegistEvent(key, "PanelTest",
                                    [this](const std::string& k, const GameEventManager::EventArgs&) {
                                      events.push_back(k);
                                    });
  }
  ~MainPanelTest() override {
    GameEventManager::UnRegistByTag("PanelTest");
    UI_MainPanel::TEST_Reset();
    PanelCutscenesUI::TEST_Reset();
    DataMain::ResetMainUI = nullptr;
    UIBattleScreenPort::Reset();
    MapPort::Reset();
    UIBarsPort::Reset();
    UIBarsHome::Reset();
    BattleCameraPort::Reset();
    // Some tests lower this to 0 to get the log lines they check.
    Fun::NoticeLv = 4;
  }

  // Opens the panel and forgets what that noted.
  void OpenPanel() {
    // The load ends in the pass below, not in this call.
    UI_MainPanel::Show(false, "", [] {});
    w.Pass();
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(UI_MainPanel::mainPanel);
    Calls();
    events.clear();
  }
  bool PanelActive() { return UI_MainPanel::mainPanel->GetSceneObject().ActiveSelf(); }
  // Reads the noted calls and empties the table, so each check sees only what happened since the
  // one before. A bare call is used to throw away setup noise. Lua lists count from 1.
  Strings Calls() {
    Strings calls;
    const int n = std::stoi(w.Eval("#ToolsCalls"));
    for (int i = 1; i <= n; ++i) calls.push_back(w.Eval("ToolsCalls[" + std::to_string(i) + "]"));
    w.lua->DoString("ToolsCalls = {}");
    return calls;
  }
  // Two frames go by first, so that events not yet delivered can arrive; then the list is handed
  // over and emptied.
  Strings Events() {
    w.Step(2);
    return std::exchange(events, {});
  }
  // The tag marks which sub-panel noted a call, as in "OnReload home". The object is left inactive
  // so a test can see whether the main panel switched it on.
  Handle<LuaScript> SubPanel(const std::string& tag) {
    Handle<SceneObject> obj = w.runtime.CreateObject("Sub_" + tag);
    Handle<LuaScript> script = obj->AddComponent<LuaScript>();
    script->Initialize("UI/ToolsForm");
    script->setParam("Tag", CommonLang::Dyn(tag));
    obj->SetActive(false);
    return script;
  }

  // Declared before the world, whose construction takes this folder's path.
  CommonLang::testing::TempDir builtins;
  UiTestSupport::UIManagerWorld w;
  std::shared_ptr<PanelBattle> battle = std::make_shared<PanelBattle>();
  std::shared_ptr<PanelMap> map = std::make_shared<PanelMap>();
  Strings events;
};

// The second Show arrives while the first is still loading and must not load another panel;
// startLoad guards that. Opening the panel also opens the marquee, which accounts for the second
// OnShow.
TEST_F(MainPanelTest, TheFirstShowOpensThePanelAndTheMarqueeOnce) {
  UI_MainPanel::Show(false, "", [] {});
  UI_MainPanel::Show(false, "", [] {});
  EXPECT_TRUE(UI_MainPanel::startLoad);
  EXPECT_FALSE(UI_MainPanel::CanShow);
  w.Pass();
  EXPECT_EQ(Calls(), (Strings{"OnShow", "OnShow"}));  // the panel, then the marquee
  EXPECT_EQ(w.Eval("type(ToolsShown[1].LoadFinishCallback)"), "function");
  EXPECT_TRUE(UI_MainPanel::horseRaceLampPanel);
  const Strings bottom = UiTestSupport::UIManagerWorld::ChildNames(w.Layer("BottomLayer"));
  EXPECT_EQ(std::count(bottom.begin(), bottom.end(), "UI_MainPanel"), 1);
  // The marquee is already open, so asking again makes no new form and no script call.
  UI_MainPanel::OnPlayHorseRaceLamp();
  w.Pass();
  EXPECT_EQ(Calls(), Strings{});
  // The panel's creation installs the reset hook's target and lets the
  // form manager's passes run.
  ASSERT_TRUE(DataMain::ResetMainUI);
  DataMain::ResetMainUI();
  EXPECT_EQ(Calls(), Strings{"ResetMainUI"});
}

// Each Hide puts its name on a list and a Show takes its name off; the panel returns when the list
// is empty. Showing with an empty name skips the list but leaves it as it is.
TEST_F(MainPanelTest, ThePanelReturnsOnlyWhenNoHidingNameRemains) {
  OpenPanel();
  struct Step {
    bool hide;
    const char* name;
    bool active;
  };
  // In the third row the names from the second still count. Hide("") lists nothing, Show("B")
  // leaves A behind and the panel stays down, and Show("A") brings it back. A was hidden twice,
  // yet one Show is enough.
  const std::vector<Step> steps = {
      {true, "A", false},  {true, "B", false}, {false, "A", false}, {false, "B", true},
      {true, "A", false},  {true, "A", false}, {true, "B", false},  {false, "", true},  // empty: list not read
      {true, "", false},   {false, "B", false}, {false, "A", true},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    const Step& s = steps[i];
    if (s.hide)
      UI_MainPanel::Hide(s.name);
    else
      UI_MainPanel::Show(false, s.name, nullptr);
    EXPECT_EQ(PanelActive(), s.active);
  }
  EXPECT_EQ(UI_MainPanel::catchLayers, Strings{});
  UI_MainPanel::Hide("UI_Chat");
  EXPECT_EQ(Calls().back(), "OnDisable");
  // The loop hid and showed the panel many times without a frame passing, yet a single event
  // arrives, the one for the last change.
  EXPECT_EQ(Events(), Strings{"UI_MainPanelHide"});
  EXPECT_FALSE(UI_MainPanel::IsShow);
}

// Two different checks are covered: an enabled battle camera makes Show return before it touches
// any state, while a visible battle screen keeps a loaded panel down unless the first argument is
// true.
TEST_F(MainPanelTest, ABattleKeepsThePanelDownUnlessTheShowSkipsIt) {
  // An enabled battle camera stops the show before anything else.
  Handle<SceneObject> cameraObject = w.runtime.CreateObject("BattleCamera");
  BattleCameraPort::BattleCamera = cameraObject->AddComponent<Platform::Engine::Camera>();
  // With the level at 0 the panel's log lines get through, so an empty log shows that Show left
  // before its first line.
  Fun::NoticeLv = 0;
  Platform::Engine::LogCapture log;
  UI_MainPanel::Show(false, "", nullptr);
  EXPECT_FALSE(UI_MainPanel::startLoad);
  EXPECT_TRUE(UI_MainPanel::CanShow);
  EXPECT_EQ(log.Lines(), Strings{});
  // While the camera is there the panel cannot open at all.
  BattleCameraPort::Reset();
  OpenPanel();
  // Proves that the capture does receive lines, so the empty log above means something.
  EXPECT_FALSE(log.Lines().empty());

  Handle<LuaScript> home = SubPanel("home");
  Handle<LuaScript> stage = SubPanel("stage");
  UI_MainPanel::SetPlayerHomePanel(home);
  UI_MainPanel::SetPlayerStagePanel(stage);
  // An empty name adds nothing to the list, so only the battle can keep the panel down below.
  UI_MainPanel::Hide("");
  battle->shown = true;
  UI_MainPanel::Show(false, "", nullptr);
  EXPECT_FALSE(PanelActive());
  GameModuleMgr::RegisterType(w.runtime.Registry());
  GameModuleMgr* modules = w.runtime.CreateObject("Modules")->AddComponent<GameModuleMgr>().Get();
  modules->StartBattle();
  // Skipping the check shows the panel and also ends the battle in GameModuleMgr. The sub-panels
  // stay off because the battle screen is still up.
  UI_MainPanel::Show(true, "", nullptr);
  EXPECT_TRUE(PanelActive());
  EXPECT_FALSE(modules->IsInBattle());
  EXPECT_FALSE(home->GetSceneObject().ActiveSelf());
  battle->shown = false;
  // The panel is already active; this Show is what switches on both sub-panels.
  UI_MainPanel::Show(false, "", nullptr);
  EXPECT_TRUE(home->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(stage->GetSceneObject().ActiveSelf());
}

// Only the sub-panel of the map shown gets OnReload and is switched on. After it the main panel's
// own script runs ResetMainUI.
TEST_F(MainPanelTest, AReloadRefreshesTheSubPanelOfTheMapShownAndResetsThePanel) {
  OpenPanel();
  Handle<LuaScript> home = SubPanel("home");
  Handle<LuaScript> stage = SubPanel("stage");
  UI_MainPanel::SetPlayerHomePanel(home);
  UI_MainPanel::SetPlayerStagePanel(stage);
  // Drops what the sub-panels noted while they were set up.
  Calls();
  map->shown = MapTypeEnum::PlayerHome;
  // With the hook empty, the ResetMainUI noted below must come from the panel itself.
  DataMain::ResetMainUI = nullptr;
  UI_MainPanel::OnReloadData();
  EXPECT_EQ(Calls(), (Strings{"OnReload home", "ResetMainUI"}));
  EXPECT_TRUE(home->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(stage->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(UI_MainPanel::IsShow);
  EXPECT_EQ(Events(), Strings{"UI_MainPanelVisible"});

  // Leaves a name on the list, so the check further down shows that destroying the panel clears
  // it.
  UI_MainPanel::Hide("UI_Chat");
  UI_MainPanel::DestroyMainPanel();
  EXPECT_FALSE(UI_MainPanel::mainPanel);
  EXPECT_FALSE(UI_MainPanel::playerHomePanel);
  EXPECT_FALSE(UI_MainPanel::startLoad);
  EXPECT_FALSE(DataMain::ResetMainUI);
  EXPECT_TRUE(UI_MainPanel::catchLayers.empty());
  // The component goes away with the frame, and its destruction sets the bottom selection to 1.
  w.Step();
  EXPECT_EQ(UI_MainPanel::CurrentBottomSelect, 1);  // the component's destruction
}

// Form is the borrower; Home and InfoHome are the places the bottom and info bars return to.
// Economy has no such place of its own because it goes back to its parent, Info. The names in
// "params" refer to child objects.
const char* kPanelBars = R"({"name": "Bars", "objects": [
  {"name": "Form", "ui": true}, {"name": "Home", "ui": true}, {"name": "InfoHome", "ui": true},
  {"name": "Bottom", "ui": true,
   "components": [{"type": "LuaScript", "params": {"LuaScriptPath": "UI/ToolsForm"}},
                  {"type": "Panel_MainBottom", "params": {"maskImg": "mask"}}],
   "children": [{"name": "bg", "ui": true, "components": [{"type": "Canvas"}]},
                {"name": "infoLayer", "ui": true, "components": [{"type": "Canvas"}]},
                {"name": "mask", "ui": true, "components": [{"type": "Image"}]}]},
  {"name": "Info", "ui": true,
   "components": [{"type": "LuaScript", "params": {"LuaScriptPath": "UI/ToolsForm"}}, {"type": "UI_PlayerBaseInfo"}],
   "children": [{"name": "Economy", "ui": true,
     "components": [{"type": "LuaScript", "params": {"LuaScriptPath": "UI/ToolsForm"}},
                    {"type": "UI_PlayerEconomy", "params": {"img_bg_worker": "bg", "img_icon_worker": "icon",
                                                            "img_btn_worker": "btn", "txt_value_gold": "gold"}}],
     "children": [{"name": "bg", "ui": true, "components": [{"type": "Image"}]},
                  {"name": "icon", "ui": true, "components": [{"type": "Image"}]},
                  {"name": "btn", "ui": true, "components": [{"type": "Image"}]},
                  {"name": "gold", "ui": true, "components": [{"type": "LangText"}]}]}]}
]})";

class MainPanelBarsTest : public MainPanelTest {
 protected:
  // The base constructor has run by now, so the script tables exist. The step lets the new
  // components start, and the calls noted meanwhile are dropped.
  MainPanelBarsTest() {
    Platform::Engine::BuildObjects(w.runtime, Platform::Engine::ParseSceneDescription(kPanelBars));
    w.Step();
    Calls();
  }
  Transform& Obj(const char* name) { return w.runtime.FindObject(name)->GetTransform(); }
  Panel_MainBottom& Bottom() { return *Panel_MainBottom::instance; }
  // The object's own layer first, then its direct children. For the bottom bar that is four
  // numbers: the bar, bg, infoLayer and mask.
  std::vector<int32_t> Layers(Transform& t) {
    std::vector<int32_t> layers{t.GetSceneObject().GetLayer()};
    for (int32_t i = 0; i < t.ChildCount(); ++i) layers.push_back(t.GetChild(i)->GetSceneObject().GetLayer());
    return layers;
  }
  std::vector<int32_t> Orders() { return {Bottom().bgCanvas->GetSortingOrder(), Bottom().infoCanvas->GetSortingOrder()}; }
};

// Borrowing puts the bar and its children on layer 8 whichever flags are passed, and switches the
// mask off. With both flags true the canvases sort at 100 and 110, with both false at 7 and 8.
// Only ResetParent brings back layer 5 and the mask.
TEST_F(MainPanelBarsTest, TheBottomBarTakesTheBattleLayerAndComesBackWithOrWithoutAHome) {
  ASSERT_TRUE(Panel_MainBottom::instance);
  Bottom().ChangeParent(&Obj("Form"), true, true);
  ASSERT_TRUE(Bottom().maskImg && Bottom().bgCanvas && Bottom().infoCanvas);
  EXPECT_EQ(Bottom().GetTransform().GetParent().Get(), &Obj("Form"));
  EXPECT_EQ(Layers(Bottom().GetTransform()), (std::vector<int32_t>{8, 8, 8, 8}));
  EXPECT_EQ(Orders(), (std::vector<int32_t>{100, 110}));
  EXPECT_FALSE(Bottom().maskImg->IsEnabled());
  EXPECT_EQ(Calls(), Strings{"OnShow"});
  Bottom().ChangeParent(&Obj("Form"), false, false);
  EXPECT_EQ(Orders(), (std::vector<int32_t>{7, 8}));
  EXPECT_EQ(Layers(Bottom().GetTransform()), (std::vector<int32_t>{8, 8, 8, 8}));
  EXPECT_FALSE(Bottom().maskImg->IsEnabled());
  Calls();

  // Lets the line about the missing home through to the capture.
  Fun::NoticeLv = 0;
  Platform::Engine::LogCapture log;
  // With no home set, the layer, orders and mask are restored but the bar stays under Form, and
  // its script is not told.
  Bottom().ResetParent();
  EXPECT_EQ(Layers(Bottom().GetTransform()), (std::vector<int32_t>{5, 5, 5, 5}));
  EXPECT_EQ(Orders(), (std::vector<int32_t>{7, 8}));
  EXPECT_TRUE(Bottom().maskImg->IsEnabled());
  EXPECT_EQ(Bottom().GetTransform().GetParent().Get(), &Obj("Form"));
  const Strings lines = log.Lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("ResetParent  baseBottomTrans = null") != l.npos; }));
  EXPECT_EQ(Calls(), Strings{});

  UIBarsHome::baseBottomTrans = Platform::Engine::HandleOf(&Obj("Home"));
  Bottom().ResetParent();
  EXPECT_EQ(Bottom().GetTransform().GetParent().Get(), &Obj("Home"));
  // The script is called only when the bar really moves home: first OnShow, then the registration.
  EXPECT_EQ(Calls(), (Strings{"OnShow", "RigistBattlBackCallback"}));
}

// Borrowing moves the bar and switches off the three worker images and the gold text; giving it
// back reverses both. The script's listeners are cleared each way.
TEST_F(MainPanelBarsTest, TheEconomyBarHidesItsWorkerWidgetsWhileBorrowed) {
  UI_PlayerEconomy& economy = *UI_PlayerEconomy::instance;
  economy.ChangeParent(&Obj("Form"));
  EXPECT_EQ(economy.GetTransform().GetParent().Get(), &Obj("Form"));
  EXPECT_FALSE(economy.img_bg_worker->IsEnabled());
  EXPECT_FALSE(economy.img_btn_worker->IsEnabled());
  EXPECT_FALSE(economy.txt_value_gold->IsEnabled());
  EXPECT_EQ(Calls(), Strings{"ClearListener"});
  int clicked = 0;
  // The test script runs the callback as soon as it is registered, so one call makes one click.
  economy.RegistGoldClickCallback([&] { ++clicked; });
  EXPECT_EQ(clicked, 1);
  // A function missing from the script is skipped without an error, and the callback does not run.
  economy.RegistDiamondCloseCallback([&] { ++clicked; });  // the script has none
  EXPECT_EQ(clicked, 1);
  Calls();
  economy.ResetParent();
  // Its parent in the scene, not a place set through UIBarsHome.
  EXPECT_EQ(economy.GetTransform().GetParent().Get(), &Obj("Info"));
  EXPECT_TRUE(economy.img_icon_worker->IsEnabled());
  EXPECT_TRUE(economy.txt_value_gold->IsEnabled());
  EXPECT_EQ(Calls(), Strings{"ClearListener"});
}

// The form manager reaches the bars through a port that is installed when the main panel is
// created. Before that, closing every form leaves them where they were borrowed.
TEST_F(MainPanelBarsTest, ClosingEveryFormSendsTheBarsHomeOnceTheMainPanelExists) {
  UIBarsHome::baseBottomTrans = Platform::Engine::HandleOf(&Obj("Home"));
  UIBarsHome::baseInfoParent = Platform::Engine::HandleOf(&Obj("InfoHome"));
  Bottom().ChangeParent(&Obj("Form"), false, false);
  UI_PlayerBaseInfo::instance->ChangeParent(&Obj("Form"), false);
  UI_PlayerEconomy::instance->ChangeParent(&Obj("Form"));
  EXPECT_EQ(Calls(), (Strings{"OnShow", "Refresh false", "ClearListener"}));
  w.manager->CloseAllUIByExcludeMainUI(true);
  EXPECT_EQ(Bottom().GetTransform().GetParent().Get(), &Obj("Form"));  // no bars port yet

  // Creating the panel installs the port, so the same close call now has an effect.
  OpenPanel();
  w.manager->CloseAllUIByExcludeMainUI(true);
  EXPECT_EQ(UI_PlayerEconomy::instance->GetTransform().GetParent().Get(), &Obj("Info"));
  EXPECT_EQ(Bottom().GetTransform().GetParent().Get(), &Obj("Home"));
  EXPECT_EQ(UI_PlayerBaseInfo::instance->GetTransform().GetParent().Get(), &Obj("InfoHome"));
  // The calls show the order of return: the economy bar, then the bottom bar with its two calls,
  // then the player info.
  EXPECT_EQ(Calls(), (Strings{"ClearListener", "OnShow", "RigistBattlBackCallback", "Refresh true"}));
}

class CutscenesTest : public MainPanelTest {
 protected:
  CutscenesTest() {
    // This template goes into the built-in folder, unlike the main panel's. The world already
    // knows the path; the file only has to be there when the panel is first shown.
    UiTesting::WriteTemplateFile(builtins.Path() / "Prefabs/UI_Cutscenes.asset",
                                 R"({"name": "UI_Cutscenes", "ui": true, "components": [{"type": "Animator"}]})");
  }
  // Null while no panel exists, which the closing test relies on. Speed() below needs a panel.
  PanelCutscenesUI* Panel() { return PanelCutscenesUI::instance.Get(); }
  float Speed() { return Panel()->animator->GetSpeed(); }
  // The text is captured by value, so it is still there when the callback runs frames later.
  UIManager::Action Note(std::string what) {
    return [this, what] { log.push_back(what); };
  }
  Strings Log() { return std::exchange(log, {}); }
  Strings log;
};

// While the panel opens there is room for one callback, and a later Show replaces it. Once the
// opening is over, Show runs its callback inside the call. All three Shows raise a single event.
TEST_F(CutscenesTest, OpeningRunsTheLatestCallbackAndAnOpenPanelRunsNewOnesAtOnce) {
  PanelCutscenesUI::Show(Note("first"));
  PanelCutscenesUI::Show(Note("second"));
  ASSERT_NE(Panel(), nullptr);
  EXPECT_TRUE(PanelCutscenesUI::IsShow());
  EXPECT_EQ(Panel()->GetTransform().GetParent().Get(), &w.Layer("TopLayer"));
  w.Step(8);  // 0.25 s
  EXPECT_EQ(Log(), Strings{});
  // Twelve frames in all, 0.375 s: the opening is still running at 0.25 s and over by now.
  w.Step(4);
  EXPECT_EQ(Log(), Strings{"second"});
  EXPECT_TRUE(Panel()->isAnimationOver);
  PanelCutscenesUI::Show(Note("third"));
  EXPECT_EQ(Log(), Strings{"third"});
  EXPECT_EQ(Events(), Strings{"CutscenesUIShow"});
}

// A Show during the closing animation does not start a new panel but turns the running animation
// round. No hide event goes out, and no second show event.
TEST_F(CutscenesTest, AShowWhileClosingPlaysTheAnimationBackAndRunsTheNewCallback) {
  PanelCutscenesUI::Show(nullptr);
  w.Step(12);
  PanelCutscenesUI::Close();
  // Nine frames are 0.281 s, just past the wait.
  w.Step(9);  // past the 0.25 s wait: the closing animation runs
  EXPECT_EQ(Speed(), 1);
  EXPECT_EQ(Panel()->speedParam, -1);
  PanelCutscenesUI::Show(Note("back"));
  // The animator takes the sign that speedParam held, and speedParam flips for the next turn.
  EXPECT_EQ(Speed(), -1);
  EXPECT_EQ(Panel()->speedParam, 1);
  w.Step(12);
  EXPECT_EQ(Log(), Strings{"back"});
  ASSERT_NE(Panel(), nullptr);
  // Played back to its start, the animation is stopped, so it does not run on into closing.
  EXPECT_EQ(Speed(), 0);
  EXPECT_TRUE(Panel()->isStartClose);
  EXPECT_TRUE(PanelCutscenesUI::IsShow());
  EXPECT_EQ(Events(), Strings{"CutscenesUIShow"});
}

// Close waits, plays its animation and then destroys the object. CloseImm skips both, and a
// callback still waiting for the opening is dropped.
TEST_F(CutscenesTest, ClosingDestroysThePanelAfterItsAnimationAndCloseImmAtOnce) {
  PanelCutscenesUI::Show(nullptr);
  w.Step(12);
  // Kept so the test can see the object itself go, not only the static instance.
  Handle<SceneObject> obj = Platform::Engine::HandleOf(&Panel()->GetSceneObject());
  PanelCutscenesUI::Close();
  w.Step(9);
  EXPECT_NE(Panel(), nullptr);
  w.Step(12);
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_FALSE(PanelCutscenesUI::IsShow());
  EXPECT_FALSE(obj);
  EXPECT_EQ(Events(), (Strings{"CutscenesUIShow", "CutscenesUIHide"}));

  PanelCutscenesUI::CloseImm();  // no panel: nothing
  PanelCutscenesUI::Close();
  EXPECT_EQ(Events(), Strings{});
  PanelCutscenesUI::Show(Note("never"));
  obj = Platform::Engine::HandleOf(&Panel()->GetSceneObject());
  // The opening has not run a single frame, so "never" was still pending.
  PanelCutscenesUI::CloseImm();
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_FALSE(PanelCutscenesUI::IsShow());
  w.Step(12);
  EXPECT_FALSE(obj);
  EXPECT_EQ(Log(), Strings{});
  EXPECT_EQ(Events(), (Strings{"CutscenesUIShow", "CutscenesUIHide"}));
}

// The frame and the form manager know the panel only through this port, so each call is checked
// against the panel's static state.
TEST_F(MainPanelTest, TheFramesPortDrivesThePanelAndTheFormManagerSeesIt) {
  MainPanelPort::Install(UI_MainPanel::NewPort());
  const std::shared_ptr<IMainPanelPort> port = MainPanelPort::Get();
  port->Show(false, "", nullptr);
  w.Pass();
  ASSERT_TRUE(UI_MainPanel::mainPanel);
  port->OnReloadData();
  EXPECT_TRUE(port->IsShow());
  // The form manager has no flag of its own in play here: its answer changes with the port's Hide.
  EXPECT_TRUE(w.manager->MainPanelVisible());
  port->Hide("UI_Chat");
  EXPECT_FALSE(w.manager->MainPanelVisible());
  EXPECT_EQ(UI_MainPanel::catchLayers, Strings{"UI_Chat"});
  port->SetCurrentBottomSelect(3);
  EXPECT_EQ(UI_MainPanel::CurrentBottomSelect, 3);
  // The fixture's destructor does not reset this port, so the test has to.
  MainPanelPort::Reset();
}

// The results go into Lua globals because locals end with the chunk and Eval runs a new one. The
// name hidden by the script is listed and then removed just as it would be from C++.
TEST_F(MainPanelTest, ScriptsHideAndShowThePanelAndReadTheTransitionFlag) {
  OpenPanel();
  w.lua->DoString(
      "local P = Game.UI.UI_MainPanel\n"
      "P.Hide('UI_Chat')\n"
      "Listed = #P.catchLayers\n"
      "P.Show(false, 'UI_Chat', nil)\n"
      "Shown = P.mainPanel ~= nil and #P.catchLayers == 0\n"
      "Cut = Game.UI.PanelCutscenesUI.IsShow()\n");
  EXPECT_EQ(w.Eval("Listed"), "1");
  EXPECT_EQ(w.Eval("Shown"), "true");
  EXPECT_EQ(w.Eval("Cut"), "false");
  EXPECT_TRUE(PanelActive());
}

// PrayerAltarRenderer finds the script on its own object and offers it through a static instance,
// which empties as soon as the object is destroyed.
TEST_F(MainPanelTest, ThePrayerAltarRendererAndTheEffectParametersAreComponentsOfTheirObjects) {
  Handle<SceneObject> altar = w.runtime.CreateObject("PrayerAltarRenderer");
  Handle<LuaScript> script = altar->AddComponent<LuaScript>();
  altar->AddComponent<PrayerAltarRenderer>();
  EXPECT_EQ(PrayerAltarRenderer::instance->GetLuaScript(), script.Get());
  EXPECT_EQ(w.Eval("Game.UI.PrayerAltarRenderer.instance.LuaScript ~= nil"), "true");
  w.runtime.DestroyImmediate(altar.Get());
  EXPECT_FALSE(PrayerAltarRenderer::instance);

  Handle<SceneObject> effects = w.runtime.CreateObject("Effects");
  auto lottery = effects->AddComponent<AltarLotteryEffectParam>();
  auto hero = effects->AddComponent<NewHeroAnimationParam>();
  auto statue = effects->AddComponent<HomeStatueEffectParam>();
  auto smithy = effects->AddComponent<HomeSmithyEffectParam>();
  // Pairs of a component's field and the default it must have. A failure prints the index of the
  // pair, counted from 0.
  const std::vector<std::pair<float, float>> values = {
      {lottery->BottomMovePosY, -730},         {lottery->BGEndScale, 1.6f},  {lottery->WaitTime_13, 0.25f},
      {lottery->IceStartScale, 100},           {lottery->WhiteFadeTime_1, 10}, {lottery->WaitTime_23, 0.3f},
      {hero->NormalSkillPoxXValue_1, -300},    {hero->NormalNewScaleValue, 100}, {hero->MoveFinishWaitTime_4, 0},
      {hero->ChangeShakeScaleValue_1, 1.1f},   {statue->RefreshEffectInterval, 0.5f}, {smithy->FlyEndWaitTime, 2},
  };
  for (size_t i = 0; i < values.size(); ++i) EXPECT_FLOAT_EQ(values[i].first, values[i].second) << i;
  EXPECT_EQ(lottery->CardDropEase, 1);
  EXPECT_EQ(hero->UIScaleEase, 1);
  EXPECT_EQ(lottery->WhiteFadeValue_2.a, 1);
}

// The mask's rectangle is centred on its position. 200 by 100 at (10, 20) spans x from 10 - 100 =
// -90 to 110 and y from 20 - 50 = -30 to 70. With the width halved, x runs from -40 to 60 and y
// stays.
TEST_F(MainPanelTest, TheClientMaskWritesItsWorldCornersIntoTheEffectsBelowItAndFollowsItsSize) {
  // Bare has particles but no renderer, so there is no material to write to; the mask has to pass
  // over it.
  Platform::Engine::BuildObjects(w.runtime, Platform::Engine::ParseSceneDescription(R"({"name": "Mask", "objects": [
    {"name": "Clip", "ui": true, "sizeDelta": [200, 100], "components": [{"type": "ClientUIMask"}],
     "children": [{"name": "Fx", "components": [{"type": "ParticleSystem"}, {"type": "ParticleSystemRenderer"}]},
                  {"name": "Bare", "components": [{"type": "ParticleSystem"}]}]}]})"));
  auto& clip = dynamic_cast<Platform::Engine::RectTransform&>(w.runtime.FindObject("Clip")->GetTransform());
  clip.SetPosition({10, 20, 0});
  // No shader is needed: the material stores the four bounds by name. As it is set as the shared
  // material, the test reads the very object the mask writes to.
  auto material = std::make_shared<Platform::Engine::Material>(nullptr, "fx");
  clip.Find("Fx")->GetSceneObject().GetComponent<Platform::Engine::ParticleSystemRenderer>()->SetSharedMaterial(material);
  w.Step();
  auto bounds = [&] {
    return std::vector<float>{material->GetFloat("_MinX"), material->GetFloat("_MinY"), material->GetFloat("_MaxX"),
                              material->GetFloat("_MaxY")};
  };
  EXPECT_EQ(bounds(), (std::vector<float>{-90, -30, 110, 70}));
  clip.SetSizeDelta({100, 100});
  // The new size reaches the material with the next frame, not in SetSizeDelta.
  w.Step();
  EXPECT_EQ(bounds(), (std::vector<float>{-40, -30, 60, 70}));
}

}  // namespace

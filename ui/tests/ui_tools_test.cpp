// The UI tools: the parameter packs of the forms they open, the query
// dialog's close button, the maintenance and error-code notices, the
// function gotos with their parameter packs, the camera move of the
// function details and its restore action, the return to the main UI, and
// what scripts reach.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "account/reward_data.h"
#include "frame/game_event_manager.h"
#include "frame/lua_script.h"
#include "frame/ports/map_port.h"
#include "frame/ports/ui_tools_port.h"
#include "frame/ports/ui_base.h"
#include "game_utils/fun.h"
#include "game_utils/ports/camera_ports.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_type_registry.h"
#include "resources/ports/update_ui_port.h"
#include "resources/resource_manager.h"
#include "ui/manager/ui_manager.h"
#include "ui/manager/ui_manager_lua_types.h"
#include "ui/manager/ui_tools.h"
#include "ui/manager/ui_tools_lua_types.h"
#include "ui/panels/main_panel_lua_types.h"
#include "ui/panels/ui_main_panel.h"
#include "ui/ports/ui_bars_port.h"
#include "ui/ports/ui_screen_ports.h"
#include "ui/tests/support/ui_manager_world.h"

namespace {

using CommonLang::Str;
using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using Platform::Engine::Vector3;
using Strings = std::vector<std::string>;

// A form of the tools' tests: the generic script and a close button.
std::string ToolsTemplate(const std::string& name) {
  // The raw string is broken twice to put the name in. The nesting matters: the close button test
  // walks from the form to Container and then to closebtn, and needs a Button there.
  return R"({"name": ")" + name + R"(", "ui": true, "sizeDelta": [800, 600],
    "components": [{"type": "LuaScript", "params": {"LuaScriptPath": "UI/ToolsForm"}}],
    "children": [{"name": "Container", "ui": true, "sizeDelta": [800, 600],
      "children": [{"name": "closebtn", "ui": true, "sizeDelta": [80, 80], "components": [{"type": "Button"}]}]}]})";
}

// The goto hook's calls.
struct ToolsGoto {
  int32_t function = 0;
  // An absent pack and an empty one are different results, -1 against 0, and the goto test checks
  // both.
  int32_t packed = -1;  // the pack's entry count; -1: no pack
  bool callback = false;
  bool operator==(const ToolsGoto&) const = default;
};

// Answers ShowMap at once with a map type chosen by the test and ignores the one asked for. With
// no report set, the callback is not called, which stands for a map that does not come up.
class ToolsMapShow final : public IUIMapShowPort {
 public:
  std::optional<MapTypeEnum> report;
  void ShowMap(MapTypeEnum, std::function<void(MapTypeEnum)> shown) override {
    if (report) shown(*report);
  }
};

class ToolsMap final : public IMapPort {
 public:
  std::vector<bool> camera;
  void SetMapCameraEnabled(bool enabled) override { camera.push_back(enabled); }
};

// Queries answer from the public fields, while the actions go into one list, so a test checks
// their order as well as their presence. For instance a camera move to building 5 is logged as
// "camera 5".
class ToolsHome final : public IUIHomeMapPort {
 public:
  bool has = true;
  bool local = false;
  int64_t fishpond = 0;
  bool built = false;
  int64_t choice = 0;
  Strings calls;
  bool HasHomeMap() const override { return has; }
  bool IsLocalHome() const override { return local; }
  int64_t ChoiceBuildingUid() const override { return choice; }
  void CancelChoice(bool, bool) override { calls.push_back("cancel"); }
  void CameraMoveToFuncDetails(int64_t id) override { calls.push_back("camera " + std::to_string(id)); }
  void SetGuideBlocks(bool blocked) override { calls.push_back(blocked ? "block" : "unblock"); }
  float ViewTiledH() const override { return 1; }
  // Only building type 19 is answered with the fishpond's id; other types give 0, as if the home
  // had no such building.
  int64_t GetBuildingUidByType(int32_t type) const override { return type == 19 ? fishpond : 0; }
  // The output building is filled only on success. A caller that ignores the false result would
  // read whatever it held before.
  bool FindConstruction(int64_t uid, UIHomeBuilding& building) const override {
    if (!built) return false;
    building.instanceId = uid;
    building.centerPos = {10, 20, 0};
    return true;
  }
};

class ToolsNetError final : public Resource::IUpdateUi {
 public:
  Strings shown;
  void ShowNetError(const Str& title, const Str& content, const Str& okText, std::function<void()> okAction,
                    const Str& cancelText, std::function<void()> cancelAction, bool showClose) override {
    // The two actions are recorded only as present or absent, so the whole call fits one list of
    // strings and a single comparison covers the argument order.
    shown = {title.str(), content.str(), okText.str(), cancelText.str(),
             okAction ? "ok" : "-", cancelAction ? "cancel" : "-", showClose ? "close" : "-"};
  }
};

class UIToolsTest : public ::testing::Test {
 protected:
  // The forms must be written to disk before the folder is handed to the resource manager. After
  // that come the script's tables and the hooks: language lookups return the id as text, so a
  // notice can be matched by number, and gotos are recorded instead of opening anything.
  UIToolsTest() {
    for (const char* name : {"UI_CommonQuery", "UI_HomeEdit", "UI_HomeShops", "UI_EquipsSynthetic",
                             "UI_HomeEventRewards", "Panel_CommonRewards", "UI_TextTips", "UI_CommonNotice",
                             "UI_MainPanel", "UI_HorseRaceLamp", "UI_WriteMail"})
      Serve(name);
    ResourceManager::SetLocalFolder(w.folder.Path());  // takes in the templates just written
    w.lua->DoString("require('UI.ToolsForms') ToolsShown = {} ToolsCalls = {}");
    ConfigToolsHooks::GetLanguageValue = [](int32_t id) { return Str("lang " + std::to_string(id)); };
    // The pack is kept alive in lastPack after the goto returns, because some tests later call the
    // restore action stored inside it.
    UITools::ShowFormByFunc = [this](int32_t f, std::shared_ptr<UITools::UIParam> param, UITools::Action cb) {
      gotos.push_back({f, param != nullptr ? static_cast<int32_t>(param->args->size()) : -1, cb != nullptr});
      lastPack = param;
    };
  }
  // The hooks and ports are static, and the goto hook captures this fixture. They are reset here
  // so that no later test calls into a fixture that is gone or finds a port from this one.
  ~UIToolsTest() override {
    UITools::TEST_Reset();
    UI_MainPanel::TEST_Reset();
    ConfigToolsHooks::GetLanguageValue = nullptr;
    UIMapShowPort::Reset();
    MapPort::Reset();
    MapCameraPort::Reset();
  }

  void Serve(const std::string& name) {
    UiTesting::WriteTemplateFile(w.folder.Path() / "Prefabs/UI" / (name + ".asset"), ToolsTemplate(name));
  }
  // `expression` over F, the table of the last form shown.
  std::string Shown(const std::string& expression) {
    // The expression is wrapped in a function that is called at once with the last form's table,
    // so F is a plain parameter and leaves no global behind. Shown("F.Title") reads the Title of
    // the last entry, and a missing field comes back as the text "nil".
    return w.Eval("(function(F) return " + expression + " end)(ToolsShown[#ToolsShown])");
  }
  // The table grows by one entry for each form shown, so tests compare its length before and after
  // a call to tell whether a form came up.
  int Shows() { return std::stoi(w.Eval("#ToolsShown")); }
  UIManager::GameObject Form(const char* layer, const std::string& name) { return w.FormIn(w.Layer(layer), name); }

  UiTestSupport::UIManagerWorld w;
  std::vector<ToolsGoto> gotos;
  std::shared_ptr<UITools::UIParam> lastPack;
};

TEST_F(UIToolsTest, EachFormGetsItsParametersOnceThenItsShowEvent) {
  struct Case {
    const char* form;
    bool mask;
    std::function<void()> open;
    // Each pair is a Lua expression over F and its expected text. This allows checks on values
    // that have no useful text, such as type(F.ConfirmCallback) for a function or a comparison
    // with nil for an object.
    std::vector<std::pair<std::string, std::string>> params;
  };
  auto rewards = RewardData::CreateRewardDataList();
  rewards->Add(std::make_shared<RewardData>());
  const Handle<Platform::Engine::Transform> target = Platform::Engine::HandleOf(&w.Layer("TopLayer"));
  // The two query cases differ in what stays empty: a missing action reaches the script as nil,
  // whereas the tip's button texts arrive as empty strings. ShowTip also takes the title before
  // the content, the other way round from ShowQuery.
  const std::vector<Case> cases = {
      {"UI_CommonQuery", true,
       [] {
         UITools::ShowQuery(Str("c"), [] {}, nullptr, Str("t"), 2, Str("ok"), Str("no"), true,
                            std::make_shared<CommonQueryExtraData>());
       },
       {{"F.Content", "c"}, {"F.Title", "t"}, {"F.ShowBtnType", "2"}, {"F.ConfirmTxt", "ok"}, {"F.CancelTxt", "no"},
        {"F.HideClose", "true"}, {"type(F.ConfirmCallback)", "function"}, {"F.CancelCallback", "nil"},
        {"F.ExtraData ~= nil", "true"}}},
      {"UI_CommonQuery", true, [] { UITools::ShowTip(Str("t"), Str("c"), nullptr, true); },
       {{"F.Content", "c"}, {"F.Title", "t"}, {"F.ShowBtnType", "1"}, {"F.ConfirmTxt", ""}, {"F.CancelTxt", ""},
        {"F.HideClose", "false"}, {"F.ConfirmCallback", "nil"}, {"F.ExtraData", "nil"}}},
      {"UI_HomeShops", true, [] { UITools::ShowVipShopsUI(); }, {{"F.SelectType", "1"}}},
      {"UI_EquipsSynthetic", false, [] { UITools::ShowEquipsSyntheticUI(3); }, {{"F.SelectType", "3"}}},
      {"UI_HomeEventRewards", true, [] { UITools::ShowHomelandEventRewards(5, 77, [](int64_t) {}); },
       {{"F.HomeRndEventsCfgID", "5"}, {"F.EventmentID", "77"}, {"type(F.ClickAction)", "function"}}},
      {"Panel_CommonRewards", false, [&] { UITools::ShowCommonReward(rewards); },
       {{"F.Rewards ~= nil", "true"}, {"F.IsCSharpList", "true"}, {"F.IsNotPlayAudio", "false"}, {"F.CloseCallback", "nil"}}},
      {"UI_TextTips", false,
       [&] { UITools::ShowTextTips(300, target, Str("a"), Str("b"), Str("m"), Vector3{1, 2, 3}, true); },
       {{"F.IsMulti", "true"}, {"F.Width", "300"}, {"F.Black", "a"}, {"F.Blod", "b"}, {"F.Medium", "m"},
        {"F.TargetTrans ~= nil", "true"}, {"F.Position ~= nil", "true"}}},
      {"UI_CommonNotice", false, [] { UITools::ShowCommonNotice(Str("T"), Str("D")); }, {{"F.Title", "T"}, {"F.Desc", "D"}}},
      {"UI_HomeEdit", false, [] { UITools::ShowHomeEditUI(true, [] {}); },
       {{"F.IsConstruction", "true"}, {"type(F.CloseCallback)", "function"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    const int before = Shows();
    c.open();
    w.Pass();
    // Exactly one new entry means the form was shown once. A second show event, for example one
    // run before and one after the parameters were set, would fail here.
    ASSERT_EQ(Shows(), before + 1);
    for (const auto& [field, value] : c.params) EXPECT_EQ(Shown(field), value) << field;
    const UIManager::GameObject form = Form("MiddleLayer", c.form);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->GetComponent<UIBase>()->UseMask, c.mask);
    // The form is closed before the next case because two cases open the same query form; each of
    // them starts without the parameters of the other on an open form.
    w.manager->CloseForm(c.form);
    w.Pass();
  }
  // The last case has already closed this form, so the call also shows that closing it again does
  // no harm.
  UITools::CloseHomeEditUI();
}

TEST_F(UIToolsTest, OnlyAQueryWithACancelActionRewiresItsCloseButton) {
  for (const bool withCancel : {false, true}) {
    SCOPED_TRACE(withCancel);
    Strings log;
    // The first show has no cancel action and so leaves the button as the template made it. The
    // test can then attach its own listener and see what the second show does to it.
    UITools::ShowQuery(Str("c"), nullptr, nullptr, Str("t"), 1, Str(""), Str(""), false, nullptr);
    w.Pass();
    const UIManager::GameObject form = Form("MiddleLayer", "UI_CommonQuery");
    ASSERT_TRUE(form);
    auto* button = form->GetTransform().Find("Container")->Find("closebtn")->GetSceneObject()
                       .GetComponent<Platform::Engine::Button>().Get();
    button->OnClick().AddListener([&] { log.push_back("own"); });
    // Shown again while open: the show callback runs on the same form.
    UITools::Action cancel;
    if (withCancel) cancel = [&] { log.push_back("cancel"); };
    UITools::ShowQuery(Str("c"), nullptr, cancel, Str("t"), 1, Str(""), Str(""), false, nullptr);
    w.Pass();
    button->Press();
    w.Pass();
    w.Step(20);
    // With a cancel action the log holds "cancel" alone, so the earlier listener was replaced and
    // not merely joined. Without one, the listener runs and the form stays open, since nothing
    // tied to this button closes it here.
    EXPECT_EQ(log, withCancel ? Strings{"cancel"} : Strings{"own"});
    EXPECT_EQ(w.manager->CheckUIOpen("UI_CommonQuery"), !withCancel);
    // In the round with a cancel action the form is closed by now and this changes nothing; in the
    // other round it clears the way for the next one.
    w.manager->CloseForm("UI_CommonQuery");
    w.Step(20);
  }
}

TEST_F(UIToolsTest, MaintenanceNoticesHideTheCloseControlForTheirCodesOnly) {
  struct Case {
    const char* name;
    std::function<void(UITools::Action)> call;
    const char* hideClose;  // null: nothing shown
  };
  // The same two codes are given to both error functions with opposite results: 700000000 counts
  // only for the game side and 101400000 only for the login side. The battle server case passes
  // false as its last argument, yet the close control is hidden.
  const std::vector<Case> cases = {
      {"maintain", [](UITools::Action cb) { UITools::ShowQuery_Maintain(cb, false); }, "false"},
      {"maintain hidden", [](UITools::Action cb) { UITools::ShowQuery_Maintain(cb, true); }, "true"},
      {"battle server", [](UITools::Action cb) { UITools::ShowQuery_GamepbError(700000000, cb, false); }, "true"},
      {"other game code", [](UITools::Action cb) { UITools::ShowQuery_GamepbError(101400000, cb, false); }, nullptr},
      {"account maintain", [](UITools::Action cb) { UITools::ShowQuery_LoginpbError(101400000, cb); }, "true"},
      {"other login code", [](UITools::Action cb) { UITools::ShowQuery_LoginpbError(700000000, cb); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = Shows();
    int confirmed = 0;
    c.call([&] { ++confirmed; });
    w.Pass();
    // For a code that is not the function's own, the form count must be unchanged, and there is
    // nothing to close or confirm.
    if (c.hideClose == nullptr) {
      EXPECT_EQ(Shows(), before);
      continue;
    }
    ASSERT_EQ(Shows(), before + 1);
    EXPECT_EQ(Shown("F.Content"), "lang 911020101");
    EXPECT_EQ(Shown("F.Title"), "lang 910030151");
    EXPECT_EQ(Shown("F.ShowBtnType"), "1");
    EXPECT_EQ(Shown("F.HideClose"), c.hideClose);
    EXPECT_EQ(Shown("F.CancelCallback"), "nil");
    // The confirm action is called from Lua as the form would do it, which shows that the native
    // callback went through the script table intact and runs once.
    w.lua->DoString("ToolsShown[#ToolsShown].ConfirmCallback()");
    EXPECT_EQ(confirmed, 1);
    w.manager->CloseForm("UI_CommonQuery");
    w.Step(20);
  }
}

TEST_F(UIToolsTest, TheFramesPortOpensTheQueryAndSeesTheUpgradeHook) {
  const std::shared_ptr<IUIToolsPort> port = UITools::NewPort();
  // A default Str() reaches the script as nil, unlike Str(""), which the forms test sees arrive as
  // an empty string.
  port->ShowQuery(Str("from the frame"), nullptr, nullptr, Str("t"), 1, Str(), Str(), false, nullptr);
  w.Pass();
  ASSERT_EQ(Shows(), 1);
  EXPECT_EQ(Shown("F.Content"), "from the frame");
  EXPECT_EQ(Shown("F.ConfirmTxt"), "nil");
  EXPECT_FALSE(port->HasShowUpgradePanel());
  int upgrades = 0;
  UITools::ShowUpgradePanel = [&](std::shared_ptr<AGameUpgradeParam>) { ++upgrades; };
  // The port was made before the hook was set and still sees it, so it looks at the hook on each
  // call and keeps no copy from its creation.
  EXPECT_TRUE(port->HasShowUpgradePanel());
  port->ShowUpgradePanel(nullptr);
  EXPECT_EQ(upgrades, 1);
}

TEST_F(UIToolsTest, TheMailFormGetsTheTypeAndReceiversOnItsObject) {
  // Stands in for the mail screen and keeps what it is given. The object's name is read inside
  // Show, which proves that the form already exists when the parameters are handed over.
  struct Mail final : IUIWriteMailPort {
    std::string form;
    int32_t type = -1;
    std::shared_ptr<std::map<int64_t, std::string>> receivers;
    void Show(Handle<SceneObject> obj, int32_t t, std::shared_ptr<std::map<int64_t, std::string>> r) override {
      form = obj->GetName();
      type = t;
      receivers = std::move(r);
    }
  };
  auto mail = std::make_shared<Mail>();
  UIWriteMailPort::Install(mail);
  auto receivers = std::make_shared<std::map<int64_t, std::string>>(std::map<int64_t, std::string>{{7, "Ana"}});
  UITools::ShowWriteMailPanel(2, receivers);
  w.Pass();
  // The port is removed as soon as the form has come up; the local pointer keeps the recorded
  // values for the checks.
  UIWriteMailPort::Reset();
  EXPECT_EQ(mail->form, "UI_WriteMail");
  EXPECT_EQ(mail->type, 2);
  // Shared pointers compare by address, so this asks for the very same map and not an equal copy.
  EXPECT_EQ(mail->receivers, receivers);
  EXPECT_TRUE(Form("MiddleLayer", "UI_WriteMail")->GetComponent<UIBase>()->UseMask);
}

TEST_F(UIToolsTest, TheConnectionErrorGoesToTheNetworkErrorPanel) {
  auto panel = std::make_shared<ToolsNetError>();
  const auto previous = Resource::UpdateUiPort::Install(panel);
  UITools::ShowError_Connect(Str("retry"), Str("quit"), [] {}, nullptr, true);
  // The earlier port goes back right after the call. The panel must therefore be told within
  // ShowError_Connect itself, as no frame is run in between. Title and content are the language
  // ids that the fixture's hook turned into text.
  Resource::UpdateUiPort::Install(previous);
  EXPECT_EQ(panel->shown, (Strings{"lang 910030151", "lang 911020011", "retry", "quit", "ok", "-", "close"}));
}

TEST_F(UIToolsTest, GotosPassTheFunctionIdAndTheirPack) {
  // Builds a pack of n script numbers from 0 upwards. Only the count matters to the recorder, but
  // the values are real ones, so the last check can send them through Lua and back.
  auto args = [](int n) {
    auto a = std::make_shared<std::vector<Platform::Lua::LuaRef>>();
    for (int i = 0; i < n; ++i) a->push_back(UITools::ToScriptValue(i));
    return a;
  };
  struct Case {
    const char* name;
    std::function<void()> call;
    ToolsGoto expected;
  };
  // The details functions share function id 1007. A null array must give no pack at all, while an
  // array of length 0 gives a pack with no entries; scripts can tell the two apart.
  const std::vector<Case> cases = {
      {"by function", [] { UITools::OnShowFormByFunc(7, [] {}); }, {7, -1, true}},
      {"goto without args", [] { UITools::ShowFuncGoto(7, nullptr, [] {}); }, {7, -1, true}},
      {"goto with an empty array", [&] { UITools::ShowFuncGoto(7, args(0), nullptr); }, {7, 0, false}},
      {"building function", [] { UITools::ShowBuildingFunctionUI(9); }, {9, -1, false}},
      {"details", [&] { UITools::ShowCommonFuncDetails(args(2)); }, {1007, 2, false}},
      {"details without args", [] { UITools::ShowCommonFuncDetails(nullptr); }, {1007, -1, false}},
      {"prepared, two entries", [&] { UITools::PrepareShowCommonFuncDetails(false, {}, args(2)); }, {1007, 2, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gotos.clear();
    c.call();
    EXPECT_EQ(gotos, std::vector<ToolsGoto>{c.expected});
  }
  // Two entries keep their values: no restore action is put in.
  ASSERT_NE(lastPack, nullptr);
  // lastPack comes from the last case, the prepared one. A restore action belongs at index 2, so a
  // pack of two has no place for it, and it must not be stretched to make one.
  EXPECT_EQ(UITools::ArgsFromScript(UITools::ArgsToScript(lastPack->args))->size(), 2u);

  // With no hook installed a goto does nothing, and neither the arguments nor the callback make it
  // fail.
  UITools::ShowFormByFunc = nullptr;
  gotos.clear();
  UITools::ShowFuncGoto(7, args(1), [] {});
  EXPECT_TRUE(gotos.empty());
}

TEST_F(UIToolsTest, TheDetailsMoveAndZoomTheMapCameraAndTheRestoreActionZoomsBack) {
  Handle<SceneObject> cameraObject = w.runtime.CreateObject("MapCamera");
  Handle<Platform::Engine::Camera> camera = cameraObject->AddComponent<Platform::Engine::Camera>();
  camera->SetOrthographic(true);
  camera->SetOrthographicSize(5);
  cameraObject->GetTransform().SetPosition({0, 0, -10});
  MapCameraPort::MapCamera = camera;
  // Three entries are the smallest pack with a slot at index 2. All of them start out empty, so a
  // valid entry there afterwards can only be the restore action.
  auto args = std::make_shared<std::vector<Platform::Lua::LuaRef>>(3);
  UITools::PrepareShowCommonFuncDetails(false, {3, 4, -10}, args);
  ASSERT_EQ(gotos, (std::vector<ToolsGoto>{{1007, 3, false}}));
  ASSERT_TRUE(lastPack->args->at(2).IsValid());
  // The move and the zoom take time, so the clock is run until both have arrived. The size grows
  // from 5 to 11.5 while x and y reach the given point.
  w.Step(16);
  const Vector3 at = cameraObject->GetTransform().GetPosition();
  EXPECT_FLOAT_EQ(at.x, 3);
  EXPECT_FLOAT_EQ(at.y, 4);
  EXPECT_FLOAT_EQ(camera->GetOrthographicSize(), 11.5f);
  // The action is called through the script reference, as the details form would do on closing.
  // Only the return of the size to 5 is checked, not the camera's position.
  lastPack->args->at(2).Call();
  w.Step(16);
  EXPECT_FLOAT_EQ(camera->GetOrthographicSize(), 5);
}

TEST_F(UIToolsTest, TheFishpondOpensTheHomeDetailsWithARestoreActionThatUnblocksTheMap) {
  struct Case {
    const char* name;
    bool has, local;
    int64_t fishpond;
    bool built;
    const char* log;  // null: none
    Strings calls;
    int32_t packed;  // -1: no goto
  };
  // The cases follow the order in which the entry gives up: no building id, no built construction,
  // no home map, then the two that act. The first two leave a log line and the third is silent. A
  // local home only cancels the choice and moves the camera; otherwise the map is blocked and the
  // details open with four entries.
  const std::vector<Case> cases = {
      {"no fishpond", true, false, 0, false, "Home Fishpond Not Found", {}, -1},
      {"not built", true, false, 5, false, "Home Fishpond DE Not Found ID: 5", {}, -1},
      {"no home map", false, false, 5, true, nullptr, {}, -1},
      {"local home", true, true, 5, true, nullptr, {"cancel", "camera 5"}, -1},
      {"home", true, false, 5, true, nullptr, {"cancel", "block"}, 4},
  };
  // The notice level is global. It is lowered to 0 so that the expected lines reach the log
  // capture, and set to 4 after the loop.
  Fun::NoticeLv = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto home = std::make_shared<ToolsHome>();
    home->has = c.has;
    home->local = c.local;
    home->fishpond = c.fishpond;
    home->built = c.built;
    UIHomeMapPort::Install(home);
    gotos.clear();
    Platform::Engine::LogCapture log;
    UITools::ShowHomeFishpond();
    const Strings lines = log.Lines();
    EXPECT_EQ(std::any_of(lines.begin(), lines.end(),
                          [&](const std::string& l) { return c.log != nullptr && l.find(c.log) != l.npos; }),
              c.log != nullptr);
    EXPECT_EQ(home->calls, c.calls);
    EXPECT_EQ(gotos.empty() ? -1 : gotos[0].packed, c.packed);
    // Without a goto there is no new pack, and lastPack may still hold an older one, so the
    // restore checks are skipped.
    if (c.packed < 0) continue;
    EXPECT_EQ(gotos[0].function, 1007);
    ASSERT_TRUE(lastPack->args->at(2).IsValid());
    // The home is not the map shown: the restore unblocks and drops the
    // selection.
    home->calls.clear();
    lastPack->args->at(2).Call();
    // The order counts: the map is unblocked first and the selection dropped second. The list was
    // emptied just before, so these calls come from the action alone.
    EXPECT_EQ(home->calls, (Strings{"unblock", "cancel"}));
  }
  Fun::NoticeLv = 4;
  UIHomeMapPort::Reset();
}

TEST_F(UIToolsTest, ToMainUIRunsTheMapsGotoOnlyForTheHomeAndStageMapsItIsTold) {
  struct Case {
    const char* name;
    std::optional<MapTypeEnum> report;
    std::vector<ToolsGoto> gotos;
  };
  // The home leads to function 1 and the stage to function 4, both with a callback and no pack. A
  // world map, or a map that does not report back, leads to none.
  const std::vector<Case> cases = {
      {"home", MapTypeEnum::PlayerHome, {{1, -1, true}}},
      {"stage", MapTypeEnum::PlayerStage, {{4, -1, true}}},
      {"world", MapTypeEnum::World, {}},
      {"no report", std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto shows = std::make_shared<ToolsMapShow>();
    shows->report = c.report;
    auto map = std::make_shared<ToolsMap>();
    UIMapShowPort::Install(shows);
    MapPort::Install(map);
    // A full-screen form is opened first so that there is something to leave. The gotos are
    // cleared after it, which leaves only those of ToMainUI to be counted.
    w.manager->ShowForm("UI_FullScreen");
    w.Pass();
    gotos.clear();
    UIManager::ToMainUI([] {});
    w.Pass();
    EXPECT_EQ(gotos, c.gotos);
    // The map camera is switched on exactly once, and only together with a goto. Closing the form
    // and having the main panel up are expected in all four cases, whatever the map reports.
    EXPECT_EQ(map->camera, c.gotos.empty() ? std::vector<bool>{} : std::vector<bool>{true});
    EXPECT_FALSE(w.manager->CheckUIOpen("UI_FullScreen"));
    EXPECT_TRUE(UI_MainPanel::mainPanel);
  }
}

TEST_F(UIToolsTest, ScriptsSetTheBarsHomeNodesOnTheFormManager) {
  auto& state = w.lua->LuaEnv();
  Transform& home = w.Layer("TopLayer");
  state.SetField(state.Globals(), "H", [&](lua_State* L) { Platform::Lua::Push(L, Platform::Engine::HandleOf(&home)); });
  // The script writes to the form manager, but the values land in the static UIBarsHome, which is
  // where the native side reads them. The getter is then asked from Lua too, so both directions
  // are covered.
  w.lua->DoString("local M = Game.UI.UIManager.Instance M.baseBottomTrans = H M.baseInfoParent = H");
  EXPECT_EQ(UIBarsHome::baseBottomTrans.Get(), &home);
  EXPECT_EQ(UIBarsHome::baseInfoParent.Get(), &home);
  EXPECT_EQ(w.Eval("Game.UI.UIManager.Instance.baseInfoParent ~= nil"), "true");
  // The fixture's destructor does not reset these nodes, and they point into this test's layers,
  // so it is done here.
  UIBarsHome::Reset();
}

TEST_F(UIToolsTest, ScriptsInstallTheGotoHookAndCallTheEntries) {
  // The fixture's recorder is taken out first. The hook found set further down can then only be
  // the one the script assigned.
  UITools::ShowFormByFunc = nullptr;
  // The hook and the entries meet in the middle: the script's table becomes a native pack and
  // returns to a script function as param.args, with its count in n. Three values and a function
  // give "12 3 true", and two nils give "12 none false", so nil becomes a missing pack and not an
  // empty one.
  w.lua->DoString(
      "local T = Game.UI.UITools\n"
      "T.ShowFormByFunc = function(f, param, cb)\n"
      "  Got = tostring(f) .. ' ' .. (param and tostring(param.args.n) or 'none') .. ' ' .. tostring(cb ~= nil)\n"
      "end\n"
      "T.ShowFuncGoto(12, {1, 2, 3}, function() end)\n"
      "A = Got\n"
      "T.ShowFuncGoto(12, nil, nil)\n"
      "B = Got\n");
  EXPECT_EQ(w.Eval("A"), "12 3 true");
  EXPECT_EQ(w.Eval("B"), "12 none false");
  ASSERT_TRUE(UITools::ShowFormByFunc);

  std::vector<int32_t> keys;
  GameEventManager::RegistEvent("ChangeMainPanel", "ToolsTest",
                                [&](const std::string&, const GameEventManager::EventArgs& a) {
                                  keys.push_back(static_cast<int32_t>((*a)[0].Signed()));
                                });
  // Both calls come before the clock moves, and the listener hears only the 3. The event is sent
  // later, with the last value asked for, so a request that is replaced in time is not seen.
  w.lua->DoString("Game.UI.UITools.ChangeMainPanel(2) Game.UI.UITools.ChangeMainPanel(3)");
  w.Step(2);
  EXPECT_EQ(keys, std::vector<int32_t>{3});
  // The listener writes to a local list by reference, so it has to be unregistered before the test
  // returns.
  GameEventManager::UnRegistByTag("ToolsTest");
}

}  // namespace

namespace {

// The types of the manager, the tools and the main panel all go into one registry before
// RegisterAll, and none may hide the members of another. Only the type of each entry is asked for
// and nothing is called, so the test needs no UI world.
TEST(UIToolsLuaTest, TheFormManagersClassGetsToMainUIBesideTheTools) {
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::RegisterBaseLuaTypes(registry);
  Platform::Lua::RegisterEngineLuaTypes(registry);
  RegisterUiManagerLuaTypes(registry);
  RegisterUiToolsLuaTypes(registry);
  RegisterMainPanelLuaTypes(registry);
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
  registry.RegisterAll(state.State());
  EXPECT_EQ(state.ToText(state.DoString("return type(Game.UI.UIManager.ToMainUI)", "t").at(0)), "function");
  EXPECT_EQ(state.ToText(state.DoString("return type(Game.UI.UITools.ShowQuery_Maintain)", "t").at(0)), "function");
}


}  // namespace

// The UI layer's script hooks, one row per owner: each is installed from
// Lua as a script does, then the native path that calls it runs, and the
// row checks what the script got and what the native side did with its
// answer. Also the drop flight's native entry reached from a script.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "account/reward_data.h"
#include "frame/lua_env_manager.h"
#include "platform/engine/camera.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "support/ui_reward_world.h"
#include "ui/manager/ui_tools.h"
#include "ui/panels/panel_uploading.h"
#include "ui/panels/start_panel_support.h"
#include "ui/ports/reward_ports.h"
#include "ui/rewards/panel_rewards_comp.h"

namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;

// The template that the UIManager row serves as the login renderer. Its sole component is a
// LuaScript that names a script path, so the object that arrives is a script-driven one.
constexpr const char* kUiHookLoginRenderer = R"({"name": "LoginRenderer",
  "components": [{"type": "LuaScript", "params": {"LuaScriptPath": "UI/UI_MainPanel"}}]})";

// Each test gets its own world, with a map root and camera for the flight's port and a "Bag" under
// BottomLayer that scripts look up by name. rw is declared first so that it is destroyed last,
// after the handles that point into its runtime.
class UiScriptHooksTest : public ::testing::Test {
 protected:
  UiScriptHooksTest() {
    // The world may already have registered the panel's components, so they are added only when
    // the lookup finds none.
    if (w().runtime.Registry().Find("PanelUploading") == nullptr)
      RegisterStartUpPanelComponents(w().runtime.Registry());
    mapRoot = w().runtime.CreateObject("MapUIRoot");
    camera = w().runtime.CreateObject("MapCamera")->AddComponent<Platform::Engine::Camera>();
    RewardMapPort::Connect(Platform::Engine::HandleOf(&mapRoot->GetTransform()), camera);
    UIRewardItemFlyEffectComp::InitlizeEffectPath();
    bag = w().runtime.CreateUIObject("Bag", &w().Layer("BottomLayer"));
  }
  // The hooks, the panel instance and the map port are static and would outlive the test. This
  // body runs before the members are destroyed, so a hook lets go of its Lua function while rw
  // still stands, and the next test starts with empty hooks.
  ~UiScriptHooksTest() override {
    UIManager::LoginRenderBindRawImg = nullptr;
    UITools::ShowStageEventChoiceReward = nullptr;
    PanelUploading::instance = nullptr;
    RewardMapPort::Disconnect();
  }
  UiTesting::UiFixtureWorld& w() { return rw.world; }
  void Run(const std::string& chunk) { w().lua->DoString(chunk); }
  // Gives the first flight whose IsActive is set, or an empty handle when none is flying. Callers
  // test the handle both ways: a flight was started, or a flight was stopped.
  Handle<UIRewardItemFlyEffectComp> ActiveFlight() {
    for (const auto& f : w().runtime.FindObjectsOfType<UIRewardItemFlyEffectComp>())
      if (f->IsActive) return f;
    return {};
  }

  UiRewardTesting::RewardWorld rw;
  Handle<SceneObject> mapRoot;
  Handle<Platform::Engine::Camera> camera;
  Handle<SceneObject> bag;
};

// The rows share one world and one script state and run in order, so globals and objects from an
// earlier row are still there in a later one. The expressions therefore use a different global per
// row.
TEST_F(UiScriptHooksTest, EachOwnersHookInstalledFromLuaServesItsNativeCaller) {
  struct Row {
    const char* owner;
    const char* install;                 // the script's side
    std::function<void()> drive;         // the native path
    const char* expression;              // what the script saw, as it reports it
    const char* expected;
    std::function<void()> nativeChecks;  // what the native side did with the answer
  };
  // Declared outside the rows because the lambdas capture them by reference: a row's drive fills
  // the handle, and it must still be valid when nativeChecks reads it.
  Handle<PanelUploading> panel;
  Handle<Panel_RewardsComp> rewards;
  const std::vector<Row> rows = {
      {"UIManager",
       "Game.UI.UIManager.LoginRenderBindRawImg = function(img) boundTo = img.gameObject.name end",
       [&] {
         w().ServeTemplate("Prefabs/UI/Login/LoginRenderer", kUiHookLoginRenderer);
         Handle<SceneObject> root = w().runtime.CreateUIObject("PanelUploading", &w().Layer("TopLayer"));
         // This name is what the hook reports back through img.gameObject.name, which ties the
         // image handed to Lua to the one assigned to loginRawImg below.
         Handle<SceneObject> raw = w().runtime.CreateUIObject("RawImage", &root->GetTransform());
         panel = root->AddComponent<PanelUploading>();
         panel->loginRawImg = raw->AddComponent<Platform::Engine::Image>();
         panel->Show(std::string(), false);
         w().Step(2);  // the renderer's template arrives
       },
       "boundTo", "RawImage", [] {}},
      {"UITools", "Game.UI.UITools.ShowStageEventChoiceReward = function(id, choice) shown = id .. ':' .. choice end",
       [] { UITools::ShowStageEventChoiceReward(3107, 2); }, "shown", "3107:2", [] {}},
      {"UIRewardItemFlyEffectComp",
       "asked = 0\n"
       "local bag = Game.UI.UIManager.Instance.BottomLayer:Find('Bag')\n"
       "Game.UI.UIRewardItemFlyEffectComp.PlayUIRewardItemFlyEffectCompLua(1, bag, 0, 0, 0, false,\n"
       "  function() asked = asked + 1; return true end)",
       [&] {
         // A failed ASSERT returns from this lambda alone, so the row's later checks would still
         // run.
         ASSERT_TRUE(ActiveFlight());
         w().Step(3);  // the wait ends in the second frame; the check is asked in the third
       },
       "asked", "1",
       [&] {
         EXPECT_FALSE(ActiveFlight()) << "the script's true stops the flight";
         // The stopped flight is kept for reuse rather than lost: the idle count is one after the
         // single flight of this test.
         EXPECT_EQ(UIRewardItemFlyEffectComp::IdleFlights(), 1u);
       }},
      {"Panel_RewardsComp", "",
       [&] {
         Handle<SceneObject> obj = w().runtime.CreateUIObject("Panel_Rewards", &w().Layer("MiddleLayer"));
         rewards = obj->AddComponent<Panel_RewardsComp>();
         // The callback pushes one value, the panel's handle, and SetField stores it as the global
         // "panel".
         w().lua->LuaEnv().SetField(w().lua->LuaEnv().Globals(), "panel", [&](lua_State* L) {
           Platform::Lua::Marshal<Handle<Panel_RewardsComp>>::Push(L, rewards);
         });
         // This hook belongs to a panel object and not to a class, so it can be installed only
         // once the panel exists. That is why the row's install text is empty and the script runs
         // here.
         Run("panel:SetRefreshRewardsHandler(function(list) refreshed = #list; kept = list end)");
         RewardData::RewardList list = RewardData::CreateRewardDataList();
         for (int32_t id : {11, 12, 13}) {
           auto reward = std::make_shared<RewardData>();
           reward->ID = id;
           list->Add(reward);
         }
         rewards->RefreshRewards(list);
       },
       "refreshed", "3", [&] { EXPECT_EQ(rewards->showRewards->Count(), 3); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.owner);
    if (*row.install != '\0') Run(row.install);
    row.drive();
    // Eval gives text, so the numeric results are compared as "1" and "3".
    EXPECT_EQ(w().Eval(row.expression), row.expected);
    row.nativeChecks();
  }
}

TEST_F(UiScriptHooksTest, TheMapsFlightEntryIsReachableAndClearingAHookFromLuaRestoresTheDefault) {
  // This entry takes nil as its last argument, and the flight it starts has neither a reward check
  // nor a map object. The first argument, 2, comes back as the quality.
  Run("local bag = Game.UI.UIManager.Instance.BottomLayer:Find('Bag')\n"
      "Game.UI.UIRewardItemFlyEffectComp.PlayUIRewardItemFlyEffectComp(2, bag, 5, 6, 0, false, nil)");
  Handle<UIRewardItemFlyEffectComp> flight = ActiveFlight();
  ASSERT_TRUE(flight);
  EXPECT_EQ(flight->quality, 2);
  EXPECT_FALSE(flight->CheckRewardShow);
  EXPECT_FALSE(flight->mapObject);
  Run("Game.UI.UITools.ShowStageEventChoiceReward = function() end");
  // A Lua function makes the native hook non-empty, and reading the field back from Lua gives a
  // function again. Assigning nil empties the native side, which is the default that native
  // callers see.
  EXPECT_TRUE(UITools::ShowStageEventChoiceReward);
  EXPECT_EQ(w().Eval("type(Game.UI.UITools.ShowStageEventChoiceReward)"), "function");
  Run("Game.UI.UITools.ShowStageEventChoiceReward = nil");
  EXPECT_FALSE(UITools::ShowStageEventChoiceReward);
  // A replaced script state takes its class-wide hooks along.
  Run("Game.UI.UIManager.LoginRenderBindRawImg = function() end\n"
      "Game.UI.UITools.ShowStageEventChoiceReward = function() end");
  std::unique_ptr<LuaEnvManager> next;
  // next is empty here, so the hooks must be dropped even when no new state is handed in.
  LuaEnvManager::Replace(next);
  EXPECT_FALSE(UIManager::LoginRenderBindRawImg);
  EXPECT_FALSE(UITools::ShowStageEventChoiceReward);
}

}  // namespace

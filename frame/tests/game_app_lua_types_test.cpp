// What scripts reach of the application root: its instance through
// GameApp.Instance, its values, its focus event, and the base load and
// manager replacement started from a script (frames of 1/32 s).

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frame/frame_components.h"
#include "frame/frame_lua_types.h"
#include "frame/game_app.h"
#include "frame/game_notification.h"
#include "frame/lua_env_manager.h"
#include "frame/lua_script.h"
#include "frame/ports/config_port.h"
#include "frame/ports/battle_port.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_error.h"
#include "platform/lua/lua_type_registry.h"

namespace {

// Lets scripts work on a live GameApp root and checks both what they read and what the native side
// sees afterwards. The fixture puts the root on an object of its own runtime, installs a counting
// config port and registers the frame's types in a state. Values and focus events act at once,
// while starting the root, loading the base and replacing the Lua manager need frames to pass.
// Much of the state is static, including flags, ports and screen settings, so the teardown resets
// it for the next test.
constexpr float kRootLuaFrame = 1.0f / 32;

// Reports its tables as ready at every question and counts the clearing calls, so a test can tell
// that the root asked for them to be dropped.
class RootLuaConfig final : public IConfigPort {
 public:
  bool ConfigReady() override { return true; }
  void ClearConfigAssetLoader() override { ++cleared; }
  int32_t cleared = 0;
};

// A runtime whose first scene carries the root (started by the first
// step, with the default stand-ins), and a state with the frame's types.
class GameAppLuaTypesTest : public ::testing::Test {
 protected:
  // The config port is in place and the component types are registered before the root is created.
  // No frame runs here, so a test that needs a started root must step first.
  void SetUp() override {
    config = std::make_shared<RootLuaConfig>();
    ConfigPort::Install(config);
    GameNotification::TEST_Reset();
    RegisterFrameComponents(runtime->Registry());
    app = runtime->CreateObject("GameRoot")->AddComponent<GameApp>().Get();
    RegisterFrameLuaTypes(registry);
    registry.RegisterAll(state.State());
  }
  void TearDown() override {
    // The runtime goes first, so the root is gone before the static flags and ports it uses are
    // set back.
    runtime.reset();
    GameApp::IsQuit = false;  // test only: the flags never go back in a run
    GameApp::AppState = EnumAppState::None;
    GameApp::LimitBackgroundMS = 300;
    Platform::Engine::Input::SetMultiTouchEnabled(false);
    Platform::Engine::Screen::Reset();
    GameNotification::TEST_Reset();
    BattlePort::Reset();
    ConfigPort::Reset();
  }

  std::string Eval(const std::string& expression) {
    return state.ToText(state.DoString("return " + expression, "root").at(0));
  }
  void Run(const std::string& chunk) { state.DoString(chunk, "root"); }
  // A pause as short as the test runs, then the resume: raises OnFocus.
  void FocusChange() {
    // A pause followed by a resume raises OnFocus once: after the first such pair each of the two
    // script handlers has run a single time.
    app->HandleApplicationPause(true);
    app->HandleApplicationPause(false);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime->Step(kRootLuaFrame);
  }

  std::unique_ptr<Platform::Engine::Runtime> runtime = std::make_unique<Platform::Engine::Runtime>();
  GameApp* app = nullptr;
  std::shared_ptr<RootLuaConfig> config;
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
};

TEST_F(GameAppLuaTypesTest, ScriptsReachTheRegisteredRootAndItsValues) {
  Run("local app = Game.App.GameApp.Instance\n"
      "app:SetLuaLoadOver()\n"
      "app.GameAppVersion = '1.4.2'\n"
      "app.NotchSize = 44\n"
      "app.HasNotch = true\n"
      "app.SdkLoginSuccess = true\n"
      "Game.App.GameApp.LimitBackgroundMS = 60");
  EXPECT_TRUE(app->LuaLoadOver());
  // SetLuaLoadOver cleared the tables because the port reported them ready, and did so exactly
  // once.
  EXPECT_EQ(config->cleared, 1) << "the config tables were ready";
  EXPECT_EQ(app->GameAppVersion, "1.4.2");
  EXPECT_EQ(app->NotchSize, 44);
  EXPECT_TRUE(app->HasNotch);
  EXPECT_TRUE(app->SdkLoginSuccess);
  EXPECT_EQ(GameApp::LimitBackgroundMS.load(), 60);

  // Left paused on purpose, so that ApplicationPause reads as true below.
  app->HandleApplicationPause(true);
  // Among the values no one has set: without a bridge the price type is CNY and the interface is
  // nil, and the base has not been loaded.
  const std::vector<std::pair<std::string, std::string>> reads = {
      {"Game.App.GameApp.Instance == Game.App.GameApp.Instance", "true"},
      {"Game.App.GameApp.Instance.LuaLoadOver", "true"},
      {"Game.App.GameApp.Instance.ApplicationPause", "true"},
      {"Game.App.GameApp.Instance.BaseLoadSuccess", "false"},
      {"Game.App.GameApp.Instance.SdkPayPriceType", "CNY"},
      {"Game.App.GameApp.Instance.SDKInterface == nil", "true"},
      {"Game.App.GameApp.Instance.MainGameAppVersion", ""},
      {"Game.App.GameApp.LimitBackgroundMS", "60"},
      {"#Game.App.GameApp.GetGameDataPointDic()", "0"},
  };
  for (const auto& [expression, expected] : reads) EXPECT_EQ(Eval(expression), expected) << expression;
  // These properties can be read but not assigned: the write raises a Lua error, and the check
  // after the loop shows that the value has not moved.
  for (const char* chunk : {"Game.App.GameApp.Instance.LuaLoadOver = false",
                            "Game.App.GameApp.Instance.ApplicationPause = false",
                            "Game.App.GameApp.Instance.SdkPayPriceType = 'USD'",
                            "Game.App.GameApp.Instance = nil"})
    EXPECT_THROW(Run(chunk), Platform::Lua::LuaError) << chunk;
  EXPECT_TRUE(app->LuaLoadOver());
}

TEST_F(GameAppLuaTypesTest, AScriptFocusHandlerRunsOnEachFocusChangeUntilRemoved) {
  Run("calls = {}\n"
      "onFocus = function() calls[#calls + 1] = 'f' end\n"
      "other = function() calls[#calls + 1] = 'g' end\n"
      "local app = Game.App.GameApp.Instance\n"
      "app.OnFocus:Add(onFocus)\n"
      "app.OnFocus:Add(other)");
  EXPECT_EQ(app->OnFocusCount(), 2);
  FocusChange();
  EXPECT_EQ(Eval("table.concat(calls, ',')"), "f,g");

  EXPECT_EQ(Eval("Game.App.GameApp.Instance.OnFocus:Remove(onFocus)"), "true");
  EXPECT_EQ(Eval("Game.App.GameApp.Instance.OnFocus:Remove(onFocus)"), "false") << "gone already";
  // Handlers are matched by function identity, so a new function with any body finds nothing to
  // remove.
  EXPECT_EQ(Eval("Game.App.GameApp.Instance.OnFocus:Remove(function() end)"), "false");
  EXPECT_EQ(app->OnFocusCount(), 1);
  FocusChange();
  // The first pair of calls is "f,g"; after f was removed the second focus change adds just "g".
  EXPECT_EQ(Eval("table.concat(calls, ',')"), "f,g,g");

  // Native handlers are the root's own: a script removes only its own.
  app->AddOnFocus([] {});
  // The count of 1 that follows is the native handler, which the script's removal has left alone.
  EXPECT_EQ(Eval("Game.App.GameApp.Instance.OnFocus:Remove(other)"), "true");
  EXPECT_EQ(app->OnFocusCount(), 1);
  // A value that is not a function is refused when it is added, not later when the event is
  // raised.
  EXPECT_THROW(Run("Game.App.GameApp.Instance.OnFocus:Add(3)"), Platform::Lua::LuaError);
}

TEST_F(GameAppLuaTypesTest, ABridgeAScriptPutsInUseAnswersItsCallbacksThroughTheRoot) {
  // The base bridge answers a login and a real-name check at once.
  Run("local app = Game.App.GameApp.Instance\n"
      "local sdk = Game.App.BaseGameSdk.Create()\n"
      "sdk.PriceType = 'EUR'\n"
      "app.SDKInterface = sdk\n"
      "answers = {}\n"
      "app:SdkLogin(function(ok, account)\n"
      "  answers[#answers + 1] = 'login ' .. tostring(ok) .. ' ' .. tostring(account) end)\n"
      "app:SDKRealUser(function(ok) answers[#answers + 1] = 'real ' .. tostring(ok) end)");
  ASSERT_NE(app->SDKInterface(), nullptr);
  // Both answers are there without a single frame having passed. The login gives no account, which
  // the script sees as nil.
  EXPECT_EQ(Eval("table.concat(answers, ', ')"), "login true nil, real true");
  // The root takes the price type from the bridge in use, and falls back to CNY below once the
  // bridge is taken away.
  EXPECT_EQ(Eval("Game.App.GameApp.Instance.SdkPayPriceType"), "EUR");
  EXPECT_EQ(Eval("Game.App.GameApp.Instance.SDKInterface:SdkName()"), app->SDKInterface()->SdkName());

  // Assigning nil takes the bridge out of use. The login must still answer, since a script waiting
  // for its callback would otherwise never go on.
  Run("Game.App.GameApp.Instance.SDKInterface = nil\n"
      "Game.App.GameApp.Instance:SdkLogin(function(ok) answers[#answers + 1] = tostring(ok) end)");
  EXPECT_EQ(app->SDKInterface(), nullptr);
  EXPECT_EQ(Eval("answers[3]"), "false") << "no bridge: the root answers failure";
  EXPECT_EQ(Eval("Game.App.GameApp.Instance.SdkPayPriceType"), "CNY");
}

TEST_F(GameAppLuaTypesTest, ABaseLoadAndAManagerReplacementStartedByAScriptRunOnTheRoot) {
  Step();  // the root starts
  // The call only starts the load: no manager exists when it returns. One Step later the manager
  // is there, and one more completes the load.
  Run("Game.App.GameApp.Instance:LoadBaseAsync()");
  EXPECT_EQ(app->GetLuaEnvManager(), nullptr);
  Step();
  LuaEnvManager* first = app->GetLuaEnvManager();
  ASSERT_NE(first, nullptr) << "the manager from the second frame";
  EXPECT_FALSE(app->BaseLoadSuccess());
  Step();
  EXPECT_TRUE(app->BaseLoadSuccess());

  // A script of the root's own manager asks for a new one: its state
  // stays until the call has returned. Its focus handler goes with it,
  // the root's own stays.
  registry.RegisterAll(first->LuaEnv().State());
  app->AddOnFocus([] {});
  // The script runs inside the very state it asks to replace. Were the manager exchanged at once,
  // the state would vanish under the running chunk and done could not be set.
  first->LuaEnv().DoString("local app = Game.App.GameApp.Instance\n"
                           "app.OnFocus:Add(function() end)\n"
                           "app:LoadLuaEnvManager()\n"
                           "done = true",
                           "root");
  EXPECT_EQ(app->GetLuaEnvManager(), first);
  EXPECT_EQ(first->LuaEnv().ToText(first->LuaEnv().DoString("return done", "root").at(0)), "true");
  // Both handlers are still counted, the native one and the script's, because the exchange waits
  // for the next frame.
  EXPECT_EQ(app->OnFocusCount(), 2);
  Step();
  // The handler from the old state has gone with it; the native one remains.
  EXPECT_EQ(app->OnFocusCount(), 1);
  LuaEnvManager* next = app->GetLuaEnvManager();
  ASSERT_NE(next, nullptr);
  // The global done was set in the old state, so its absence proves a new one. Comparing the
  // manager pointers would not, since a new manager may get the old one's address.
  EXPECT_EQ(next->LuaEnv().ToText(next->LuaEnv().DoString("return done", "root").at(0)), "nil")
      << "a new state";
}

}  // namespace

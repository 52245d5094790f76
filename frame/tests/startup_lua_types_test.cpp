// What scripts reach of the client's start-up: the channel settings and
// platform answers, their own loading tasks stepped by the loading
// component (frames of 1/32 s), the notification sender hook the root
// runs, and the SDK bridge with its account record.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/lang/str.h"
#include "frame/base_game_sdk.h"
#include "frame/coroutine_mgr.h"
#include "frame/frame_lua_types.h"
#include "frame/game_app.h"
#include "frame/game_notification.h"
#include "frame/game_setting.h"
#include "frame/loading_comp.h"
#include "frame/ports/ui_shell_port.h"
#include "platform/engine/runtime.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_error.h"
#include "platform/lua/lua_type_registry.h"

namespace {

// 1/32 is exact in binary floating point, so adding up frames gives no rounding error: four frames
// make exactly 0.125 s.
constexpr float kStartupLuaFrame = 1.0f / 32;

// The registry is declared before the state, so it is built first and destroyed last; the state it
// registered into is gone before it is.
struct StartupLuaWorld {
  StartupLuaWorld() {
    RegisterFrameLuaTypes(registry);
    registry.RegisterAll(state.State());
  }
  // Prefixes "return " and turns the first result into text, so numbers, booleans and nil are all
  // compared as strings, such as "50", "true" or "nil".
  std::string Eval(const std::string& expression) {
    return state.ToText(state.DoString("return " + expression, "startup").at(0));
  }
  // Drops the chunk's results. A script error leaves as a LuaError, which the tests of forbidden
  // writes rely on.
  void Run(const std::string& chunk) { state.DoString(chunk, "startup"); }

  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
};

// Keeps the settings a test writes from reaching the next one.
struct StartupSettingsGuard {
  // Copies the settings when built and writes them back when destroyed, so a test that stops early
  // still restores them. It has to be created before the first write to GameSetting.
  StartupSettingsGuard()
      : language(GameSetting::Language),
        ip(GameSetting::IP),
        post(GameSetting::Post),
        useHttps(GameSetting::UseHttps),
        apkUrl(GameSetting::APKUrl) {}
  ~StartupSettingsGuard() {
    GameSetting::Language = language;
    GameSetting::IP = ip;
    GameSetting::Post = post;
    GameSetting::UseHttps = useHttps;
    GameSetting::APKUrl = apkUrl;
  }
  std::string language, ip;
  int32_t post;
  bool useHttps;
  std::string apkUrl;
};

TEST(StartupLuaTypesTest, ScriptsReadTheChannelSettingsAndPlatformButCannotChangeThem) {
  StartupSettingsGuard guard;
  StartupLuaWorld w;
  GameSetting::Language = "de";
  GameSetting::IP = "dir.test";
  GameSetting::Post = 8443;
  GameSetting::UseHttps = true;
  GameSetting::APKUrl = "";
  // Pairs of a script expression and the text Eval must give. HasApkUrl is false here because
  // APKUrl was just set to an empty string.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"GameSetting.Language", "de"},
      {"GameSetting.IP .. ':' .. GameSetting.Post", "dir.test:8443"},
      {"GameSetting.UseHttps", "true"},
      {"GameSetting.HasApkUrl", "false"},
      {"GameSetting.ConfigPath", "Config/channel_list"},
      {"PlatformManager.IsMobile()", "true"},
      {"PlatformManager.PlatformStage() == PlatformManager.Stage.Android", "true"},
      {"PlatformManager.StageName(PlatformManager.Stage.Ios)", "Ios"},
  };
  for (const auto& [expression, expected] : cases)
    EXPECT_EQ(w.Eval(expression), expected) << expression;
  // The setting changes after the types were registered, so the next check shows that HasApkUrl is
  // worked out at the time of reading.
  GameSetting::APKUrl = "https://apk.test/app";
  EXPECT_EQ(w.Eval("GameSetting.HasApkUrl"), "true");
  for (const char* chunk : {"GameSetting.IP = 'elsewhere'", "GameSetting.Post = 1"})
    EXPECT_THROW(w.Run(chunk), Platform::Lua::LuaError) << chunk;
  // The throw alone would not prove that nothing was written, so the native values are compared as
  // well.
  EXPECT_EQ(GameSetting::IP, "dir.test");
  EXPECT_EQ(GameSetting::Post, 8443);
}

// Records what the loading component shows, one line a call.
class StartupLuaShell final : public IUiShell {
 public:
  // Sets the flag without adding a line, so the recorded calls begin with the "show" line.
  void CreatePanelUploading(std::string_view) override { mUploading = true; }
  void ShowPanelUploading(const CommonLang::Str& spPath, bool, bool) override {
    calls.push_back("show " + spPath.str());
  }
  bool HasPanelUploading() const override { return mUploading; }
  // Builds lines such as "25 step 25 dot": the progress, the description, then " dot" when isDot
  // is set.
  void SetPanelUploadingProgress(int32_t progress, const CommonLang::Str& desc,
                                 bool isDot) override {
    calls.push_back(std::to_string(progress) + " " + desc.str() + (isDot ? " dot" : ""));
  }
  // Clears the flag too, so that HasPanelUploading answers false again and a later job can create
  // the panel anew.
  void DestroyPanelUploading() override {
    calls.push_back("destroy");
    mUploading = false;
  }
  void CreatePanelWaitingUI() override { calls.push_back("waiting"); }
  void ClosePanelWaitingUI() override { calls.push_back("close waiting"); }

  std::vector<std::string> calls;

 private:
  bool mUploading = false;
};

// The application object with the keyed-routine manager and the loading
// component that the root's loading entries reach.
struct StartupLoadingWorld : StartupLuaWorld {
  // The component types are registered before AddComponent asks for them. GameApp and the UI shell
  // are reached through static calls that outlast this object, so whatever is set here must be
  // taken back in the destructor.
  StartupLoadingWorld() {
    CoroutineMgr::RegisterType(runtime.Registry());
    LoadingComp::RegisterType(runtime.Registry());
    app = runtime.CreateObject("App");
    app->AddComponent<CoroutineMgr>();
    comp = app->AddComponent<LoadingComp>().Get();
    GameApp::SetLoadingComp(comp);
    SetUiShell(shell);
  }
  // This body runs before the members are destroyed, so GameApp lets go of the component while the
  // runtime that owns it is still alive.
  ~StartupLoadingWorld() {
    GameApp::SetLoadingComp(nullptr);
    ResetUiShell();
  }
  // A copy's destructor would reset GameApp and the shell while the first world still uses them.
  StartupLoadingWorld(const StartupLoadingWorld&) = delete;
  StartupLoadingWorld& operator=(const StartupLoadingWorld&) = delete;

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Step(kStartupLuaFrame);
  }

  // Members are destroyed before the base class, so the runtime and the loading component go while
  // the Lua state still exists; script tasks held there never outlive their state.
  Platform::Engine::Runtime runtime;
  Platform::Engine::Handle<Platform::Engine::SceneObject> app;
  // Not owned: the component belongs to `app` and ends with the runtime.
  LoadingComp* comp = nullptr;
  std::shared_ptr<StartupLuaShell> shell = std::make_shared<StartupLuaShell>();
};

// Traces one task through its life: 25 inside Start, 50 after the first frame, 75 and finished
// after the second, panel destroyed on the third.
TEST(StartupLuaTypesTest, AScriptLoadTaskRaisesTheFullScreenProgressOneStepAFrame) {
  StartupLoadingWorld w;
  // Task is a global because the function reads it by name; it is assigned before Start makes the
  // first call. The script writes isFinished, while the test reads the state back through
  // IsFinished.
  w.Run(
      "Task = LuaLoadTask.New(function()\n"
      "  Task.progress = Task.progress + 25\n"
      "  Task.desc = 'step ' .. Task.progress\n"
      "  Task.isFinished = Task.progress >= 75\n"
      "end, LoadingUIEnum.FullScreen)\n"
      "Task.BGPath = 'Image/UIBg/Lua_Bg'\n"
      "Task:Start()");
  // The first step runs inside Start.
  EXPECT_EQ(w.shell->calls, (std::vector<std::string>{"show Image/UIBg/Lua_Bg", "25 step 25 dot"}));
  EXPECT_TRUE(w.comp->IsLoading(LoadingUIEnum::FullScreen));
  w.Step();
  EXPECT_EQ(w.Eval("Task.progress"), "50");
  EXPECT_EQ(w.shell->calls.back(), "50 step 50 dot");
  w.Step();
  EXPECT_EQ(w.Eval("Task.IsFinished"), "true");
  w.Step();
  // The finished value is never shown; the step after it closes the panel.
  EXPECT_EQ(w.shell->calls, (std::vector<std::string>{"show Image/UIBg/Lua_Bg", "25 step 25 dot",
                                                      "50 step 50 dot", "destroy"}));
  EXPECT_FALSE(w.comp->IsLoading(LoadingUIEnum::FullScreen));
  // Two spare frames leave the progress at 75; one more call of the function would have made it
  // 100.
  w.Step(2);
  EXPECT_EQ(w.Eval("Task.progress"), "75");
}

// The job runs its tasks one after the other: 'a' takes two steps and 'b' one, so Ran grows from
// "a" to "aab".
TEST(StartupLuaTypesTest, ScriptTasksGoIntoAListJobThroughTheRootsEntryAndStopThere) {
  StartupLoadingWorld w;
  // `t` is declared on its own line so that the function captures the local; inside `local t =
  // ...` the name would still mean a global. Each task counts down its own `steps`.
  w.Run(
      "Ran = ''\n"
      "local function Task(name, steps)\n"
      "  local t\n"
      "  t = LuaLoadTask.New(function()\n"
      "    Ran = Ran .. name; steps = steps - 1; t.isFinished = steps == 0\n"
      "  end, LoadingUIEnum.Simple)\n"
      "  return t\n"
      "end\n"
      "Game.App.GameApp.StartLoading({50, 100}, {Task('a', 2), Task('b', 1)}, "
      "LoadingUIEnum.Simple, false)");
  EXPECT_EQ(w.Eval("Ran"), "a");
  EXPECT_EQ(w.shell->calls, (std::vector<std::string>{"waiting"}));
  // Three frames cover the second step of 'a' and the single step of 'b'; the frame after them
  // closes the waiting panel.
  w.Step(3);
  EXPECT_EQ(w.Eval("Ran"), "aab");
  w.Step();
  EXPECT_EQ(w.shell->calls, (std::vector<std::string>{"waiting", "close waiting"}));

  // A task the script stops runs no more, though its kind stays until
  // everything is stopped.
  w.Run(
      "Late = LuaLoadTask.New(function() Ran = Ran .. 'L' end, LoadingUIEnum.Simple)\n"
      "Late:Start(); Late:Stop()");
  // The single 'L' comes from the step that runs inside Start; these two frames must add no other.
  w.Step(2);
  EXPECT_EQ(w.Eval("Ran"), "aabL");
  EXPECT_TRUE(w.comp->IsLoading(LoadingUIEnum::Simple));
  w.Run("Game.App.GameApp.StopAllLoading()");
  EXPECT_FALSE(w.comp->IsLoading(LoadingUIEnum::Simple));
}

TEST(StartupLuaTypesTest, TheNotificationSenderAScriptInstallsIsWhatTheRootRuns) {
  // The handler is kept statically, so one left by an earlier test would show up here. The reset
  // at the end likewise drops a script function before the Lua state that owns it is destroyed.
  GameNotification::TEST_Reset();
  StartupLuaWorld w;
  w.Run(
      "Sent = 0\n"
      "Sender = function() Sent = Sent + 1 end\n"
      "Game.GameNotification.SendAllGameNotificationHandler = Sender");
  GameNotification::RunSendAllGameNotificationHandler();
  GameNotification::RunSendAllGameNotificationHandler();
  EXPECT_EQ(w.Eval("Sent"), "2");
  // Lua compares functions by identity, so this holds only if reading the hook gives back the very
  // function that was stored, not a wrapper around it.
  EXPECT_EQ(w.Eval("Game.GameNotification.SendAllGameNotificationHandler == Sender"), "true");
  EXPECT_EQ(w.Eval("Game.GameNotification.ChannelID"), "Tolvane_Rising_Channel");

  // The hook type stands for a script function as the native side holds it.
  const auto hook = w.registry.MakeHook<GameNotification::HandlerSendAllGameNotification>(
      "Game.GameNotification::HandlerSendAllGameNotification",
      w.state.DoString("return Sender", "startup").at(0));
  // Called directly, without passing through GameNotification; Sent goes from 2 to 3.
  hook();
  EXPECT_EQ(w.Eval("Sent"), "3");

  w.Run("Game.GameNotification.SendAllGameNotificationHandler = nil");
  EXPECT_FALSE(GameNotification::SendAllGameNotificationHandler());
  // With the hook set to nil, running it must do nothing and must not fail, so Sent stays at 3.
  GameNotification::RunSendAllGameNotificationHandler();
  EXPECT_EQ(w.Eval("Sent"), "3");
  GameNotification::TEST_Reset();
}

TEST(StartupLuaTypesTest, ScriptsReadTheBridgesAccountAndGetItsAnswersThroughTheirCallbacks) {
  StartupLuaWorld w;
  auto sdk = BaseGameSdk::Create();
  auto info = std::make_shared<SdkAccountInfo>(SdkAccountInfo{"u-17", "Ada", "tok"});
  sdk->SetSdkAccountInfo(info);
  // Turns a script function into a native delegate and calls it at once with the bridge. The
  // function stores its argument in the global Sdk, which the later chunks use.
  Platform::Lua::Delegate<void(std::shared_ptr<BaseGameSdk>)>::FromLua(
      w.state.DoString("return function(sdk) Sdk = sdk end", "startup").at(0))(sdk);

  EXPECT_EQ(w.Eval("Sdk:GetSdkAccountInfo().sdkAccountName .. '/' .. "
                   "Sdk:GetSdkAccountInfo().sdkAccountToken"),
            "Ada/tok");
  EXPECT_EQ(w.Eval("Sdk:ChannelType() .. ' ' .. Sdk:SdkName()"), "1 Marlosk");
  // The script holds the bridge's own record, not a copy.
  w.Run("Sdk:GetSdkAccountInfo().sdkAccountId = 'u-18'; Sdk:SetSdkUserId('u-18')");
  EXPECT_EQ(info->sdkAccountId, "u-18");
  EXPECT_EQ(sdk->SdkUserID(), "u-18");

  // The base bridge answers a login at once, without an account.
  w.Run(
      "Sdk:OnSdkLogin(function(ok, account) Login = tostring(ok) .. ' ' .. tostring(account) end)");
  EXPECT_EQ(w.Eval("Login"), "true nil");
  // The login replaced the record set earlier with null; `info` still lives through the test's own
  // pointer.
  EXPECT_EQ(sdk->GetSdkAccountInfo(), nullptr);
  // `a` is local to this chunk, so afterwards the bridge has to keep the record alive by itself.
  w.Run(
      "local a = Game.App.SdkAccountInfo.New(); a.sdkAccountId = 'u-20'\n"
      "Sdk:SetSdkAccountInfo(a)\n"
      "Sdk.PriceType = 'EUR'");
  // ASSERT ends the test here on null, before the next line reads through the pointer.
  ASSERT_NE(sdk->GetSdkAccountInfo(), nullptr);
  EXPECT_EQ(sdk->GetSdkAccountInfo()->sdkAccountId, "u-20");
  EXPECT_EQ(sdk->GetPriceType(), "EUR");
  EXPECT_EQ(w.Eval("Game.App.BaseGameSdk.Pay_Faild"), "2");
}

}  // namespace

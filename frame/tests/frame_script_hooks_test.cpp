// The frame's script hooks and types reached from Lua: a LuaCor's step
// list filled from the script through the cor and its enumerator, run by
// the keyed routines on a stepped clock; a table of owners whose hook a
// script installs and the native side then calls; and the SDK bridge's
// interface.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "frame/all_to_oneself_lua_types.h"
#include "frame/all_to_oneself_tasks.h"
#include "frame/base_game_sdk.h"
#include "frame/coroutine_mgr.h"
#include "frame/frame_lua_types.h"
#include "frame/game_all_to_oneself_manager.h"
#include "frame/lua_cor.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_type_registry.h"
#include "platform/tests/support/lua_hear.h"

namespace {

// Drives the script hooks from both sides: a chunk installs a function, then native code steps the
// runtime or calls an object, and the result is read back as text. The fixture owns a runtime with
// a CoroutineMgr and a Lua state with the frame's types. Scripts report through Hear, and Heard
// collects and empties that log. A frame is 1/32 s, which a float holds exactly, so the clock
// gathers no rounding error.
constexpr float kFrameHookStep = 1.0f / 32;

class FrameScriptHooksTest : public ::testing::Test {
 protected:
  // The order matters: the component type is registered before AddComponent asks for it, and both
  // sets of Lua types are in the registry before RegisterAll installs them. The hear script runs
  // last and supplies the Hear function and the heard table that the rows and Heard use.
  FrameScriptHooksTest() {
    CoroutineMgr::RegisterType(runtime.Registry());
    host = runtime.CreateObject("Routines");
    mgr = host->AddComponent<CoroutineMgr>().Get();
    RegisterFrameLuaTypes(registry);
    RegisterAllToOneselfLuaTypes(registry);
    registry.RegisterAll(state.State());
    Run(Platform::Lua::Testing::kLuaHearScript);
  }
  // The queue is the process's: its tasks go while their script lives.
  ~FrameScriptHooksTest() override { GameAllToOneselfManager::Instance()->Stop(); }
  std::string Eval(const std::string& expression) {
    return state.ToText(state.DoString("return " + expression, "frame hooks").at(0));
  }
  void Run(const std::string& chunk) { state.DoString(chunk, "frame hooks"); }
  std::string Heard() {
    // The log is joined and replaced by an empty table in one chunk, so a second call returns just
    // what was heard since the first.
    return Eval("(function() local all = table.concat(heard, ' | ') heard = {} return all end)()");
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) runtime.Step(kFrameHookStep);
  }

  // Members are destroyed in reverse order, so the Lua state goes first and the runtime last. The
  // destructor's body runs before either, which is why it can stop the queue while the script
  // functions still exist.
  Platform::Engine::Runtime runtime;
  Platform::Engine::Handle<Platform::Engine::SceneObject> host;
  CoroutineMgr* mgr = nullptr;
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
};

TEST_F(FrameScriptHooksTest, StepsAppendedThroughTheEnumeratorRunAfterTheCorsOwnUntilEachAnswersDone) {
  Run(R"(
Steps = {}
local tries = 0
Cor = LuaCor.New('script steps')
Cor:AppendLuaFunc(function() tries = tries + 1; Steps[#Steps + 1] = 'cor ' .. tries; return tries >= 2 end)
Cor.Enumerator:AppendLuaFunc(function() Steps[#Steps + 1] = 'enumerator'; return true end)
)");
  // One step was appended through the cor and one through its enumerator. The count of 2 shows
  // that both land in the same list.
  EXPECT_EQ(Eval("Cor.Enumerator.Count"), "2");
  // Starting runs the first step at once: 'cor 1' is already logged before the clock has moved.
  Run("Cor:Start()");
  ASSERT_TRUE(mgr->HasKey("script steps"));
  // The cor's step answers false once, so the enumerator's waits a frame.
  EXPECT_EQ(Eval("table.concat(Steps, ',')"), "cor 1");
  // On this frame tries reaches 2, the cor's step answers true, and the list goes straight on to
  // the enumerator's step within the same frame.
  runtime.Step(kFrameHookStep);
  EXPECT_EQ(Eval("table.concat(Steps, ',')"), "cor 1,cor 2,enumerator");
  // Both steps are done, but the key is held until this further frame, in which the routine finds
  // the list finished and the cor lets go of its enumerator.
  runtime.Step(kFrameHookStep);
  EXPECT_FALSE(mgr->HasKey("script steps")) << "the done list releases its key";
  EXPECT_EQ(Eval("Cor.Enumerator"), "nil");
  // The list's step type takes a script function as the hook type says.
  const auto step = registry.MakeHook<LuaCor::HandlerLuaEnumerator>(
      "LuaCor::HandlerLuaEnumerator", state.DoString("return function() return #Steps == 3 end", "frame hooks").at(0));
  // Steps holds 'cor 1', 'cor 2' and 'enumerator' by now, so the script function's test for a
  // length of 3 comes back through the native hook as true.
  EXPECT_TRUE(step());
}

TEST_F(FrameScriptHooksTest, EachOwnersHookInstalledFromLuaServesItsNativeCaller) {
  // One case of the table: install is the chunk that sets the hook, drive runs the native side
  // afterwards and returns what it saw, and used and heard are the expected answers of drive and
  // of the script's log.
  struct Row {
    const char* owner;
    const char* install;
    std::function<std::string()> drive;  // what the native side made of it
    const char* heard;
    const char* used;
  };
  // The drive lambdas capture the fixture and run later, in the loop, so each sees the state its
  // own chunk has left behind.
  const Row rows[] = {
      {"CorouineTask: a script task runs its count of steps, one a frame, then frees its key",
       "CorouineTask.CreateTask('script task', 3, 0, function(index) Hear('run', index) end):Start()",
       [this] {
         // Three frames cover the three runs with indices 0, 1 and 2, and the key must be free by
         // the end of the third.
         Step(3);
         return std::string(mgr->HasKey("script task") ? "held" : "free");
       },
       "run 0 | run 1 | run 2", "free"},
      {"StageCGParam: the queue asks at each step until the script lets the task play",
       R"(local T = Game.AllToOneselfTaskStageCG
          local p = T.CreateStageCGParam()
          local asks = 0
          p.HandlerTryCanPlay = function(task)
            asks = asks + 1
            Hear('ask', asks, tostring(task.IsPlaying))
            return asks == 2
          end
          p.HandlerPlayTask = function(task) Hear('play', tostring(task.IsPlaying)) end
          local queue = Game.GameAllToOneselfManager.Instance
          queue:AppendTaskToLast(T.CreateAllToOneselfTaskStageCG(p))
          queue:Start())",
       [this] {
         // Taken right after the script's Start, before any frame: the task is already the queue's
         // current one but has not been allowed to play.
         const auto waiting = GameAllToOneselfManager::Instance()->PlayTask();
         const bool waited = waiting != nullptr && !waiting->IsPlaying();
         // Seven frames make 7/32 = 0.21875 s. In the whole case the script is asked exactly
         // twice, so the question follows the queue's own step and not every frame.
         Step(7);  // the queue's next step
         // The current task is fetched again after stepping. The expected log also shows that
         // IsPlaying is already true when the play hook is called, while it was false at both
         // questions.
         const auto current = GameAllToOneselfManager::Instance()->PlayTask();
         return std::string(waited ? "waited, " : "") +
                (current != nullptr && current->IsPlaying() ? "playing" : "idle");
       },
       "ask 1 false | ask 2 false | play true", "waited, playing"},
  };
  // The rows share one runtime and one state. Heard empties the log at the end of each round, so a
  // row's expected text holds its own calls alone, and it must be read after drive has run.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.owner);
    Run(row.install);
    EXPECT_EQ(row.drive(), row.used);
    EXPECT_EQ(Heard(), row.heard);
  }
}

TEST_F(FrameScriptHooksTest, TheBridgeAnswersThroughItsInterfaceFromScripts) {
  EXPECT_EQ(Eval("type(Game.App.ISDKInterface)"), "table");
  auto sdk = BaseGameSdk::Create();
  // A script function that stores its argument is turned into a native delegate and called with
  // the bridge. This is how the object reaches the script as the global Sdk.
  Platform::Lua::Delegate<void(std::shared_ptr<BaseGameSdk>)>::FromLua(
      state.DoString("return function(sdk) Sdk = sdk end", "frame hooks").at(0))(sdk);
  EXPECT_EQ(Eval("Sdk:SdkName() .. ' ' .. Sdk:ChannelType() .. ' ' .. Sdk:UserAge()"), "Marlosk 1 18");
  // The answer arrives during the call itself, so RealName can be read on the next line without
  // stepping the runtime.
  Run("Sdk:OnCheckRealName(function(ok) RealName = ok end)");
  EXPECT_EQ(Eval("RealName"), "true");
  // Initialising accepts nil for the callback. The native pointer then reports the change, so the
  // script has been working on this very object and not on a copy.
  Run("Sdk:Initlized(nil)");
  EXPECT_TRUE(sdk->IsInitlized());
  EXPECT_EQ(sdk->GetPriceType(), "CNY");
}

}  // namespace

// What scripts reach of the frame: the application flags through the class
// table, and the scripted component's class under both of its names.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "frame/frame_lua_types.h"
#include "frame/game_app.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_error.h"
#include "platform/lua/lua_type_registry.h"

namespace {

// Runs small scripts against a Lua state and compares the answers as text. The registry collects
// the frame's types and installs them in the state, after which Eval can reach them by name. The
// application flags are static members of GameApp, shared by the whole process, so the test that
// writes them takes their values first and puts them back at the end.
struct FrameLuaWorld {
  FrameLuaWorld() {
    RegisterFrameLuaTypes(registry);
    registry.RegisterAll(state.State());
  }
  std::string Eval(const std::string& expression) {
    return state.ToText(state.DoString("return " + expression, "frame").at(0));
  }

  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
};

TEST(FrameLuaTypesTest, ApplicationFlagsAreReadAndWrittenThroughTheClassTable) {
  FrameLuaWorld w;
  const bool inGame = GameApp::InGame.load();
  const EnumAppState appState = GameApp::AppState.load();
  w.state.DoString("local App = Game.App.GameApp\n"
                   "App.InGame = true\n"
                   "App.AppState = App.EnumAppState.Pause",
                   "frame");
  EXPECT_TRUE(GameApp::InGame.load());
  EXPECT_EQ(GameApp::AppState.load(), EnumAppState::Pause);
  // The flag is now changed from the native side, so the next read shows that the class table
  // answers with the live value, not with one taken at registration.
  GameApp::InGame = false;
  EXPECT_EQ(w.Eval("Game.App.GameApp.InGame"), "false");
  // The expected text is built from the flag itself, because this test does not set IsQuit and
  // must hold for either value.
  EXPECT_EQ(w.Eval("Game.App.GameApp.IsQuit"), GameApp::IsQuit.load() ? "true" : "false");
  // Quitting is the root's to decide.
  EXPECT_THROW(w.state.DoString("Game.App.GameApp.IsQuit = true", "frame"), Platform::Lua::LuaError);
  GameApp::InGame = inGame;
  GameApp::AppState = appState;
}

TEST(FrameLuaTypesTest, ScriptedComponentClassesStandWhereScriptsLookForThem) {
  FrameLuaWorld w;
  EXPECT_EQ(w.Eval("LuaScript == Game.App.Lua.LuaScript"), "true");
  // The event enum reaches scripts as plain numbers, so its value prints as 6.
  EXPECT_EQ(w.Eval("Game.App.Lua.LuaScript.LuaEventEnum.OnShow"), "6");
  EXPECT_EQ(w.Eval("type(Game.App.Lua.EventLuaScript)"), "table");
  EXPECT_EQ(w.Eval("EventLuaScript"), "nil");  // its own registration makes that global
  EXPECT_EQ(w.Eval("LuaCor.New('k').Key"), "k");
  for (const char* name : {"UIBase", "LuaScriptPool", "LifecycleObjPool", "CorouineTask"})
    EXPECT_EQ(w.Eval(std::string("type(") + name + ")"), "table") << name;
}

}  // namespace

// The form manager from scripts: the script table that hears of every
// open and close, the listeners and handlers a script installs, the
// statics and enumerations, and the panel base's loader.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ui/manager/ui_manager.h"
#include "ui/tests/support/ui_manager_world.h"

namespace {

// Drives the manager through its script binding. Run and Eval execute each text as a chunk of its
// own, so whatever a later chunk has to read, such as hooks or calls, must be a global and not a
// local.
class UIManagerLuaTest : public ::testing::Test {
 protected:
  // Runs `chunk` with M bound to the manager.
  void Run(const std::string& chunk) { w.lua->DoString("local M = Game.UI.UIManager.Instance\n" + chunk); }
  // Puts return in front of the text, so it takes an expression and not statements.
  std::string Eval(const std::string& expression) {
    return w.lua->LuaEnv().ToText(w.lua->DoString("local M = Game.UI.UIManager.Instance\nreturn " + expression).at(0));
  }

  UiTestSupport::UIManagerWorld w;
};

TEST_F(UIManagerLuaTest, TheScriptTableHearsEveryOpenAndCloseWithTheUIName) {
  // All four calls are made before any frame. UI_Notice is closed while its opening may still be
  // under way, and it must still be heard once as opened and once as closed.
  Run("hooks = require('UI.UIManagerHooks')\n"
      "M.LuaScript = hooks\n"
      "M:ShowForm('UI_FullScreen')\n"
      "M:ShowForm('UI_Notice', true, function(obj) shown = obj.name end)\n"
      "M:ShowFormASync('UI_HomeEdit')\n"
      "closed = M:CloseForm('UI_Notice')\n");
  w.Step(5);
  EXPECT_EQ(Eval("table.concat(hooks.opened, ',')"), "UI_FullScreen,UI_Notice,UI_HomeEdit");
  EXPECT_EQ(Eval("table.concat(hooks.closed, ',')"), "UI_Notice");
  EXPECT_EQ(Eval("shown"), "UI_Notice");
  EXPECT_EQ(Eval("closed"), "true");
  // With the script table taken off, a further close is no longer reported, so the list stays at
  // the single entry from before.
  Run("M.LuaScript = nil\nM:CloseForm('UI_FullScreen')");
  EXPECT_EQ(Eval("#hooks.closed"), "1");
}

TEST_F(UIManagerLuaTest, ScriptListenersAndHandlersAreCalledAndRemoved) {
  // The same function value, kept in the global handler, is passed to append and to remove. It
  // hears the first form and is gone before the second. The listener is set to one target, so it
  // hears only UI_Notice, as "opened 2 1001" and "closed 2 1001".
  Run("calls = {}\n"
      "local listener = Game.UI.FuncUIStateListener.New()\n"
      "listener.funcTarget = Game.UI.FunctionTagertEnum.FTag_System\n"
      "listener.onFuncUIOpened = function(t, f) calls[#calls + 1] = 'opened ' .. t .. ' ' .. f end\n"
      "listener.onFuncUIClosed = function(t, f) calls[#calls + 1] = 'closed ' .. t .. ' ' .. f end\n"
      "M:RegistFuncUIStateListener(listener)\n"
      "handler = function(effect, play) calls[#calls + 1] = 'main ' .. effect .. ' ' .. tostring(play) end\n"
      "M:AppendShowFormMainAnimationDelegate(handler)\n"
      "M:ListenerHandlerCloseForm(function(key) calls[#calls + 1] = 'closeForm ' .. key end)\n"
      "Game.UI.UIManager.OnOnlyMainUICheckTask = function() calls[#calls + 1] = 'only main' end\n"
      "M:ShowForm('UI_CommonQuery')\n"
      "M:RemoveShowFormMainAnimationDelegate(handler)\n"
      "M:ShowForm('UI_Notice')\n");
  w.Step(8);
  Run("M:CloseForm('UI_Notice')\nM:CloseForm('UI_CommonQuery')");
  w.Step(4);
  // On a close, the close handler comes before the listener. The check for the bare main UI comes
  // once, after the last form has gone.
  EXPECT_EQ(Eval("table.concat(calls, ',')"),
            "main 0 false,opened 2 1001,closeForm UI_Notice,closed 2 1001,closeForm UI_CommonQuery,only main");
  EXPECT_EQ(w.manager->ShowFormMainAnimationHandlerCount(), 0u);
}

TEST_F(UIManagerLuaTest, StaticsEnumerationsAndQueriesStandWhereScriptsLook) {
  Run("M:ShowForm('UI_HomeEdit')");
  EXPECT_EQ(Eval("M.OnpenOnelyMainUI"), "true") << "listed at the next pass";
  w.Pass();
  // Expressions and their expected text. A float prints with a fraction, as 1080.0, while an
  // enumeration value prints as a plain integer.
  const std::pair<const char*, const char*> cases[] = {
      {"Game.UI.UIManager.CanvasSize.x", "1080.0"},
      {"Game.UI.UIManager.LayerEnum.Top", "2"},
      {"Game.UI.UIManager.Layer", "5"},
      {"Game.UI.UIManager.MainUIKey[1]", "UI_MainPanel"},
      {"Game.UI.UIManager.UIOffsetY", "20.0"},
      {"M.IsTablet", "false"},
      {"M:CheckUIOpen('UI_Home')", "true"},
      {"M:GetForm('UI_HomeEdit').name", "UI_HomeEdit"},
      {"M.OnpenOnelyMainUI", "false"},
      {"M.MiddleLayer.name", "MiddleLayer"},
      {"M:CalculateScale(Vector2.New(1080, 2400))", "1.25"},
      {"M.MainPanelVisible", "false"},
      {"M.AssetLoader ~= nil", "true"},
      // the panel base's loader, which the resource layer adds to the class
      {"type(M:GetForm('UI_HomeEdit').gameObject:GetComponent('UIBase').AssetLoader.Key)", "string"},
  };
  for (const auto& [expression, expected] : cases) EXPECT_EQ(Eval(expression), expected) << expression;
  // The guide flag set from the script turns the main panel's visibility from the false in the
  // table above to true.
  Run("M.IsGuideShow = true");
  EXPECT_TRUE(w.manager->MainPanelVisible());
  for (const char* hook : {"Game.UI.FuncUIStateListener::OnFuncUIOpenedHandler",
                           "Game.UI.FuncUIStateListener::OnFuncUIClosedHandler",
                           "Game.UI.UIManager::ShowFormMainAnimationHandleDelegate"})
    EXPECT_TRUE(w.registry.HasHook(hook)) << hook;
}

}  // namespace

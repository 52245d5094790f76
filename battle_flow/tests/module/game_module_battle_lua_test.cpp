// What scripts reach of the battle module and ConfigHelper, on a real Lua
// state.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle_flow/data/config_helper.h"
#include "battle_flow/game_module_battle.h"
#include "battle_flow/game_module_battle_lua_types.h"
#include "frame/coroutine_mgr.h"
#include "frame/frame_components.h"
#include "frame/game_module_mgr.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_type_registry.h"

namespace {

// Runs one script against a real module registered with the module manager, then checks from C++
// what the script changed. Control goes both ways: the script calls the module, and the module and
// the test call functions the script installed as static hooks. Those statics are reset at the
// start for a known state and at the end to let go of script functions.
TEST(GameModuleBattleLuaTest, ScriptsSetTheHooksAndReachTheModule) {
  // The key counter and the hooks are static, so values left by an earlier test would break the
  // exact keys asserted in the script.
  GameModuleBattle::ResetForTests();
  ConfigHelper::ResetForTests();
  Platform::Engine::Runtime runtime;
  RegisterFrameComponents(runtime.Registry());
  auto* mgr = runtime.CreateObject("Modules")->AddComponent<GameModuleMgr>().Get();
  // The test keeps its own reference, so it can read the same object the script reaches as
  // M.Instance.
  auto module = std::make_shared<GameModuleBattle>();
  mgr->AddGameModule(module);

  Platform::Lua::LuaTypeRegistry registry;
  RegisterGameModuleBattleLuaTypes(registry);
  RegisterConfigHelperLuaTypes(registry);
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
  registry.RegisterAll(lua.State());

  // The keys are the function id times 1000000000 plus a shared counter: 3 gives 3000000001, then
  // 5 gives 5000000002. For function 4 the hook's draw stands; for 5 it returns TypeNone, so the
  // last argument, false, decides and the result is a loss. StrToInt trims blanks and takes nil as
  // 0, but raises on "x".
  const auto results = lua.DoString(R"(
    local M = GameModuleBattle
    local R = M.BattleResultType
    assert(M.GameBattleKey(3) == 3000000001 and M.GameBattleKey(5) == 5000000002)
    M.GetBattleResultFunc = function(funcId, home, target)
      if funcId == 4 then return R.TypeDraw end
      return R.TypeNone
    end
    local m = M.Instance
    assert(m:GetBattleResult(4, nil, nil, false) == R.TypeDraw)
    assert(m:GetBattleResult(5, nil, nil, false) == R.TypeLose)
    assert(m.ModuleType == 1 and not m.Enable and not m.LoadSuccess)
    m:SetVisible(true)
    local shown = {}
    m:AddOnBattleShowAction(function(ui) shown[#shown + 1] = tostring(ui) end)
    m:BattleShow(true)
    M.SetFactorySuccess = true

    assert(ConfigHelper.StrToInt(" 12 ") == 12 and ConfigHelper.StrToInt(nil) == 0)
    assert(not pcall(ConfigHelper.StrToInt, "x"))
    ConfigHelper.AddUnitViewProp = function(prop, attr, value) added = attr * 100 + value end
    return table.concat(shown, ",")
  )",
                                    "game module battle lua test");
  ASSERT_EQ(results.size(), 1u);
  // The text comes from the show callback: BattleShow(true) reached the script function exactly
  // once, with true.
  EXPECT_EQ(lua.ToText(results[0]), "true");
  EXPECT_TRUE(module->Visible());
  EXPECT_TRUE(GameModuleBattle::SetFactorySuccess);
  // Two keys were made in the script, and the counter is the same static that C++ sees.
  EXPECT_EQ(GameModuleBattle::gameBattleKey, 2);
  ASSERT_TRUE(ConfigHelper::AddUnitViewProp);
  // The script stored its result in a global, which is why a second chunk can read it: 6 * 100 + 7
  // = 607. The null first argument is fine because the function does not use it.
  ConfigHelper::AddUnitViewProp(nullptr, 6, 7);
  EXPECT_EQ(lua.ToText(lua.DoString("return added", "read")[0]), "607");
  // Hooks holding script functions must not outlive the state.
  GameModuleBattle::ResetForTests();
  ConfigHelper::ResetForTests();
}

}  // namespace

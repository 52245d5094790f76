// What scripts reach of the battle data, on a real Lua state.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "battle_flow/data/battle_data_lua_types.h"
#include "battle_flow/tests/data/editor_mgr_fixture.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_type_registry.h"

namespace BattleDataTest {
namespace {

using EditorMgrLuaTest = Fixture;

// Drives the load from Lua: the script makes the manager, hands over the finish action and the
// fly-word hook as Lua functions, and reads the loaded data back.
TEST_F(EditorMgrLuaTest, ScriptsSetTheHooksAndReadTheData) {
  Platform::Lua::LuaTypeRegistry registry;
  RegisterBattleDataLuaTypes(registry);
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
  registry.RegisterAll(lua.State());

  // Before Create, Self is nil, yet the static scale lookup already answers with its default of 1.
  // The counter must stand at exactly 1 after Init, and ParseFlyWord(14, 0) gives bare "W14"
  // because a zero value adds no ending.
  lua.DoString(R"(
    assert(BattleEditorMgr.Self == nil and BattleResLoad.Instance == nil)
    assert(BattleEditorMgr.GetUnitBaseScaleValue(1) == 1)
    finished = 0
    BattleEditorMgr.Create(function() finished = finished + 1 end)
    assert(BattleEditorMgr.OnceLoadCount == 25)
    BattleEditorMgr.GetBattleFlyWord = function(t) return "W" .. t end
    local mgr = BattleEditorMgr.Self
    mgr:Init()
    assert(finished == 1 and mgr.Version == "1.0.0" and mgr.GameEditorData == "GameEditor/data")
    assert(BattleEditorMgr.ParseFlyWord(14, 0) == "W14")
    assert(mgr:GetUnitDesNameWR(1001) == "Swordsman" and mgr:GetUnitAllSkills(4242) == nil)
    BattleResLoad.LoadAllJsonFile()
    assert(BattleResLoad.LoadJson("Skill") == '[{"Config":"Skill","ID":1}]\n')
    assert(BattleResLoad.LoadJson("Nope") == nil)
    BattleResLoad.Instance:Destroy()
  )", "battle_data");
  // The same hook called from C++: the call goes into the Lua function and its string comes back.
  EXPECT_EQ(BattleEditorMgr::ParseFlyWord(HalvoCommon::FlyWordType::Miss, 0).str(), "W1");
  // The hook is static and holds a function of this Lua state, so it must be dropped before lua
  // goes out of scope.
  BattleEditorMgr::GetBattleFlyWord = nullptr;
}

}  // namespace
}  // namespace BattleDataTest

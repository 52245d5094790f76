// What scripts find of the battle module's result kinds and of the battle
// rules' types the battle flow binds, on a real Lua state. The targeting
// and the scene script over a running zone are in the views' flow tests.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "battle_flow/game_module_battle_lua_types.h"
#include "battle_flow/halvo_common_lua_types.h"
#include "battle_rules/rules/halvo_actor_prop.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/described_lua_types.h"
#include "platform/lua/lua_type_registry.h"

namespace {

// Binds the three groups of battle types into one registry, applies them to a fresh Lua state per
// test, and then checks them from script text. Run executes a chunk and turns its first result
// into a string, so most expectations compare a single line of text. Registration has to be
// complete before RegisterAll, which puts the types into the state. The property hook is static
// and outlives a test, so the fixture clears it.
class HalvoCommonLuaTypesTest : public ::testing::Test {
 protected:
  HalvoCommonLuaTypesTest() {
    RegisterGameModuleBattleLuaTypes(registry);
    Platform::Lua::RegisterBattleLuaTypes(registry);
    RegisterHalvoCommonLuaTypes(registry);
    registry.RegisterAll(lua.State());
  }
  // The hook may hold a script function. This body runs before the members are destroyed, so the
  // function is released while its Lua state still exists.
  ~HalvoCommonLuaTypesTest() override { HalvoCommon::HalvoActorProp::GetActorProp = nullptr; }
  // Further results are ignored, and a chunk that returns nothing gives an empty string.
  std::string Run(const std::string& chunk) {
    const auto results = lua.DoString(chunk, "halvo types");
    return results.empty() ? std::string() : lua.ToText(results[0]);
  }

  Platform::Lua::LuaTypeRegistry registry;
  // Declared after the registry and therefore destroyed before it. The callback answers nullopt
  // for whatever name it is asked, so these chunks rely on the registered types and Lua itself.
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
};

TEST_F(HalvoCommonLuaTypesTest, TheResultKindsStandInTheModuleAtItsFullName) {
  // Compares the tables by identity: both names must reach the same object, not two copies with
  // equal contents.
  EXPECT_EQ(Run("return tostring(Game.Battle.GameModuleBattle == GameModuleBattle)"), "true");
  EXPECT_EQ(Run("local R = Game.Battle.GameModuleBattle.BattleResultType "
                "return table.concat({R.TypeNone, R.TypeWin, R.TypeLose, R.TypeDraw}, ' ')"),
            "0 1 2 3");
}

TEST_F(HalvoCommonLuaTypesTest, APropertySetMadeByAScriptIsOwnedByItAndKeepsWhatItWrites) {
  // The collection right after New would free an object that the script does not keep alive; the
  // later write and read of Atk show it is still there.
  EXPECT_EQ(Run(R"(
    local P = HalvoCommon.HalvoActorProp
    local p = P.New()
    collectgarbage()
    p.Atk = 250
    local s = P.CreateSkillLevel()
    s.skillID = 30101
    return P.FullName .. " " .. p.Atk .. " " .. s.skillID .. " " .. tostring(P.GetActorProp)
  )"),
            "HalvoCommon.HalvoActorProp 250 30101 nil");
  // A script function assigned to the static field becomes callable from C++. Of the five
  // arguments it names just the first, and the set it creates is still valid when the call has
  // returned to C++.
  Run("HalvoCommon.HalvoActorProp.GetActorProp = function(id) local p = "
      "HalvoCommon.HalvoActorProp.New() "
      "p.Lv = id return p end");
  ASSERT_TRUE(HalvoCommon::HalvoActorProp::GetActorProp);
  EXPECT_EQ(HalvoCommon::HalvoActorProp::GetActorProp(12, 0, 0, 0, 0)->Lv, 12);
}

TEST_F(HalvoCommonLuaTypesTest, TheCountedListenerCountsItsAllowanceAndNamesItsKinds) {
  // EffectTimes starts at -1. Set to 2, one check leaves 1 and two more bring it to -1. SkillID
  // and Type stay 0 even though 30101 was passed, because AddListener without a zone stores
  // nothing.
  EXPECT_EQ(Run(R"(
    local A = HalvoCommon.HalvoListenerAdapter
    local a = A.New()
    local before = a.EffectTimes
    a:AddListener(nil, nil, A.ListenerType.OnEnemyDead, 30101)  -- no zone: nothing
    a:SetEffectTimes(2)
    a:CheckEffectTimes()
    local once = a.EffectTimes
    a:CheckEffectTimes()
    a:CheckEffectTimes()
    return table.concat({before, once, a.EffectTimes, a.SkillID, a.Type, A.ListenerType.OnRescueEnter}, " ")
  )"),
            "-1 1 -1 0 0 7");
}

TEST_F(HalvoCommonLuaTypesTest, TheTargetingAndSceneScriptClassesNeedTheirObjects) {
  // Reading an unknown static member raises an error instead of giving nil, so the read itself
  // sits inside the function given to pcall.
  EXPECT_EQ(Run(R"(
    local ok, err = pcall(function() return HalvoCommon.HalvoBaseHateSystem.New end)
    return type(HalvoCommon.HalvoBaseHateSystem) .. " " .. tostring(ok) .. " " .. err
  )"),
            "table false 'HalvoBaseHateSystem' has no static member 'New'");
  // Here New exists and can be passed to pcall directly; it is the nil argument that raises, and
  // the C++ exception arrives as a Lua error text.
  EXPECT_EQ(Run(R"(
    local ok, err = pcall(HalvoCommon.SceneBaseInfo.New, nil)
    return tostring(ok) .. " " .. err
  )"),
            "false ArgumentException: SceneBaseInfo.New: baseScene is nil");
}

}  // namespace

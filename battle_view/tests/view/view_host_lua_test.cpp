// Scripts reach the battle view: its writable constants, fields, listener
// hooks and operations.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "battle_view/base_battle_object_lua_types.h"
#include "battle_view/tests/view/view_world.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace BattleViewTesting {
namespace {

// The state member is built before SetUp runs, so the types can be registered in it and the view
// can be published as the global V.
class ViewHostLuaTest : public ViewWorld {
 protected:
  void SetUp() override {
    ViewWorld::SetUp();
    Platform::Lua::LuaTypeRegistry registry;
    Platform::Lua::RegisterBaseLuaTypes(registry);
    Platform::Lua::RegisterEngineLuaTypes(registry);
    RegisterBattleViewHostLuaTypes(registry);
    // The registry is a local that only collects the types. Once they are entered in the state it
    // may go, and V is pushed after that.
    registry.RegisterAll(state.State());
    view = MakeView();
    ASSERT_NE(view, nullptr);
    // V is pushed as a BaseBattleObject pointer although the object is a normal view, so scripts
    // are given it under the base type.
    state.SetField(state.Globals(), "V", [&](lua_State* L) { Platform::Lua::Marshal<BaseBattleObject*>::Push(L, view); });
  }
  // Results are compared as text, which keeps Lua's number kinds apart: the integer 33 reads "33",
  // while a float of 2 reads "2.0".
  std::string Eval(const std::string& expression) {
    return state.ToText(state.DoString("return " + expression, "view").at(0));
  }

  // The loader finds no file for any name, so these tests run only the chunks passed to DoString.
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
  NormalBattleObject* view = nullptr;
};

TEST_F(ViewHostLuaTest, ScriptsWriteTheConstantsAndFieldsAndSetTheListeners) {
  // Writing through the script's type table changes the C++ statics themselves. Order_Unit is
  // written on BaseBattleObject and read back through IBattleView.
  state.DoString("local B = Game.Battle.BaseBattleObject; B.Order_Unit = 41; B.HeightInterVal = 70; "
                 "B.BattleUIPath = 'Prefabs/UI/Other'",
                 "view");
  EXPECT_EQ(IBattleView::Order_Unit, 41);
  EXPECT_EQ(BaseBattleObject::HeightInterVal, 70);
  EXPECT_EQ(BaseBattleObject::BattleUIPath, "Prefabs/UI/Other");
  EXPECT_EQ(Eval("Game.Battle.BaseBattleObject.IntervalMS"), "33");

  state.DoString("V.isShakePause = true; V.InBackGround = true", "view");
  EXPECT_TRUE(view->isShakePause);
  EXPECT_TRUE(view->InBackGround);
  EXPECT_EQ(Eval("V.sceneTrans ~= nil"), "true");

  // One listener is assigned as a field and the other is handed to a method, so both ways of
  // turning a Lua function into a callback are used.
  state.DoString("Heard = {} "
                 "V.UnitLaunchSkillListener = function(f, i, s) Heard[#Heard + 1] = 'skill ' .. f .. i .. s end "
                 "V:RegistUnitHpChangedListener(function(f, i, hp, max) Heard[#Heard + 1] = 'hp ' .. hp .. '/' .. max end)",
                 "view");
  // The handler joins its arguments without separators, so 1, 2 and 300 become "12300", which also
  // proves their order.
  view->OnUnitLaunchSkill(1, 2, 300);
  view->OnUnitHpChanged(0, 1, 5, 10);
  EXPECT_EQ(Eval("table.concat(Heard, '|')"), "skill 12300|hp 5/10");

  state.DoString("V:SetTimeScale(2)", "view");
  EXPECT_FLOAT_EQ(view->timeScale, 2);
  EXPECT_EQ(Eval("V.timeScale"), "2.0");
  // The result equals the second argument, 4, and comes back as a float.
  EXPECT_EQ(Eval("V:GetZ(3, 4)"), "4.0");
}

}  // namespace
}  // namespace BattleViewTesting

/*
 * Runs small Lua expressions against a unit wrapper and a spell wrapper to check what scripts can
 * read and write on them. Each test fills a wrapper from the fixture's battle world, puts it into
 * a Lua global and compares the text of what the expressions return. The wrapper types have to be
 * registered in the state before a wrapper is pushed, which the fixture's constructor does.
 */
#include "battle_view/display_wrappers_lua_types.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "battle_rules/scenes/battle_events.h"
#include "battle_view/spell_de.h"
#include "battle_view/tests/wrapper_fixture.h"
#include "battle_view/unit_de.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"
#include "zone/messages/object_events.h"

namespace BattleViewTesting {
namespace {

class DisplayWrappersLuaTest : public WrapperTest {
 protected:
  // The lookup answers nothing, so expressions have only the types registered here to work with.
  DisplayWrappersLuaTest() : state([](const std::string&) { return std::nullopt; }) {
    Platform::Lua::LuaTypeRegistry registry;
    Platform::Lua::RegisterBaseLuaTypes(registry);
    Platform::Lua::RegisterEngineLuaTypes(registry);
    RegisterDisplayWrappersLuaTypes(registry);
    registry.RegisterAll(state.State());
  }

  // The text keeps Lua's split between integers and floats, so "7" against "15.0" also checks
  // which of the two was pushed.
  std::string Eval(const std::string& expression) {
    return state.ToText(state.DoString("return " + expression, "wrappers").at(0));
  }

  Platform::Lua::AppLuaState state;
};

TEST_F(DisplayWrappersLuaTest, ScriptsReadTheUnitWrapper) {
  auto de = New<UnitDE>();
  de->Init(AddUnit(7, 1, 50));
  Send(New<CommonAI::Zone::UnitLaunchBuffEvent>(7, 41, 0, 900, false, 2, 0));
  Send(New<HalvoCommon::HalvoConSkillEvent>(7, true));
  state.SetField(state.Globals(), "U", [&](lua_State* L) { Platform::Lua::Marshal<Ref<UnitDE>>::Push(L, de); });
  const struct {
    const char* expression;
    const char* expected;
  } rows[] = {
      {"U.ID", "7"},
      {"U.Force", "1"},
      {"U.UnitName", "敌方Knight_7"},
      {"U.HPPercent", "0.5"},
      {"U.IsActive", "true"},
      {"U.CanLanuch", "true"},
      {"U.FaceTo", "0"},
      {"U.ActionStatus", "1"},
      {"U.Position.x", "15.0"},
      {"U:GetBuffDE(41).buffTimeMS", "900"},
      {"U:GetBuffDE(42)", "nil"},
      {"(function() U.HPPercent = 0.9; U.IsFeature = true; return U.IsFeature end)()", "true"},
  };
  // Rows share one wrapper and run in order; the one that assigns HPPercent comes last, so the
  // earlier read still sees 0.5.
  for (const auto& row : rows) EXPECT_EQ(Eval(row.expression), row.expected) << row.expression;
}

TEST_F(DisplayWrappersLuaTest, ScriptsReadTheSpellWrapper) {
  AddUnit(1);
  auto de = New<SpellDE>();
  de->Init(AddSpell(10, Spell(CommonAI::Zone::SpellTemplate::MotionType::Cannon), 0, 5, 2, 1));
  state.SetField(state.Globals(), "S", [&](lua_State* L) { Platform::Lua::Marshal<Ref<SpellDE>>::Push(L, de); });
  EXPECT_EQ(Eval("S.OwnerUnitID"), "1");
  EXPECT_EQ(Eval("S.MotionType"), "8");
  EXPECT_EQ(Eval("S.launchHeight"), "2.0");
  EXPECT_EQ(Eval("S.IsInFeature"), "false");
}

}  // namespace
}  // namespace BattleViewTesting

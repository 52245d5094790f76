// The unit views and lights from a real script state.

#include <string>

#include "map_view/home_map_light_comp.h"
#include "map_view/home_map_renderer.h"
#include "map_view/tests/unit_fixture.h"
#include "map_view/unit_view_lua_types.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_type_registry.h"

namespace UnitTesting {
namespace {

// Uses unit views and home lights from scripts, then continues on the C++ side to see that hooks
// set in Lua fire and that lights added there arrive. The base and engine types are registered
// before the unit view ones, and the registry is applied to the world's Lua state last. SetGlobal
// pushes plain pointers to objects that live in the test world.
class UnitLuaTypesTest : public UnitViewTest {
 protected:
  void SetUp() override {
    UnitViewTest::SetUp();
    Platform::Lua::RegisterBaseLuaTypes(registry);
    Platform::Lua::RegisterEngineLuaTypes(registry);
    RegisterUnitViewLuaTypes(registry);
    registry.RegisterAll(world.frameWorld.Lua().LuaEnv().State());
  }
  template <class T>
  void SetGlobal(const char* name, T* value) {
    auto& state = world.frameWorld.Lua().LuaEnv();
    auto lock = state.Lock();
    Platform::Lua::Marshal<T*>::Push(state.State().Raw(), value);
    lua_setglobal(state.State().Raw(), name);
  }
  std::string Eval(const std::string& script) {
    auto& lua = world.frameWorld.Lua();
    return lua.LuaEnv().ToText(lua.DoString(script).at(0));
  }

  Platform::Lua::LuaTypeRegistry registry;
};

TEST_F(UnitLuaTypesTest, ScriptsSetTheHooksAndWalkAUnit) {
  auto unit = MakeUnit(90, 21);
  BaseUnitObj& view = MakeView(unit);
  SetGlobal("unit", &view);
  // ItemW is set to 4 and reads back as 4.0, being a float, while the ids and enum values print as
  // integers. CurPoint is the unit's cell, 21. SetSortingOrder(340) returns 341, unlike the plain
  // item base, which returns the order it was given. Completing on the current point calls the
  // stop handler although the unit never moved.
  EXPECT_EQ(Eval(R"(
    local C = Game.GameMap.ChoiceMapItemType
    seen = {}
    unit:RegistOnEnterViewHandler(function(isEnter) seen[#seen + 1] = "view " .. tostring(isEnter) end)
    unit.WorkerChoiceType = C.HomeGuideBonfire
    unit.ItemW = 4
    local pos = unit:PosComp()
    pos:SetUnitObj(unit)
    pos:SetSpeedTime(500)
    pos:RegistSyncStopMoveHandler(function() seen[#seen + 1] = "stop" end)
    pos:SetCompletePoint(pos.CurPoint)
    return table.concat({unit.MapUnitID, unit.ItemType, C.HomeRewardBox, unit.ItemW, pos.CurPoint,
                         tostring(pos.IsMove), unit:SetSortingOrder(340)}, " ")
  )"),
            "90 5 4 4.0 21 false 341");
  // Leaving the view area calls the same hook as entering, with false. The "stop" ahead of it was
  // logged by the script above.
  view.OuterViewArea();
  EXPECT_EQ(Eval("return table.concat(seen, ',')"), "stop,view false");
}

TEST_F(UnitLuaTypesTest, ScriptsAddHomeLights) {
  HomeMapRenderer& home = *world.Runtime().CreateObject("Home")->AddComponent<HomeMapRenderer>();
  SetGlobal("home", &home);
  Eval(R"(
    home:AddOrUpdateStaticLight(1, 2, 3, 4, 1)
    home:AddOrUpdateDynamicLight(5, 6, 7, 8, 2)
    return true
  )");
  EXPECT_EQ(home.LightComp()->PoolCount(), 0u);
  // The start and the thread update are called by hand, so the lights go live on the test's own
  // thread and can be counted right away: one static, one dynamic.
  home.LightComp()->OnStart();
  home.LightComp()->DoThreadUpdate();
  EXPECT_EQ(home.LightComp()->LiveStaticCount(), 1u);
  EXPECT_EQ(home.LightComp()->LiveDynamicCount(), 1u);
}

}  // namespace
}  // namespace UnitTesting

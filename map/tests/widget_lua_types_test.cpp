// The map widgets from a real script state.

#include <string>

#include "frame/lua_env_manager.h"
#include "map/tests/widget_fixture.h"
#include "map/widgets/map_unit_title.h"
#include "map/widgets/map_widgets_lua_types.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace WidgetTesting {
namespace {

// Runs the map widgets from Lua in the world's real script state. SetUp collects the base, engine
// and widget types in one registry and then registers them all in that state, so scripts can name
// them. Tests hand an engine object to a script with SetGlobal, run a chunk with Eval, and check
// both the returned text and the effect on the C++ side.
class WidgetLuaTypesTest : public WidgetWorldTest {
 protected:
  void SetUp() override {
    WidgetWorldTest::SetUp();
    Platform::Lua::RegisterBaseLuaTypes(registry);
    Platform::Lua::RegisterEngineLuaTypes(registry);
    RegisterMapWidgetsLuaTypes(registry);
    registry.RegisterAll(world.Lua().LuaEnv().State());
  }
  template <class T>
  void SetGlobal(const char* name, const T& value) {
    auto& state = world.Lua().LuaEnv();
    // The lock spans the push and the naming of the value, as both work on the same Lua stack.
    auto lock = state.Lock();
    Platform::Lua::Marshal<T>::Push(state.State().Raw(), value);
    lua_setglobal(state.State().Raw(), name);
  }
  std::string Eval(const std::string& script) {
    return world.Lua().LuaEnv().ToText(world.Lua().DoString(script).at(0));
  }

  Platform::Lua::LuaTypeRegistry registry;
};

TEST_F(WidgetLuaTypesTest, ScriptsDriveUnitTitlesThroughTheirHooks) {
  auto title = MakeObject("UnitTitle").GetSceneObject().AddComponent<MapUnitTitle>();
  SetGlobal("title", title);
  // RenderEnable(true) reaches the hook as true and ResetUnitTitle as false, which gives the
  // "true,false" part of the result.
  EXPECT_EQ(Eval(R"(
    seen = {}
    title.EnableRenderHandler = function(on) seen[#seen + 1] = tostring(on) end
    title:RenderEnable(true)
    title:ResetUnitTitle()
    title:OnForceChange(7)
    title.VentureType = 3
    return table.concat(seen, ",") .. " " .. title.VentureType
  )"),
            "true,false 3");
  // Facing 7 is one of the mirrored directions, so the x scale turns negative.
  EXPECT_FLOAT_EQ(title->GetTransform().GetLocalScale().x, -0.02f);
  EXPECT_EQ(title->VentureType, gamepb::Venture_Building);
}

TEST_F(WidgetLuaTypesTest, ScriptsMakeMoveArrowsAndTips) {
  SetGlobal("root", Platform::Engine::HandleOf(&Root()));
  // Facing 2 is down, which gives the rotation 206. It is a floating-point value, so Lua prints it
  // as 206.0.
  EXPECT_EQ(Eval(R"(
    local line = Game.GameMap.MoveLineObj.Create(root, nil)
    line:ResetPos(Vector3.New(1, 2, 3), 2)
    local P = Game.GameMap.MapProgressTip
    P.Initlized()
    P.ShowProgressTip(5, root, 2, Vector3.New(0, 0, 0), false, "Chest", 1)
    P.HideCleanChestProgress(5)
    return tostring(line.IsVisable) .. " " .. line.rotation .. " " .. P.PrefabPath
  )"),
            "true 206.0 Prefabs/Map/PlayerStage/MapProgressTip");
  // Hiding the tip of unit 5 returned it to the pool instead of destroying it.
  EXPECT_EQ(MapProgressTip::IdleCount(), 1);
}

}  // namespace
}  // namespace WidgetTesting

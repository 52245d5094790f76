// The map object from a real script state.

#include <string>

#include "map_view/map_object_lua_types.h"
#include "map_view/tests/obj_fixture.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_type_registry.h"

namespace ObjTesting {
namespace {

// A script drives the fixture's map object through the global "map", and the test then checks the
// effects from both sides. SetUp first builds the hidden, loaded map, then registers the Lua
// types, and only then pushes the object, under the state's lock because it uses the raw Lua
// stack.
class ObjLuaTypesTest : public ObjMapObjectTest {
 protected:
  void SetUp() override {
    ObjMapObjectTest::SetUp();
    Platform::Lua::RegisterBaseLuaTypes(registry);
    Platform::Lua::RegisterEngineLuaTypes(registry);
    RegisterMapObjectLuaTypes(registry);
    auto& state = world.frameWorld.Lua().LuaEnv();
    registry.RegisterAll(state.State());
    auto lock = state.Lock();
    Platform::Lua::Marshal<MapObject*>::Push(state.State().Raw(), mapObject);
    lua_setglobal(state.State().Raw(), "map");
  }
  std::string Eval(const std::string& script) {
    auto& lua = world.frameWorld.Lua();
    return lua.LuaEnv().ToText(lua.DoString(script).at(0));
  }

  Platform::Lua::LuaTypeRegistry registry;
};

// The map is visible as soon as Show returns, so the same script can read its state. Cell 3 counts
// as explored because the fixture's base map has no explore component.
TEST_F(ObjLuaTypesTest, ScriptsShowTheMapSetItsHooksAndRegisterDayNightUnits) {
  EXPECT_EQ(Eval(R"(
    local M = Game.GameMap.MapObject
    seen = {}
    map.HandlerEnterMapSuccess = function(isLocal) seen[#seen + 1] = "entered " .. tostring(isLocal) end
    map:Show(function() seen[#seen + 1] = "shown" end)
    map:AppendUnitDayNight(7)
    map:AppendUnitDayNight(7)
    map.NeedSortingUnit = true
    return table.concat({tostring(map.IsVisible), tostring(map.IsReady), tostring(map.IsForeground),
                         tostring(map:GridIsExplore(3)), tostring(map:IsHomeMapObject()),
                         M.LAYER_SORTING_MAPSORTING, M.LAYER_SORT, M.LAYER_EFFECT, M.Layer_UI}, " ")
  )"),
            "true true true true false MapSorting 5 300 400");
  // The hook was set by the earlier script, so the native call must still find it and add to the
  // same seen table.
  mapObject->OnEnterMapSuccess(true);
  EXPECT_EQ(Eval("return table.concat(seen, ',')"), "shown,entered true");
  // Unit 7 was appended twice and is kept once.
  EXPECT_EQ(mapObject->UseDayNightUnits(), (std::vector<int64_t>{7}));
  EXPECT_TRUE(mapObject->NeedSortingUnit);
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"script OnShow"}));
}

}  // namespace
}  // namespace ObjTesting

// The floating UI and drops from a real script state.

#include <string>

#include "map/frame/map_frame_lua_types.h"
#include "map_view/map_ui_element_sync_pos_comp.h"
#include "map_view/map_view_ui_lua_types.h"
#include "map_view/tests/ui_fixture.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_type_registry.h"

namespace UiTesting {
namespace {

// Drives the map UI objects from scripts run in the fixture world's own Lua state, and checks both
// the text a script returns and the C++ state it leaves behind. SetUp registers the base and
// engine types ahead of the map frame and UI ones, then applies the whole registry to that state.
// Tests hand C++ values in with SetGlobal and run scripts through Eval. A global set by one script
// stays for later Eval calls in the same test.
class UiLuaTypesTest : public UiWorldTest {
 protected:
  void SetUp() override {
    UiWorldTest::SetUp();
    Platform::Lua::RegisterBaseLuaTypes(registry);
    Platform::Lua::RegisterEngineLuaTypes(registry);
    RegisterMapFrameLuaTypes(registry);
    RegisterMapViewUiLuaTypes(registry);
    registry.RegisterAll(world.frameWorld.Lua().LuaEnv().State());
    parent = &world.MakeParent("UIParent");
  }
  template <class T>
  void SetGlobal(const char* name, const T& value) {
    auto& state = world.frameWorld.Lua().LuaEnv();
    // lua_setglobal pops the value that Push left on the stack, so one lock covers both calls.
    auto lock = state.Lock();
    Platform::Lua::Marshal<T>::Push(state.State().Raw(), value);
    lua_setglobal(state.State().Raw(), name);
  }
  std::string Eval(const std::string& script) {
    auto& lua = world.frameWorld.Lua();
    // Only the first result is turned into text. There must be one, so scripts run just for their
    // effect still end in return ''.
    return lua.LuaEnv().ToText(lua.DoString(script).at(0));
  }

  Platform::Lua::LuaTypeRegistry registry;
  Platform::Engine::Transform* parent = nullptr;
};

TEST_F(UiLuaTypesTest, ScriptsSyncAnElementOnAPoint) {
  auto element = world.Runtime().CreateObject("Element", parent)->AddComponent<MapUIElementSyncPosComp>();
  SetGlobal("element", element);
  EXPECT_EQ(Eval(R"(
    element:StartSyncPosByPos(Vector3.New(0.5, 0.5, 0), 3, 4)
    return tostring(element.startSync) .. " " .. element.bindType .. " " .. element.OffsetX
  )"),
            "true 1 3.0");
  world.Step();
  const auto at = FromCentre({0.5f, 0.5f, 0});
  EXPECT_EQ(element->GetTransform().GetLocalPosition(), (Platform::Engine::Vector3{at.x, at.y, 0}));
  Eval("element:CancelSyncPos() return ''");
  EXPECT_FALSE(element->startSync);
}

TEST_F(UiLuaTypesTest, ScriptsTakeAndGiveBackReminders) {
  SetGlobal("parent", Platform::Engine::HandleOf(parent));
  // The single reminder taken goes back through Recover, which leaves one in the cache and none in
  // the list of those in use.
  EXPECT_EQ(Eval(R"(
    local R = Game.GameMap.MapUIReminder
    local r = R.GetReminder(parent)
    r:SetOffset(1, 2)
    r:Recover()
    return R.PrefabPath .. " " .. R.MaxCacheCount .. " " .. R.CacheCount()
  )"),
            "Prefabs/Map/Map_Reminder 30 1");
  EXPECT_TRUE(MapUIReminder::allUse.empty());
}

TEST_F(UiLuaTypesTest, ScriptsInstallDropItemHooks) {
  MapDropItemObject::LoadModule();
  world.Step(2);
  // Assigning EnableRender calls the render hook at once, so "render true" is logged ahead of
  // "update". UpdateSelf hands back the false its hook returned. The item is a global because the
  // scripts below use it again.
  EXPECT_EQ(Eval(R"(
    local D = Game.GameMap.MapDropItemObject
    item = D.Get()
    seen = {}
    item.FuncOnUpdateSelf = function() seen[#seen + 1] = "update" return false end
    item.FuncEnableRender = function(on) seen[#seen + 1] = "render " .. tostring(on) end
    item.EnableRender = true
    return tostring(item:UpdateSelf()) .. " " .. table.concat(seen, ",") .. " " .. D.PrefabPath
  )"),
            "false render true,update Prefabs/Map/DropItem_Normal");
  Eval("Game.GameMap.MapMain.Instance:AppendDropItemObj(item) return ''");
  world.Step();
  EXPECT_EQ(world.Frame().DropItemCount(), 1u);
  // With the hook in place the item outlived a step; once the hook is nil, the next step removes
  // it.
  Eval("item.FuncOnUpdateSelf = nil return ''");
  world.Step();
  EXPECT_EQ(world.Frame().DropItemCount(), 0u);
}

}  // namespace
}  // namespace UiTesting

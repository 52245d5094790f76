// What scripts reach of the home map controller, on a real Lua state.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "home/home_map_event.h"
#include "home/player_home_map.h"
#include "home/player_home_map_lua_types.h"
#include "home/testing/home_fixtures.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace {

// One map object is shared by the script and the C++ checks, so a value set on one side is read
// back on the other. The test goes both ways: fields and hooks written from Lua, then hooks called
// from C++.
TEST(CtlLuaTest, ScriptsSetBlocksAndHooksAndCallTheController) {
  HomeTesting::HomeTestWorld world;
  auto map = PlayerHomeMap::Create(true);
  Platform::Lua::LuaTypeRegistry registry;
  RegisterPlayerHomeMapLuaTypes(registry);
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
  registry.RegisterAll(lua.State());
  // The shared pointer itself is pushed, so the script's global map and the local map are the same
  // controller. The checks after the script depend on that.
  lua.SetField(lua.Globals(), "map", [&](lua_State* L) {
    Platform::Lua::Marshal<std::shared_ptr<PlayerHomeMap>>::Push(L, map);
  });

  const auto results = lua.DoString(R"(
    assert(Game.GameMap.Home.PlayerHomeMap.PrefabPath == "Prefabs/Map/PlayerHomeMap")
    assert(map.IsLocal and map.IsMyHome and not map.IsLoaded and map.EnterProgress == 0)
    map.GuideBlockDrag = true
    map.GuideBlockTouch = true
    layers = {}
    map.OnCameraLayerChanged = function(layer) layers[#layers + 1] = layer end
    map.OnFocusGridEvent = function(col, row) focused = col * 100 + row end
    map.OnGuideCheckDrag = function(x, y) return x > y end
    map:CheckLayer(2.0)
    map:CheckLayer(2.1)
    map:CheckLayer(0.5)
    map.IsLocal = false
    return #layers .. " " .. layers[1] .. " " .. layers[2] .. " " .. map.CameraLayer
  )",
                                    "ctl lua test");
  ASSERT_EQ(results.size(), 1u);
  // CheckLayer(2.0) reports layer 2, 2.1 stays in layer 2 and reports nothing, and 0.5 reports
  // layer 0. That makes two entries, 2 and 0, and CameraLayer ends at 0.
  EXPECT_EQ(lua.ToText(results[0]), "2 2 0 0");
  EXPECT_TRUE(map->GuideBlockDrag);
  EXPECT_TRUE(map->GuideBlockTouch);
  EXPECT_FALSE(map->GuideBlockClick);
  EXPECT_FALSE(map->IsLocal());
  ASSERT_TRUE(map->OnGuideCheckDrag);
  // The Lua boolean has to come back as the hook's result: 2 > 1 gives true, and the swapped
  // arguments give false.
  EXPECT_TRUE(map->OnGuideCheckDrag(2.0f, 1.0f));
  EXPECT_FALSE(map->OnGuideCheckDrag(1.0f, 2.0f));

  // A map event reaches the script's hook; nil takes the hook away.
  auto e = std::make_shared<HomeMapEvent::FocusGridEvent>();
  e->col = 3;
  e->row = 4;
  map->DoMapEvent(e);
  // The hook stored 3 * 100 + 4 in a Lua global, which a later chunk on the same state can still
  // read.
  EXPECT_EQ(lua.ToText(lua.DoString("return focused", "ctl lua test").at(0)), "304");
  lua.DoString("map.OnFocusGridEvent = nil", "ctl lua test");
  EXPECT_FALSE(map->OnFocusGridEvent);

  // The tutorial's create request goes to the script's guide hook.
  lua.DoString("map.OnGuideConstructionBuilding = function(cid, grid, cb) guided = cid + grid return true end",
               "ctl lua test");
  // The callback is null and the script's hook leaves its cb argument alone. The sum 101 + 14 =
  // 115 shows that both numbers arrived.
  map->DoMapEvent(std::make_shared<HomeMapEvent::RequestCreateBuildingEvent>(101, 14, nullptr, 0));
  EXPECT_EQ(lua.ToText(lua.DoString("return guided", "ctl lua test").at(0)), "115");
}

}  // namespace

// The map frame's atlas-effect pool as scripts reach it.

#include <gtest/gtest.h>

#include <string>

#include "frame/lua_env_manager.h"
#include "map/frame/map_frame_lua_types.h"
#include "map_view/map_atlas_effect_lua_types.h"
#include "map_view/testing/map_view_world.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_type_registry.h"

namespace {

// Runs a Lua chunk in the map world's own Lua state and checks that the pool is reachable from the
// map frame singleton, offers GetEffectComp and sits on the object named CacheRoot. All four type
// sets go into the registry before RegisterAll, which must precede the chunk. One joined string
// carries the three answers.
TEST(FxAtlasEffectLuaTest, ScriptsReachThePoolThroughTheMapFrameAsItsOwnType) {
  MapViewTesting::MapViewWorld world;
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::RegisterBaseLuaTypes(registry);
  Platform::Lua::RegisterEngineLuaTypes(registry);
  RegisterMapFrameLuaTypes(registry);
  RegisterMapAtlasEffectLuaTypes(registry);
  auto& lua = world.frameWorld.Lua();
  registry.RegisterAll(lua.LuaEnv().State());
  EXPECT_EQ(lua.LuaEnv().ToText(lua.DoString(R"(
    local pool = Game.GameMap.MapMain.Instance.AtlasEffectPool
    return tostring(pool ~= nil) .. " " .. type(pool.GetEffectComp) .. " " ..
           tostring(pool.gameObject.name)
  )").at(0)),
            "true function CacheRoot");
}

}  // namespace

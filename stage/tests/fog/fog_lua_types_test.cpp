// The fog, cloud and day-and-night script types register under their
// names and reach the natives.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_type_registry.h"
#include "stage/fog/day_night_lua_types.h"
#include "stage/fog/fog_cloud_lua_types.h"

namespace {

// Registers the script types natively, installs them in a Lua state and runs a short chunk that
// calls a static method and reads two constants.
TEST(FogLuaTypesTest, TypesRegisterAndStaticsAnswer) {
  Platform::Lua::LuaTypeRegistry registry;
  RegisterStageFogLuaTypes(registry);
  RegisterDayNightLuaTypes(registry);
  for (const char* name : {"Game.GameMap.StageMapFogCloudRender", "Game.GameMap.StageMapCloudRenderComp",
                           "Game.GameMap.StageMapRenderCloudComp", "Game.GameMap.MapDayNightComp"})
    EXPECT_TRUE(registry.Has(name)) << name;
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
  // The registry only holds the types until this call puts them into the state, so it has to come
  // before the chunk runs.
  registry.RegisterAll(lua.State());
  const auto results = lua.DoString(R"(
    local R = Game.GameMap.StageMapFogCloudRender
    return R.ToTexturePos(3.7, 2.2) .. " " .. R.TextureSize .. " " .. Game.GameMap.MapDayNightComp.MAX_DYNAMIC_COUNT
  )", "stage fog types test");
  // Stops the test before results[0] is read from an empty list.
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(lua.ToText(results[0]), "2051 1024 10");
}

}  // namespace

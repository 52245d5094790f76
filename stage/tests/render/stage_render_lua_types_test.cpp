// The stage renderer types as scripts use them: pooled lights into a sync list,
// a sync, the counts, and cell colours of the mesh renderer.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "map_view/map_object_light.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"
#include "stage/map_obj_mesh_renderer.h"
#include "stage/stage_map_obj_renderer.h"
#include "stage/stage_render_lua_types.h"

namespace {

// Runs one script against the registered stage types and checks it from both sides, by the text it
// returns and by the C++ objects it changed. The two components live on an object of the runtime
// and reach the script as globals, after the types are registered with the Lua state. The light
// pool is static, so it is reset at the start and the end.
TEST(StageRenderLuaTypesTest, ScriptsFeedLightsAndColourCells) {
  MapObjectLight::ResetForTests();
  Platform::Engine::Runtime runtime;
  StageMapObjRenderer::RegisterType(runtime.Registry());
  MapObjMeshRenderer::RegisterType(runtime.Registry());
  const auto object = runtime.CreateObject("PlayerStageMap");
  StageMapObjRenderer* renderer = object->AddComponent<StageMapObjRenderer>().Get();
  MapObjMeshRenderer* mesh = MapObjMeshRenderer::AddMapMeshRenderer(*object).Get();

  Platform::Lua::LuaTypeRegistry registry;
  RegisterStageRenderLuaTypes(registry);
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
  registry.RegisterAll(lua.State());
  // Raw pointers are pushed here and below, so the components must outlive the script's use of
  // them; the runtime is declared before the Lua state and so is destroyed after it.
  lua.SetField(lua.Globals(), "renderer",
               [&](lua_State* L) { Platform::Lua::Marshal<StageMapObjRenderer*>::Push(L, renderer); });
  lua.SetField(lua.Globals(), "mesh", [&](lua_State* L) { Platform::Lua::Marshal<MapObjMeshRenderer*>::Push(L, mesh); });
  const auto results = lua.DoString(R"(
    local L = Game.GameMap.MapObjectLight
    local a = L.Get()
    a:Set(5, L.Used_All, 1, 2, 3, 1)
    local b = L.Get()
    b:Set(6, L.Used_Normal, 4, 5, 6, 2)
    renderer.SyncDynamicLights:Add(a)
    renderer.SyncDynamicLights:Add(b)
    renderer:SyncViewLights()
    local seen = renderer.DynamicLightCount .. " " .. tostring(a.IsUsedCloud) .. " " .. tostring(b.IsUsedCloud)
    L.Put(a)
    mesh:CreateTexture(2, 2)
    mesh:SetTexturePointsRByHash({0, 3}, 0.5, 0, nil)
    mesh:SetTexturePointsGByArray({1}, 1)
    return seen .. " " .. a.LightID .. " " .. #renderer.SyncDynamicLights .. " " ..
           Game.GameMap.StageMapObjRenderer.TexSizeStaticTotal
  )", "stage render lua types test");
  ASSERT_FALSE(results.empty());
  // In order: two lights synced; a counts for clouds, b does not; a.LightID is 0 because Put reset
  // the record the script still holds; the sync list is empty after the sync; the static size is
  // 64.
  EXPECT_EQ(lua.ToText(results[0]), "2 true false 0 0 64");
  EXPECT_EQ(renderer->BufferDynamicLights()[1], (Platform::Engine::Vector4{4, 5, 6, 2}));
  // Only a went back, through L.Put. Emptying the sync list does not return b to the pool.
  EXPECT_EQ(MapObjectLight::PoolCount(), 1);
  EXPECT_EQ(mesh->RenderColors()[0].r, 0.5f);
  EXPECT_EQ(mesh->RenderColors()[3].r, 0.5f);
  // Green is stored at once, even though no upload follows it.
  EXPECT_EQ(mesh->RenderColors()[1].g, 1.0f);
  EXPECT_EQ(mesh->RenderColors()[2].r, 0.0f);
  MapObjectLight::ResetForTests();
}

}  // namespace

/*
 * Binds the three fog and cloud classes of the stage map for scripts, one builder function for
 * each, and registers the builders' addresses under the full names. Plain methods are bound by
 * member pointer, while small lambdas turn getters and setters into script properties. The strings
 * are the names scripts use, so changing one breaks the scripts that rely on it.
 */
#include "stage/fog/fog_cloud_lua_types.h"

#include <cstdint>
#include <vector>

#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"
#include "stage/fog/stage_map_cloud_render_comp.h"
#include "stage/fog/stage_map_fog_cloud_render.h"
#include "stage/fog/stage_map_render_cloud_comp.h"

namespace {

// A property given just a getter, such as IsValidViewArea, has no write path; InBackGround has
// both, and its writes go through SetInBackGround. AddFixtureItems is bound through a lambda so
// that its argument is a std::vector the binder can fill from a script list; that vector lives
// only until the call returns.
Platform::Lua::ClassBinder<StageMapFogCloudRender> FogCloudRenderBinder() {
  using M = StageMapFogCloudRender;
  Platform::Lua::ClassBinder<M> b("StageMapFogCloudRender");
  b.Constant("TextureSize", M::TextureSize)
      .Static("ToTexturePos", &M::ToTexturePos, {"x", "y"})
      .Static("MapDisToUV_Dis", &M::MapDisToUV_Dis, {"dis"})
      .Static("Distance", &M::Distance, {"x1", "y1", "x2", "y2"})
      .Property(
          "InBackGround", [](const M& m) { return m.InBackGround(); },
          [](M& m, bool inBackGround) { m.SetInBackGround(inBackGround); })
      .Property("IsValidViewArea", [](const M& m) { return m.IsValidViewArea(); })
      .Method("ResetMapFogCloud", &M::ResetMapFogCloud)
      .Method("CreateFogComp", &M::CreateFogComp)
      .Method("CreateCloudComp", &M::CreateCloudComp)
      .Method("CreateRenderCloudComp", &M::CreateRenderCloudComp)
      .Method("CreateOutside", &M::CreateOutside)
      .Method("AddFixtureItem", &M::AddFixtureItem, {"index"})
      .Method("AddFixtureItems", [](M& m, std::vector<int32_t> indexes) { m.AddFixtureItems(indexes); }, {"indexes"})
      .Method("CloseFixtureShow", &M::CloseFixtureShow)
      .Method("ResetFixtureShow", &M::ResetFixtureShow)
      .Method("ClearMoveToViewArea", &M::ClearMoveToViewArea)
      .Method("SetDynamicItemPos", &M::SetDynamicItemPos, {"index", "validLayer", "mapX", "mapY", "r"});
  return b;
}

// The script names CloseFixures and ReseFixures are spelled as the C++ methods are, unlike
// CloseFixtureShow and ResetFixtureShow on StageMapFogCloudRender. Assigning IsDirty calls
// SetIsDirty.
Platform::Lua::ClassBinder<StageMapCloudRenderComp> CloudRenderCompBinder() {
  using M = StageMapCloudRenderComp;
  Platform::Lua::ClassBinder<M> b("StageMapCloudRenderComp");
  b.Method("ResetCloudComp", &M::ResetCloudComp)
      .Method("AddFixtureItem", &M::AddFixtureItem, {"index"})
      .Method("AddFixtureItems", [](M& m, std::vector<int32_t> indexes) { m.AddFixtureItems(indexes); }, {"indexes"})
      .Method("CloseFixures", &M::CloseFixures)
      .Method("ReseFixures", &M::ReseFixures)
      .Property(
          "IsDirty", [](const M& m) { return m.IsDirty(); }, [](M& m, bool dirty) { m.SetIsDirty(dirty); });
  return b;
}

// Here the fixture parameters are named mapGrid and mapGrids, where the other two classes have
// index and indexes. LerpTime and BlurNum can be written; IsDestroy has no setter.
Platform::Lua::ClassBinder<StageMapRenderCloudComp> RenderCloudCompBinder() {
  using M = StageMapRenderCloudComp;
  Platform::Lua::ClassBinder<M> b("StageMapRenderCloudComp");
  b.Method("ResetCloudComp", &M::ResetCloudComp)
      .Method("AddFixtureItem", &M::AddFixtureItem, {"mapGrid"})
      .Method("AddFixtureItems", [](M& m, std::vector<int32_t> grids) { m.AddFixtureItems(grids); }, {"mapGrids"})
      .Property(
          "LerpTime", [](const M& m) { return m.LerpTime(); }, [](M& m, float seconds) { m.SetLerpTime(seconds); })
      .Property(
          "BlurNum", [](const M& m) { return m.BlurNum(); }, [](M& m, int32_t count) { m.SetBlurNum(count); })
      .Property("IsDestroy", [](const M& m) { return m.IsDestroy(); });
  return b;
}

}  // namespace

void RegisterStageFogLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("Game.GameMap.StageMapFogCloudRender", &FogCloudRenderBinder);
  registry.AddBinder("Game.GameMap.StageMapCloudRenderComp", &CloudRenderCompBinder);
  registry.AddBinder("Game.GameMap.StageMapRenderCloudComp", &RenderCloudCompBinder);
}

#include "map_view/map_atlas_effect_lua_types.h"

#include <string>

#include "map_view/map_atlas_effect_pool.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"

namespace {

Platform::Lua::ClassBinder<MapAtlasEffectPool> MapAtlasEffectLuaPoolBinder() {
  using P = MapAtlasEffectPool;
  Platform::Lua::ClassBinder<P> b("MapAtlasEffectPool");
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Constant("AtlasEffectBasePath", std::string(P::AtlasEffectBasePath))
      .Method("GetEffectComp", &P::GetEffectComp, {"effectName", "effectType"})
      .Method("CreateEffectComp", &P::CreateEffectComp, {"effectName", "effectType"})
      .Method("RecoverEffectComp", &P::RecoverEffectComp, {"effectName", "comp"});
  return b;
}

}  // namespace

void RegisterMapAtlasEffectLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("Game.GameMap.MapAtlasEffectPool", &MapAtlasEffectLuaPoolBinder);
}

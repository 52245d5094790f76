/*
 * Describes two effect pools to the script layer, one class binder each.
 * RegisterMapAtlasEffectLuaTypes hands the registry the builder functions themselves, not finished
 * binders, so each description is made by calling its function.
 */
#include "map_view/map_atlas_effect_lua_types.h"

#include <string>

#include "anim/effects/map_effect_animation.h"
#include "map_view/map_atlas_effect_pool.h"
#include "map_view/map_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_class_binder.h"
#include "platform/lua/lua_type_registry.h"

namespace {

Platform::Lua::ClassBinder<MapAtlasEffectPool> MapAtlasEffectLuaPoolBinder() {
  using P = MapAtlasEffectPool;
  Platform::Lua::ClassBinder<P> b("MapAtlasEffectPool");
  // The asynchronous operations take a C++ callback and return a routine, and are not bound here.
  // The names in braces follow the order of the C++ parameters and must change with them.
  b.Base(Platform::Lua::EngineBehaviourBinder())
      .Constant("AtlasEffectBasePath", std::string(P::AtlasEffectBasePath))
      .Method("GetEffectComp", &P::GetEffectComp, {"effectName", "effectType"})
      .Method("CreateEffectComp", &P::CreateEffectComp, {"effectName", "effectType"})
      .Method("RecoverEffectComp", &P::RecoverEffectComp, {"effectName", "comp"});
  return b;
}

// The map's ready-component pool of effects, keyed by file name.
Platform::Lua::ClassBinder<MapEffectAnimation> MapAtlasEffectLuaAnimationBinder() {
  using A = MapEffectAnimation;
  Platform::Lua::ClassBinder<A> b("MapEffectAnimation");
  // The unused mapObject stays in the list because isLoop comes after it: dropping it would make a
  // script's six-value call pass the map object as the loop flag.
  b.Static(
       "Get",
       [](const std::string& fileName, const std::string& filePath, int32_t effectType, const A::Parent& parent,
          const Platform::Engine::Handle<MapObject>& /*mapObject*/, bool isLoop) {
         // The pool does not use the map object.
         return A::Get(fileName, filePath, effectType, parent, nullptr, isLoop);
       },
       {"fileName", "filePath", "effectType", "parent", "mapObject", "isLoop"})
      .Static("Put", &A::Put, {"effectComp"});
  return b;
}

}  // namespace

void RegisterMapAtlasEffectLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.AddBinder("Game.GameMap.MapAtlasEffectPool", &MapAtlasEffectLuaPoolBinder);
  registry.AddBinder("Game.GameMap.MapEffectAnimation", &MapAtlasEffectLuaAnimationBinder);
}

#pragma once

// The script layer's view of the map frame's atlas-effect pool
// ("Game.GameMap.MapAtlasEffectPool"): its base path and the synchronous take,
// make and give-back operations; and the map's effect-component pool
// ("Game.GameMap.MapEffectAnimation"): Get (a parked component of the file
// or a new one) and Put.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterMapAtlasEffectLuaTypes(Platform::Lua::LuaTypeRegistry& registry);

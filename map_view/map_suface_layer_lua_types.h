#pragma once

// The script layer's view of the map frame's surface layer
// ("Game.GameMap.MapSufaceLayer"): its hooks for zoom changes, moving-unit
// fading and the explore state.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterMapSufaceLayerLuaTypes(Platform::Lua::LuaTypeRegistry& registry);

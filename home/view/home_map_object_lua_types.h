#pragma once

// The home map view as scripts reach it ("Game.GameMap.Home.HomeMapObject"):
// its hooks, the building views and the building operations scripts call.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterHomeMapObjectLuaTypes(Platform::Lua::LuaTypeRegistry& registry);

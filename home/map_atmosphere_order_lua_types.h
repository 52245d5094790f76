#pragma once

// The script-written worker order as scripts reach it
// ("Game.GameMap.Home.MapAtmosphereOrder"): its twelve hooks, its wait, its
// walks and its end; and the hook types.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterMapAtmosphereOrderLuaTypes(Platform::Lua::LuaTypeRegistry& registry);

#pragma once

// Script types of the stage map's day and night: MapDayNightComp
// ("Game.GameMap.MapDayNightComp") and its slot constants.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterDayNightLuaTypes(Platform::Lua::LuaTypeRegistry& registry);

#pragma once

// The script layer's view of the map widgets: "Game.GameMap.MapProgressTip",
// "Game.GameMap.MapUITextTitle", "MapUnitTitle" (with its three hook
// types), "Game.GameMap.MoveLineObj" and "Game.GameMap.ArrowTracking".

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterMapWidgetsLuaTypes(Platform::Lua::LuaTypeRegistry& registry);

#pragma once

// The script layer's view of the map widgets: "Game.Map.MapProgressTip",
// "Game.Map.MapUITextTitle", "Game.Map.MapUnitTitle" (with its three hook
// types), "Game.Map.MoveLineObj" and "Game.Map.ArrowTracking".

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterMapWidgetsLuaTypes(Platform::Lua::LuaTypeRegistry& registry);

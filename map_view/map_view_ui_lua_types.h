#pragma once

// The script layer's view of the map view's floating UI and drops:
// "Game.GameMap.MapUIElementSyncPosComp", "Game.GameMap.MapUIBase",
// "Game.GameMap.MapUIReminder", "Game.GameMap.MapUITextBubble",
// "Game.GameMap.MapDropItemObject" (with its four hook types) and
// "Game.GameMap.MapBindEffect"; and MapMain's AppendDropItemObj for those
// items.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterMapViewUiLuaTypes(Platform::Lua::LuaTypeRegistry& registry);

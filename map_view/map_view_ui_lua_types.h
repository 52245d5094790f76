#pragma once

// The script layer's view of the map view's floating UI and drops:
// "Game.Map.MapUIElementSyncPosComp", "Game.Map.MapUIBase",
// "Game.Map.MapUIReminder", "Game.Map.MapUITextBubble",
// "Game.Map.MapDropItemObject" (with its four hook types) and
// "Game.Map.MapBindEffect"; and MapMain's AppendDropItemObj for those
// items.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterMapViewUiLuaTypes(Platform::Lua::LuaTypeRegistry& registry);

#pragma once

// The map object as scripts reach it ("Game.GameMap.MapObject"): its state,
// hooks and the operations scripts call (show, explore test, camera
// location, animations in fore- and background, day-night units, effects
// and the view sync).

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterMapObjectLuaTypes(Platform::Lua::LuaTypeRegistry& registry);

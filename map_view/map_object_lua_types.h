#pragma once

// The map object as scripts reach it ("Game.GameMap.MapObject"): its state,
// hooks and the operations scripts call (show, explore test, camera
// location, animations in fore- and background, day-night units, effects
// and the view sync).

#include "platform/lua/lua_class_binder.h"

class MapObject;

namespace Platform::Lua {
class LuaTypeRegistry;
}

// The binder, for the map objects that derive from it.
Platform::Lua::ClassBinder<MapObject> MapObjectLuaBinder();

void RegisterMapObjectLuaTypes(Platform::Lua::LuaTypeRegistry& registry);

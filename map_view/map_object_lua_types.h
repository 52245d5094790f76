#pragma once

// The map object as scripts reach it ("Game.GameMap.MapObject"): its state,
// hooks and the operations scripts call (show, explore test, camera
// location, animations in fore- and background, day-night units, effects
// and the view sync), and the class-wide worker-mood delegates
// OnVisibleWorkerMoodBubbleDelegate and OnChangeWorkerMoodDelegate (hook
// types MapObject::VisibleWorkerMoodBubbleDelegate and
// ChangeWorkerMoodDelegate, dropped when the script state is replaced)
// with the two statics that call them.

#include "platform/lua/lua_class_binder.h"

class MapObject;

namespace Platform::Lua {
class LuaTypeRegistry;
}

// The binder, for the map objects that derive from it.
Platform::Lua::ClassBinder<MapObject> MapObjectLuaBinder();

void RegisterMapObjectLuaTypes(Platform::Lua::LuaTypeRegistry& registry);

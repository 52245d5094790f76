#pragma once

// The engine's UI ray cast as scripts know it, as globals: EventSystem
// (EventSystem.current, es:RaycastAll(screenPoint) giving a list of
// RaycastResult, top first), RaycastResult and GraphicRaycaster.
// Register after RegisterEngineLuaTypes.

#include "platform/engine/ui_raycast.h"
#include "platform/lua/lua_class_binder.h"

namespace Platform::Lua {

class LuaTypeRegistry;

// The raycaster's members, for binders of its subclasses to build on
// (ClassBinder::Base).
ClassBinder<Engine::GraphicRaycaster> EngineGraphicRaycasterBinder();

void RegisterEngineUiRaycastLuaTypes(LuaTypeRegistry& registry);

}  // namespace Platform::Lua

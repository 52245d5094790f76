#pragma once

// The base library's and the engine stand-in's types that scripts reach,
// registered in this order. Engine types stand under the names scripts
// know them by (Vector3, Quaternion, GameObject, Transform, Time, Debug),
// as globals.

#include "platform/engine/component.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_class_binder.h"

namespace Platform::Lua {

class LuaTypeRegistry;

// The engine's base classes, for binders of their subclasses to build on
// (ClassBinder::Base).
ClassBinder<Engine::Component> EngineComponentBinder();
ClassBinder<Engine::Behaviour> EngineBehaviourBinder();
ClassBinder<Engine::Transform> EngineTransformBinder();

void RegisterBaseLuaTypes(LuaTypeRegistry& registry);
void RegisterEngineLuaTypes(LuaTypeRegistry& registry);

}  // namespace Platform::Lua

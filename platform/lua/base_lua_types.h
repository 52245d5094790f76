#pragma once

// The base library's and the engine stand-in's types that scripts reach,
// registered in this order. Engine types stand under the names scripts
// know them by (Vector3, Quaternion, GameObject, Transform, Time, Debug),
// as globals.

namespace Platform::Lua {

class LuaTypeRegistry;

void RegisterBaseLuaTypes(LuaTypeRegistry& registry);
void RegisterEngineLuaTypes(LuaTypeRegistry& registry);

}  // namespace Platform::Lua

#pragma once

// The position and touch helpers that scripts reach: PositionTools,
// TouchHelper (its statics, and IsTouch and IsTouchOnUI also as methods
// of the engine's EventSystem) and BindingMapToUIComp (with the members
// of Behaviour). Register after the engine's types.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterPositionLuaTypes(Platform::Lua::LuaTypeRegistry& registry);

#pragma once

// The scene helpers that scripts reach: TransformHelper (its plain members
// through the class, its extension members also as methods of the engine's
// transform, UI rectangle, scene object and vectors), VectorTools and
// UIAdaptScreenSafeArea.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterSceneHelperLuaTypes(Platform::Lua::LuaTypeRegistry& registry);

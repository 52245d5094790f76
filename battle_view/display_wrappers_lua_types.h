#pragma once

// The display wrappers as the render layer's scripts reach them
// ("Game.Battle.BaseDE", "Game.Battle.UnitDE", "Game.Battle.SpellDE",
// "Game.Battle.BuffDE"): their properties, the fields scripts may set and
// the queries they call.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterDisplayWrappersLuaTypes(Platform::Lua::LuaTypeRegistry& registry);

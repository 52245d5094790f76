#pragma once

// The map's status enumeration as scripts find it,
// Game.GameMap.UnitStatusEnum: a table of its members' names to their
// values, with "FullName" (the described name), read from its description.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterFunEnumsLuaTypes(Platform::Lua::LuaTypeRegistry& registry);

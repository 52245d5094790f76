#pragma once

// The home map's small views as scripts reach them: fishing spots,
// tutorial bonfires, atmosphere props, reward boxes and the building
// area quad.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterHomePropsLuaTypes(Platform::Lua::LuaTypeRegistry& registry);

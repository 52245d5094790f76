#pragma once

// The UI layer's types as scripts see them (RegisterUiLuaTypes).

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterUiLuaTypes(Platform::Lua::LuaTypeRegistry& registry);

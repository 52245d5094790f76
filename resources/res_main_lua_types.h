#pragma once

// The resource boot's script surface: the class Resource.ResMain (its
// statics of language, file routines, small loaders and hooks, and the
// component's properties and operations).

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterResMainLuaTypes(Platform::Lua::LuaTypeRegistry& registry);

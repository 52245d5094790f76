#pragma once

// The client's script surface: every library's script types and hook
// types, added in load order, with the black list's members left out.
//
// The zone's and battle layer's types are found through the process-wide
// type registry, so register their type descriptions first; a library
// whose descriptions are missing leaves its types pending.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterClientLuaTypes(Platform::Lua::LuaTypeRegistry& registry);

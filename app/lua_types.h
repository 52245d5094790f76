#pragma once

// The client's script surface: every library's script types and hook
// types, added in load order, with the black list's members left out.
//
// The battle client's types are found through the process-wide type
// registry, so register their type descriptions first; while they are
// missing those types stay pending.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterClientLuaTypes(Platform::Lua::LuaTypeRegistry& registry);

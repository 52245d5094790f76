#pragma once

// What scripts reach of the list adapters: RavelScrollerLuaDelegate (every
// field and operation, the static factory `create`) and its three hook
// types.

namespace Platform::Lua {
class LuaTypeRegistry;
}

// REQUIRES: the engine's and the scroll list's types are registered
// (RegisterEngineLuaTypes, RegisterScrollerLuaTypes).
void RegisterUiListLuaTypes(Platform::Lua::LuaTypeRegistry& registry);

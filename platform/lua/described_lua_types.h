#pragma once

// The zone's and the battle layer's types that scripts reach, through
// their type descriptions: objects of them reach scripts by the generic
// object binding (lua_object.h), which shows the described members. Each
// type's class table holds "FullName" (its described name), its enum
// values by name for an enum, and New() for a class that can be made
// without arguments. The battle client's types, which this library does
// not link, are found in the type registry by their described names and
// left out (pending) while their library has not registered them.

namespace CommonLang {
class TypeRegistry;
}

namespace Platform::Lua {

class LuaTypeRegistry;

void RegisterZoneLuaTypes(LuaTypeRegistry& registry);
void RegisterBattleLuaTypes(LuaTypeRegistry& registry);
void RegisterBattleClientLuaTypes(LuaTypeRegistry& registry, const CommonLang::TypeRegistry& types);

}  // namespace Platform::Lua

#pragma once

// The zone's and the battle layer's types that scripts reach, through
// their type descriptions: objects of them reach scripts by the generic
// object binding (lua_object.h), which shows the described members. Each
// type's class table holds "FullName" (its described name), its enum
// values by name for an enum, and New() for a class that can be made
// without arguments. A type the type registry does not describe (its
// library not registered) is left out, so it reports as pending.

namespace CommonLang {
class TypeRegistry;
}

namespace Platform::Lua {

class LuaTypeRegistry;

void RegisterZoneLuaTypes(LuaTypeRegistry& registry, const CommonLang::TypeRegistry& types);
void RegisterBattleLuaTypes(LuaTypeRegistry& registry, const CommonLang::TypeRegistry& types);

}  // namespace Platform::Lua

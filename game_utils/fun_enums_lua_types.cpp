/*
 * Builds a Lua table from the enumeration's run-time description and registers the function that
 * does so under the type's full name, so there is no second list of members to keep in step.
 */
#include "game_utils/fun_enums_lua_types.h"

#include <lua.hpp>

#include "base/binding/type_meta.h"
#include "base/binding/type_of.h"
#include "game_utils/fun_enums.h"
#include "platform/lua/lua_type_registry.h"

namespace {

void FunEnumsLuaPushUnitStatus(lua_State* L) {
  const CommonLang::TypeMeta& type = CommonLang::TypeOf<UnitStatusEnum>();
  const auto& members = type.EnumMembers();
  // Sized for the members plus the FullName entry. Each lua_setfield below pops the value it
  // stores, so the function leaves just this table on the stack.
  lua_createtable(L, 0, static_cast<int>(members.size()) + 1);
  lua_pushlstring(L, type.FullName().data(), type.FullName().size());
  lua_setfield(L, -2, "FullName");
  for (const CommonLang::EnumMember& member : members) {
    lua_pushinteger(L, static_cast<lua_Integer>(member.value));
    lua_setfield(L, -2, member.name.c_str());
  }
}

}  // namespace

void RegisterFunEnumsLuaTypes(Platform::Lua::LuaTypeRegistry& registry) {
  registry.Add("Game.GameMap.UnitStatusEnum", [](Platform::Lua::LuaTypeTarget& target) {
    target.Put("UnitStatusEnum", &FunEnumsLuaPushUnitStatus);
  });
}

/*
 * Looks up a function in a script table, leaving the Lua stack as it was on each return path.
 */
#include "account/lua_table_function.h"

#include "platform/lua/lua_marshal.h"

Platform::Lua::LuaRef AccountTableFunction(const Platform::Lua::LuaRef& table, const char* name) {
  if (!table.IsValid()) return {};
  const auto lock = table.Lock();
  lua_State* L = table.Push();
  if (lua_type(L, -1) != LUA_TTABLE) {
    lua_pop(L, 1);
    return {};
  }
  lua_getfield(L, -1, name);
  if (lua_type(L, -1) != LUA_TFUNCTION) {
    lua_pop(L, 2);
    return {};
  }
  // Pop takes the function off the stack, so only the table remains to be popped.
  Platform::Lua::LuaRef fn = Platform::Lua::LuaRef::Pop(Platform::Lua::CoreFor(L));
  lua_pop(L, 1);
  return fn;
}

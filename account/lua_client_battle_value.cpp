/*
 * Keeps a script table with its two functions and asks the table for its kind's name, under the
 * Lua lock.
 */
#include "account/lua_client_battle_value.h"

#include <utility>

#include "account/lua_table_function.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_marshal.h"

void LuaClientBattleValue::SetLuaTable(Platform::Lua::LuaRef table) {
  mValueTable = std::move(table);
  mFuncValueType = AccountTableFunction(mValueTable, "ValueType");
  mFuncAddRewardItem = AccountTableFunction(mValueTable, "AddRewardItem");
}

CommonLang::Str LuaClientBattleValue::ValueType() const {
  if (!mFuncValueType.IsValid()) return {};
  const Platform::Lua::LuaRef result =
      Platform::Lua::Delegate<Platform::Lua::LuaRef()>::FromLua(mFuncValueType, "'ValueType'")();
  if (!result.IsValid()) return {};
  const auto lock = result.Lock();
  lua_State* L = result.Push();
  CommonLang::Str text;
  // The type is tested first because lua_tolstring would also turn a number into text.
  if (lua_type(L, -1) == LUA_TSTRING) {
    size_t size = 0;
    const char* data = lua_tolstring(L, -1, &size);
    // The explicit size keeps zero bytes inside the text.
    text = CommonLang::Str(std::string(data, size));
  }
  lua_pop(L, 1);
  return text;
}

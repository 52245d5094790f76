#pragma once

// LuaClientBattleValue: a client battle record's values kept by the script
// layer, a script table with the functions "ValueType" and
// "AddRewardItem". It is no value kind of the record centre: native code
// only asks it for its kind's name.
//
// Threading: main thread only.

#include <cstdint>

#include "base/lang/str.h"
#include "platform/lua/lua_state.h"

class LuaClientBattleValue {
 public:
  // Keeps `table` and looks up its two functions.
  void SetLuaTable(Platform::Lua::LuaRef table);
  // The first result of the table's "ValueType" when it is text; null
  // without the function or for another result.
  CommonLang::Str ValueType() const;
  // Does nothing: the script table keeps its own rewards.
  void AddRewardItem(int32_t /*id*/, int32_t /*num*/) {}

  const Platform::Lua::LuaRef& valueTable() const noexcept { return mValueTable; }

 private:
  Platform::Lua::LuaRef mValueTable;
  Platform::Lua::LuaRef mFuncValueType;
  Platform::Lua::LuaRef mFuncAddRewardItem;
};

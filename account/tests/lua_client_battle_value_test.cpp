// A script-kept battle value answers its kind's name through its table's
// "ValueType", and nothing else of it reaches native code.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "account/lua_client_battle_value.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_type_registry.h"

namespace {

TEST(LuaClientBattleValueTest, TheKindIsTheTablesTextAnswer) {
  Platform::Lua::AppLuaState state([](const std::string&) { return std::nullopt; });
  Platform::Lua::LuaTypeRegistry().RegisterAll(state.State());
  const struct {
    const char* table;
    CommonLang::Str expected;
  } cases[] = {
      {"{ValueType = function() return 'ArenaValue', 7 end}", CommonLang::Str("ArenaValue")},
      {"{ValueType = function() return 5 end}", CommonLang::Str()},
      {"{ValueType = function() end}", CommonLang::Str()},
      {"{ValueType = 'not a function'}", CommonLang::Str()},
      {"{}", CommonLang::Str()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    LuaClientBattleValue value;
    auto results = state.DoString(std::string("return ") + c.table, "value");
    value.SetLuaTable(std::move(results.at(0)));
    EXPECT_EQ(value.ValueType(), c.expected);
    value.AddRewardItem(1902, 3);  // the table keeps its own rewards
  }
  LuaClientBattleValue empty;
  EXPECT_TRUE(empty.ValueType().IsNull());
}

}  // namespace

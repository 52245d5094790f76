// Native reads of a script table: present values, absent keys, values of
// the wrong kind, metamethods, and the stack left as it was.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include <lua.hpp>

#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_error.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_table_view.h"

namespace {

using Platform::Lua::AppLuaState;
using Platform::Lua::LuaError;
using Platform::Lua::LuaRef;
using Platform::Lua::LuaTableView;

// Every test gets its own state. Its script lookup finds nothing, so the tables under test come
// only from the expressions passed to Eval.
class LuaTableViewTest : public ::testing::Test {
 protected:
  LuaTableViewTest() : mState([](const std::string&) { return std::nullopt; }) {
    Platform::Lua::InstallMarshal(mState.State());
  }

  // Runs "return " plus the expression as a chunk and takes the first result, so any further
  // values of the expression are dropped.
  LuaRef Eval(const std::string& expression) {
    return std::move(mState.DoString("return " + expression, "t").at(0));
  }
  // Each check against kBaseStackHeight compares the raw stack height after the reads, so a read
  // that left even one value behind would show up as a greater height.
  int Top() { return lua_gettop(mState.State().Raw()); }

  // The error text of `read`, or "" when it does not throw.
  static std::string ErrorOf(const std::function<void()>& read) {
    // Only LuaError is turned into text; any other exception escapes and fails the test.
    try {
      read();
    } catch (const LuaError& e) {
      return e.Message();
    }
    return "";
  }

  AppLuaState mState;
};

TEST_F(LuaTableViewTest, ReadsEachKindByKeyAndByElement) {
  // The unnamed entries take indexes 1 to 5 in order, whatever named fields stand before them, and
  // the named fields don't count toward the length. The doubled backslash lets Lua, not C++, turn
  // \0 into a zero byte.
  const LuaRef row = Eval(
      "{ ID = 7, Big = 1 << 40, Whole = 3.0, Rate = 0.5, On = true, Off = false, Name = 'a\\0b',"
      "  Sub = { X = 4 }, 11, 'two', 2.5, true, { 9 } }");
  const LuaTableView view(row);
  ASSERT_TRUE(view.IsTable());
  EXPECT_EQ(view.GetInt("ID", -1), 7);
  // 3.0 is a float in Lua, but it has an exact integer value, so an integer read accepts it.
  EXPECT_EQ(view.GetInt("Whole"), 3);
  // 1 << 40 needs more than 32 bits, so it is read as a long; the wrong-kind test shows GetInt
  // refusing the same value.
  EXPECT_EQ(view.GetLong("Big"), int64_t{1} << 40);
  EXPECT_EQ(view.GetFloat("Rate"), 0.5f);
  EXPECT_EQ(view.GetFloat("ID"), 7.0f);
  EXPECT_TRUE(view.GetBool("On"));
  // The fallback is true here so that a stored false can be told apart from an absent key.
  EXPECT_FALSE(view.GetBool("Off", true));
  // The expected string is given its length of 3, as building it from the literal alone would stop
  // at the zero byte.
  EXPECT_EQ(view.GetStr("Name").str(), std::string("a\0b", 3));
  EXPECT_EQ(LuaTableView(view.GetTable("Sub")).GetInt("X"), 4);
  // Has asks whether the key holds a value, not whether that value is true.
  EXPECT_TRUE(view.Has("Off"));

  EXPECT_EQ(view.Length(), 5);
  EXPECT_EQ(view.IntAt(1), 11);
  EXPECT_EQ(view.LongAt(1), 11);
  EXPECT_EQ(view.StrAt(2), "two");
  EXPECT_EQ(view.FloatAt(3), 2.5f);
  EXPECT_TRUE(view.BoolAt(4));
  EXPECT_EQ(LuaTableView(view.TableAt(5)).IntAt(1), 9);
  EXPECT_EQ(Top(), Platform::Lua::LuaState::kBaseStackHeight);
}

TEST_F(LuaTableViewTest, AbsentKeysAndMissingTablesGiveTheFallback) {
  // Assigning nil in a table constructor stores nothing, so this table has no key 'Nil' at all.
  const LuaRef row = Eval("{ Nil = nil }");
  const LuaRef nil = Eval("nil");
  // Unlike the reference above, which was made from a script nil, this one never came from a
  // state.
  const LuaRef empty;
  for (const LuaRef* table : {&row, &nil, &empty}) {
    const LuaTableView view(*table);
    // Only the first of the three is a table, yet each read below must answer the same for all of
    // them.
    EXPECT_EQ(view.IsTable(), table == &row);
    EXPECT_FALSE(view.Has("Nil"));
    EXPECT_EQ(view.GetInt("Nil", -3), -3);
    EXPECT_EQ(view.GetLong("Gone", 9), 9);
    EXPECT_EQ(view.GetFloat("Gone", 1.5f), 1.5f);
    EXPECT_TRUE(view.GetBool("Gone", true));
    // Strings and tables are read without a fallback argument; a missing one comes back as a null
    // string or an empty reference.
    EXPECT_TRUE(view.GetStr("Gone").IsNull());
    EXPECT_TRUE(view.GetTable("Gone").IsEmpty());
    EXPECT_EQ(view.Length(), 0);
    EXPECT_EQ(view.IntAt(1, 5), 5);
    EXPECT_TRUE(view.StrAt(1).IsNull());
    EXPECT_TRUE(view.TableAt(1).IsEmpty());
  }
  EXPECT_EQ(Top(), Platform::Lua::LuaState::kBaseStackHeight);
}

TEST_F(LuaTableViewTest, AValueOfTheWrongKindIsAnErrorNamingTheKey) {
  // Each entry is present but unfit for the read tried on it. '5' stays text although Lua could
  // convert it, and 1 << 40 is 1099511627776, far above the int limit of 2147483647.
  const LuaRef row = Eval("{ Text = '5', Half = 3.5, Huge = 1 << 40, Num = 1, Flag = 0, 'x' }");
  const LuaTableView view(row);
  const struct {
    const char* what;
    std::function<void()> read;
    const char* message;
  } cases[] = {
      {"text as int", [&] { view.GetInt("Text"); }, "field 'Text': integer expected, got string"},
      {"fraction as int", [&] { view.GetInt("Half"); },
       "field 'Half': number has no integer representation"},
      {"fraction as long", [&] { view.GetLong("Half"); },
       "field 'Half': number has no integer representation"},
      {"past int", [&] { view.GetInt("Huge"); }, "field 'Huge': integer out of range"},
      {"text as float", [&] { view.GetFloat("Text"); },
       "field 'Text': number expected, got string"},
      {"number as text", [&] { view.GetStr("Num"); }, "field 'Num': string expected, got number"},
      {"number as bool", [&] { view.GetBool("Flag"); },
       "field 'Flag': boolean expected, got number"},
      {"number as table", [&] { view.GetTable("Num"); }, "field 'Num': table expected, got number"},
      {"element", [&] { view.IntAt(1); }, "element 1: integer expected, got string"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.read), c.message) << c.what;
  // A number is refused when the view is built, before any read, whereas nil in the test above
  // gives a view that answers with fallbacks.
  EXPECT_EQ(ErrorOf([&] { LuaTableView{Eval("42")}; }), "a script table expected, got number");
  // The stack must also be level after reads that ended in an error.
  EXPECT_EQ(Top(), Platform::Lua::LuaState::kBaseStackHeight);
}

TEST_F(LuaTableViewTest, ReadsGoThroughMetamethodsAndTheirErrorsComeBack) {
  // The table itself is empty, so whatever a read finds must come from __index, and its length
  // from __len.
  const LuaRef proxy = Eval(
      "setmetatable({}, { __index = function(_, k) if k == 'Boom' then error('no ' .. k) end"
      "                                 return k == 'ID' and 5 or nil end,"
      "                   __len = function() return 3 end })");
  const LuaTableView view(proxy);
  EXPECT_EQ(view.GetInt("ID"), 5);
  EXPECT_EQ(view.Length(), 3);
  // Lua's error function puts the chunk position before the message, so the test searches for the
  // text instead of comparing it whole. Even Has can throw, as it runs __index.
  EXPECT_NE(ErrorOf([&] { view.Has("Boom"); }).find("no Boom"), std::string::npos);
  // A __len metamethod may return anything, so a negative length has to be caught as an error.
  const LuaRef badLength = Eval("setmetatable({}, { __len = function() return -1 end })");
  EXPECT_EQ(ErrorOf([&] { LuaTableView(badLength).Length(); }),
            "the length: a count expected, got -1");
  EXPECT_EQ(Top(), Platform::Lua::LuaState::kBaseStackHeight);
}

TEST_F(LuaTableViewTest, AViewIntoAClosedStateFails) {
  const LuaRef row = Eval("{ ID = 1 }");
  const LuaTableView view(row);
  // The view and its reference both outlive the closed state, so the read has to notice the
  // closing instead of touching the old stack.
  mState.Close();
  EXPECT_EQ(ErrorOf([&] { view.GetInt("ID"); }), "the script state of this reference is closed");
}

}  // namespace

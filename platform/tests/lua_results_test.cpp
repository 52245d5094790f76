/*
 * Runs small Lua functions that each answer a different kind of value and passes every answer
 * through three conversions, comparing the outcomes as text. The function's name goes along as the
 * label that starts a refusal's message. Numbers, flags and refusals all become strings, so one
 * table can hold what is expected of them.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "battle_rules/rules/lua_values.h"
#include "platform/tests/lua_test_kit.h"

namespace Platform::Lua {
namespace {

using HalvoCommon::LuaToBool;
using HalvoCommon::LuaToCheckedBool;
using HalvoCommon::LuaToS32;
using HalvoCommon::LuaValue;

// What the battle rules make of a script's answer: a number where one is
// due, a flag where one is due (nil meaning true here), a yes-or-no
// answer; or the error text.
template <class F>
std::string Outcome(F&& convert) {
  try {
    // std::to_string has no overload for bool; the flag is promoted to int, so true comes out as
    // "1" and false as "0".
    return std::to_string(convert());
  } catch (const CommonLang::InvalidCastException& e) {
    return e.Message();
  }
}

TEST(LuaResultsTest, ScriptResultsConvertStrictlyAndNilKeepsItsDefault) {
  auto state = Testing::MakeState({{"Test/1.lua",
                                    "function Nothing() end\n"
                                    "function Int() return 7 end\n"
                                    "function Half() return 2.5 end\n"
                                    "function Zero() return 0 end\n"
                                    "function Yes() return true end\n"
                                    "function No() return false end\n"
                                    "function Text() return '12' end\n"
                                    "function Table() return {} end\n"
                                    "function Fn() return print end\n"
                                    "function Obj(o) return o end\n"}});
  auto file = state->Load("Test/1");
  const auto probe = CommonLang::New<Testing::ScriptProbe>();
  // For example, 2.5 is cut to 2 as a number and counts as true as a flag, but is refused as a
  // yes-or-no answer. A function that returns nothing gives 0, the default and false.
  const struct {
    const char* func;
    const char* s32;
    const char* flag;
    const char* answer;
  } cases[] = {
      {"Nothing", "0", "1", "0"},
      {"Int", "7", "1", "Int answered a number where a boolean is due"},
      {"Half", "2", "1", "Half answered a number where a boolean is due"},
      {"Zero", "0", "0", "Zero answered a number where a boolean is due"},
      {"Yes", "1", "1", "1"},
      {"No", "0", "0", "0"},
      {"Text", "Text answered a text where a number is due", "Text answered a text where a boolean is due",
       "Text answered a text where a boolean is due"},
      {"Table", "Table answered a table where a number is due", "Table answered a table where a boolean is due",
       "Table answered a table where a boolean is due"},
      {"Fn", "Fn answered a function where a number is due", "Fn answered a function where a boolean is due",
       "Fn answered a function where a boolean is due"},
      {"Obj", "Obj answered an object where a number is due", "Obj answered an object where a boolean is due",
       "Obj answered an object where a boolean is due"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.func);
    // Lua drops surplus arguments, so the object can go to every function although only Obj
    // declares a parameter.
    const LuaValue r = file->GetFunction(c.func)->Call({HalvoCommon::LuaObject(probe.get())});
    EXPECT_EQ(Outcome([&] { return LuaToS32(r, c.func); }), c.s32);
    // The default is true so that nil, which gives "1", can be told from a real false, which gives
    // "0".
    EXPECT_EQ(Outcome([&] { return LuaToBool(r, true, c.func); }), c.flag);
    EXPECT_EQ(Outcome([&] { return LuaToCheckedBool(r, c.func); }), c.answer);
  }
}

}  // namespace
}  // namespace Platform::Lua

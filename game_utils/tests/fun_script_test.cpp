// Fun as scripts reach it: values in the forms the binding chose, and the
// creators' instances read and written from a script.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/binding/type_registry.h"
#include "battle_rules/battle_rules_types.h"
#include "game_utils/fun.h"
#include "game_utils/game_utils_lua_types.h"
#include "game_utils/ports/sprite_path_port.h"
#include "platform/engine/runtime.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/engine_render_lua_types.h"
#include "platform/lua/lua_error.h"
#include "platform/lua/lua_type_registry.h"

namespace {

// Each test builds its own world, so globals left in one Lua state cannot reach another test.
// Fun's static members and the sprite path hook are shared by the whole process, though, and tests
// that change those must put them back themselves.
struct FunScriptWorld {
  FunScriptWorld() {
    // The registry is filled first and handed to the state last, since the chunks use Color, Fun
    // and the formation types side by side and expect all of them to be present.
    Platform::Lua::RegisterEngineLuaTypes(registry);
    Platform::Lua::RegisterEngineRenderLuaTypes(registry);
    RegisterGameUtilsLuaTypes(registry);
    registry.RegisterAll(state.State());
  }
  // Runs a chunk and gives its first result as text; further results are dropped. A chunk that
  // returns nothing makes at(0) throw, so a forgotten return fails the test instead of comparing
  // rubbish.
  std::string Eval(const std::string& chunk) {
    return state.ToText(state.DoString(chunk, "fun").at(0));
  }

  // Declared before the state, so it is built first and destroyed last: the state closes while the
  // registry it was filled from still exists.
  Platform::Lua::LuaTypeRegistry registry;
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::nullopt; }};
};

// Results are compared as text, so a row pins the kind of number as well as its value:
// floor-dividing a float gives "128.0", while an integer prints as "1". Script arrays count from
// 1, yet GetRandomByWeight({0, 0, 7}) answers 2, the zero-based place of the only weight above
// zero.
TEST(FunScriptTest, MembersAnswerScriptsAsNativeCallersGetThem) {
  FunScriptWorld w;
  // The bit rows pin widths: bit 31 is 2147483648 from Bit but -2147483648 from IntBit, the same
  // pattern read as a signed 32-bit number. -2147483647 is 0x80000001, so ParseBitInt lists bits 0
  // and 31. The emoji takes two UTF-16 units, which makes three with the 'a'.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"return Fun.GetColor('#FF8000').g * 255 // 1", "128.0"},
      {"return Fun.Color_Friendly.b == Color.New(0, 0, 236 / 255).b", "true"},
      {"return Fun.rand(1)", "1"},
      {"return Fun.GetRandomByWeight({0, 0, 7})", "2"},
      {"local a = Fun.CreateEmptyIntArray(3); a[3] = 7; return Fun.GetRandomByWeight(a)", "2"},
      {"return Fun.BitLong(1 << 40, 40)", "true"},
      {"return Fun.BitULong(-1, 63)", "true"},
      {"return Fun.BitInt(-1, 31)", "true"},
      {"return Fun.Bit(0, 31)", "2147483648"},
      {"return Fun.IntBit(0, 31)", "-2147483648"},
      {"return Fun.BitRemove(5, 0)", "4"},
      {"local l = Fun.ParseBitInt(-2147483647); return #l .. ':' .. l[1] .. ',' .. l[2]", "2:0,31"},
      {"return Fun.GetStringLength('中a')", "4"},
      {"local p = Fun.GetSplitStr('a,,b', ','); return #p .. '[' .. p[2] .. ']' .. p[3]", "3[]b"},
      {"return Fun.GetReplaceStr('a-b-c', '-', '+')", "a+b+c"},
      {"local b = Fun.GetEncodingByteValue('中A'); return #b .. ':' .. b[1] .. ',' .. b[2] .. ',' "
       ".. b[3]",
       "3:214,208,65"},
      {"local u = Fun.GetStringToCharArray('a\\u{1F600}'); return #u .. ':' .. u[2] .. ',' .. u[3]",
       "3:55357,56832"},
      {"local s = Fun.GetStringSubstring('中a'); return #s .. s[1] .. s[2]", "2中a"},
      {"return Fun.GetStringToChar(0x4E2D)", "中"},
      {"return tostring(Fun.CheckUnionForShortRegex(string.byte('q'))) .. "
       "tostring(Fun.CheckUnionForShortRegex(string.byte('-')))",
       "truefalse"},
      {"return Fun.RegexNumAndLetter", "[0-9a-zA-Z]"},
      {"return Fun.GetTeamStatusPath(6)", "ArtAtlas/Army/MarchTeam_Rally_icon_Friend"},
      {"return Fun.RankEnum2Int(Fun.Int2RankEnum(12))", "12"},
      {"return Fun.CheckEnumCompare(7, 7)", "true"},
      {"return Fun.GetSpritePath('hero')", "Sprites/hero"},
  };
  // Needed by the GetSpritePath row alone; with no handler set, that call raises an error.
  SpritePathPort::SetHandlerGetSpritePath([](const std::string& key) { return "Sprites/" + key; });
  for (const auto& [chunk, expected] : cases) EXPECT_EQ(w.Eval(chunk), expected) << chunk;
  // The handler is static and would outlive the test. EXPECT_EQ carries on after a mismatch, so
  // this line is still reached when a row differs.
  SpritePathPort::SetHandlerGetSpritePath({});
}

// The first row fills one list and then measures a second one: "1,0" shows that the creator does
// not hand out the same object twice.
TEST(FunScriptTest, CreatorsGiveFreshInstancesScriptsCanFill) {
  FunScriptWorld w;
  // Some rows tell a copy from a shared object. The integer array is made from a list of 4 and 5,
  // the list's first item is then set to 9, and the sum is still 9 (4 + 5), not 14. Keys come back
  // in the order they were set, 3 before 1. AddHeroAttrBuffDic sums under a repeated key: 10 + 5 =
  // 15.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"local l = Fun.CreateEmptyIntegerList(); l:Add(3); return #l .. ',' .. "
       "#Fun.CreateEmptyIntegerList()",
       "1,0"},
      {"local l = Fun.CreateEmptyStringList(); l:Add('x'); return l[1]", "x"},
      {"local a = Fun.CreateEmptyLongArrayByLength(2); a[2] = 1 << 40; return #a .. ':' .. a[1] .. "
       "',' .. a[2]",
       "2:0,1099511627776"},
      {"local l = Fun.CreateEmptyIntegerList(); l:Add(4); l:Add(5); local a = "
       "Fun.CreateEmptyIntegerArray(l); "
       "l[1] = 9; return a[1] + a[2]",
       "9"},
      {"local a = Fun.CreateEmptyIntegerArray({1, 2, 3}); return #a", "3"},
      {"return #Fun.CreateEmptyFloatArray(4) .. ',' .. #Fun.CreateEmptyVector3Array(2)", "4,2"},
      {"local d = Fun.CreateEmptyHeroIdDic(); d:Set(1, 1 << 33); d:Add(2, 5); "
       "return d.Count .. ':' .. d:Get(1) .. ',' .. tostring(d:ContainsKey(3))",
       "2:8589934592,false"},
      {"local d = Fun.CreateEmtpyLongStringDic(); d:Set(7, 'seven'); return d:Get(7) .. "
       "tostring(d:Get(8))",
       "sevennil"},
      {"local d = Fun.CreateEmptyIntIntDic(); d:Set(3, 1); d:Set(1, 2); local k = d:Keys(); "
       "return #k .. ':' .. k[1] .. k[2] .. ':' .. tostring(d:Remove(3)) .. d.Count",
       "2:31:true1"},
      {"local d = Fun.CreateHeroAttrBuffDic(); Fun.AddHeroAttrBuffDic(d, 4, 10); "
       "Fun.AddHeroAttrBuffDic(d, 4, 5); "
       "return d:Get(4)",
       "15"},
      {"local q = Fun.CreateQueryExtraData(); local before = tostring(q.showContent) .. "
       "q.finishTime; "
       "q.finishTime = 99; q.showContent = 'hi'; return before .. ':' .. q.finishTime .. "
       "q.showContent",
       "nil0:99hi"},
      {"local f = Fun.CreateEmptyFormation(); return f.Index .. ',' .. tostring(f.RoleView ~= nil)",
       "0,true"},
      {"local s = Fun.CreateEmptyStageScene(); return s.monsterStrongRate", "10000"},
      {"local a = Fun.CreateEmptyFormationArray(2); local f = Fun.CreateEmptyFormation(); f.Index "
       "= 5; a[2] = f; "
       "return tostring(a[1]) .. ',' .. a[2].Index",
       "nil,5"},
      {"return Fun.CreateRewardItemList().Count + Fun.CreatePBVentureBonfires().Count", "0"},
      {"return Fun.CreatePBVentureMonster() ~= Fun.CreatePBVentureMonster()", "true"},
  };
  // The rows share one state, but their variables are local to each chunk, so no row depends on an
  // earlier one.
  for (const auto& [chunk, expected] : cases) EXPECT_EQ(w.Eval(chunk), expected) << chunk;
}

TEST(FunScriptTest, ColoursWrittenByScriptsAreSeenNatively) {
  FunScriptWorld w;
  // Color_Enemy is static, so the old value is kept here and put back at the end for the tests
  // that follow.
  const Platform::Engine::Color before = Fun::Color_Enemy;
  w.state.DoString("Fun.Color_Enemy = Color.New(1, 0, 0.5)", "fun");
  // Three arguments to Color.New leave alpha at 1. The components 1, 0 and 0.5 are exact in
  // binary, so plain equality is enough.
  EXPECT_EQ(Fun::Color_Enemy, (Platform::Engine::Color{1.f, 0.f, 0.5f, 1.f}));
  Fun::Color_Enemy = before;
}

// Errors raised by native code have to arrive as LuaError, the one type a caller of DoString must
// catch. The same state runs all the chunks, so it also has to stay usable after each failure.
TEST(FunScriptTest, CallerErrorsBecomeScriptErrors) {
  FunScriptWorld w;
  // Makes the first chunk fail whatever handler an earlier test may have set.
  SpritePathPort::SetHandlerGetSpritePath({});
  // The dictionary row fails on its second Add because key 1 is already there, and the array row
  // because index 2 lies past a length of 1. The last row fails because this test creates no
  // Runtime; with one, the same call succeeds in the next test.
  for (const char* chunk : {
           "return Fun.GetSpritePath('x')",
           "return Fun.GetColor('#12')",
           "return Fun.GetSplitStr('a,b', ',,')",
           "return Fun.CreateEmptyIntArray(-1)",
           "local d = Fun.CreateEmptyIntIntDic(); d:Add(1, 1); d:Add(1, 2)",
           "local a = Fun.CreateEmptyIntArray(1); a[2] = 1",
           "return Fun.GetLevelStr('Index', Fun.CreateEmptyFormation(), 1)",
           "return Fun.CreateEmptyGameObject()",
       })
    EXPECT_THROW(w.state.DoString(chunk, "fun"), Platform::Lua::LuaError) << chunk;
}

TEST(FunScriptTest, AnEmptySceneObjectReachesScriptsAsAnObject) {
  // Declared before the world, so it is destroyed after it: the Lua state, which may still hold
  // the object, closes while the engine is alive.
  Platform::Engine::Runtime runtime;
  FunScriptWorld w;
  EXPECT_EQ(w.Eval("return Fun.CreateEmptyGameObject().name"), "New Game Object");
}

}  // namespace

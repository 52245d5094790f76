// What scripts reach of the game utilities: overloads chosen by argument
// kinds, chained builders, class-wide values, the log lines scripts
// write, and a script function handed to Loom as a main-thread action.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/lang/exceptions.h"
#include "platform/engine/engine_log.h"
#include "game_utils/fun.h"
#include "game_utils/game_utils_lua_types.h"
#include "game_utils/loom.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "game_utils/ports/data_tools.h"
#include "game_utils/time_helper.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/lua_error.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Platform::Lua::AppLuaState;

// 1/32 is exact in binary, so frame times add up without rounding. One frame, 0.03125 s, falls
// short of the 0.1 s delay used below, and five frames, 0.15625 s, go past it.
constexpr float kUtilsLuaFrame = 1.0f / 32;

// Holds a type registry and a Lua state but no engine, so the Loom test makes its own. Values such
// as TimeHelper::nowRunTimeMS, Fun::NoticeLv and the player-data hooks are native and class-wide:
// they outlive this object, and a test that changes them has to put them back itself.
struct UtilsLuaWorld {
  UtilsLuaWorld() {
    Platform::Lua::RegisterEngineLuaTypes(registry);
    RegisterGameUtilsLuaTypes(registry);
    registry.RegisterAll(state.State());
  }
  // Reads the first result only. The text keeps the Lua number kind, so an expected "5.0" asks for
  // a float and "7" for an integer.
  std::string Eval(const std::string& chunk) {
    return state.ToText(state.DoString(chunk, "utils").at(0));
  }

  Platform::Lua::LuaTypeRegistry registry;
  AppLuaState state{[](const std::string&) { return std::nullopt; }};
};

// Every chunk makes its own objects, so these cases do not depend on order. The same method name
// is called with different argument kinds to pin the overload choice: Distance takes a vector or
// two numbers, and both give 5.0 for the 3-4-5 triangle. CVector3 Equals with two numbers leaves z
// out, so (1, 2, 9) equals (1, 2) but not (1, 2, 8). For CVector4, Add(1, 1) touches x and y only:
// 2 + 3 + 3 + 4 = 12. The last two rows take their expected text from the native call, so they
// test the binding and not the format.
TEST(GameUtilsLuaTypesTest, ScriptsReachTheVectorsJsonAndClockMembers) {
  UtilsLuaWorld w;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"return CVector2.New(3, 4):Distance(CVector2.New(0, 0))", "5.0"},
      {"return CVector2.New(3, 4):Distance(0, 0)", "5.0"},
      {"return CVector2.DistanceOf(0, 0, 3, 4)", "5.0"},
      {"return CVector2.New(1, 2):Equals(1, 2)", "true"},
      {"return CVector2.New(1, 2):Equals(CVector2.New(1, 3))", "false"},
      {"local v = CVector2.New(); v:Set(CVector3.New(5, 6, 7)); return v.y", "6.0"},
      {"local v = CVector2.New(); v:Set(Vector3.New(8, 9, 1)); return v.x", "8.0"},
      {"return CVector3.New(1, 2, 9):Equals(1, 2)", "true"},
      {"return CVector3.New(1, 2, 9):Equals(1, 2, 8)", "false"},
      {"return CVector3.AddCVector3(CVector3.New(1, 2, 3), CVector3.New(1, 1, 1)).z", "4.0"},
      {"return CVector3.New(1, 2, 3):ToVector3().z", "3.0"},
      {"local v = CVector4.New(); v:Set(1, 2, 3, 4); v:Add(1, 1); return v.x + v.y + v.z + v.w", "12.0"},
      {"local v = CVector4.New(); v:Set(CVector2.New(7, 8)); return v.y", "8.0"},
      {"return JsonTools.CreateJson():AppendStrValue('k', 'v'):AppendBoolValue('b', true)"
       ":Finished():ToJsonString()",
       "{\"k\":\"v\",\"b\":true}"},
      {"return TimeHelper.OneDayMS", "86400000"},
      {"return TimeHelper.UnixStampToSpanTimeStr(1, 2, 3)", TimeHelper::UnixStampToSpanTimeStr(1, 2, 3)},
      {"return TimeHelper.GetDateTime_Y_M_D(0)", TimeHelper::GetDateTime_Y_M_D(0)},
  };
  for (const auto& [chunk, expected] : cases) EXPECT_EQ(w.Eval(chunk), expected) << chunk;
}

TEST(GameUtilsLuaTypesTest, ClassWideValuesAreSharedWithNativeCode) {
  UtilsLuaWorld w;
  // Kept so that the class-wide clock can be given back after the script's write; otherwise 1234
  // would stay in place for later tests.
  const int64_t before = TimeHelper::nowRunTimeMS;
  w.state.DoString("TimeHelper.nowRunTimeMS = 1234", "utils");
  EXPECT_EQ(TimeHelper::nowRunTimeMS, 1234);
  TimeHelper::nowRunTimeMS = before;

  // The two directions are checked in turn: native code sets the time and the script sees it, then
  // the script clears it and native code sees that. The clear also leaves no server time behind.
  TimeHelper::SetServerTime(5000);
  EXPECT_EQ(w.Eval("return TimeHelper.IsServerTimeSet()"), "true");
  w.state.DoString("TimeHelper.ClearServerTime()", "utils");
  EXPECT_FALSE(TimeHelper::IsServerTimeSet());
}

TEST(GameUtilsLuaTypesTest, ScriptLogLinesGoThroughFun) {
  UtilsLuaWorld w;
  Platform::Engine::LogCapture log;
  // exchange sets the level to 0 and returns the old one in a single step. All three lines below
  // come through at 0, and the old level is restored before the log is compared.
  const int32_t level = Fun::NoticeLv.exchange(0);
  w.state.DoString("Fun.LogErr('broken'); Fun.OutputLog(2, 'warned'); Fun.Log('Map', 'tagged')", "utils");
  EXPECT_EQ(w.Eval("return Fun.GetNoticeLv()"), "0");
  Fun::NoticeLv = level;
  // OutputLog with 2 arrives as an ordinary Log entry with a coloured ERR prefix, not as an Error.
  // The two trailing spaces after the LogErr and Log texts are part of the expected output;
  // OutputLog adds none.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Error: broken  ", "Log: <color=#FF8D8D>ERR: warned</color>",
                                                   "Log: [Map]tagged  "}));
}

TEST(GameUtilsLuaTypesTest, AScriptFunctionQueuedOnLoomRunsOnTheMainThreadLater) {
  // Loom keeps state outside any one engine, so it is reset on both sides. The inner braces end
  // the engine and the Lua state before the second reset, and w, declared after the engine, is
  // destroyed first.
  Loom::ResetForTests();
  {
    Platform::Engine::Runtime engine;
    Loom::RegisterType(engine.Registry());
    Loom::Initialize();
    UtilsLuaWorld w;
    // Ran starts as an empty string because joining text to nil is an error in Lua. Since the
    // functions append, the final text shows both their order and that each ran once.
    w.state.DoString("Ran = ''; Loom.QueueOnMainThread(function() Ran = Ran .. 'now' end)", "utils");
    w.state.DoString("Loom.QueueOnMainThread(function() Ran = Ran .. '+late' end, 0.1)", "utils");
    // Nothing has run yet although the script itself is on the main thread: queueing defers the
    // call to an engine step.
    EXPECT_EQ(w.Eval("return Ran"), "");
    // One step runs the undelayed function, while the 0.1 s one still waits.
    engine.Step(kUtilsLuaFrame);
    EXPECT_EQ(w.Eval("return Ran"), "now");
    for (int i = 0; i < 4; ++i) engine.Step(kUtilsLuaFrame);
    EXPECT_EQ(w.Eval("return Ran"), "now+late");
    EXPECT_EQ(w.Eval("return Loom.IsMainThread()"), "true");
  }
  Loom::ResetForTests();
}

// The player-data hooks as the frame's SDK bridge reads them: installed by
// a script, answered by it, and gone again once the script uninstalls them.
TEST(GameUtilsLuaTypesTest, PlayerDataHooksInstalledByAScriptAnswerNativeReads) {
  UtilsLuaWorld w;
  // GetVipLv is installed by plain assignment to a field, the DataTools hooks through setter
  // functions, so both ways of installing are covered.
  w.state.DoString(
      "local DC = Game.DataCenter\n"
      "DC.ConfigTools.GetVipLv = function() return 7 end\n"
      "DC.DataTools.SetPlayerLv(function() return 31 end)\n"
      "DC.DataTools.SetPlayerPower(function() return 9000 end)\n"
      "DC.DataTools.SetGetItemCount(function(id) return id * 2 end)",
      "utils");
  EXPECT_EQ(ConfigToolsHooks::GetVipLv(), 7);
  EXPECT_EQ(DataTools::PlayerLv(), 31);
  EXPECT_EQ(DataTools::PlayerPower(), 9000);
  // The argument crosses into the script and the result comes back: 21 * 2 = 42.
  EXPECT_EQ(DataTools::GetItemCount(21), 42);
  EXPECT_EQ(w.Eval("return Game.DataCenter.ConfigTools.GetVipLv() + Game.DataCenter.DataTools.PlayerLv()"), "38");
  // A hook answering no number is the script's error: logged, and the
  // level reads as no level.
  w.state.DoString("Game.DataCenter.DataTools.SetPlayerLv(function() return 'high' end)", "utils");
  {
    // The capture begins after the faulty hook is installed and covers a single read, so exactly
    // one entry is expected. The size check is an ASSERT because the lines after it index entry 0.
    const Platform::Engine::LogCapture log;
    EXPECT_EQ(DataTools::PlayerLv(), 0);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].type, Platform::Engine::LogType::Error);
    EXPECT_NE(log.Entries()[0].text.find("integer expected, got string"), std::string::npos);
  }
  // The hooks are reached without w, so they must be uninstalled before its Lua state, which owns
  // the script functions, is destroyed.
  w.state.DoString(
      "local DC = Game.DataCenter\n"
      "DC.ConfigTools.GetVipLv = nil; DC.DataTools.SetPlayerLv(nil)\n"
      "DC.DataTools.SetPlayerPower(nil); DC.DataTools.SetGetItemCount(nil)",
      "utils");
  EXPECT_EQ(ConfigToolsHooks::GetVipLv(), 0);  // unset: no level, no error
  EXPECT_EQ(w.Eval("return Game.DataCenter.ConfigTools.GetVipLv"), "nil");
  // Unset hooks differ: GetVipLv reads as 0, while GetItemCount has no default and throws.
  EXPECT_THROW(DataTools::GetItemCount(1), CommonLang::InvalidOperationException);
  EXPECT_EQ(w.Eval("return Game.DataCenter.DataTools.HasPlayerInfo()"), "false");
}

// Routes come back as list proxies of engine vectors, nil for no route;
// a Catmull-Rom route takes a CVector3 list built by the script.
TEST(GameUtilsLuaTypesTest, ScriptsSampleBezierRoutes) {
  UtilsLuaWorld w;
  // The result fits a quadratic curve with its control point halfway along and 200 up: at t = 0.5,
  // x is 50 and y is 0.5 * 200 = 100. Two segments give three points, and r[2] is the middle one
  // because Lua counts from 1.
  EXPECT_EQ(w.Eval("local r = BeiSaiErBezier.GetBeiSaiErRoute(Vector3.New(0, 0, 0), Vector3.New(100, 0, 0), 2, 0.5, 200)"
                   " return #r .. ' ' .. r[2].x .. ' ' .. r[2].y"),
            "3 50.0 100.0");
  EXPECT_EQ(w.Eval("return BeiSaiErBezier.GetBeiSaiErRoute(Vector3.New(), Vector3.New(), 1, 0.5, 200) == nil"),
            "true");
  // Here 4 is the number of points, whereas 2 gave three above. The third point lies at x = 50, so
  // the samples run at 0, 1/4, 2/4 and 3/4 and stop short of the end.
  EXPECT_EQ(w.Eval("local l = CVector3.CreateCVector3List(); l:Add(CVector3.New(0, 0, 0)); l:Add(CVector3.New(100, 0, 0))"
                   " local r = BeiSaiErBezier.GetBezierRoute(l, 4) return #r .. ' ' .. r[3].x"),
            "4 50.0");
  // A plain Lua table serves as the point list; halfway between z = 0 and z = 30 is 15.
  EXPECT_EQ(w.Eval("return BeiSaiErBezier.Bezier(0.5, {Vector3.New(0, 0, 0), Vector3.New(10, 20, 30)}).z"), "15.0");
}

TEST(GameUtilsLuaTypesTest, ScriptsConvertWorldPositionsToMapPoints) {
  UtilsLuaWorld w;
  // World x and z become map x and y in thousandths, and the height 7 is dropped. 1234.5 gives
  // 1234 and -2.5 gives -2, so negative values are not floored. The key for (1, 1) is 2^32 + 1,
  // one coordinate in each 32-bit half, and must reach Lua as a 64-bit integer to stay exact.
  EXPECT_EQ(w.Eval("local p = Externs.ToInt2(Vector3.New(1.2345, 7, -0.0025)) "
                   "return p.x .. ',' .. p.y .. ',' .. Externs.PointKey(Externs.Int2.New(1, 1)) .. ',' .. "
                   "Externs.ToSmallBlock(p).x"),
            "1234,-2,4294967297,0");
}

}  // namespace

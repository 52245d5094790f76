// What scripts reach of verification, on a real Lua state: a script builds
// and queues a task on the battle host, its callback reads the outcome and
// hands it to the send.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "battle_flow/battle_flow_lua_types.h"
#include "battle_flow/battle_statistics_lua_types.h"
#include "battle_flow/tests/verify/verify_fixture.h"
#include "battle_flow/verify/verify_lua_types.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace VerifyLuaTest {

using namespace VerifyTesting;

// Runs on the main thread with the fixture's engine and host. The script state made in the test is
// a second one, apart from the states that battle runs get from the fixture's script factory.
class VerifyLuaTest : public VerifyFixture {};

TEST_F(VerifyLuaTest, AScriptQueuesATaskAndReadsItsOutcome) {
  // Uses the verification id 4242 as seed and one visiting formation. The queued run can match
  // this digest only if it derives its random seed from the same id and also fights a single
  // visiting formation.
  const std::string expected = HeadlessDigest(4242);
  Platform::Lua::LuaTypeRegistry registry;
  RegisterBattleFlowLuaTypes(registry);
  RegisterBattleStatisticsLuaTypes(registry);
  RegisterBattleVerifyLuaTypes(registry);
  // Within this test `lua` hides the fixture's factory of the same name. Its script lookup finds
  // nothing for any name, so only the text passed to DoString runs.
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
  registry.RegisterAll(lua.State());
  const auto home = Home();
  const auto visit = Visit();
  const auto stage = Stage();
  lua.SetField(lua.Globals(), "home", [&](lua_State* L) { Platform::Lua::Marshal<Ref<Formation>>::Push(L, home); });
  lua.SetField(lua.Globals(), "visit", [&](lua_State* L) { Platform::Lua::Marshal<Ref<Formation>>::Push(L, visit); });
  lua.SetField(lua.Globals(), "stage",
               [&](lua_State* L) { Platform::Lua::Marshal<Ref<HalvoCommon::StageScene>>::Push(L, stage); });
  // `heard` is a global so that the later chunks can read what the callback stored. The same visit
  // object is appended twice, yet the script asserts one entry, so a repeated formation is not
  // queued as a relief.
  lua.DoString(R"(
    heard = nil
    local task = BattleReportTask.Get(7, 4242, function(id, result)
      heard = {id = id, md5 = result.reportMd5, hp = result:CloneHomeRemainHp(),
                kills = result.homeKillCount + result.visitKillCount, stats = #result.homeStatistic.allStatistics}
      BattleMain.Instance:SendBattleResult(id, result, 5)
    end)
    task:AppendHomeFormation(home)
    task:AppendVisitFormation(visit)
    task:AppendVisitFormation(visit)
    task:AppendStageScene(stage)
    assert(task.funcId == 7 and task.verifyUid == 4242 and #task.visits == 1 and #task.scenes == 1)
    BattleMain.Instance:AppendBattleReportTask(task)
  )",
               "verify lua test");
  // The script only queues the task. Host steps start it and drain its outcome, and an engine step
  // runs the callback, so the poll goes between whole frames.
  ASSERT_TRUE(FramesUntil([&] { return lua.ToText(lua.DoString("return tostring(heard ~= nil)", "poll")[0]) == "true"; }));
  const auto results = lua.DoString("return heard.id, heard.md5, heard.stats", "read");
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(lua.ToText(results[0]), "4242");
  EXPECT_EQ(lua.ToText(results[1]), expected);
  // One statistic entry per home unit: Home() builds five.
  EXPECT_EQ(lua.ToText(results[2]), "5");
}

}  // namespace VerifyLuaTest

// What scripts reach of a formation statistic, on a real Lua state.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle_flow/battle_statistics_lua_types.h"
#include "battle_flow/game_formation_statistic.h"
#include "battle_rules/scenes/halvo_unit_report.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"

namespace {

using Field = GameFormationStatistic::StatisticFieldEnum;

// Runs one script against a formation statistic that C++ and Lua share, then checks both what the
// script returned and what the C++ side sees afterwards. The types have to be registered on the
// state before an object of them is pushed into a global.
TEST(BattleStatisticsLuaTest, ScriptsBuildReadAndWriteAStatistic) {
  auto shown = std::make_shared<GameFormationStatistic>();
  auto report = std::make_shared<HalvoCommon::HalvoUnitReport>();
  report->index = 1;
  report->AttackDamage->total = 40;
  Platform::Lua::LuaTypeRegistry registry;
  RegisterBattleStatisticsLuaTypes(registry);
  // The loader finds no module at all, so the script works with nothing but the registered types
  // and the two globals set below.
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::nullopt; }};
  registry.RegisterAll(lua.State());
  lua.SetField(lua.Globals(), "shown", [&](lua_State* L) {
    Platform::Lua::Marshal<std::shared_ptr<GameFormationStatistic>>::Push(L, shown);
  });
  lua.SetField(lua.Globals(), "report", [&](lua_State* L) {
    Platform::Lua::Marshal<std::shared_ptr<HalvoCommon::HalvoUnitReport>>::Push(L, report);
  });

  // Indexes go in as 1, 4, 2, and the second table for 2 is ignored, so TotalCure there stays 5.
  // Missing keys read as nil, while assigning nil to an index removes it: erasing 1 leaves 4 and
  // 2, the two that are counted at the end. The three pcall lines must fail without changing
  // anything, and the clone is edited and disposed to show that it shares no maps with the
  // original.
  const auto results = lua.DoString(R"(
    local F = GameFormationStatistic.StatisticFieldEnum
    assert(F.TotalDamage == 0 and F.TotalHittedDamage == 1 and F.TotalCure == 2)
    shown:AddUnitStatistic(report)
    shown:AppendStatistic(4, F.TotalCure, 7)
    shown:AddUnitStatistic(2, {[F.TotalCure] = 5, [F.TotalDamage] = 1})
    shown:AddUnitStatistic(2, {[F.TotalCure] = 9})
    local all = shown.allStatistics
    assert(#all == 3 and all[2][F.TotalCure] == 5 and all[1][F.TotalDamage] == 40)
    assert(all[9] == nil and all["x"] == nil and all[4][F.TotalDamage] == nil)
    all[4][F.TotalDamage] = 3
    all[1] = nil
    assert(not pcall(function() shown:AppendStatistic(4, F.TotalCure, 1) end))
    assert(not pcall(function() shown.allStatistics = nil end))
    assert(not pcall(function() all[-1] = 5 end))

    local copy = shown:Clone()
    copy.allStatistics[4][F.TotalCure] = 70
    copy:Dispose()
    assert(#copy.allStatistics == 0 and #shown.allStatistics == 2)

    local walked = {}
    for index, fields in pairs(shown.allStatistics) do
      for field, value in pairs(fields) do walked[#walked + 1] = index .. ":" .. field .. "=" .. value end
    end
    return table.concat(walked, " ")
  )",
                                    "battle statistics lua test");
  ASSERT_EQ(results.size(), 1u);
  // Index 4 first, as it was added; a table's fields go in ascending.
  EXPECT_EQ(lua.ToText(results[0]), "4:2=7 4:0=3 2:0=1 2:2=5");
  // The C++ pointer still names the object the script edited, so the removal of index 1 shows
  // here. The 7 proves that neither the refused append of 1 nor the clone's 70 reached it.
  ASSERT_EQ(shown->allStatistics->Count(), 2);
  EXPECT_EQ(shown->allStatistics->At(4)->At(Field::TotalCure), 7);
  EXPECT_FALSE(shown->allStatistics->ContainsKey(1));
}

}  // namespace

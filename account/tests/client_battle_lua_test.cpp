// The client battle records, the battle reports, the embattle data and
// the formation and venture builders as scripts reach them, on a real Lua
// state; and the record centre's check hook, called by its native lookup.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "account/client_battle_center.h"
#include "account/client_battle_lua_types.h"
#include "account/data_main.h"
#include "account/data_main_lua_types.h"
#include "account/game_battle_report.h"
#include "account/player_data_lua_types.h"
#include "game_utils/game_utils_lua_types.h"
#include "net/net_lua_types.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_type_registry.h"

namespace {

// Gives each test its own Lua state with the net, team map, data centre, battle and player data
// types registered. Each test runs one or more chunks that join their results into a single line
// of text for comparison. The records themselves live in DataMain's statics, which outlast the
// state, so a test can also read them from C++.
class ClientBattleLuaTest : public ::testing::Test {
 protected:
  // The registry is only needed while the types are collected; RegisterAll puts them into the
  // state, which as a member is already built when this body runs.
  ClientBattleLuaTest() {
    Platform::Lua::LuaTypeRegistry registry;
    RegisterNetLuaTypes(registry);
    RegisterGameUtilsLuaTypes(registry);  // the team maps
    RegisterDataMainLuaTypes(registry);
    RegisterClientBattleLuaTypes(registry);
    RegisterPlayerDataLuaTypes(registry);
    registry.RegisterAll(state.State());
  }
  // The report store is static and would carry its reports into the next test, so it is emptied
  // here.
  ~ClientBattleLuaTest() override { DataMain::gameBattleReport->allBattleReport.Clear(); }
  // Only the first result counts, and a chunk that returns nothing gives an empty string. The
  // chunks wrap booleans and possible nils in tostring because table.concat accepts only strings
  // and numbers.
  std::string Run(const std::string& chunk) {
    const auto results = state.DoString(chunk, "client battles");
    return results.empty() ? std::string() : state.ToText(results[0]);
  }

  // The callback answers no value for every string it is asked about, so the chunks have to live
  // on the registered types and Lua's own library.
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::optional<std::string>(); }};
};

TEST_F(ClientBattleLuaTest, AScriptStartsEachKindOfRecordAndFillsItsValues) {
  // The three numbers given to StartBattle read back as funcId, unitId and targetId, and the unit,
  // 10, is also the teamId. Appending 30 of item 1902 adds one reward entry and brings both
  // UpPlayerExp and FinalExp to 30.
  EXPECT_EQ(Run(R"(
    local D = Game.DataCenter
    local stage = D.PlayerStageClientBattleValue.StartBattle(4, 10, 20, true, false)
    local v = stage.battleValues
    v:AppendRewardItem(1902, 30)
    return table.concat({stage.funcId, stage.unitId, stage.targetId, stage.ValueType, v.teamId, v.UpPlayerExp,
                         v.FinalExp, #v.rewardItems, v.rewardItems[1].ID, tostring(stage:Equals(4, 10, 20))}, " ")
  )"),
            "4 10 20 PlayerStageClientBattleValue 10 30 30 1 1902 true");
  // Name() puts the union in brackets before the name, so "A" and "B" give "[A]B". SetEndValue
  // moves the left side from 1000 to 1020 and turns ReceiveResult from false to true, which is why
  // the flag is read before the call as well. The right side was passed as nil and stays nil, and
  // the end values given for it do no harm.
  EXPECT_EQ(Run(R"(
    local left = BattlePlayerInfo.New()
    left.name, left.unionName, left.startPoint = "B", "A", 1000
    local arena = Game.DataCenter.JJCClientBattleValue.StartClientBattle(3, false, 1000, 5, left, nil, false)
    local v = arena.battleValues
    local before = tostring(arena.ReceiveResult)
    v:SetEndValue(4, 20, 1020, 980, -20)
    return table.concat({Game.DataCenter.JJCClientBattleValue.Type, v.leftInfo:Name(), v.leftInfo.endPoint,
                         tostring(v.rightInfo), before, tostring(arena.ReceiveResult), v.endRank}, " ")
  )"),
            "JJCClientBattleValue [A]B 1020 nil false true 4");
  // The record starts with stage 301 and SetEndValue replaces it with 302. Lists count from 1 in
  // scripts, so starIndex[2] is the 3 of {1, 3}. Although nil was the last argument at the start,
  // members still reads as a list, with Count 0.
  EXPECT_EQ(Run(R"(
    local side = Game.DataCenter.VicePlayClientBattleValue.StartClientBattle(5, true, 301, false, nil)
    local v = side.battleValues
    v:SetResult(true)
    v:SetEndValue(302, {1, 3})
    v:SetEndlessWave(6, 4)
    side:Finished()
    return table.concat({v.stageID, v.starIndex[2], tostring(v.IsWin), v.members.Count, v.TotalWaveCount,
                         tostring(side.IsFinished), side.ResultType}, " ")
  )"),
            "302 3 true 0 6 true 0");
}

// The centre's ForEach hands each record to the script's check, the
// records of the first kind first, and answers the one it accepts.
TEST_F(ClientBattleLuaTest, TheCentresLookupAsksTheScriptsCheckOfEachRecord) {
  // Only the third record has funcId 6, so the first lookup has to visit 9101, 9102 and 9103
  // before it can stop. The keys reach the records through AppendRunningBattle, as StartBattle is
  // given none. A check that accepts nothing gives nil. The last lookup goes by kind, function,
  // unit and target and answers the battle values rather than the record, hence teamId 11.
  EXPECT_EQ(Run(R"(
    local D = Game.DataCenter
    local centre = DataMain.ClientBattles
    local a = D.PlayerStageClientBattleValue.StartBattle(4, 10, 20, true, false)
    local b = D.PlayerStageClientBattleValue.StartBattle(4, 11, 21, true, false)
    local c = D.VicePlayClientBattleValue.StartClientBattle(6, true, 301, false, nil)
    centre:AppendRunningBattle(9101, a)
    centre:AppendRunningBattle(9102, b)
    centre:AppendRunningBattle(9103, c)
    local seen = {}
    local found = centre:ForEach(function(info)
      seen[#seen + 1] = info.clientKey
      return info.funcId == 6
    end)
    local none = centre:ForEach(function(info) return false end)
    return table.concat(seen, " ") .. " | " .. tostring(found == c) .. " " .. tostring(none) .. " " ..
           tostring(centre:GetRunningBattleByClientKey(9102) == b) .. " " ..
           centre:GetRunningBattleValue("PlayerStageClientBattleValue", 4, 11, 21).teamId
  )"),
            "9101 9102 9103 | true nil true 11");
  // Reading the static centre from C++ shows that the script filled the same object native code
  // uses.
  EXPECT_EQ(DataMain::ClientBattles->GetRunningBattleByClientKey(9103)->funcId, 6);
}

TEST_F(ClientBattleLuaTest, AScriptKeepsLooksUpAndDropsBattleReports) {
  // AppendBattleRepore hands back the report it was given, and both lookups find that same one.
  // Unit 20 is the last argument of CreateByClientData, while leftTeam carries the 10 before it,
  // so GetUnitAllReports finds a report through the other side too. The count and the text are
  // taken before the removal, after which Get answers nil. The final true makes string.find search
  // for plain text instead of a pattern.
  EXPECT_EQ(Run(R"(
    local reports = DataMain.gameBattleReport
    local made = Game.DataCenter.PlayerStageReport.CreateByClientData(900, 11, 5000, 1, 10, 20)
    local kept = reports:AppendBattleRepore(4, made)
    local got = reports:Get(4, 900)
    local found = reports:ForEach(4, function(r) return r.battleId == 900 end)
    local text = got:ToString()
    local all = #reports:GetUnitAllReports(4, 20)
    reports:RemoveBattleReport(4, 900)
    return table.concat({tostring(kept == made), got.stageId, tostring(got.HomeResult), got.leftTeam.userId,
                         tostring(found == made), all, tostring(reports:Get(4, 900)),
                         tostring(string.find(text, "BattleID = 900", 1, true) ~= nil)}, " ")
  )"),
            "true 0 true 10 true 1 nil true");
}

TEST_F(ClientBattleLuaTest, TheTeamAndFormationBuildersWorkOnMessageViews) {
  // The first 3 is the value of EmbattleType.StageBattle and the second is the TeamID set by hand.
  // The untouched hero map and enemy list are already there to use: the map is a userdata and the
  // list has length 0, neither is nil.
  EXPECT_EQ(Run(R"(
    local info = PlayerEmbattleData.CreateEmbattleInfo()
    info.EmbattleType = EmbattleType.StageBattle
    info.TeamID = 3
    return table.concat({info.EmbattleType, info.TeamID, EmbattleType.PlayingMethod_Endless,
                         type(info.HeroIdDic), #info.EnemyUnitViewList}, " ")
  )"),
            "3 3 8 userdata 0");
  // The pet goes in with index 4 and reads 99 afterwards, so CreateFormationToBattle writes into
  // the message it is given; a caller that needs the old index has to keep it. Text that cannot be
  // decoded gives nil rather than a Lua error.
  EXPECT_EQ(Run(R"(
    local team = gamepb.ArenaBattlePlayerData({sketch = {id = 77},
      formations = {strongRatio = 0, units = {{heroCfgID = 1001, level = 5, index = 1, skills = {{id = 8, lv = 2}}}},
                    pet = {heroCfgID = 3001, level = 2, index = 4}}})
    local formation = FormationCreateHelper.CreateFormationToBattle(team, "Ria", "icon", "frame", 900)
    local view = FormationCreateHelper.CreateUnitViewToBattle(1001, 5, 1, 2, 1, team.formations.units[1].skills,
                                                              nil, {gamepb.BuffEffect({passiveAttr = 14, value = 5})},
                                                              10000)
    return table.concat({type(formation), team.formations.pet.index, type(view),
                         tostring(FormationCreateHelper.CreateFormationByString("not base64!"))}, " ")
  )"),
            "userdata 99 userdata nil");
  // A new local user ends up with three groups although one was appended to, and group id 1 sits
  // at script index 2 because lists count from 1. Assigning to units[#units + 1] appends to the
  // message list. The hero with uid 300 and index 2 then shows up as 300-2 in the group's text.
  EXPECT_EQ(Run(R"(
    local H = VentureUserHelper
    local user = H.CreateLocalVentureUser()
    H.AppendLocalVentureUserPassedArea(user, {5, 6})
    H.AppendLocalVentureUserArmy(user, 40, 12)
    local units = H.CreateUnitInfoList()
    units[#units + 1] = gamepb.UnitInfo({heroUid = 300, index = 2})
    H.AppendLocalVentureUserArmyGroup(user, 1, units)
    return table.concat({#user.groups, #user.passedAreas, user.passedAreas[2].id, #user.army,
                         H.ToStr(user.groups[2])}, " ")
  )"),
            "3 2 6 1 VentureArmyGroup id:1 units = 1:300-2");
}

}  // namespace

// The personal stage data as scripts use it: the local venture state built
// from a script, a push hook a script installs, the live chest record and
// the forgetting of script hooks.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "account/data_main.h"
#include "account/data_main_lua_types.h"
#include "net/net_lua_types.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_type_registry.h"
#include "protocol/gamepb/venture_play.pb.h"
#include "protocol/gamepb/venture_records.pb.h"
#include "stage/data/player_personal_stage_data.h"
#include "stage/data/player_personal_stage_data_lua_types.h"

namespace {

TEST(StageDataLuaTest, AScriptBuildsTheLocalStateAndHearsThePushes) {
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::optional<std::string>(); }};
  Platform::Lua::LuaTypeRegistry registry;
  RegisterNetLuaTypes(registry);
  RegisterDataMainLuaTypes(registry);
  RegisterPlayerPersonalStageDataLuaTypes(registry);
  // The three calls above fill the registry first; this one then hands the gathered types to the
  // Lua state.
  registry.RegisterAll(lua.State());
  auto data = std::make_shared<PlayerPersonalStageData>(nullptr);
  // The script reaches the instance through this static, while the local pointer lets the checks
  // below look at the same object from C++.
  DataMain::PlayerPersonalStageData = data;
  // The returned text packs six checks: 8 is the area id the hook heard, 2 the number of passed
  // areas, 6 the current area, 9 the army found by id, 77 the hero in the group with id 1, and 3
  // the group count. Lua counts from 1, so that group is groups[2].
  const auto results = lua.DoString(R"(
    local stage = DataMain.PlayerPersonalStageData
    local S = Game.DataCenter.PlayerPersonalStageData
    stage:SetLocalVentureUser(S.CreateLocalVentureUser())
    stage:SetLocalPassedArea({4, 5})
    stage:SetLocalVentureArea(6, 1, false, {})
    stage:AppendLocalExploreVentureArmy(9, 0)
    stage:AppendLocalVentureArmyGroup(1, {gamepb.UnitInfo({heroUid = 77, index = 2})})
    stage.StageInfo.boxInfo = {boxNum = 3}
    stage.AdventureChestInfo.boxLevel = 2
    stage.OnVentureEpoch = function(m) Heard = m.areaId end
    stage:OnVentureEpochS2C(gamepb.VentureEpochS2C({areaId = 8}))
    local u = stage.StageInfo
    return Heard .. ' ' .. #u.passedAreas .. ' ' .. u.area.id .. ' ' .. stage:GetVentureUserArmy(9).id .. ' ' ..
        u.groups[2].units[1].heroUid .. ' ' .. #u.groups
  )", "stage data");
  ASSERT_FALSE(results.empty());
  EXPECT_EQ(lua.ToText(results[0]), "8 2 6 9 77 3");
  // The script set boxNum through StageInfo and boxLevel through AdventureChestInfo. Finding both
  // in one record shows that the two paths lead to the same chest.
  ASSERT_NE(data->AdventureChestInfo(), nullptr);
  EXPECT_EQ(data->AdventureChestInfo()->boxnum(), 3);
  EXPECT_EQ(data->AdventureChestInfo()->boxlevel(), 2) << "the chest view writes through";

  ASSERT_TRUE(static_cast<bool>(data->OnVentureEpoch));
  ForgetPlayerPersonalStageDataScriptHooks();
  EXPECT_FALSE(static_cast<bool>(data->OnVentureEpoch));
  // The static would otherwise keep the data alive beyond this test and its local Lua state.
  DataMain::PlayerPersonalStageData = nullptr;
  PlayerPersonalStageData::ResetForTests();
}

}  // namespace

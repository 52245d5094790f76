// The team hooks as scripts install them: the stage teams reach a script
// as message views, and a script's team-change hook gets the saved team
// and runs the completion action.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "account/data_main.h"
#include "account/data_main_lua_types.h"
#include "account/player_data.h"
#include "account/player_embattle_data.h"
#include "net/net_lua_types.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_type_registry.h"
#include "protocol/gamepb/venture_records.pb.h"

namespace {

// Installs two DataMain hooks from a script, calls them from native code and reads the outcome
// back through script globals. The stage teams go straight to DataMain::SyncTeamGroup, while the
// edited team goes through PlayerEmbattleData::SaveBattleEmbattle, which builds the group that
// ReqChangeTeamGroup receives. The types must be registered before the script runs, because it
// assigns to DataMain.
TEST(PlayerDataLuaTest, ScriptTeamHooksSeeTheGroupsAndFinishTheChange) {
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::optional<std::string>(); }};
  Platform::Lua::LuaTypeRegistry registry;
  RegisterNetLuaTypes(registry);
  RegisterDataMainLuaTypes(registry);
  registry.RegisterAll(state.State());
  state.DoString(R"(
Synced, Saved = '', ''
DataMain.SyncTeamGroup = function(groups)
  for _, g in ipairs(groups) do Synced = Synced .. g.id .. ':' .. #g.units .. ' ' end
end
DataMain.ReqChangeTeamGroup = function(group, done)
  Saved = group.id .. ' ' .. group.units[1].index .. '=' .. group.units[1].heroUid .. ' pet ' .. group.pet.heroUid
  done()
end
)",
                 "teams");
  auto first = std::make_shared<gamepb::VentureArmyGroup>();
  first->set_id(3);
  first->add_units()->set_herouid(30);
  auto second = std::make_shared<gamepb::VentureArmyGroup>();
  second->set_id(4);
  DataMain::SyncTeamGroup({first, second});
  // Group 3 has one unit and group 4 none, hence "3:1" and "4:0"; the script adds a space after
  // each group, so the text ends in one.
  EXPECT_EQ(state.ToText(state.DoString("return Synced", "teams").at(0)), "3:1 4:0 ");

  TeamMemberMap slots;
  slots.Put(2, 20);
  int done = 0;
  PlayerEmbattleData::SaveBattleEmbattle(6, &slots, [&] { ++done; }, 600);
  EXPECT_EQ(state.ToText(state.DoString("return Saved", "teams").at(0)), "6 2=20 pet 600");
  EXPECT_EQ(done, 1);
  // The hooks refer to functions of this local state, so they are dropped while it still exists.
  ForgetDataMainScriptHooks();
  EXPECT_FALSE(static_cast<bool>(DataMain::SyncTeamGroup));
}

}  // namespace

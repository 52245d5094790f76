#pragma once

// The script side of the player data centre: DataMain (its holders, its
// hooks as static properties that scripts read and assign, its static and
// instance operations), RewardData (a record with New() and the list
// helpers) and Game.DataCenter.GameDataMgr (Instance, Test). The hooks'
// delegates are the hook types "DataMain::<delegate>" and
// "Game.DataCenter.DataTools::SetEnterGameRepToLuaHandler". Messages cross
// as protocol views (net/lua_pb_view.h).
//
// Not offered here: guideData and playerMails; playerData, ClientBattles
// and gameBattleReport are added to DataMain by the bindings of their
// types (player_data_lua_types.h, client_battle_lua_types.h).

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterDataMainLuaTypes(Platform::Lua::LuaTypeRegistry& registry);

// Uninstalls every DataMain hook holding a script function and drops the
// instance's script update functions; native ones stay. Main thread only.
void ForgetDataMainScriptHooks();

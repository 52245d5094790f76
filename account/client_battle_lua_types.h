#pragma once

// What scripts reach of the client battle records and the battle reports:
// - Game.DataCenter.ClientBattleInfo and its value kinds
//   Game.DataCenter.JJCClientBattleValue, PlayerStageClientBattleValue and
//   VicePlayClientBattleValue (fields, the start factories, the value
//   operations), BattlePlayerInfo and the reward record GameRewardItem;
//   a record's values reach scripts as their own kind;
// - Game.DataCenter.ClientBattleCenter, the records of the run
//   (DataMain.ClientBattles), whose ForEach takes the hook type
//   "Game.DataCenter.ClientBattleCenter::DelegateCheckBattleInfo";
// - Game.DataCenter.GameBattleReport (DataMain.gameBattleReport): its
//   requests, store and lookups, and the reports it keeps
//   (Game.DataCenter.BattleReport, a stage report as
//   Game.DataCenter.PlayerStageReport, their sides as
//   Game.DataCenter.CombatTeam). Messages cross as protocol views.

namespace Platform::Lua {
class LuaTypeRegistry;
}

void RegisterClientBattleLuaTypes(Platform::Lua::LuaTypeRegistry& registry);

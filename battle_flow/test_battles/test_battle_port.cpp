/*
 * Forwards the frame's battle port calls to the battle flow and keeps no state of its own, so
 * installing a new port leaves the factory flag as it was.
 */
#include "battle_flow/test_battles/test_battle_port.h"

#include <memory>

#include "battle_flow/game_module_battle.h"
#include "battle_flow/test_battles/test_normal_battle.h"

bool GameModuleBattlePort::SetFactorySuccess() const {
  return GameModuleBattle::SetFactorySuccess.load();
}

void GameModuleBattlePort::SetSetFactorySuccess(bool value) {
  GameModuleBattle::SetFactorySuccess = value;
}

void GameModuleBattlePort::StartTestBattle(int32_t index, bool useRandom) {
  // TestNormalBattle ignores useRandom.
  TestNormalBattle::StartBattle(index, useRandom);
}

void InstallGameModuleBattlePort() {
  BattlePort::Install(std::make_shared<GameModuleBattlePort>());
}

#pragma once

// GameModuleBattlePort: the frame's battle port served by the battle flow:
// the factory flag is GameModuleBattle::SetFactorySuccess, and the
// console's "TestBattle" entry starts TestNormalBattle.
//
// Threading: the flag from any thread; StartTestBattle on the main thread.

#include <cstdint>

#include "frame/ports/battle_port.h"

class GameModuleBattlePort final : public IBattlePort {
 public:
  bool SetFactorySuccess() const override;
  void SetSetFactorySuccess(bool value) override;
  void StartTestBattle(int32_t index, bool useRandom) override;
};

// Installs a GameModuleBattlePort as the frame's battle port.
void InstallGameModuleBattlePort();

#pragma once

// The kinds of a map unit's status, as the unit views and the scripts
// read them.

#include <cstdint>

enum class UnitStatusEnum : int32_t {
  None = 0,
  Idle = 1,
  Move = 2,
  Battle = 3,
  DoSomething = 4,
  DoAction = 5,
  HangUp = 6,
  Job = 7,
  Follow = 8,
  AutoExplore = 9,
  BattleOver = 10,
};

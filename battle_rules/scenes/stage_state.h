#pragma once

#include <cstdint>

namespace HalvoCommon {

// The stage a battle scene is in; units fight in Guard.
enum class StageState : int32_t {
  None = 0,
  Formate = 1,
  Wait = 2,
  PlayIPE = 3,
  Guard = 4,
  GotoNext = 5,
  GameOver = 6,
  IntoNext = 7,
};

}  // namespace HalvoCommon

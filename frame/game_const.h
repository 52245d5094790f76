#pragma once

// GameConst: constants the client shares: the frame-rate levels and the
// wait after a map click.

#include <cstdint>

struct GameConst {
  static constexpr int32_t FRAME_HEIGHT = 60;
  static constexpr int32_t FRAME_MIDDLE = 45;
  static constexpr int32_t FRAME_LOW = 30;
  // Seconds.
  static constexpr float MAP_CLICK_WAIT = 0.5f;
};

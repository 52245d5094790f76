#pragma once

// The kinds of map the map frame shows; also the kind of a logic map.

#include <cstdint>

enum class MapTypeEnum : int32_t {
  None = 0,
  PlayerHome = 1,
  PlayerStage = 2,
  Alliance = 3,
  World = 4,
  KVKWorld = 5,
};

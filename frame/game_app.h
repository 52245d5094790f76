#pragma once

// GameApp: the application root. This file holds its class-wide state
// flags, which code apart from the root reads at any time without an
// instance: whether the player is in the game, whether the application is
// quitting (it only ever goes from false to true), and the application's
// state.
//
// Threading: the flags are atomic; InGame is cleared on the thread that
// reports a lost connection and read on the main thread.

#include <atomic>
#include <cstdint>

#include "game_utils/app_quit_state.h"

enum class EnumAppState : int32_t { None = 0, Loading = 1, Play = 2, Pause = 3, Reloading = 4 };

class GameApp {
 public:
  static inline constinit std::atomic<bool> InGame{false};
  // The quitting flag that the pools below the frame read.
  static constexpr std::atomic<bool>& IsQuit = GameUtils::AppQuitState::Flag;
  static inline constinit std::atomic<EnumAppState> AppState{EnumAppState::None};
};

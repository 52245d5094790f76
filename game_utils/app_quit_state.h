#pragma once

// AppQuitState: whether the application is quitting, for the code below the
// application frame (the pools stop taking objects back while it is set).
// The frame's GameApp::IsQuit names this same flag, so a quit set there is
// seen here; with no frame linked the flag stays false (not quitting).
//
// Threading: any thread; the flag is atomic.

#include <atomic>

namespace GameUtils {

struct AppQuitState {
  static inline constinit std::atomic<bool> Flag{false};

  static bool IsQuitting() noexcept { return Flag.load(std::memory_order_relaxed); }
};

}  // namespace GameUtils

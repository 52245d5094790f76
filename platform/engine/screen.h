#pragma once

// Screen and Input: the display and touch facts of the device the client
// runs on, and the two switches the application root sets at start (keep
// the screen awake, take several touches at once). Headless, so the facts
// are whatever the host or a test sets; the defaults describe a full-HD
// landscape screen with no notch.
//
// Threading: main thread only.

#include <cstdint>

namespace Platform::Engine {

// A rectangle in screen pixels, origin at the lower left.
struct ScreenRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
};

class Screen {
 public:
  // Sleep time-outs: never dim the screen, or leave it to the system.
  static constexpr int32_t NeverSleep = -1;
  static constexpr int32_t SystemSetting = -2;

  Screen() = delete;

  static int32_t Width() noexcept;
  static int32_t Height() noexcept;
  static float Dpi() noexcept;
  // The part of the screen clear of notches and rounded corners.
  static ScreenRect SafeArea() noexcept;
  static int32_t SleepTimeout() noexcept;

  // Sets the size; the safe area becomes the whole screen.
  static void SetSize(int32_t width, int32_t height) noexcept;
  static void SetDpi(float dpi) noexcept;
  static void SetSafeArea(const ScreenRect& area) noexcept;
  static void SetSleepTimeout(int32_t timeout) noexcept;
  // Back to the defaults: 1920 × 1080, 96 dpi, no notch, SystemSetting,
  // multi-touch off.
  static void Reset() noexcept;
};

class Input {
 public:
  Input() = delete;

  static bool MultiTouchEnabled() noexcept;
  static void SetMultiTouchEnabled(bool enabled) noexcept;
};

}  // namespace Platform::Engine

#pragma once

// UIManagerPort: what the utilities read of the UI manager, which measures
// the screen and owns the UI layers. The UI framework writes these values
// when it measures the device's safe area; until then they describe a
// screen without notch: the safe area is the whole screen and both strips
// are empty.
//
// Threading: main thread only, as the UI.

#include "platform/engine/placement.h"

class UIManagerPort {
 public:
  UIManagerPort() = delete;

  // Lower-left and upper-right corner of the safe area, in fractions of
  // the screen.
  static inline Platform::Engine::Vector2 AdaptAnchorMin{0, 0};
  static inline Platform::Engine::Vector2 AdaptAnchorMax{1, 1};
  // Heights of the strips above and below the safe area, in canvas units.
  static inline float AdaptOffsetTop = 0;
  static inline float AdaptOffsetBottom = 0;

  // Back to the defaults above.
  static void Reset() noexcept {
    AdaptAnchorMin = {0, 0};
    AdaptAnchorMax = {1, 1};
    AdaptOffsetTop = 0;
    AdaptOffsetBottom = 0;
  }
};

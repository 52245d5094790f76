#pragma once

// UIManagerPort: what the utilities read of the UI manager, which measures
// the screen and owns the UI camera and layers. The UI framework writes
// these values when it builds its layers and measures the device; until
// then they describe a phone screen without notch and without UI: the safe
// area is the whole screen, both strips are empty, there is no UI camera
// and no bottom layer, and the UI camera would draw the whole screen.
//
// Threading: main thread only, as the UI.

#include "platform/engine/camera.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/rect_transform.h"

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

  // The camera that draws the UI layers; empty while there is none (an
  // overlay UI then maps screen points directly).
  static inline Platform::Engine::Handle<Platform::Engine::Camera> uiCamera;
  // The rectangle of the bottom UI layer.
  static inline Platform::Engine::Handle<Platform::Engine::RectTransform> BottomLayer;
  // A tablet shows side bars beside the UI camera's viewport.
  static inline bool isTablet = false;
  // The UI camera's viewport (x, y, width, height) in fractions of the
  // screen.
  static inline Platform::Engine::Rect cameraViewRect{0, 0, 1, 1};

  // Back to the defaults above.
  static void Reset() noexcept {
    AdaptAnchorMin = {0, 0};
    AdaptAnchorMax = {1, 1};
    AdaptOffsetTop = 0;
    AdaptOffsetBottom = 0;
    uiCamera = nullptr;
    BottomLayer = nullptr;
    isTablet = false;
    cameraViewRect = {0, 0, 1, 1};
  }
};

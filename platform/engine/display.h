#pragma once

// Display: the screens the client draws on. Display 0 is the main screen
// (Screen's size); a host may add more, each with its system size. Every
// canvas and camera of this runtime draws on display 0.
//
// RelativeMouseAt answers (x, y, display index) of a pointer position,
// or the zero vector while only one display exists (the answer of a
// device without several displays); with several, the host says which
// display the pointer is on.
//
// Threading: main thread only.

#include <cstdint>

#include "platform/engine/placement.h"

namespace Platform::Engine {

class Display {
 public:
  Display() = delete;

  // 1 by default.
  static int32_t Count() noexcept;
  // Adds a display of `width` × `height` pixels; returns its index.
  static int32_t Add(int32_t width, int32_t height) noexcept;
  // The size of display `index`; Screen's for 0 or an index that does
  // not exist.
  static int32_t SystemWidth(int32_t index) noexcept;
  static int32_t SystemHeight(int32_t index) noexcept;
  // Puts the pointer on display `index` (0 by default).
  static void SetPointerDisplay(int32_t index) noexcept;
  static Vector3 RelativeMouseAt(const Vector3& position) noexcept;
  // Back to the main screen alone.
  static void Reset() noexcept;
};

}  // namespace Platform::Engine

#pragma once

// TouchScript: a scripted run of touches, read from JSON, played frame by
// frame into the engine's Input. The text is one object:
//
//   {"frames": [[{"id": 0, "phase": "began", "x": 100, "y": 200}], [], ...]}
//
// Each frame is a list of touches; each touch has a finger id (an
// integer), a phase ("began", "moved", "stationary", "ended" or
// "canceled") and a position in pixels from the screen's lower left
// (finite numbers). Members other than these are refused, as are two
// touches of one finger in a frame. A touch's movement since the last
// frame is taken from the same finger's touch there (0 when none).
//
// Threading: main thread only (Apply writes the engine's Input).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/screen.h"

class TouchScript {
 public:
  using Frame = std::vector<Platform::Engine::Touch>;

  // The script of `text`; nullopt with `error` set to one line naming the
  // frame, the touch and the member at fault.
  static std::optional<TouchScript> Parse(std::string_view text, std::string* error);

  size_t FrameCount() const noexcept { return frames.size(); }
  const Frame& FrameAt(size_t index) const { return frames.at(index); }
  // Switches touch support on and sets frame `index`'s touches.
  // REQUIRES: index < FrameCount().
  void Apply(size_t index) const;

 private:
  std::vector<Frame> frames;
};

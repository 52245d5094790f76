#pragma once

// Touch scripts for the poller tests: a frame is a list of touches, each
// made with InTouch; InPlay sets one frame's touches and polls once. The
// helpers format points the way the recording handlers journal them.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/screen.h"

namespace InTesting {

using Platform::Engine::Input;
using Platform::Engine::Touch;
using Platform::Engine::TouchPhase;

using InFrame = std::vector<Touch>;

constexpr TouchPhase kBegan = TouchPhase::Began;
constexpr TouchPhase kMoved = TouchPhase::Moved;
constexpr TouchPhase kStill = TouchPhase::Stationary;
constexpr TouchPhase kEnded = TouchPhase::Ended;
constexpr TouchPhase kCanceled = TouchPhase::Canceled;

inline Touch InTouch(int32_t id, TouchPhase phase, float x, float y) {
  Touch touch;
  touch.fingerId = id;
  touch.phase = phase;
  touch.position = {x, y};
  return touch;
}

// The shortest text of `value` with at most 4 decimals.
inline std::string InNum(float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.4f", static_cast<double>(value));
  std::string text = buffer;
  if (text == "-0.0000") text = "0";
  while (text.size() > 1 && text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

inline std::string InPt(float x, float y) { return InNum(x) + "," + InNum(y); }

// Input back to no touches around each test.
class InInputGuard {
 public:
  InInputGuard() {
    Input::Reset();
    Input::SetTouchSupported(true);
  }
  ~InInputGuard() { Input::Reset(); }
};

}  // namespace InTesting

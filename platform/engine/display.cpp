/*
 * Keeps a process-wide list of the displays added beside the main one, and the index of the
 * display under the pointer. The main display is never stored: its size is asked from Screen on
 * each call, so it follows changes there.
 */
#include "platform/engine/display.h"

#include <vector>

#include "platform/engine/screen.h"

namespace Platform::Engine {

namespace {

struct DisplaySize {
  int32_t width = 0;
  int32_t height = 0;
};

struct DisplayState {
  std::vector<DisplaySize> extra;  // displays 1, 2, ...
  int32_t pointerDisplay = 0;
};

DisplayState& DisplayStateOfProcess() noexcept {
  static DisplayState state;
  return state;
}

// Display n sits at extra[n - 1], so with two added displays index 2 reads extra[1]. Index 0,
// negatives and 3 give null, which the size getters turn into Screen's size.
const DisplaySize* DisplayExtra(int32_t index) noexcept {
  const auto& extra = DisplayStateOfProcess().extra;
  if (index < 1 || static_cast<size_t>(index) > extra.size()) return nullptr;
  return &extra[static_cast<size_t>(index) - 1];
}

}  // namespace

int32_t Display::Count() noexcept {
  return 1 + static_cast<int32_t>(DisplayStateOfProcess().extra.size());
}

int32_t Display::Add(int32_t width, int32_t height) noexcept {
  auto& extra = DisplayStateOfProcess().extra;
  extra.push_back({width, height});
  // The size after the push equals the new index: the first Add returns 1.
  return static_cast<int32_t>(extra.size());
}

int32_t Display::SystemWidth(int32_t index) noexcept {
  const DisplaySize* size = DisplayExtra(index);
  return size != nullptr ? size->width : Screen::Width();
}

int32_t Display::SystemHeight(int32_t index) noexcept {
  const DisplaySize* size = DisplayExtra(index);
  return size != nullptr ? size->height : Screen::Height();
}

void Display::SetPointerDisplay(int32_t index) noexcept { DisplayStateOfProcess().pointerDisplay = index; }

Vector3 Display::RelativeMouseAt(const Vector3& position) noexcept {
  if (Count() == 1) return {};
  // The z of `position` is dropped; z carries the display index instead.
  return {position.x, position.y, static_cast<float>(DisplayStateOfProcess().pointerDisplay)};
}

void Display::Reset() noexcept { DisplayStateOfProcess() = DisplayState(); }

}  // namespace Platform::Engine

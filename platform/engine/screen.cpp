#include "platform/engine/screen.h"

namespace Platform::Engine {

namespace {

struct ScreenState {
  int32_t width = 1920;
  int32_t height = 1080;
  float dpi = 96;
  ScreenRect safeArea{0, 0, 1920, 1080};
  int32_t sleepTimeout = Screen::SystemSetting;
  bool multiTouch = false;
};

ScreenState& TheScreen() {
  static ScreenState state;
  return state;
}

}  // namespace

int32_t Screen::Width() noexcept { return TheScreen().width; }
int32_t Screen::Height() noexcept { return TheScreen().height; }
float Screen::Dpi() noexcept { return TheScreen().dpi; }
ScreenRect Screen::SafeArea() noexcept { return TheScreen().safeArea; }
int32_t Screen::SleepTimeout() noexcept { return TheScreen().sleepTimeout; }

void Screen::SetSize(int32_t width, int32_t height) noexcept {
  ScreenState& s = TheScreen();
  s.width = width;
  s.height = height;
  s.safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
}

void Screen::SetDpi(float dpi) noexcept { TheScreen().dpi = dpi; }
void Screen::SetSafeArea(const ScreenRect& area) noexcept { TheScreen().safeArea = area; }
void Screen::SetSleepTimeout(int32_t timeout) noexcept { TheScreen().sleepTimeout = timeout; }

void Screen::Reset() noexcept { TheScreen() = ScreenState{}; }

bool Input::MultiTouchEnabled() noexcept { return TheScreen().multiTouch; }
void Input::SetMultiTouchEnabled(bool enabled) noexcept { TheScreen().multiTouch = enabled; }

}  // namespace Platform::Engine

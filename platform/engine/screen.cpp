/*
 * Holds the screen, input and application facts in function-local statics that the static methods
 * read and write. Input keeps lasting state (held buttons and keys, touches, mouse position)
 * beside the down and up marks of one frame; presses and releases update both, and EndFrame clears
 * the marks and ages the touches. Only the persistent path is guarded by a mutex, so the rest
 * depends on staying on one thread.
 */
#include "platform/engine/screen.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>

#include "base/lang/exceptions.h"

namespace Platform::Engine {

namespace {

// These initializers are also what Screen::Reset restores, so the safe area here has to agree with
// the default width and height.
struct ScreenState {
  int32_t width = 1920;
  int32_t height = 1080;
  float dpi = 96;
  ScreenRect safeArea{0, 0, 1920, 1080};
  int32_t sleepTimeout = Screen::SystemSetting;
  // Read and set through Input but stored here, so Input::Reset leaves it alone.
  bool multiTouch = false;
};

ScreenState& TheScreen() {
  static ScreenState state;
  return state;
}

constexpr int32_t kInputMouseButtons = 3;

// The three button arrays are independent: a press and release within one frame leaves held false
// with down and up both true, so a quick click is still seen.
struct InputState {
  bool touchSupported = false;
  std::vector<Touch> touches;
  std::array<bool, kInputMouseButtons> held{};
  std::array<bool, kInputMouseButtons> down{};
  std::array<bool, kInputMouseButtons> up{};
  Vector3 mouse;
  std::vector<KeyCode> keysHeld;
  std::vector<KeyCode> keysDown;
  std::vector<KeyCode> keysUp;
};

InputState& TheInput() {
  static InputState state;
  return state;
}

bool& TheEditorFlag() {
  static bool editor = false;
  return editor;
}

// Callers test this before they index; a negative button cast to size_t would otherwise land far
// outside the arrays.
bool InputHasButton(int32_t button) { return button >= 0 && button < kInputMouseButtons; }

bool InputHasKey(const std::vector<KeyCode>& keys, KeyCode key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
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
  // Overwrites an earlier SetSafeArea, so a host that wants a notch sets the size first.
  // SetSize(800, 600) gives the area 0, 0, 800, 600.
  s.safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
}

void Screen::SetDpi(float dpi) noexcept { TheScreen().dpi = dpi; }
void Screen::SetSafeArea(const ScreenRect& area) noexcept { TheScreen().safeArea = area; }
void Screen::SetSleepTimeout(int32_t timeout) noexcept { TheScreen().sleepTimeout = timeout; }

void Screen::Reset() noexcept { TheScreen() = ScreenState{}; }

bool Input::MultiTouchEnabled() noexcept { return TheScreen().multiTouch; }
void Input::SetMultiTouchEnabled(bool enabled) noexcept { TheScreen().multiTouch = enabled; }

bool Input::TouchSupported() noexcept { return TheInput().touchSupported; }
int32_t Input::TouchCount() noexcept { return static_cast<int32_t>(TheInput().touches.size()); }

Touch Input::GetTouch(int32_t index) {
  const std::vector<Touch>& touches = TheInput().touches;
  if (index < 0 || index >= static_cast<int32_t>(touches.size()))
    throw CommonLang::ArgumentOutOfRangeException(
        "index", "Touch index " + std::to_string(index) + " is out of range.");
  // Returns a copy, so the caller's touch does not change when the frame ends.
  return touches[static_cast<size_t>(index)];
}

bool Input::GetMouseButton(int32_t button) noexcept {
  return InputHasButton(button) && TheInput().held[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonDown(int32_t button) noexcept {
  return InputHasButton(button) && TheInput().down[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonUp(int32_t button) noexcept {
  return InputHasButton(button) && TheInput().up[static_cast<size_t>(button)];
}
Vector3 Input::MousePosition() noexcept { return TheInput().mouse; }
bool Input::GetKey(KeyCode key) noexcept { return InputHasKey(TheInput().keysHeld, key); }
bool Input::GetKeyDown(KeyCode key) noexcept { return InputHasKey(TheInput().keysDown, key); }
bool Input::GetKeyUp(KeyCode key) noexcept { return InputHasKey(TheInput().keysUp, key); }

void Input::SetTouchSupported(bool supported) noexcept { TheInput().touchSupported = supported; }
void Input::SetTouches(std::vector<Touch> touches) { TheInput().touches = std::move(touches); }

void Input::SetTouch(const Touch& touch) {
  std::vector<Touch>& touches = TheInput().touches;
  for (Touch& t : touches) {
    if (t.fingerId == touch.fingerId) {
      // Replacing in place keeps the touch's index; a finger not yet in the list goes to the end.
      t = touch;
      return;
    }
  }
  touches.push_back(touch);
}

void Input::PressMouseButton(int32_t button) noexcept {
  if (!InputHasButton(button)) return;
  InputState& s = TheInput();
  const auto b = static_cast<size_t>(button);
  // Without this check, a host that repeats the press while the button is held would raise the
  // down mark again in a later frame.
  if (s.held[b]) return;
  s.held[b] = true;
  s.down[b] = true;
}

void Input::ReleaseMouseButton(int32_t button) noexcept {
  if (!InputHasButton(button)) return;
  InputState& s = TheInput();
  const auto b = static_cast<size_t>(button);
  if (!s.held[b]) return;
  s.held[b] = false;
  s.up[b] = true;
}

void Input::SetMousePosition(const Vector3& position) noexcept { TheInput().mouse = position; }

void Input::PressKey(KeyCode key) {
  InputState& s = TheInput();
  // Keeps a key in keysHeld at most once, which lets ReleaseKey erase a single entry.
  if (InputHasKey(s.keysHeld, key)) return;
  s.keysHeld.push_back(key);
  s.keysDown.push_back(key);
}

void Input::ReleaseKey(KeyCode key) {
  InputState& s = TheInput();
  const auto held = std::find(s.keysHeld.begin(), s.keysHeld.end(), key);
  if (held == s.keysHeld.end()) return;
  // keysDown is left as it is, so a key tapped within one frame reads as both down and up until
  // EndFrame.
  s.keysHeld.erase(held);
  s.keysUp.push_back(key);
}

void Input::EndFrame() {
  InputState& s = TheInput();
  s.down.fill(false);
  s.up.fill(false);
  s.keysDown.clear();
  s.keysUp.clear();
  // Finished touches must go before the loop below, which would turn Ended into Stationary and
  // keep them. With finger 1 Ended and finger 2 Moved, only finger 2 stays, now at index 0.
  std::erase_if(s.touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    // The position stays; only the movement is zeroed, so a finger the host does not update reads
    // as resting where it was.
    t.deltaPosition = {};
  }
}

void Input::Reset() { TheInput() = InputState{}; }

bool Application::IsEditor() noexcept { return TheEditorFlag(); }
void Application::SetEditor(bool editor) noexcept { TheEditorFlag() = editor; }

namespace {

struct PersistentPathSlot {
  std::mutex lock;
  std::string path;  // empty: the default
};

PersistentPathSlot& ThePersistentPathSlot() {
  static PersistentPathSlot slot;
  return slot;
}

}  // namespace

std::string Application::PersistentDataPath() {
  PersistentPathSlot& slot = ThePersistentPathSlot();
  {
    // The path is copied out while the lock is held, and the lock is released before the file
    // system is asked for the default.
    const std::lock_guard<std::mutex> guard(slot.lock);
    if (!slot.path.empty()) return slot.path;
  }
  // The error_code overload reports failure without throwing, which lets the fallback folder take
  // over. The folder is only named here, not created.
  std::error_code error;
  std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  if (error) temp = "/tmp";
  return (temp / "tolvane-persistent").string();
}

void Application::SetPersistentDataPath(std::string path) {
  PersistentPathSlot& slot = ThePersistentPathSlot();
  const std::lock_guard<std::mutex> guard(slot.lock);
  // An empty path brings the default back.
  slot.path = std::move(path);
}

}  // namespace Platform::Engine

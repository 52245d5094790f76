#pragma once

// Screen, Input and Application: the display and touch facts of the
// device the client runs on, the pointer and key state of the frame, and
// the two switches the application root sets at start (keep the screen
// awake, take several touches at once). Headless, so the facts
// are whatever the host or a test sets; the defaults describe a full-HD
// landscape screen with no notch.
//
// Threading: main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/placement.h"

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

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int32_t fingerId = 0;
  Vector2 position;       // pixels from the screen's lower left
  Vector2 deltaPosition;  // since the last frame
  TouchPhase phase = TouchPhase::Began;

  friend bool operator==(const Touch&, const Touch&) = default;
};

// The keys the client reads; values as engines number them.
enum class KeyCode : int32_t {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Pause = 19,
  Escape = 27,
  Space = 32,
  BackQuote = 96,
  A = 97,
  Z = 122,
  F1 = 282,
};

// Input: the pointer and key state of the current frame, scripted by the
// host (or a test) before the frame it describes. Every value holds until
// the host changes it; EndFrame turns this frame's state into the next
// frame's (down and up flags cleared, finished touches dropped, the others
// stationary), so a host that scripts frame by frame calls it after each
// Step. Mouse buttons are 0 (left), 1 (right), 2 (middle); others read as
// not pressed and are ignored when set.
class Input {
 public:
  Input() = delete;

  static bool MultiTouchEnabled() noexcept;
  static void SetMultiTouchEnabled(bool enabled) noexcept;

  // --- reading ---
  static bool TouchSupported() noexcept;
  static int32_t TouchCount() noexcept;
  // Throws CommonLang::ArgumentOutOfRangeException unless 0 <= index < TouchCount().
  static Touch GetTouch(int32_t index);
  // Held, pressed this frame, released this frame.
  static bool GetMouseButton(int32_t button) noexcept;
  static bool GetMouseButtonDown(int32_t button) noexcept;
  static bool GetMouseButtonUp(int32_t button) noexcept;
  // (x, y, 0) in pixels from the screen's lower left.
  static Vector3 MousePosition() noexcept;
  static bool GetKey(KeyCode key) noexcept;
  static bool GetKeyDown(KeyCode key) noexcept;
  static bool GetKeyUp(KeyCode key) noexcept;

  // --- scripting ---
  static void SetTouchSupported(bool supported) noexcept;
  // Replaces the frame's touches, in order.
  static void SetTouches(std::vector<Touch> touches);
  // Adds or replaces (by finger id) one touch.
  static void SetTouch(const Touch& touch);
  // Presses: held and down this frame (nothing when held already).
  static void PressMouseButton(int32_t button) noexcept;
  // Releases: up this frame and no longer held (nothing when not held).
  static void ReleaseMouseButton(int32_t button) noexcept;
  static void SetMousePosition(const Vector3& position) noexcept;
  static void PressKey(KeyCode key);
  static void ReleaseKey(KeyCode key);
  // Ends the frame (see the top comment).
  static void EndFrame();
  // Back to nothing pressed, no touches, touch not supported, mouse at
  // (0, 0, 0); multi-touch is Screen::Reset's.
  static void Reset();
};

// Application: facts of the program around the client.
class Application {
 public:
  Application() = delete;

  // True when running inside the engine's editor; false by default.
  static bool IsEditor() noexcept;
  static void SetEditor(bool editor) noexcept;
  // The folder the application may write to and keep across runs: by
  // default "tolvane-persistent" under the system's temporary folder.
  // The host or a test sets its own; the folder need not exist yet.
  static std::string PersistentDataPath();
  static void SetPersistentDataPath(std::string path);
};

}  // namespace Platform::Engine

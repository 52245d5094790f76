#pragma once

// PlayPlayer: the road's scripted player. It presses and drags through
// the client's real input delivery: a tap on a UI control is a pointer
// press at the centre of the control's rectangle, through the engine's
// event system (the UI ray cast decides what is under the finger), and
// its release one frame later; touches on the map camera go to the
// engine's touch input, one frame's touches at a time, where the map's
// touch core reads them.
//
// Threading: main thread; Tick once a frame, at its end.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/engine/engine_object.h"
#include "platform/engine/screen.h"

namespace Platform::Engine {
class Runtime;
class SceneObject;
}  // namespace Platform::Engine

namespace tolvane {

class PlayPlayer {
 public:
  explicit PlayPlayer(Platform::Engine::Runtime& runtime) : mRuntime(runtime) {}

  // Presses `control` now (its release follows next frame). False, with
  // the reason in `why`, when it is not on screen or the finger lands on
  // another object.
  bool Tap(Platform::Engine::SceneObject& control, std::string* why = nullptr);
  // Gives the input field on `field` the focus and types `text` at its
  // caret, as the device's keyboard does.
  // False, with the reason in `why`, when `field` holds no input field.
  bool Type(Platform::Engine::SceneObject& field, const std::string& text, std::string* why = nullptr);
  // The object at `path` under the UI root's layers ("MiddleLayer/
  // UI_LoginPanelNew/Container/LoginButton"), when it is active in the
  // hierarchy; null otherwise.
  Platform::Engine::SceneObject* FindUi(const std::string& path) const;
  // Plays `frames` on the touch input, one a frame from the next Tick on.
  void Touches(std::vector<std::vector<Platform::Engine::Touch>> frames);
  // A finger from `from` to `to` (screen pixels) over `frames` moves,
  // held a frame at each end.
  void Drag(Platform::Engine::Vector2 from, Platform::Engine::Vector2 to, int32_t frames, int32_t finger = 0);
  // A tap of the finger at `at` (screen pixels) on the touch input.
  void TouchTap(Platform::Engine::Vector2 at, int32_t finger = 0);
  // A finger held at `at` for `frames` frames, then lifted.
  void Hold(Platform::Engine::Vector2 at, int32_t frames, int32_t finger = 0);
  // True while touches or a release are still to come.
  bool Busy() const noexcept { return !mTouchFrames.empty() || mReleasePending; }

  // Delivers what is due this frame.
  void Tick();
  // What the player did, one line an action.
  std::vector<std::string> TakeActions();

 private:
  Platform::Engine::Runtime& mRuntime;
  std::deque<std::vector<Platform::Engine::Touch>> mTouchFrames;
  bool mReleasePending = false;
  bool mReleaseDue = false;
  Platform::Engine::Vector2 mPressAt;
  bool mTouching = false;
  std::vector<std::string> mActions;
};

// The centre of a UI object's rectangle on the screen, as its canvas's
// event camera sees it.
Platform::Engine::Vector2 PlayScreenCentre(const Platform::Engine::SceneObject& object);

}  // namespace tolvane

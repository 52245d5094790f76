/*
 * Turns scripted taps, typing and touches into engine input along two routes. A tap presses
 * through the event system at once and leaves its release to Tick, while touches wait in a queue
 * from which Tick hands over one frame's set a call. Typing goes straight to the input field and
 * needs no Tick. The press point is kept between calls so that the release lands where the press
 * did.
 */
#include "app/play/play_player.h"

#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/rect_utility.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui_raycast.h"

namespace tolvane {

namespace Engine = Platform::Engine;

namespace {

// The finger the player taps UI controls with.
constexpr int32_t kPpTapFinger = 0;

// Null when the object has no canvas or the outermost canvas has no raycaster.
const Engine::Camera* PpEventCamera(const Engine::SceneObject& object) {
  const Engine::Canvas* canvas = Engine::Canvas::Of(object);
  if (canvas == nullptr) return nullptr;
  // The root canvas casts the rays.
  const Engine::SceneObject* root = &canvas->GetSceneObject();
  // The climb does not stop at the first canvas above; it runs to the top, so the last one found
  // wins.
  for (auto parent = root->GetTransform().GetParent(); parent; parent = parent->GetParent())
    if (const Engine::Canvas* above = Engine::Canvas::Of(parent->GetSceneObject())) root = &above->GetSceneObject();
  if (const auto raycaster = root->GetComponent<Engine::GraphicRaycaster>()) return raycaster->GetEventCamera();
  return nullptr;
}

// An object counts as under itself, since the walk starts at its own transform.
bool PpUnder(const Engine::SceneObject& object, const Engine::SceneObject& root) {
  for (const Engine::Transform* at = &object.GetTransform(); at != nullptr; at = at->GetParent().Get())
    if (&at->GetSceneObject() == &root) return true;
  return false;
}

}  // namespace

Engine::Vector2 PlayScreenCentre(const Engine::SceneObject& object) {
  const auto* rect = dynamic_cast<const Engine::RectTransform*>(&object.GetTransform());
  // Without a rectangle the object's own origin stands in for the centre.
  const Engine::Vector2 centre = rect != nullptr ? rect->GetRect().center() : Engine::Vector2{};
  const Engine::Vector3 world = object.GetTransform().TransformPoint({centre.x, centre.y, 0});
  return Engine::RectUtility::WorldToScreenPoint(PpEventCamera(object), world);
}

Engine::SceneObject* PlayPlayer::FindUi(const std::string& path) const {
  Engine::Handle<Engine::SceneObject> root = mRuntime.FindObject("UIRoot");
  if (!root) return nullptr;
  Engine::Transform* at = &root->GetTransform();
  size_t from = 0;
  // One path part a turn: "A/B" looks up "A" from 0, then "B" from 2. A missing part leaves `at`
  // null, which ends the walk.
  while (at != nullptr && from <= path.size()) {
    const size_t slash = path.find('/', from);
    const std::string name = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
    at = at->Find(name).Get();
    if (slash == std::string::npos) break;
    from = slash + 1;
  }
  if (at == nullptr || !at->GetSceneObject().ActiveInHierarchy()) return nullptr;
  return &at->GetSceneObject();
}

bool PlayPlayer::Tap(Engine::SceneObject& control, std::string* why) {
  const auto system = Engine::EventSystem::Current();
  if (system == nullptr) {
    if (why != nullptr) *why = "no event system";
    return false;
  }
  // A second tap before the first is released lifts the finger at the old point, so this must come
  // before mPressAt is overwritten.
  if (mReleasePending) system->PointerRelease(kPpTapFinger, mPressAt);
  mPressAt = PlayScreenCentre(control);
  system->PointerPress(kPpTapFinger, mPressAt);
  const Engine::Handle<Engine::SceneObject> pressed = system->PressedObject(kPpTapFinger);
  // Either direction counts: the ray may hit a child of the control, or the press may be taken by
  // an object above it.
  if (!pressed || !(PpUnder(*pressed, control) || PpUnder(control, *pressed))) {
    // A missed press is lifted at once, so the finger does not stay down on the wrong object.
    system->PointerRelease(kPpTapFinger, mPressAt);
    mReleasePending = false;
    if (why != nullptr)
      *why = fmt::format("the finger at ({:.0f}, {:.0f}) landed on {}", mPressAt.x, mPressAt.y,
                         pressed ? pressed->GetName() : std::string("nothing"));
    return false;
  }
  mReleasePending = true;
  // Restarts the count: the first Tick after the press only sets this flag, and the second
  // releases.
  mReleaseDue = false;
  mActions.push_back(fmt::format("tap {} at ({:.0f}, {:.0f})", control.GetName(), mPressAt.x, mPressAt.y));
  return true;
}

bool PlayPlayer::Type(Engine::SceneObject& field, const std::string& text, std::string* why) {
  const Engine::Handle<Engine::InputField> input = field.GetComponent<Engine::InputField>();
  if (!input) {
    if (why != nullptr) *why = field.GetName() + " takes no text";
    return false;
  }
  // Focus comes before the text.
  input->ActivateInputField();
  input->TypeText(text);
  mActions.push_back(fmt::format("type \"{}\" into {}", text, field.GetName()));
  return true;
}

void PlayPlayer::Touches(std::vector<std::vector<Engine::Touch>> frames) {
  // New frames queue behind those still waiting, so scripts called in a row play one after
  // another.
  for (auto& frame : frames) mTouchFrames.push_back(std::move(frame));
}

// Takes `frames` + 4 Ticks. With 4 frames from (0, 0) to (100, 0) the moves land at x = 25, 50, 75
// and 100, each with a delta of 25.
void PlayPlayer::Drag(Engine::Vector2 from, Engine::Vector2 to, int32_t frames, int32_t finger) {
  std::vector<std::vector<Engine::Touch>> script;
  script.push_back({{finger, from, {0, 0}, Engine::TouchPhase::Began}});
  script.push_back({{finger, from, {0, 0}, Engine::TouchPhase::Stationary}});
  Engine::Vector2 last = from;
  // With `frames` at 0 or below no move is sent and the division is never reached.
  for (int32_t i = 1; i <= frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(frames);
    // Worked out from the ends each time, so rounding does not add up along the way.
    const Engine::Vector2 at{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
    script.push_back({{finger, at, {at.x - last.x, at.y - last.y}, Engine::TouchPhase::Moved}});
    last = at;
  }
  script.push_back({{finger, to, {0, 0}, Engine::TouchPhase::Stationary}});
  script.push_back({{finger, to, {0, 0}, Engine::TouchPhase::Ended}});
  Touches(std::move(script));
  mActions.push_back(fmt::format("drag ({:.0f}, {:.0f}) to ({:.0f}, {:.0f})", from.x, from.y, to.x, to.y));
}

void PlayPlayer::TouchTap(Engine::Vector2 at, int32_t finger) {
  Touches({{{finger, at, {0, 0}, Engine::TouchPhase::Began}}, {{finger, at, {0, 0}, Engine::TouchPhase::Ended}}});
  mActions.push_back(fmt::format("touch ({:.0f}, {:.0f})", at.x, at.y));
}

void PlayPlayer::Hold(Engine::Vector2 at, int32_t frames, int32_t finger) {
  std::vector<std::vector<Engine::Touch>> script;
  script.push_back({{finger, at, {0, 0}, Engine::TouchPhase::Began}});
  // A hold of 3 frames queues 5: began, three stationary, ended.
  for (int32_t i = 0; i < frames; ++i) script.push_back({{finger, at, {0, 0}, Engine::TouchPhase::Stationary}});
  script.push_back({{finger, at, {0, 0}, Engine::TouchPhase::Ended}});
  Touches(std::move(script));
  mActions.push_back(fmt::format("hold ({:.0f}, {:.0f}) for {} frames", at.x, at.y, frames));
}

void PlayPlayer::Tick() {
  if (mReleasePending) {
    // The press lands in one frame, the release in the next.
    if (mReleaseDue) {
      // With no event system the release is dropped, but the flag still clears, so Busy does not
      // stay true.
      if (const auto system = Engine::EventSystem::Current()) system->PointerRelease(kPpTapFinger, mPressAt);
      mReleasePending = false;
    } else {
      mReleaseDue = true;
    }
  }
  if (!mTouchFrames.empty()) {
    Engine::Input::SetTouchSupported(true);
    Engine::Input::SetTouches(std::move(mTouchFrames.front()));
    mTouchFrames.pop_front();
    mTouching = true;
  } else if (mTouching) {
    // Clears the last frame's touches once, one Tick after the queue ran dry; otherwise the ended
    // touch would stay set.
    Engine::Input::SetTouches({});
    mTouching = false;
  }
}

// Leaves the list empty, so each action is handed out once.
std::vector<std::string> PlayPlayer::TakeActions() { return std::exchange(mActions, {}); }

}  // namespace tolvane

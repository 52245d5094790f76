#pragma once

// ScaleButton: the client's button. It shrinks while pressed, bounces when
// released, fires its click 0.12 s after the pointer's click so that the
// bounce is under way, refuses a press that comes less than waitTime after
// the last accepted one, and can be grayed. Every pointer handler ignores
// its event while more than one touch is on the screen. A release clears
// the form manager's opening flag and a graying goes through the style
// component, both by ScaleButtonPort; the rest is the button's own.
//
// Pauses are tweens tied to the button, so they die with it.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/tween.h"

namespace Platform::Engine {
class RectTransform;
}

class ScaleButton : public Platform::Engine::Button {
 public:
  using PointerEventData = Platform::Engine::PointerEvent;
  using Action = std::function<void()>;

  static constexpr float kPressDuration = 0.03f;
  static constexpr float kClickDelay = 0.12f;
  static constexpr float kBounceScale = 1.1f;

  bool isWait = true;
  float waitTime = 0.2f;
  // 1 or more turns every scaling off.
  float zoomIn = 0.95f;
  Platform::Engine::Handle<Platform::Engine::RectTransform> rectTrans;
  Platform::Engine::Vector3 baseScale{1, 1, 1};
  // Game time (scaled, seconds) of the last accepted press.
  float clickTime = 0;
  // The current press was accepted.
  bool clickEnabled = true;
  Action OnTouchDown;
  Action OnTouchUp;
  // The press tween and the steps of the release bounce.
  Platform::Engine::TweenHandle _tweener;
  Platform::Engine::TweenHandle _tweener_2;
  Platform::Engine::TweenHandle _tweener_3;
  Platform::Engine::TweenHandle _tweener_4;
  int32_t upstep = 0;
  // A press is being shown.
  bool touchStep = false;
  // The click waiting for InvokePointClick.
  std::optional<PointerEventData> clickPointEventData;
  // The style component of the object, found on the first graying.
  Platform::Engine::Handle<Platform::Engine::Behaviour> buttonStyleHelper;

  float GetZoomIn() const noexcept { return zoomIn; }
  void SetZoomIn(float value) noexcept { zoomIn = value; }

  // Kills the tweens, puts back baseScale (when the rect exists) and
  // clears clickTime, so the next press is accepted at once.
  void ResetButton();
  void SetBaseScale(float v) noexcept { baseScale = {v, v, v}; }
  void SetClickWait(bool wait) noexcept { isWait = wait; }
  void SetButtonScale(float scale) noexcept { zoomIn = scale; }
  // Kills the tweens and puts back baseScale.
  void StopAni();
  // Returns true iff `screenPoint` falls in the button's rect (the lower
  // and left edges in, the others out), seen by the UI camera.
  bool IsInRange(const Platform::Engine::Vector2& screenPoint) const;
  // Fires the button's click with the remembered pointer event, if any,
  // and forgets it; the press is no longer shown.
  void InvokePointClick();
  // Grays (`isGray`) or restores the button: its background through the
  // style component when the object has one, else every image on it and
  // its active descendants (Fun::SetImageGray, useGray set); then every
  // LangTextBase there (Fun::SetLangTextGray).
  void SetButtonGray(bool isGray);

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;
  void OnPointerClick(const PointerEventData& eventData) override;
  void OnBeginDrag(const PointerEventData& eventData) override;
  void OnEndDrag(const PointerEventData& eventData) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
  // The editor settings travel with a copy; its rest scale is its own.
  void CloneInto(Platform::Engine::Component& copy) const override;

 private:
  void KillTweens();
  // A tween of the scale to baseScale × `factor`.
  Platform::Engine::TweenHandle ScaleTo(float factor, float duration, Platform::Engine::Ease ease);
  void Bounce();

  Platform::Engine::TweenHandle mPendingClick;  // the delayed InvokePointClick
};

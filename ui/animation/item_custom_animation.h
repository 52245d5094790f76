#pragma once

// Item_CustomAnimation (Tools.Animation.Item_CustomAnimation): animates
// one UI element along up to four channels, from configured start values
// to configured end values: anchored position, scale, the canvas group's
// alpha and the two corner offsets. Templates and scripts set the fields;
// every channel uses `easeType`.
//
// PlayAnimation starts the enabled channels in that order, each from its
// start value (stopping that channel's earlier tween), and runs its
// callback once per enabled channel, when that channel completes. A
// channel whose target is missing (no UI rectangle for the position,
// scale and offsets; no canvas group for the alpha) ends the call there:
// the channels already started go on, the later ones do not start. The
// scale channel sets z to 0 (templates rely on it). A pull-down popup's
// offset channel takes its length from the Constant table's
// PopupPulldownTime (milliseconds) and keeps it in
// ChangeAnchorsOffsetAnimationTime.
//
// The update listener runs after every step of a position tween started
// while it was set (the one set at that step) and at the position
// channel's completion, before the callback.
//
// Threading: main thread only.

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/tween.h"

namespace Platform::Engine {
class CanvasGroup;
class ComponentRegistry;
class RectTransform;
}  // namespace Platform::Engine

class Item_CustomAnimation : public Platform::Engine::Behaviour {
 public:
  using Callback = std::function<void()>;
  using Vector2 = Platform::Engine::Vector2;

  bool ChangePos = false;
  Vector2 StartPos;
  Vector2 EndPos;
  float ChangePosAnimationTime = 0;
  bool ChangeScale = false;
  Vector2 StartScale{1, 1};
  Vector2 EndScale{1, 1};
  float ChangeScaleAnimationTime = 0;
  bool ChangeFade = false;
  float StartFade = 0;
  float EndFade = 0;
  float ChangeFadeAnimationTime = 0;
  bool ChangeAnchorsOffset = false;
  bool ScrollerPullDown = false;
  Vector2 StartAnchorsOffsetMin;
  Vector2 StartAnchorsOffsetMax;
  Vector2 EndAnchorsOffsetMin;
  Vector2 EndAnchorsOffsetMax;
  float ChangeAnchorsOffsetAnimationTime = 0;
  Platform::Engine::Ease easeType = Platform::Engine::Ease::Linear;

  Callback updateListener;
  Platform::Engine::TweenHandle posTweener;
  Platform::Engine::TweenHandle scaleTweener;
  Platform::Engine::TweenHandle fadeTweener;
  Platform::Engine::TweenHandle offsetTweener;

  // The element's UI rectangle (looked up once found); null when its
  // object has a plain transform.
  Platform::Engine::RectTransform* RectTrans();
  // The element's canvas group (looked up once found, never added); null
  // when it has none.
  Platform::Engine::CanvasGroup* CanvasGroup();

  // The engine's creation of the component: caches the rectangle and the
  // canvas group. Its removal: stops the four channel tweens.
  void OnCreate();
  void OnRemoved();

  void RigestUpdateListener(Callback callback) { updateListener = std::move(callback); }
  void UnregisterUpdateListener() { updateListener = nullptr; }

  void PlayAnimation(Callback finishCallback);
  // Stops the position tween, puts the element back at StartPos and runs
  // the update listener (all when the position channel is on; without a
  // rectangle nothing runs, the callback neither), then the callback. The
  // other channels are left as they are.
  void ResetAnimation(Callback finishCallback);

 protected:
  void Awake() override { OnCreate(); }
  void OnDestroy() override { OnRemoved(); }
  void CloneInto(Platform::Engine::Component& copy) const override;

 private:
  // Each returns false when its target is missing.
  bool PlayPosition(const Callback& finishCallback);
  bool PlayScale(const Callback& finishCallback);
  bool PlayFade(const Callback& finishCallback);
  bool PlayOffsets(const Callback& finishCallback);

  Platform::Engine::Handle<Platform::Engine::RectTransform> _rect;
  Platform::Engine::Handle<Platform::Engine::CanvasGroup> _canvasGroup;
};

// Registers Item_CustomAnimation and CustomUIAnimation (by their script
// names under Tools.Animation).
// REQUIRES: the utilities' components are registered (LifecycleComp).
void RegisterItemAnimationComponents(Platform::Engine::ComponentRegistry& registry);

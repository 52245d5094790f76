/*
 * Starts counter tweens that serve as timers and number counts, and controls tweens through their
 * handles. A timer is built by UiAnimToolsCounter and then passed through Finish, which sets the
 * ease, attaches the completion callback and optionally kills the tween afterwards. No handle is
 * stored here, so a caller who wants to stop a timer has to keep the one returned.
 */
#include "ui/animation/ui_animation_tools.h"

#include <cmath>
#include <memory>
#include <utility>

#include "base/lang/numeric.h"
#include "platform/engine/render/renderer.h"
#include "ui/animation/ui_animation_tools_internal.h"

using Platform::Engine::Ease;
using Platform::Engine::Tween;
using Platform::Engine::TweenHandle;
using Platform::Engine::Tweens;

float UIAnimationTools::DoLayoutElementFadeTime = 0.297f;
float UIAnimationTools::DoLayoutElementScaleXValue = 0.95f;

namespace UiAnimationToolsInternal {

// NaN fails the comparison too and so becomes 0.
float TweenLength(float duration) noexcept {
  return duration > 0 ? duration : 0;
}

// A null tween passes straight through and its callback is dropped without running. The ease set
// here replaces an earlier one, which is why the timers below pass the linear number again.
TweenHandle Finish(TweenHandle tween, UIAnimationTools::Callback callback, int32_t ease,
                   bool kill) {
  if (tween == nullptr) return nullptr;
  tween->SetEase(Platform::Engine::EaseFromInt(ease));
  if (!kill) {
    tween->OnComplete(std::move(callback));
    return tween;
  }
  // Weak: the tween holds its callbacks.
  tween->OnComplete([callback = std::move(callback), self = std::weak_ptr<Tween>(tween)] {
    // The callback runs before the kill, so it still finds the tween alive. It may also drop the
    // last handle, hence the lock afterwards.
    if (callback) callback();
    if (const TweenHandle t = self.lock()) t->Kill();
  });
  return tween;
}

}  // namespace UiAnimationToolsInternal

namespace {

using UiAnimationToolsInternal::TweenLength;

// A linear tween of a private whole-number counter; `seen` gets each
// value the counter takes.
TweenHandle UiAnimToolsCounter(int32_t from, int32_t to, float duration,
                               UIAnimationTools::IntCallback seen = {}) {
  // Shared because the getter, setter and update closures outlive this call and must all see one
  // value.
  const auto counter = std::make_shared<float>(static_cast<float>(from));
  TweenHandle tween =
      Tweens::To([counter] { return *counter; }, [counter](float v) { *counter = v; },
                 static_cast<float>(to), TweenLength(duration));
  tween->SetEase(Ease::Linear).SetSnapping(true);
  // Called on every step, so the same count can arrive several times in a row. The cast saturates
  // because the count passes through float: INT32_MAX becomes 2147483648 there, one above the
  // int32_t range.
  if (seen)
    tween->OnUpdate(
        [counter, seen = std::move(seen)] { seen(CommonLang::SaturateCast<int32_t>(*counter)); });
  return tween;
}

}  // namespace

void UIAnimationTools::StopAni(const TweenHandle& tween) {
  if (tween != nullptr && tween->IsActive()) tween->Kill();
}

void UIAnimationTools::PauseTween(const TweenHandle& tween) {
  if (tween != nullptr && tween->IsActive()) tween->Pause();
}

void UIAnimationTools::PlayTween(const TweenHandle& tween) {
  if (tween != nullptr && tween->IsActive()) tween->Play();
}

void UIAnimationTools::RestartTween(const TweenHandle& tween) {
  if (tween != nullptr) tween->Restart();
}

void UIAnimationTools::AddTweenUpdate(const TweenHandle& tween, Callback updateCallback) {
  if (tween == nullptr) return;
  // An empty callback is still installed, as a step that does nothing.
  tween->OnUpdate([updateCallback = std::move(updateCallback)] {
    if (updateCallback) updateCallback();
  });
}

int32_t UIAnimationTools::GetEase_Liner() {
  return static_cast<int32_t>(Ease::Linear);
}

void UIAnimationTools::SetSpriteColor(Platform::Engine::SpriteRenderer* sprite, float r, float g,
                                      float b, float a) {
  if (Platform::Engine::IsAlive(sprite)) sprite->SetColor({r, g, b, a});
}

TweenHandle UIAnimationTools::OnTweenToDelayed(float delayTimeS, Callback finishCallback) {
  // Written as a negation so that NaN also counts as no delay. The callback then runs inside this
  // call, before the caller has any result to store.
  if (!(delayTimeS > 0)) {
    if (finishCallback) finishCallback();
    return nullptr;
  }
  return UiAnimationToolsInternal::Finish(UiAnimToolsCounter(0, 1, delayTimeS),
                                          std::move(finishCallback), GetEase_Liner(), true);
}

TweenHandle UIAnimationTools::OnTweenToDelayedLoops(float delayTime, int32_t loopsCount,
                                                    Callback loopsCallback,
                                                    Callback finishCallback) {
  // Unlike the single delay, a length of 0 still goes through a tween here. With 0.5 seconds and 3
  // loops, `loopsCallback` runs at about 0.5, 1.0 and 1.5 seconds, and `finishCallback` follows
  // the third. With -1 loops the tween never completes, so it runs until the caller stops it.
  TweenHandle tween = UiAnimToolsCounter(0, 1, delayTime);
  tween->SetLoops(loopsCount, Platform::Engine::LoopType::Restart)
      .OnStepComplete(std::move(loopsCallback));
  return UiAnimationToolsInternal::Finish(std::move(tween), std::move(finishCallback),
                                          GetEase_Liner(), true);
}

TweenHandle UIAnimationTools::DoNumChangeToInt(int32_t startIndex, int32_t totalCount,
                                               float duration, IntCallback updateCallback,
                                               Callback finishCallback) {
  TweenHandle tween =
      UiAnimToolsCounter(startIndex, totalCount, duration, std::move(updateCallback));
  // The counter is already linear and no kill is wanted, so Finish is not needed.
  tween->OnComplete(std::move(finishCallback));
  return nullptr;
}

void TweenTools::OnTweenToDelayed(float delayTime, Callback finishCallback) {
  OnDelayed(delayTime, std::move(finishCallback));
}

// Differs from UIAnimationTools::OnTweenToDelayed only in passing false for `kill`.
TweenHandle TweenTools::OnDelayed(float delayTime, Callback finishCallback) {
  if (!(delayTime > 0)) {
    if (finishCallback) finishCallback();
    return nullptr;
  }
  return UiAnimationToolsInternal::Finish(UiAnimToolsCounter(0, 1, delayTime),
                                          std::move(finishCallback),
                                          UIAnimationTools::GetEase_Liner(), false);
}

/*
 * Drives a button's press, bounce and delayed click from pointer events. A press that passes the
 * waitTime check sets clickEnabled, which the release and click handlers read; touchStep marks a
 * shown press until a release, a delivered click or a drag clears it. With zoomIn below 1 a click
 * is stored and a timer tween hands it to Button later; otherwise it goes to Button at once. Tween
 * callbacks look the button up again through a handle and do nothing once it is gone.
 */
#include "game_utils/scale_button.h"

#include <memory>
#include <utility>

#include "game_utils/fun.h"
#include "game_utils/lang_text_base.h"
#include "game_utils/ports/scale_button_port.h"
#include "game_utils/transform_helper_tween_internal.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/rect_utility.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/engine/transform.h"

using Platform::Engine::Ease;
using Platform::Engine::TweenHandle;
using Platform::Engine::Vector3;

namespace {

bool ScaleButtonMultiTouch() {
  return Platform::Engine::Input::TouchCount() > 1;
}

float ScaleButtonGameTime() {
  const Platform::Engine::Runtime* runtime = Platform::Engine::Runtime::Current();
  return runtime != nullptr ? runtime->Time() : 0;
}

// Takes the field by reference to empty it as well as stop the tween; a null or finished one is
// just dropped.
void ScaleButtonKill(TweenHandle& tween) {
  if (tween != nullptr && tween->IsActive()) tween->Kill();
  tween = nullptr;
}

}  // namespace

void ScaleButton::Awake() {
  Button::Awake();
  // Once the rect is found baseScale is kept, so a repeated Awake cannot take a half-shrunk scale
  // for the rest scale.
  if (rectTrans) return;
  rectTrans = Platform::Engine::HandleOf(dynamic_cast<Platform::Engine::RectTransform*>(&GetTransform()));
  baseScale = GetTransform().GetLocalScale();
}

void ScaleButton::CloneInto(Platform::Engine::Component& copy) const {
  Button::CloneInto(copy);
  auto& other = static_cast<ScaleButton&>(copy);
  other.isWait = isWait;
  other.waitTime = waitTime;
  other.zoomIn = zoomIn;
}

void ScaleButton::OnDestroy() {
  ScaleButtonKill(mPendingClick);
  KillTweens();
  Button::OnDestroy();
}

// Leaves mPendingClick running, so StopAni on a new press or a drag does not cancel a click
// already counting down.
void ScaleButton::KillTweens() {
  ScaleButtonKill(_tweener);
  ScaleButtonKill(_tweener_2);
  ScaleButtonKill(_tweener_3);
  ScaleButtonKill(_tweener_4);
}

TweenHandle ScaleButton::ScaleTo(float factor, float duration, Ease ease) {
  // Measured from baseScale, not the current scale, so repeated presses do not add up: with a rest
  // scale of 2, factor 0.95 ends at 1.9 and 1.1 at 2.2.
  const Vector3 end{baseScale.x * factor, baseScale.y * factor, baseScale.z * factor};
  TweenHandle tween =
      GameUtilsTweenInternal::TweenOn(GetTransform(), &Platform::Engine::Transform::GetLocalScale,
                                      &Platform::Engine::Transform::SetLocalScale, end, duration);
  tween->SetEase(ease);
  return tween;
}

void ScaleButton::ResetButton() {
  KillTweens();
  if (rectTrans) GetTransform().SetLocalScale(baseScale);
  clickTime = 0;
}

void ScaleButton::StopAni() {
  KillTweens();
  GetTransform().SetLocalScale(baseScale);
}

bool ScaleButton::IsInRange(const Platform::Engine::Vector2& screenPoint) const {
  const Platform::Engine::RectTransform* rect = rectTrans.Get();
  if (rect == nullptr) return false;
  const auto local = Platform::Engine::RectUtility::ScreenPointToLocalPointInRectangle(
      *rect, screenPoint, ScaleButtonPort::Current().UICamera());
  if (!local) return false;
  const Platform::Engine::Rect r = rect->GetRect();
  return r.x <= local->x && local->x < r.x + r.width && r.y <= local->y && local->y < r.y + r.height;
}

void ScaleButton::InvokePointClick() {
  if (clickPointEventData) {
    // Copied and cleared before the call, so a handler that re-enters finds no stored click, and
    // one stored meanwhile is not wiped.
    const PointerEventData eventData = *clickPointEventData;
    clickPointEventData.reset();
    Button::OnPointerClick(eventData);
  }
  touchStep = false;
}

void ScaleButton::SetButtonGray(bool isGray) {
  ScaleButtonPort& port = ScaleButtonPort::Current();
  const Platform::Engine::SceneObject& object = GetSceneObject();
  if (!buttonStyleHelper) buttonStyleHelper = port.FindStyleHelper(GetSceneObject());
  if (Platform::Engine::Behaviour* helper = buttonStyleHelper.Get()) {
    port.SetButtonImageGray(*helper, isGray, object.GetComponent<Platform::Engine::Image>().Get());
  } else {
    for (const auto& image : object.GetComponentsInChildren<Platform::Engine::Image>())
      Fun::SetImageGray(*image, isGray, false, true);
  }
  for (const auto& text : object.GetComponentsInChildren<LangTextBase>())
    Fun::SetLangTextGray(*text, isGray);
}

void ScaleButton::OnPointerDown(const PointerEventData& /*eventData*/) {
  if (ScaleButtonMultiTouch()) return;
  if (isWait) {
    const float now = ScaleButtonGameTime();
    // With waitTime 0.2 and the last accepted press at 10.0, one at 10.1 is refused and one at
    // 10.3 passes. A refusal leaves clickTime alone, so rapid taps do not prolong the wait.
    if (!(now - clickTime > waitTime)) {
      clickEnabled = false;
      return;
    }
    clickTime = now;
  }
  clickEnabled = true;
  if (touchStep) return;
  touchStep = true;
  if (zoomIn < 1) {
    StopAni();
    _tweener = ScaleTo(zoomIn, kPressDuration, Ease::Linear);
  }
  if (OnTouchDown) OnTouchDown();
}

// Runs in steps, each started by the end of the one before: to 1.1 in 0.05 s, back to 1 in 0.1 s,
// then two that stay at 1 for 0.05 and 0.01 s. That is about 0.21 s in all, with upstep telling
// the step reached.
void ScaleButton::Bounce() {
  const Platform::Engine::Handle<ScaleButton> self = Platform::Engine::HandleOf(this);
  upstep = 0;
  _tweener_2 = ScaleTo(kBounceScale, 0.05f, Ease::InOutQuad);
  _tweener_2->OnComplete([self] {
    ScaleButton* button = self.Get();
    if (button == nullptr) return;
    button->upstep = 1;
    button->_tweener_3 = button->ScaleTo(1, 0.1f, Ease::InOutQuad);
    button->_tweener_3->OnComplete([self] {
      ScaleButton* step2 = self.Get();
      if (step2 == nullptr) return;
      step2->upstep = 2;
      step2->_tweener_4 = step2->ScaleTo(1, 0.05f, Ease::InOutQuad);
      step2->_tweener_4->OnComplete([self] {
        ScaleButton* step3 = self.Get();
        if (step3 == nullptr) return;
        step3->upstep = 3;
        step3->_tweener_4 = step3->ScaleTo(1, 0.01f, Ease::InOutQuad);
        step3->_tweener_4->OnComplete([self] {
          if (ScaleButton* last = self.Get()) last->_tweener_4 = nullptr;
        });
      });
    });
  });
}

void ScaleButton::OnPointerUp(const PointerEventData& /*eventData*/) {
  if (ScaleButtonMultiTouch()) return;
  if (clickEnabled && zoomIn < 1) {
    // Both tweens write the local scale, so the press tween has to stop before the bounce starts.
    ScaleButtonKill(_tweener);
    Bounce();
  }
  if (clickEnabled && OnTouchUp) OnTouchUp();
  touchStep = false;
  ScaleButtonPort::Current().ClearOnOpening();
}

void ScaleButton::OnPointerClick(const PointerEventData& eventData) {
  if (ScaleButtonMultiTouch() || !clickEnabled) return;
  if (zoomIn < 1) {
    clickPointEventData = eventData;
    // A second click within the delay replaces the first and restarts the countdown, so one click
    // is delivered.
    ScaleButtonKill(mPendingClick);
    // The tween animates a throwaway number; just its completion after kClickDelay counts. Both
    // closures share the number, which keeps it alive after this method returns.
    const auto wait = std::make_shared<float>(0.0f);
    mPendingClick = Platform::Engine::Tweens::To([wait] { return *wait; }, [wait](float v) { *wait = v; }, 1.0f,
                                                 kClickDelay);
    const Platform::Engine::Handle<ScaleButton> self = Platform::Engine::HandleOf(this);
    mPendingClick->SetTarget(self).OnComplete([self] {
      if (ScaleButton* button = self.Get()) button->InvokePointClick();
    });
    return;
  }
  Button::OnPointerClick(eventData);
  touchStep = false;
}

void ScaleButton::OnBeginDrag(const PointerEventData& /*eventData*/) {
  if (ScaleButtonMultiTouch() || !touchStep) return;
  StopAni();
  touchStep = false;
}

void ScaleButton::OnEndDrag(const PointerEventData& eventData) {
  if (ScaleButtonMultiTouch() || !touchStep) return;
  // Ending inside the rect leaves the shown press to the release or click handler.
  if (IsInRange({eventData.position.x, eventData.position.y})) return;
  StopAni();
  touchStep = false;
}

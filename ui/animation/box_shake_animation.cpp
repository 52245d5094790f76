/*
 * Shakes a box in an endless chain of tweens. RunStep starts the tween of one step, Then stores it
 * in _tweener and has its completion call RunStep with the next number, and step 9 leads back to
 * step 1. TakeSettings has to run before a cycle, because it derives the tilts, the rest position
 * and the hop position from the fields; Awake and ApplyParams both call it. StopAni and OnDestroy
 * break the chain through _tweener.
 */
#include "ui/animation/box_shake_animation.h"

#include <nlohmann/json.hpp>

#include "platform/engine/described_params.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/transform.h"
#include "ui/animation/anim_tweens_internal.h"

void BoxShakeAnimation::Awake() { TakeSettings(); }

void BoxShakeAnimation::OnDestroy() { UiAnimTweens::Stop(_tweener); }

void BoxShakeAnimation::TakeSettings() {
  // Kept as authored: the clockwise tilts take their angle as it stands,
  // so the second tilt of each pair turns to where the first one went.
  step2_Rotate = {0, 0, step2_CCWRotate};
  step3_Rotate = {0, 0, step3_CWRotate};
  step5_Rotate = {0, 0, step5_CCWRotate};
  step6_Rotate = {0, 0, step6_CWRotate};
  Platform::Engine::Transform& self = GetTransform();
  auto* rect = dynamic_cast<Platform::Engine::RectTransform*>(&self);
  // Kept: the rest position is read in these spaces but moved to in the
  // local one.
  normalPos = isUI && rect != nullptr ? rect->GetAnchoredPosition3D() : self.GetPosition();
  // With a rest y of 100 and step1_UpPos 10, the box hops to y 110.
  upPos = {normalPos.x, normalPos.y + step1_UpPos, normalPos.z};
}

void BoxShakeAnimation::StartAni() {
  // The count goes back to 0 even when a cycle is under way; RunStep(1) then starts nothing and
  // that cycle runs on.
  curCycleNum = 0;
  RunStep(1);
}

void BoxShakeAnimation::StopAni() {
  if (!UiAnimTweens::IsPlaying(_tweener)) return;
  _tweener->Kill(false);
  Platform::Engine::Transform& self = GetTransform();
  // These two tweens are neither stored nor given a completion, so they do not carry the chain on.
  UiAnimTweens::MoveLocal(self, normalPos, 0);
  UiAnimTweens::RotateLocal(self, normalRotate, 0);
}

void BoxShakeAnimation::ResetNormalPos(const Vector3& pos) {
  GetTransform().SetLocalPosition(pos);
  normalPos = pos;
  // The hop position moves along with the rest position, so the hop keeps its height. Steps
  // started later read the new values.
  upPos = {pos.x, pos.y + step1_UpPos, pos.z};
}

void BoxShakeAnimation::Then(const Platform::Engine::TweenHandle& tween, int32_t next) {
  _tweener = tween;
  // The completion holds a handle instead of a bare pointer, so it does nothing once the component
  // is gone.
  const Platform::Engine::Handle<BoxShakeAnimation> self = Platform::Engine::HandleOf(this);
  tween->OnComplete([self, next] {
    if (BoxShakeAnimation* me = self.Get()) me->RunStep(next);
  });
}

void BoxShakeAnimation::RunStep(int32_t step) {
  Platform::Engine::Transform& self = GetTransform();
  using UiAnimTweens::MoveLocal;
  using UiAnimTweens::RotateLocal;
  switch (step) {
    case 1:
      // Keeps a second StartAni from running two chains over the same object.
      if (UiAnimTweens::IsPlaying(_tweener)) return;
      Then(MoveLocal(self, upPos, step1_Time), 2);
      return;
    case 2:
      Then(RotateLocal(self, step2_Rotate, step2_Time), 3);
      return;
    case 3:
      Then(RotateLocal(self, step3_Rotate, step3_Time), 4);
      return;
    case 4:
      MoveLocal(self, normalPos, step4_Time);  // not tracked: the rotation leads
      Then(RotateLocal(self, normalRotate, step4_Time), 5);
      return;
    case 5:
      Then(RotateLocal(self, step5_Rotate, step5_Time), 6);
      return;
    case 6:
      Then(RotateLocal(self, step6_Rotate, step6_Time), 7);
      return;
    case 7:
      Then(RotateLocal(self, normalRotate, step7_Time), 8);
      return;
    case 8:
      Then(MoveLocal(self, normalPos, step8_Time), 9);
      return;
    default:
      break;
  }
  // Step 9: a move to where the box already is serves as the pause.
  bool longPause = false;
  // With step10_CycleNum 3, the first two cycles raise the count to 1 and 2 and pause for
  // step9_Time; the third reaches 3 and pauses for step10_CycleWaitTime.
  if (step10_CycleNum > 0) longPause = ++curCycleNum >= step10_CycleNum;
  _tweener = MoveLocal(self, normalPos, longPause ? step10_CycleWaitTime : step9_Time);
  const Platform::Engine::Handle<BoxShakeAnimation> owner = Platform::Engine::HandleOf(this);
  _tweener->OnComplete([owner, longPause] {
    BoxShakeAnimation* me = owner.Get();
    if (me == nullptr) return;
    // Step 1 returns early while _tweener is playing, so the finished pause is killed first to let
    // the next cycle start.
    me->_tweener->Kill(false);
    // Without this reset the count would stay at the limit and every later cycle would end in the
    // long pause.
    if (longPause) me->curCycleNum = 0;
    me->RunStep(1);
  });
}

void BoxShakeAnimation::ApplyParams(const nlohmann::json& params) {
  using Platform::Engine::ReadParam;
  Platform::Engine::RequireKnownParams(
      params, {"step1_UpPos", "step1_Time", "step2_CCWRotate", "step2_Time", "step3_CWRotate", "step3_Time",
               "step4_Time", "step5_CCWRotate", "step5_Time", "step6_CWRotate", "step6_Time", "step7_Time",
               "step8_Time", "step9_Time", "step10_CycleNum", "step10_CycleWaitTime", "isUI"});
  ReadParam(params, "step1_UpPos", step1_UpPos);
  ReadParam(params, "step1_Time", step1_Time);
  ReadParam(params, "step2_CCWRotate", step2_CCWRotate);
  ReadParam(params, "step2_Time", step2_Time);
  ReadParam(params, "step3_CWRotate", step3_CWRotate);
  ReadParam(params, "step3_Time", step3_Time);
  ReadParam(params, "step4_Time", step4_Time);
  ReadParam(params, "step5_CCWRotate", step5_CCWRotate);
  ReadParam(params, "step5_Time", step5_Time);
  ReadParam(params, "step6_CWRotate", step6_CWRotate);
  ReadParam(params, "step6_Time", step6_Time);
  ReadParam(params, "step7_Time", step7_Time);
  ReadParam(params, "step8_Time", step8_Time);
  ReadParam(params, "step9_Time", step9_Time);
  ReadParam(params, "step10_CycleNum", step10_CycleNum);
  ReadParam(params, "step10_CycleWaitTime", step10_CycleWaitTime);
  ReadParam(params, "isUI", isUI);
  // The tilts and the hop position are derived values, so the fields just read take effect only
  // through this call. It also takes the box's present position as the rest position.
  TakeSettings();
}

void BoxShakeAnimation::CloneInto(Platform::Engine::Component& copy) const {
  auto& other = static_cast<BoxShakeAnimation&>(copy);
  other.step1_UpPos = step1_UpPos;
  other.step1_Time = step1_Time;
  other.step2_CCWRotate = step2_CCWRotate;
  other.step2_Time = step2_Time;
  other.step3_CWRotate = step3_CWRotate;
  other.step3_Time = step3_Time;
  other.step4_Time = step4_Time;
  other.step5_CCWRotate = step5_CCWRotate;
  other.step5_Time = step5_Time;
  other.step6_CWRotate = step6_CWRotate;
  other.step6_Time = step6_Time;
  other.step7_Time = step7_Time;
  other.step8_Time = step8_Time;
  other.step9_Time = step9_Time;
  other.step10_CycleNum = step10_CycleNum;
  other.step10_CycleWaitTime = step10_CycleWaitTime;
  other.isUI = isUI;
}

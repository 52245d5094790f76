#pragma once

// BoxShakeAnimation: an endless hop-and-wobble of a box: up, tilt, tilt,
// back, tilt, tilt, back, rest, with a pause between cycles and, with
// `step10_CycleNum` above 0, a longer pause after that many cycles. Each
// step is a tween that starts when the one before completes; all of them
// move the object in its local space. StopAni ends the cycle and puts the
// box back at rest.
//
// Params: every step field and "isUI", by name, read as at creation.
//
// Threading: main thread only.

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/described_component.h"
#include "platform/engine/placement.h"
#include "platform/engine/tween.h"

class BoxShakeAnimation : public Platform::Engine::Behaviour, public Platform::Engine::IDescribedComponent {
 public:
  using Vector3 = Platform::Engine::Vector3;

  float step1_UpPos = 10;  // height of the hop
  float step1_Time = 0.05f;
  float step2_CCWRotate = 10;
  float step2_Time = 0.035f;
  float step3_CWRotate = 10;
  float step3_Time = 0.035f;
  float step4_Time = 0.035f;  // back to rest
  float step5_CCWRotate = 10;
  float step5_Time = 0.035f;
  float step6_CWRotate = 10;
  float step6_Time = 0.35f;  // ten times the others, as authored
  float step7_Time = 0.035f;
  float step8_Time = 0.035f;
  float step9_Time = 0;  // pause between cycles
  int32_t step10_CycleNum = 0;  // cycles before the long pause; 0 or less: never
  float step10_CycleWaitTime = 0;
  // The rest position is the anchored 3D position (true) or the world
  // position (false).
  bool isUI = true;

  Platform::Engine::TweenHandle _tweener;  // the step under way
  Vector3 normalPos;
  Vector3 upPos;
  Vector3 normalRotate;
  int32_t curCycleNum = 0;
  Vector3 step2_Rotate;
  Vector3 step3_Rotate;
  Vector3 step5_Rotate;
  Vector3 step6_Rotate;

  // Resets the cycle count and starts a cycle unless one is under way.
  void StartAni();
  // With a step under way: kills it and jumps (zero-length tweens) to the
  // rest position and rotation. Nothing while idle.
  void StopAni();
  // Places the box at `pos` and makes it the rest position.
  void ResetNormalPos(const Vector3& pos);

  void ApplyParams(const nlohmann::json& params) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void CloneInto(Platform::Engine::Component& copy) const override;

 private:
  // Builds the tilts and takes the rest and hop positions.
  void TakeSettings();
  // Runs step `step` (1 to 9) of the cycle.
  void RunStep(int32_t step);
  // Makes `tween` the step under way; step `next` follows its completion.
  void Then(const Platform::Engine::TweenHandle& tween, int32_t next);
};

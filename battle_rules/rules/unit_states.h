#pragma once

// The game unit's own states in the engine's unit state machine: forming
// up, waiting, fighting, playing in-place-effect skills, walking on to the
// next stage, standing after the battle, escaping backwards, attacking one
// target and entering as a story rescue. HalvoUnit makes a new one on each
// change; the engine runs it once per zone step.

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/math/vector2.h"
#include "zone/instance/move_result.h"
#include "zone/units/instance_unit.h"
#include "zone/units/instance_unit_states.h"

namespace CommonAI::Zone::Instance {
class MoveAI;
}

namespace HalvoCommon {

class HalvoUnit;
class HalvoUnitVirtual;
class IUnitMoveAI;

// A state of a game unit; refuses nothing unless a kind says otherwise.
class HalvoUnitState : public CommonAI::Zone::Instance::InstanceUnit::State {
 public:
  explicit HalvoUnitState(HalvoUnit& unit);
  HalvoUnit& Unit() const noexcept { return *mHalvoUnit; }

 protected:
  void onStart() override {}
  void onUpdate() override {}
  void onStop() override {}
  // Faces the front and makes one step of the zone's interval at `speed`:
  // a free move, or with `collide` a blocking one. The action becomes Move.
  void WalkForward(float speed, bool collide);
  // Any state but the engine's idle state (none included).
  static bool NotIdle(State& next);

 private:
  HalvoUnit* mHalvoUnit;
};

class StateFormate : public HalvoUnitState {
 public:
  CommonLang::Str ToString() const override { return "HalvoCommon.StateFormate"; }
  using HalvoUnitState::HalvoUnitState;
  bool onBlock(State&) override { return true; }

 protected:
  void onUpdate() override;
};

class StateWait : public HalvoUnitState {
 public:
  CommonLang::Str ToString() const override { return "HalvoCommon.StateWait"; }
  using HalvoUnitState::HalvoUnitState;
  bool onBlock(State& next) override { return NotIdle(next); }

 protected:
  void onUpdate() override;
};

// Fighting: launches the chosen skill and approaches its target.
class StateGuard : public HalvoUnitState {
 public:
  CommonLang::Str ToString() const override { return "HalvoCommon.StateGuard"; }
  explicit StateGuard(HalvoUnit& unit);
  bool onBlock(State& next) override { return NotIdle(next); }
  // Walks toward `target` until the current skill is in range.
  void UnitMove(HalvoUnit* target);
  // Walks toward a point for skills that move the unit; arrived within
  // 0.1 on either axis.
  void UnitMoveToPoint(const CommonLang::Vector::Vector2* targetPoint);

 protected:
  void onUpdate() override;

 private:
  CommonAI::Zone::Instance::MoveBlockResult moveResult;
};

class StatePlayIPESkill : public HalvoUnitState {
 public:
  CommonLang::Str ToString() const override { return "HalvoCommon.StatePlayIPESkill"; }
  using HalvoUnitState::HalvoUnitState;
  bool onBlock(State&) override { return true; }

 protected:
  void onStart() override;
};

class StateGotoNext : public HalvoUnitState {
 public:
  CommonLang::Str ToString() const override { return "HalvoCommon.StateGotoNext"; }
  StateGotoNext(HalvoUnit& unit, float speed) : HalvoUnitState(unit), moveSpeed(speed) {}
  bool onBlock(State& next) override { return NotIdle(next); }

 protected:
  // A template summon is killed as it sets off.
  void onStart() override;
  void onUpdate() override;

 private:
  float moveSpeed;
};

class StateGameOver : public HalvoUnitState {
 public:
  CommonLang::Str ToString() const override { return "HalvoCommon.StateGameOver"; }
  using HalvoUnitState::HalvoUnitState;
  bool onBlock(State& next) override { return NotIdle(next); }
};

class StateBackEscape : public HalvoUnitState {
 public:
  CommonLang::Str ToString() const override { return "HalvoCommon.StateBackEscape"; }
  using HalvoUnitState::HalvoUnitState;
  bool onBlock(State& next) override { return NotIdle(next); }

 protected:
  // Walks on with collision; killed once outside the scene.
  void onUpdate() override;
  void onStop() override;
};

class StateAttackTarget : public HalvoUnitState {
 public:
  CommonLang::Str ToString() const override { return "HalvoCommon.StateAttackTarget"; }
  // The speed is not used.
  StateAttackTarget(HalvoUnit& unit, HalvoUnit* target, float speed);
  // Only the fighting state may follow.
  bool onBlock(State& next) override;

 protected:
  void onUpdate() override;

 private:
  CommonLang::WeakRef<HalvoUnit> targetUnit;
};

class StateStoryRescueEnter : public HalvoUnitState {
 public:
  CommonLang::Str ToString() const override { return "HalvoCommon.StateStoryRescueEnter"; }
  StateStoryRescueEnter(HalvoUnit& unit, const CommonLang::Vector::Vector2& targetPos);
  ~StateStoryRescueEnter() override;
  bool onBlock(State& next) override { return NotIdle(next); }

 protected:
  void onUpdate() override;

 private:
  CommonLang::Ref<CommonAI::Zone::Instance::MoveAI> moveAI;
  CommonAI::Zone::Instance::MoveBlockResult moveResult;
};

}  // namespace HalvoCommon

#pragma once

// The states a hit leads to: the damage state (knock-back, throw,
// knock-down, then the stagger time), the dead state (until the body goes
// or the unit is reborn) and the rebirth state.
//
// A damage state keeps the attack that caused it alive, so the zone must
// not give that attack back to its pool (doHitAttack answers false). The
// hit's results that the state reads later (throw, knock-down, weight, hit
// move, knock-down time) are taken when the state is made: the zone hits
// every target of an attack with the same attack object, and the next
// target's results overwrite the previous one's.
//
// Threading: the zone's thread only.

#include <cstdint>

#include "base/containers/hash_map.h"
#include "base/time/time_expire.h"
#include "zone/units/instance_unit_states.h"

namespace CommonAI::Zone {
class AttackProp;
class StartMove;
}  // namespace CommonAI::Zone

namespace CommonAI::Zone::Instance {

class InstanceUnit::StateDamage : public State, public IStateNoneControllable {
 public:
  // REQUIRES: `attacker` and `source` are held by Refs.
  StateDamage(InstanceUnit& unit, Formula::AttackSource& source, InstanceUnit& attacker);
  // A hit without attack that has ended already (SetEnded(false) keeps it
  // lasting); for the machine's own checks.
  explicit StateDamage(InstanceUnit& unit);
  ~StateDamage() override;

  bool onBlock(State& new_state) override;
  CommonLang::Str ToString() const override;
  State& AsState() override { return *this; }

  // Null without one, or once it is gone.
  CommonLang::Ref<InstanceUnit> Attacker() const { return attacker.lock(); }
  const CommonLang::Ref<Formula::AttackSource>& Source() const noexcept { return source; }
  // The id of the skill the hit came from; 0 without one.
  int32_t AttackSkillId() const;
  // A throw is running and the unit is above the ground.
  bool IsFallingDown() const;
  bool IsKnockDown() const noexcept { return mHasKnockDown; }
  bool IsDamageProtect() const;
  bool HasFly() const noexcept { return mHasFly; }
  float Weight() const noexcept { return mWeight; }
  bool HasHitMove() const noexcept { return mHitMove != nullptr; }
  // The stagger time, which runs after the move.
  int32_t DamageTimeMS() const noexcept { return mDamageTimeMS; }
  // A knock-back or throw move is running.
  bool IsHitMove() const;
  float StartDirection() const noexcept { return startDirection; }
  float RotateSpeedSEC() const noexcept { return rotateSpeedSEC; }
  bool IsEnded() const noexcept { return isEnd; }
  void SetEnded(bool value) noexcept { isEnd = value; }
  // The uncontrolled state that follows once this one stops.
  // REQUIRES: the state is held by a Ref.
  void SetNextNoneControllable(IStateNoneControllable& state);
  IStateNoneControllable* NextNoneControllable() const noexcept { return mNextNoneControllable; }

  // Whether `new_state`, another damage state, may restart the damage.
  bool onBlockNewDamage(const StateDamage& new_state) const;

 protected:
  void onStart() override;
  void onUpdate() override;
  void onStop() override;

 private:
  void end();
  void doBodyAttack();
  // The spell object of the hit, when it still is in the zone.
  CommonLang::Ref<InstanceZoneObject> SpellObject() const;

  CommonLang::Ref<Formula::AttackSource> source;
  CommonLang::WeakRef<InstanceUnit> attacker;
  CommonLang::WeakRef<InstanceZoneObject> mSpellObject;
  CommonLang::Ref<AttackProp> mAttack;
  CommonLang::Ref<StartMove> mHitMove;
  bool mHasFly = false;
  bool mHasKnockDown = false;
  float mWeight = 0.0f;
  float startDirection = 0.0f;
  float rotateSpeedSEC = 0.0f;
  bool isEnd = false;
  HitMoveHandle hitMoveSpeed;
  bool mHasMoveRunning = false;
  CommonLang::Ref<CommonLang::TimeExpire<int32_t>> damageExpire;
  int32_t mDamageTimeMS = 0;
  CommonLang::HashMap<uint32_t, CommonLang::WeakRef<InstanceUnit>> body_hited;
  // Held here: the remembered state is a refused request nobody else
  // holds.
  CommonLang::Ref<State> nextState;
  IStateNoneControllable* mNextNoneControllable = nullptr;
};

class InstanceUnit::StateDead : public State, public IStateNoneControllable {
 public:
  // REQUIRES: `attacker` is null or held by a Ref.
  StateDead(InstanceUnit& unit, InstanceUnit* attacker, bool crushed);
  ~StateDead() override;
  bool onBlock(State& new_state) override;
  CommonLang::Str ToString() const override;
  State& AsState() override { return *this; }
  // Null without one, or once it is gone.
  CommonLang::Ref<InstanceUnit> Attacker() const { return mAttacker.lock(); }
  bool IsCrushed() const noexcept { return mCrushed; }

 protected:
  void onStart() override;
  void onUpdate() override;
  void onStop() override;

 private:
  CommonLang::Ref<CommonLang::TimeExpire<int32_t>> dead_time;
  CommonLang::Ref<CommonLang::TimeExpire<int32_t>> rebirth_time;
  CommonLang::WeakRef<InstanceUnit> mAttacker;
  bool mCrushed;
};

// Restores the unit at its first update; refuses every other state until
// then. A maximum of 0 restores to the full value.
class InstanceUnit::StateRebirth : public State, public IStateNoneControllable {
 public:
  StateRebirth(InstanceUnit& unit, int64_t max_hp, int32_t max_mp)
      : State(unit), mMaxHP(max_hp), mMaxMP(max_mp) {}
  bool onBlock(State& new_state) override;
  CommonLang::Str ToString() const override;
  State& AsState() override { return *this; }
  int64_t RebirthMaxHP() const noexcept { return mMaxHP; }
  int32_t RebirthMaxMP() const noexcept { return mMaxMP; }
  bool IsDone() const noexcept { return is_done; }

 protected:
  void onStart() override;
  void onUpdate() override;
  void onStop() override;

 private:
  bool is_done = false;
  int64_t mMaxHP;
  int32_t mMaxMP;
};

}  // namespace CommonAI::Zone::Instance

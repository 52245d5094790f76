#pragma once

// StateSkill: the unit state that executes one launch of one skill. An
// optional chant comes first (any state may take over meanwhile); the
// launch then begins (cool-down, costs, events) and the template's actions
// play one after another, each firing its key frames at their times scaled
// by the action speed. Actions may also move, jump or charge the caster
// toward its target and hit what its body sweeps through.
//
// The state holds its skill (a removed skill's execution runs on) and its
// target unit. The key-frame set and the chant timer are pooled and go
// back to their pools when the state object is destroyed.
//
// Threading: the zone's thread only; the key-frame pool is per thread
// and locks.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "base/containers/hash_map.h"
#include "base/math/bit_set.h"
#include "base/math/t_vector2.h"
#include "base/math/vector2.h"
#include "base/time/time_expire.h"
#include "zone/data/action_control_flags.h"
#include "zone/data/unit_action_data.h"
#include "zone/instance/handler_list.h"
#include "zone/units/instance_unit_states.h"

namespace CommonAI::Zone {
class UnitUpdatePosAction;
namespace Helper {
class AttackRangeHelper;
}
}  // namespace CommonAI::Zone

namespace CommonAI::Zone::Instance {

template <class T>
class PopupKeyFrames;
template <class T>
class PopupKeyFramsPool;

class InstanceUnit::StateSkill : public State, public ActionControlFlags {
 public:
  using KeyFrame = UnitActionData::KeyFrame;
  using SkillLaunched = std::function<void(StateSkill& state)>;
  using SkillStoped = std::function<void(StateSkill& state)>;

  // `skillLaunched` runs once, when the launch begins (after any chant).
  // REQUIRES: `skill` is held by a Ref.
  StateSkill(InstanceUnit& unit, SkillState& skill, const LaunchSkillParam& param, float actionSpeed,
             SkillLaunched skillLaunched);
  ~StateSkill() override;

  static PopupKeyFramsPool<KeyFrame>& UnitActionKeyFramePool();

  // Asked before the state change: actions, range, and a point for a first
  // action that closes in or charges.
  bool tryLaunch();
  bool onBlock(State& new_state) override;
  // Null stands for a plain move.
  bool onBlock(State* new_state);
  // Ends the execution: into `newState` when given, else the unit chooses
  // what follows (unless it was done already).
  void block(const CommonLang::Ref<State>& newState);
  bool CanBlockByNewSkill(const SkillTemplate& sk) const;
  // Client steering of a server-driven caster.
  void setMoveTo(float x, float y);
  // Null drops the move.
  void setMoveTo(const CommonLang::Ref<CommonLang::Vector::Vector2>& pos);
  // Position and facing from the client when the client drives the caster.
  void doUpdatePosByClient(const UnitUpdatePosAction& act);
  // Drops the actions not yet started.
  void ClearActionQueue() { action_queue.clear(); }
  bool checkTargetRange() const;

  // Told once when the launch begins, then forgotten.
  HandlerList<SkillLaunched>& OnSkillLaunched() noexcept { return mSkillLaunched; }
  HandlerList<SkillStoped>& OnSkillStoped() noexcept { return mSkillStoped; }

  CommonLang::Str ToString() const override;

  SkillState* Skill() const noexcept { return skill.get(); }
  // The skill's private template.
  const CommonLang::Ref<SkillTemplate>& SkillData() const;
  InstanceUnit* TargetUnit() const noexcept { return targetUnit.get(); }
  // The state's own copy; its SpellTargetPos is the caller's point.
  const LaunchSkillParam& LaunchParam() const noexcept { return param; }
  bool IsDone() const noexcept { return is_done; }
  bool IsChanting() const noexcept { return chantExpire != nullptr; }
  // Index of the current action in the template's queue; 0 without one.
  int32_t CurrentActionIndex() const;

  // Takes effect from the next update.
  float ActionSpeed() const noexcept { return mActionSpeed; }
  void ActionSpeed(float value) noexcept { mActionSpeed = value; }
  // Offset from the caster to the point a client steered to last; null
  // when never steered.
  const CommonLang::Ref<CommonLang::Vector::Vector2>& StopFaceTo() const noexcept { return mStopFaceTo; }
  void StopFaceTo(CommonLang::Ref<CommonLang::Vector::Vector2> value) { mStopFaceTo = std::move(value); }
  // Reported only.
  int32_t ActionTotalTimeMS() const noexcept { return mActionTotalTimeMS; }
  void ActionTotalTimeMS(int32_t value) noexcept { mActionTotalTimeMS = value; }

  // The control flags of the running action come from ActionControlFlags.

 protected:
  void onStart() override;
  void onUpdate() override;
  void onStop() override;

 private:
  void beginLaunch();
  bool nextAction();
  // Chooses a target near the caster when automatic focus is asked for and
  // the current one is missing or inactive; true when it did so.
  bool refocus();
  void beginMoveToTarget();
  bool checkMoveToTarget(const UnitActionData& action);
  bool checkCharge(const UnitActionData& action);
  void checkJumpToTarget(const UnitActionData& action);
  // The target unit's position (another unit than the caster), else the
  // target point, else false with the caster's position.
  bool getTargetPos(float& x, float& y) const;
  void doKeyFrame(const KeyFrame& kf);
  void doHitAttack(const CommonLang::Ref<AttackProp>& attack);
  void doMoveToTarget(const UnitActionData& action);
  void doJumpToTarget(const UnitActionData& action);
  void doMove();
  void ChargeTo(float direction, float speedSEC, int32_t intervalMS);
  void doBodyHit(const UnitActionData& action);
  void doBodyBlock();
  // The action-change event after an action ended early.
  void sendActionChange();
  void stopStartMove();

  CommonLang::Ref<SkillState> skill;
  SkillLaunched launched;
  std::unique_ptr<Helper::AttackRangeHelper> attack_range;
  std::deque<CommonLang::Ref<UnitActionData>> action_queue;
  LaunchSkillParam param;
  CommonLang::Ref<InstanceUnit> targetUnit;
  bool is_done = false;
  CommonLang::Ref<UnitActionData> current_action;
  // The action a step works on is the template's, shared by every battle's
  // thread: the step takes no reference to it (one on every tick would
  // bounce its count between the threads' cores). An action change inside
  // the step parks the one being worked on here until the step ends.
  bool mActionStepping = false;
  CommonLang::Ref<UnitActionData> mSteppedAction;
  std::unique_ptr<PopupKeyFrames<KeyFrame>> current_frames;
  int32_t current_pass_time = 0;
  CommonLang::Ref<CommonLang::Vector::Vector2> move_to;
  HitMoveHandle start_move;
  CommonLang::TVector2 body_hited_last_pos;
  CommonLang::HashMap<uint32_t, CommonLang::Ref<InstanceUnit>> body_hited;
  CommonLang::Ref<CommonLang::TimeExpire<int32_t>> chantExpire;
  bool isMoveToTarget = false;
  float jump_to_target_speed_sec = 0.0f;
  CommonLang::TVector2 jump_to_target_pos;
  float mActionSpeed;
  CommonLang::Ref<CommonLang::Vector::Vector2> mStopFaceTo;
  int32_t mActionTotalTimeMS = 0;
  float chargeDirection = 0.0f;
  int32_t chargeTimeMS = 0;
  HandlerList<SkillLaunched> mSkillLaunched;
  HandlerList<SkillStoped> mSkillStoped;
  // The frames due in the current update; kept to reuse its storage.
  std::vector<CommonLang::Ref<KeyFrame>> mDueFrames;
};

}  // namespace CommonAI::Zone::Instance

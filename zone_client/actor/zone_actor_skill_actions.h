#pragma once

// The actor's two ways of playing a skill launch, and the timed move a
// skill key frame starts. In the server and guard modes the launch plays as
// any unit's (PreSkillByServer); in the client mode the actor plays it at
// once (PreSkillByClient): key-frame moves, jumps, facing the target, and
// the player steering during the skill. Both answer the control rules
// (may the player move or turn now?) through their flags.
//
// Key-frame lists come from a class-wide pool; a move's timer comes from
// IntTimeExpirePool. Both go back when their owner is released.
//
// Threading: the thread that steps the layer; the pools lock.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "base/lang/object.h"
#include "base/math/t_vector2.h"
#include "base/time/time_expire.h"
#include "zone/data/skill_template.h"
#include "zone/data/unit_action_data.h"
#include "zone/instance/instance_spell.h"
#include "zone/messages/client_actions.h"
#include "zone/messages/unit_events.h"
#include "zone_client/actor/zone_actor.h"
#include "zone_client/unit/zone_unit_skills.h"

namespace CommonAIClient {

// What both of the actor's skill actions tell about the playing skill.
class ZoneActor::IActorSkillAction {
 public:
  virtual ~IActorSkillAction() = default;
  // The actor's state of the playing skill.
  virtual SkillState& State() const = 0;
};

// A launch the zone plays; it plays exactly as the unit's skill action.
class ZoneActor::PreSkillByServer : public ZoneUnit::UnitSkillAction, public IActorSkillAction {
 public:
  PreSkillByServer(ZoneActor& owner, const CommonLang::Ref<SkillState>& state);
  SkillState& State() const override { return *state; }
  ZoneActor& Owner() const noexcept { return *ownerUnit; }

 private:
  ZoneActor* ownerUnit;  // the actor holds its skill action
  CommonLang::Ref<SkillState> state;
};

// A launch the client plays itself.
class ZoneActor::PreSkillByClient : public ZoneUnit::ISkillAction, public IActorSkillAction {
 public:
  using KeyFrame = CommonAI::Zone::UnitActionData::KeyFrame;

  PreSkillByClient(ZoneActor& owner, const CommonLang::Ref<SkillState>& state);
  ~PreSkillByClient() override;

  static CommonAI::Zone::Instance::PopupKeyFramsPool<KeyFrame>& UnitActionKeyFramePool();

  SkillState& State() const override { return *state; }
  ZoneLayer& Parent() const;
  CommonLang::Ref<SkillTemplate> SkillData() const override { return skill; }
  CommonLang::Ref<CommonAI::Zone::UnitLaunchSkillEvent> LaunchEvent() const override { return launch_event; }
  bool IsDone() const override { return is_done; }
  float ActionSpeed() const override { return action_speed; }
  // The launch's action index, 0 before the launch.
  int32_t ActionStepIndex() const override;
  const std::vector<int32_t>& ActionTimeArray() const override { return action_time_array; }
  int32_t TotalTimeMS() const override { return total_time_ms; }
  int32_t CurrentActionIndex() const override { return current_action_index; }
  CommonLang::Str CurrentActionName() const override;
  CommonLang::Ref<CommonAI::Zone::UnitActionData> CurrentAction() const override { return current_action; }
  float ExpirePercent() const override;
  int32_t CurrentPassTimeMS() const noexcept { return current_pass_time; }
  int32_t TotalPassTimeMS() const noexcept { return total_pass_time; }
  // The launch's target unit while the layer still holds it, or null.
  ZoneUnit* TargetUnit() const;
  const std::optional<CommonLang::TVector2>& MoveToPoint() const noexcept { return move_to; }
  PreSkillStartMove* ActionMove() const noexcept { return action_move_time.get(); }

  const std::optional<CommonLang::TVector2>& StopFaceTo() const noexcept { return mStopFaceTo; }
  void StopFaceTo(std::optional<CommonLang::TVector2> value) noexcept { mStopFaceTo = value; }

  void onLaunch(const CommonLang::Ref<CommonAI::Zone::UnitLaunchSkillEvent>& e) override;
  void onUnitSkillActionChangeEvent(const CommonAI::Zone::UnitSkillActionChangeEvent& e) override;
  void onUpdate(int32_t intervalMS) override;
  void onStop() override;

  // The player's axis during the skill; null or zero drops the steer point.
  void setMoveTo(const CommonAI::Zone::UnitAxisAction* axis);
  void setFaceTo(const CommonLang::TVector2& point);
  // The spell target position, else the target unit's (not the actor's);
  // false with the actor's position in (x, y) otherwise.
  bool getTargetPos(float& x, float& y) const;
  void doJumpToTarget();
  void doMove(int32_t intervalMS);
  void doBodyBlock();
  // The client never walks to the target itself.
  bool doMoveToTarget() { return false; }

 private:
  bool nextAction(int32_t index);
  void doKeyFrame(const KeyFrame& frame);
  void finish();
  void endActionMove();

  ZoneActor* ownerUnit;  // the actor holds its skill action
  CommonLang::Ref<SkillTemplate> skill;
  CommonLang::Ref<SkillState> state;
  std::optional<CommonLang::TVector2> mStopFaceTo;
  CommonLang::Ref<CommonAI::Zone::UnitLaunchSkillEvent> launch_event;
  int32_t total_pass_time = 0;
  int32_t total_time_ms = 0;
  float action_speed = 1.0f;
  int32_t current_action_index = 0;
  int32_t current_pass_time = 0;
  int32_t current_action_total_time = 0;
  bool is_done = false;
  // Kept by id: the target may leave the layer while the skill plays.
  uint32_t targetUnitID = 0;
  std::optional<CommonLang::TVector2> targetPos;
  std::deque<CommonLang::Ref<CommonAI::Zone::UnitActionData>> action_queue;
  CommonLang::Ref<CommonAI::Zone::UnitActionData> current_action;
  std::unique_ptr<CommonAI::Zone::Instance::PopupKeyFrames<KeyFrame>> current_frames;
  CommonLang::Ref<PreSkillStartMove> action_move_time;
  std::vector<int32_t> action_time_array;
  std::optional<CommonLang::TVector2> move_to;
  std::vector<CommonLang::Ref<KeyFrame>> mDueFrames;
};

// A timed move driven by a skill key frame: fixed direction, speed growing
// by its addition and acceleration, optionally turning the shown direction.
class ZoneActor::PreSkillStartMove : public CommonLang::Object {
 public:
  // `speedAcc` is the key frame's percent value. A non-zero `zspeedSEC`
  // starts a flight on the actor, whose expected time then replaces
  // `keepTimeMS`.
  PreSkillStartMove(ZoneActor& owner, float direction, float rotateSpeedSEC, int32_t keepTimeMS, float speedSEC,
                    float speedAdd, float speedAcc, float zspeedSEC, float gravity, float zlimit, bool isNoneTouch);
  ~PreSkillStartMove() override;

  // One step; true once the move has ended.
  bool Update(int32_t intervalMS);
  void Stop() noexcept { mIsEnd = true; }
  bool IsEnd() const noexcept { return mIsEnd; }
  void IsEnd(bool value) noexcept { mIsEnd = value; }
  bool IsNoneTouch() const noexcept { return isNoneTouch; }
  void IsNoneTouch(bool value) noexcept { isNoneTouch = value; }
  int32_t TotalTimeMS() const noexcept { return mTotalTimeMS; }
  void TotalTimeMS(int32_t value) noexcept { mTotalTimeMS = value; }
  bool HasFly() const noexcept { return hasFly; }
  float MoveSpeedSEC() const noexcept { return moveSpeedSEC; }
  float StartDirection() const noexcept { return startDirection; }

 private:
  ZoneActor* owner;  // the actor holds its moves
  float startDirection;
  float moveSpeedAdd;
  float moveSpeedAcc;
  float RotateSpeedSEC;
  float moveSpeedSEC;
  // Whether a flight started with the move; the actor owns the flight.
  bool hasFly = false;
  CommonLang::Ref<CommonLang::TimeExpire<int32_t>> hitMoveTime;
  bool isNoneTouch;
  bool mIsEnd = false;
  int32_t mTotalTimeMS;
};

}  // namespace CommonAIClient

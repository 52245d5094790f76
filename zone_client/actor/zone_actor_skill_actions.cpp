/*
 * Plays skill launches on the actor, either as the zone's unit action or step by step on the
 * client. On the client, onLaunch must come first: it fills the action queue and the time table
 * that nextAction then reads. Each onUpdate advances the clocks, plays the key frames that have
 * come due, steers the actor and closes the action when its time is up. A key frame may start a
 * timed move, which the actor owns and steps while the skill keeps a shared reference to stop it.
 * Finishing only sets a flag; the actor's frame step sees it and stops the action.
 */
#include "zone_client/actor/zone_actor_skill_actions.h"

#include <algorithm>

#include "base/pools/per_thread.h"
#include "base/lang/numeric.h"
#include "base/math/math_wrapper.h"
#include "base/time/time_pools.h"
#include "zone/data/template_records.h"
#include "zone/space/move_helper.h"
#include "zone_client/layer/zone_layer.h"

namespace CommonAIClient {

using CommonAI::Zone::UnitActionData;
using CommonAI::Zone::UnitLaunchSkillEvent;
using CommonAI::Zone::Helper::MoveHelper;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::TVector2;

// ---- PreSkillByServer ----

ZoneActor::PreSkillByServer::PreSkillByServer(ZoneActor& owner, const Ref<SkillState>& s)
    : UnitSkillAction(owner, s->Data()), ownerUnit(&owner), state(s) {}

// ---- PreSkillByClient ----

ZoneActor::PreSkillByClient::PreSkillByClient(ZoneActor& owner, const Ref<SkillState>& s)
    : ownerUnit(&owner), skill(s->Data()), state(s) {}

ZoneActor::PreSkillByClient::~PreSkillByClient() { UnitActionKeyFramePool().Put(std::move(current_frames)); }

CommonAI::Zone::Instance::PopupKeyFramsPool<ZoneActor::PreSkillByClient::KeyFrame>&
ZoneActor::PreSkillByClient::UnitActionKeyFramePool() {
  // Each thread has its own pool, so a list goes back to the pool of the thread that releases it.
  return CommonLang::PerThread<CommonAI::Zone::Instance::PopupKeyFramsPool<KeyFrame>>::Mine();
}

ZoneLayer& ZoneActor::PreSkillByClient::Parent() const { return ownerUnit->Parent(); }

ZoneUnit* ZoneActor::PreSkillByClient::TargetUnit() const {
  // An id of 0 stands for no target. The lookup is repeated on each call, so no pointer outlives
  // the unit.
  return targetUnitID != 0 ? Parent().GetUnit(targetUnitID) : nullptr;
}

int32_t ZoneActor::PreSkillByClient::ActionStepIndex() const {
  return launch_event != nullptr ? launch_event->action_index() : 0;
}

Str ZoneActor::PreSkillByClient::CurrentActionName() const {
  return current_action != nullptr ? current_action->ActionName : Str();
}

float ZoneActor::PreSkillByClient::ExpirePercent() const {
  // A fraction despite the name: 500 of 2000 ms gives 0.25.
  return static_cast<float>(total_pass_time) / static_cast<float>(total_time_ms);
}

void ZoneActor::PreSkillByClient::onLaunch(const Ref<UnitLaunchSkillEvent>& e) {
  launch_event = e;
  current_pass_time = 0;
  total_pass_time = 0;
  action_speed = e->action_speed();
  // A target the layer does not hold at launch is dropped for good, even if it appears later.
  targetUnitID = Parent().GetUnit(e->target_object_id()) != nullptr ? e->target_object_id() : 0;
  if (e->IsSpellTargetPos() && e->spell_target_pos() != nullptr) {
    targetPos = TVector2(e->spell_target_pos()->x, e->spell_target_pos()->y);
    ownerUnit->PreFaceTo(targetPos->x, targetPos->y);
  }
  const int32_t index = e->action_index();
  FillActionQueue(*skill, index, action_queue);
  // A single-action skill keeps the launched index; other skills count from 0.
  current_action_index = skill->IsSingleAction ? index : 0;
  // The times must be ready before nextAction, which takes the first action's length from
  // action_time_array.
  LaunchTimes(*skill, *e, index, total_time_ms, action_time_array);
  nextAction(current_action_index);
}

void ZoneActor::PreSkillByClient::endActionMove() {
  if (action_move_time == nullptr) return;
  action_move_time->Stop();
  action_move_time = nullptr;
}

// Ends the move of the previous action and takes the next one from the queue. False means the
// queue was empty; current_action is then null and the index is unchanged.
bool ZoneActor::PreSkillByClient::nextAction(int32_t index) {
  endActionMove();
  if (action_queue.empty()) {
    current_action = nullptr;
    return false;
  }
  current_action_index = index;
  current_action = action_queue.front();
  action_queue.pop_front();
  UnitActionKeyFramePool().Put(std::move(current_frames));
  // The frames are gathered in a pooled list because playback removes them as they come due, and
  // the skill's own KeyFrames must stay whole for later launches.
  current_frames = UnitActionKeyFramePool().Get();
  if (current_action->KeyFrames != nullptr) current_frames->AddRange(*current_action->KeyFrames);
  current_pass_time = 0;
  current_action_total_time = ActionTimeMS(*skill, launch_event.get(), *current_action, index, action_time_array,
                                           current_action_total_time);
  TakeActionFlags(*current_action);
  if (current_action->IsJumpToTarget && !current_action->IsMoveToTarget) doJumpToTarget();
  if (IsFaceToTarget() || (launch_event != nullptr && launch_event->IsAutoFocusNearTarget())) {
    ZoneUnit* target = TargetUnit();
    // A skill aimed at the actor itself leaves its direction alone.
    if (target != nullptr && target != ownerUnit) ownerUnit->PreFaceTo(target->X(), target->Y());
  }
  return true;
}

// Sets the passed time to the total, so a skill cancelled early also reads as fully expired.
void ZoneActor::PreSkillByClient::finish() {
  is_done = true;
  total_pass_time = total_time_ms;
}

void ZoneActor::PreSkillByClient::doKeyFrame(const KeyFrame& frame) {
  // The status change comes before the move, so a move in the same frame starts under the new
  // status.
  if (frame.ChangeStatus != nullptr) TakeStatusChange(*frame.ChangeStatus);
  if (const auto& move = frame.Move) {
    PreSkillStartMove* started = ownerUnit->PreSkillMove(
        ownerUnit->Direction() + move->Direction, move->RotateSpeedSEC, move->KeepTimeMS, move->SpeedSEC,
        move->SpeedAdd, move->SpeedAcc, move->ZSpeedSEC, move->OverrideGravity, move->ZLimit, move->IsNoneTouch);
    // The actor owns the move; this shared reference lets the skill stop it when the action ends,
    // and keeps it valid if the actor drops it first.
    action_move_time = std::static_pointer_cast<PreSkillStartMove>(started->shared_from_this());
  }
}

void ZoneActor::PreSkillByClient::onUpdate(int32_t intervalMS) {
  // Skill time runs at action_speed: 33 ms at speed 1.5 is 49.5, cut to 49.
  const int32_t d = CommonLang::TruncToS32(static_cast<double>(action_speed * static_cast<float>(intervalMS)));
  total_pass_time = std::min(CommonLang::WrapAdd(total_pass_time, d), total_time_ms);
  current_pass_time = CommonLang::WrapAdd(current_pass_time, d);
  // The previous action ended in an earlier step. nextAction sets the action clock to 0, so this
  // step's time counts only towards the total and only frames due at 0 can play now.
  if (current_action == nullptr && !nextAction(CommonLang::WrapAdd(current_action_index, 1))) {
    finish();
    return;
  }
  mDueFrames.clear();
  if (current_frames != nullptr) current_frames->PopKeyFrames(current_pass_time, &mDueFrames);
  for (const auto& frame : mDueFrames) doKeyFrame(*frame);
  mDueFrames.clear();
  if (current_action == nullptr) return;
  // Actions that move to their target get no steering, body push or turning here.
  if (!current_action->IsMoveToTarget) {
    doMove(intervalMS);
    doBodyBlock();
    float x = 0.0f;
    float y = 0.0f;
    if (IsFaceToTarget() && getTargetPos(x, y)) ownerUnit->PreFaceTo(x, y);
  }
  if (current_pass_time >= current_action_total_time) {
    // A null current_action marks the gap between two actions; the next one starts in the
    // following update. With nothing queued, the skill finishes at once.
    current_action = nullptr;
    if (action_queue.empty()) finish();
  }
}

void ZoneActor::PreSkillByClient::doMove(int32_t intervalMS) {
  if (action_move_time != nullptr) {
    // Passes the skill's current flag on, since it can change during the move and decides whether
    // units block it.
    action_move_time->IsNoneTouch(IsNoneTouch());
    if (action_move_time->IsEnd()) action_move_time = nullptr;
  }
  // Losing move control discards the steer point, so regaining it does not resume the walk until
  // setMoveTo is called again.
  if (move_to.has_value()) {
    if (IsControlMoveable())
      ownerUnit->PreMoveTo(move_to->x, move_to->y, ownerUnit->MoveSpeedSEC(), intervalMS);
    else
      move_to.reset();
  }
}

void ZoneActor::PreSkillByClient::doBodyBlock() {
  if (current_action != nullptr && current_action->BodyBlockOnAttackRange) ownerUnit->PreElasticOtherObjects();
}

void ZoneActor::PreSkillByClient::onUnitSkillActionChangeEvent(const CommonAI::Zone::UnitSkillActionChangeEvent& e) {
  // Catches up with the index in the event. From 0 to 2 it calls nextAction(1) and nextAction(2),
  // and frames of action 1 are not played. An index at or below the current one changes nothing.
  while (current_action_index < e.ActionIndex) {
    if (!nextAction(current_action_index + 1)) {
      finish();
      return;
    }
  }
}

void ZoneActor::PreSkillByClient::onStop() {
  // The move belongs to the actor and would go on after the skill unless it is marked as ended
  // here.
  endActionMove();
  finish();
  // Applies the last requested facing, including one the skill did not allow while it played.
  if (mStopFaceTo.has_value()) ownerUnit->PreFaceTo(mStopFaceTo->x, mStopFaceTo->y);
}

void ZoneActor::PreSkillByClient::setMoveTo(const CommonAI::Zone::UnitAxisAction* axis) {
  if (axis == nullptr || axis->IsZero()) {
    move_to.reset();
    return;
  }
  // Moving ends a skill that allows it. UpdateClient checks IsDone right after this call to decide
  // whether to send the axis.
  if (IsCancelableByMove()) finish();
  const float a = CommonLang::MathAtan2F(axis->dy, axis->dx);
  // Turns the axis into a point as far off as the actor could walk in the skill's whole time, so
  // that steering does not run out before the skill ends.
  const float reach = MoveHelper::GetDistance(total_time_ms, ownerUnit->MoveSpeedSEC());
  const TVector2 p(ownerUnit->X() + reach * CommonLang::MathCosF(a), ownerUnit->Y() + reach * CommonLang::MathSinF(a));
  if (IsControlMoveable()) move_to = p;
  if (IsControlFaceable()) ownerUnit->PreFaceTo(p.x, p.y);
  mStopFaceTo = p;
}

void ZoneActor::PreSkillByClient::setFaceTo(const TVector2& point) {
  if (IsControlFaceable()) ownerUnit->PreFaceTo(point.x, point.y);
  mStopFaceTo = point;
}

bool ZoneActor::PreSkillByClient::getTargetPos(float& x, float& y) const {
  x = ownerUnit->X();
  y = ownerUnit->Y();
  if (targetPos.has_value()) {
    x = targetPos->x;
    y = targetPos->y;
    return true;
  }
  ZoneUnit* target = TargetUnit();
  if (target != nullptr && target != ownerUnit) {
    x = target->X();
    y = target->Y();
    return true;
  }
  return false;
}

// Sets only the height, from the time passed in the current action; x and y stay as they are.
void ZoneActor::PreSkillByClient::doJumpToTarget() {
  if (current_action == nullptr) return;
  ownerUnit->Z(MoveHelper::CalulateParabolicHeight(current_action->JumpToTargetHeightZ,
                                                   static_cast<float>(current_action->TotalTimeMS),
                                                   static_cast<float>(current_pass_time)));
}

// ---- PreSkillStartMove ----

ZoneActor::PreSkillStartMove::PreSkillStartMove(ZoneActor& actor, float direction, float rotateSpeedSEC,
                                                int32_t keepTimeMS, float speedSEC, float speedAdd, float speedAcc,
                                                float zspeedSEC, float gravity, float zlimit, bool noneTouch)
    : owner(&actor),
      startDirection(direction),
      moveSpeedAdd(speedAdd),
      moveSpeedAcc(speedAcc / 100.0f),
      RotateSpeedSEC(rotateSpeedSEC),
      moveSpeedSEC(speedSEC),
      isNoneTouch(noneTouch),
      mTotalTimeMS(keepTimeMS) {
  if (zspeedSEC != 0.0f) {
    // Without a flight, keepTimeMS stays in force and the move is treated as one on the ground.
    if (ZoneUnit::FallingDown* fly = actor.StartFly(zspeedSEC, gravity, zlimit)) {
      hasFly = true;
      mTotalTimeMS = fly->ExpectTimeMS();
    }
  }
  // Taken only now, because a flight may have replaced the total time.
  hitMoveTime = CommonLang::IntTimeExpirePool::TimePool.Get(mTotalTimeMS);
}

ZoneActor::PreSkillStartMove::~PreSkillStartMove() { CommonLang::IntTimeExpirePool::TimePool.Put(hitMoveTime); }

bool ZoneActor::PreSkillStartMove::Update(int32_t intervalMS) {
  if (RotateSpeedSEC != 0.0f) {
    // Turns only the shown direction; the path keeps startDirection. At 2.0 per second, a 50 ms
    // step adds 0.1 radians.
    owner->PreTurnTo(RotateSpeedSEC * static_cast<float>(intervalMS) / 1000.0f);
  }
  if (hasFly || isNoneTouch)
    owner->PreJumpTo(startDirection, moveSpeedSEC, intervalMS);
  else
    owner->PreMoveTo(startDirection, moveSpeedSEC, intervalMS);
  // Runs after the step, so the first step uses the starting speed. moveSpeedAcc is the percent
  // value as a fraction: 50 is held as 0.5.
  MoveHelper::UpdateSpeed(intervalMS, moveSpeedSEC, moveSpeedAdd, moveSpeedAcc);
  if (hitMoveTime->Update(intervalMS)) {
    mIsEnd = true;
    return true;
  }
  // A move ended through Stop still makes the step above, then returns true so that the actor
  // releases it.
  return mIsEnd;
}

}  // namespace CommonAIClient

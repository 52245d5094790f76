// The skill execution state: chant, launch, actions and key frames, the
// moves toward the target, body hits, and the interruption rules.

#include <utility>
#include <vector>

#include "base/pools/per_thread.h"
#include "base/lang/numeric.h"
#include "base/math/math_vector.h"
#include "base/pools/list_object_pool.h"
#include "zone/data/attack_prop.h"
#include "zone/data/launch_spell.h"
#include "zone/data/skill_records.h"
#include "zone/data/skill_template.h"
#include "zone/data/template_records.h"
#include "zone/data/unit_info.h"
#include "zone/formula/attack_source.h"
#include "zone/formula/i_formula.h"
#include "zone/instance/attack_range_helper.h"
#include "zone/instance/instance_spell.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/client_actions.h"
#include "zone/messages/player_events.h"
#include "zone/messages/unit_events.h"
#include "zone/space/collider.h"
#include "zone/space/move_helper.h"
#include "zone/units/instance_unit_physical.h"
#include "zone/units/instance_unit_skills.h"
#include "zone/units/instance_unit_states.h"
#include "zone/units/state_kinds_internal.h"

namespace CommonAI::Zone::Instance {

using CommonLang::MathVector;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::Vector::Vector2;
using Formula::AttackSource;
using Helper::AttackReason;
using Helper::MoveHelper;

namespace {

using StateKinds::Is;
using StateKinds::Timers;

// Distances compared at a fixed resolution, so that values a float step
// apart do not decide a move.
int64_t Fixed(float value, float scale) {
  // Adding a half before the cut rounds a distance to the nearest step. At scale 10000 both
  // 2.00001 and 2.00002 become 20000 and compare as equal.
  return CommonLang::TruncToS64(static_cast<float>(value * scale + 0.5f));
}

}  // namespace

// ---------------------------------------------------------------------
// Construction and destruction

InstanceUnit::StateSkill::StateSkill(InstanceUnit& unit, SkillState& skillState, const LaunchSkillParam& p,
                                     float actionSpeed, SkillLaunched skillLaunched)
    : State(unit),
      skill(CommonLang::RefOf(&skillState)),
      launched(std::move(skillLaunched)),
      attack_range(std::make_unique<Helper::AttackRangeHelper>(unit)),
      param(p),
      mActionSpeed(actionSpeed) {
  // Looked up once and then held, so the pointer stays usable after the unit leaves the zone. It
  // is null for an unknown id; refocus() may replace it later.
  if (InstanceUnit* target = unit.Parent().getUnit(param.TargetUnitID)) targetUnit = CommonLang::RefOf(target);
  const SkillTemplate& t = *skill->Data;
  // Sums the template's whole queue, also for a single-action skill that runs just one entry.
  if (t.ActionQueue != nullptr) {
    for (const Ref<UnitActionData>& a : *t.ActionQueue) {
      if (a != nullptr) mActionTotalTimeMS = CommonLang::WrapAdd(mActionTotalTimeMS, a->TotalTimeMS);
    }
  }
  if (t.ChantTimeMS > 0) {
    // A non-null chantExpire means that the launch has yet to begin: onStart then leaves
    // beginLaunch to onUpdate.
    chantExpire = Timers().Get(t.ChantTimeMS);
    // A chanting skill gives way to anything.
    IsCancelableByMove(true);
  }
}

InstanceUnit::StateSkill::~StateSkill() {
  // Frames and timer are pooled and must go back exactly once; onUpdate therefore clears
  // chantExpire after returning it.
  if (current_frames != nullptr) UnitActionKeyFramePool().Put(std::move(current_frames));
  if (chantExpire != nullptr) Timers().Put(chantExpire);
  // Dropped without a stop (its unit went away): the skill must not keep
  // pointing at it.
  if (skill != nullptr && skill->State() == this) skill->Stop(*this);
}

PopupKeyFramsPool<InstanceUnit::StateSkill::KeyFrame>& InstanceUnit::StateSkill::UnitActionKeyFramePool() {
  return CommonLang::PerThread<PopupKeyFramsPool<KeyFrame>>::Mine();
}

Str InstanceUnit::StateSkill::ToString() const { return "CommonAI.Zone.Instance.InstanceUnit+StateSkill"; }

const Ref<SkillTemplate>& InstanceUnit::StateSkill::SkillData() const { return skill->Data; }

// Matches by identity, not content: with A, B, C queued and B current the result is 1. Zero also
// stands for no current action and for one that is not found.
int32_t InstanceUnit::StateSkill::CurrentActionIndex() const {
  const auto& queue = skill->Data->ActionQueue;
  if (current_action == nullptr || queue == nullptr) return 0;
  for (int32_t i = 0; i < queue->Count(); ++i) {
    if ((*queue)[i] == current_action) return i;
  }
  return 0;
}

// ---------------------------------------------------------------------
// Launch checks and targets

bool InstanceUnit::StateSkill::checkTargetRange() const { return skill->checkTargetRange(targetUnit.get()); }

// Tests the first action only and launches nothing, but it is not a pure query: the checks store
// whether a move is needed and the direction and time that ChargeTo uses later.
bool InstanceUnit::StateSkill::tryLaunch() {
  const auto& queue = skill->Data->ActionQueue;
  if (queue == nullptr || queue->Count() == 0 || (*queue)[0] == nullptr) return false;
  if (!checkTargetRange()) return false;
  const UnitActionData& first = *(*queue)[0];
  return checkMoveToTarget(first) && checkCharge(first);
}

// A target unit other than the caster wins over the aimed point. With neither, x and y are still
// set, to the caster's own position, and the result is false.
bool InstanceUnit::StateSkill::getTargetPos(float& x, float& y) const {
  if (targetUnit != nullptr && targetUnit.get() != &unit()) {
    x = targetUnit->X();
    y = targetUnit->Y();
    return true;
  }
  if (param.SpellTargetPos != nullptr) {
    x = param.SpellTargetPos->x;
    y = param.SpellTargetPos->y;
    return true;
  }
  x = unit().X();
  y = unit().Y();
  return false;
}

// The result tells whether the action has somewhere to go, not whether a move is needed; that goes
// into isMoveToTarget. At distance 5 with a minimum of 2 the flag is set; at exactly 2 it is not,
// yet both return true.
bool InstanceUnit::StateSkill::checkMoveToTarget(const UnitActionData& action) {
  if (!action.IsMoveToTarget) return true;
  float x = 0.0f;
  float y = 0.0f;
  if (!getTargetPos(x, y)) return false;
  InstanceUnit& u = unit();
  const float d = MathVector::getDistance(u.X(), u.Y(), x, y);
  const float m = u.MoveToTargetMinIntervalDistance(action.MoveToTargetMinIntervalDistance);
  isMoveToTarget = Fixed(d, 100000.0f) > Fixed(m, 100000.0f);
  return true;
}

bool InstanceUnit::StateSkill::checkCharge(const UnitActionData& action) {
  if (!action.IsChargeByBodyHit) return true;
  float x = 0.0f;
  float y = 0.0f;
  if (!getTargetPos(x, y)) return false;
  InstanceUnit& u = unit();
  // Fixed here for the whole charge, which does not follow a target that moves on. With only an
  // aimed point the caster charges the way it faces.
  chargeDirection = targetUnit != nullptr && targetUnit.get() != &u
                        ? MathVector::getDegree(u.X(), u.Y(), targetUnit->X(), targetUnit->Y())
                        : u.Direction();
  chargeTimeMS = action.ChargTimeMS;
  return true;
}

// Fixes landing point and speed once, so a target that walks away does not bend the jump.
void InstanceUnit::StateSkill::checkJumpToTarget(const UnitActionData& action) {
  if (!action.IsJumpToTarget) return;
  float x = 0.0f;
  float y = 0.0f;
  if (!getTargetPos(x, y)) return;
  InstanceUnit& u = unit();
  const float s = u.Template().BodySize + (targetUnit != nullptr ? targetUnit->Template().BodySize : 1.0f);
  const float d = MathVector::getDistance(u.X(), u.Y(), x, y);
  jump_to_target_pos = CommonLang::TVector2(x, y);
  // A remaining way shorter than both bodies together counts as none. With s = 2, d = 3 leaves 1
  // and gives 0, while d = 5 leaves 3; over 500 ms that is a speed of 6.
  const float gap = d - s < s ? 0.0f : d - s;
  // No gap is no move, also for an action without length.
  jump_to_target_speed_sec = gap == 0.0f ? 0.0f : gap / (static_cast<float>(action.TotalTimeMS) / 1000.0f);
}

// ---------------------------------------------------------------------
// Start, launch and the action queue

void InstanceUnit::StateSkill::onStart() {
  InstanceUnit& u = unit();
  u.SetActionStatus(UnitActionStatus::Skill);
  if (chantExpire == nullptr) {
    beginLaunch();
    return;
  }
  // With the event queue closed the chant still runs, unannounced, so the
  // launch begins once, when the chant ends, as in a shown zone.
  if (!zone().CloseQueueEvent()) u.queueEvent(New<UnitChantSkillEvent>(u.ID(), *skill->Data));
}

// True means that a search was made, even one that found nobody and left targetUnit null. False
// means the target is unchanged, because it is still active or auto focus does not apply.
bool InstanceUnit::StateSkill::refocus() {
  InstanceUnit& u = unit();
  if (!u.IsSkillControllableByServer() || !param.AutoFocusNearTarget) return false;
  if (targetUnit != nullptr && targetUnit->IsActive()) return false;
  bool directionChange = false;
  InstanceUnit* found = u.getSkillAttackableFirstTarget(*skill->Data, AttackReason::Look, directionChange);
  targetUnit = found != nullptr ? CommonLang::RefOf(found) : nullptr;
  if (found != nullptr && directionChange && found != &u) u.faceTo(found->X(), found->Y());
  return true;
}

void InstanceUnit::StateSkill::beginLaunch() {
  InstanceUnit& u = unit();
  // Comes first because the combo step and the cool-down length are read from the skill further
  // down, for the action queue and the launch event.
  skill->Launch(*this, param);
  const SkillTemplate& t = *skill->Data;
  action_queue.clear();
  if (t.ActionQueue != nullptr) {
    if (t.IsSingleAction) {
      // With three actions and step 1, only the second is queued. A step past the end leaves the
      // queue empty, and onUpdate then ends the skill on finding no action.
      const int32_t step = skill->ActionIndex();
      if (step < t.ActionQueue->Count()) action_queue.push_back((*t.ActionQueue)[step]);
    } else {
      for (const Ref<UnitActionData>& a : *t.ActionQueue) action_queue.push_back(a);
    }
  }
  // These handlers run with the action queue filled but no action current yet.
  if (launched) launched(*this);
  if (!mSkillLaunched.IsEmpty()) {
    mSkillLaunched.Invoke(*this);
    mSkillLaunched.Clear();
  }
  // A search settles the facing itself, so the aimed point counts only when none was made.
  if (!refocus() && param.SpellTargetPos != nullptr) {
    u.faceTo(param.SpellTargetPos->x, param.SpellTargetPos->y);
    u.SendForceSync();
  }
  if (!zone().CloseQueueEvent()) {
    const bool self = targetUnit.get() == &u;
    u.queueEvent(New<UnitLaunchSkillEvent>(u.ID(), t, skill->ActionIndex(), mActionSpeed, skill->TotalCDTime(),
                                           param.AutoFocusNearTarget, self ? nullptr : param.SpellTargetPos,
                                           targetUnit != nullptr ? targetUnit->ID() : 0));
  }
  // Follows the launch event, so an action change sent by beginMoveToTarget is queued behind the
  // launch it belongs to.
  nextAction();
  beginMoveToTarget();
}

void InstanceUnit::StateSkill::stopStartMove() {
  if (const Ref<HitMoveSpeed> move = start_move.Lock()) move->Stop();
  start_move = HitMoveHandle();
}

// Every change of action goes through here. The start move and the walk to the target end even
// when the queue is empty; in that case the result is false and the current action stays in place.
bool InstanceUnit::StateSkill::nextAction() {
  stopStartMove();
  isMoveToTarget = false;
  while (!action_queue.empty() && action_queue.front() == nullptr) action_queue.pop_front();
  if (action_queue.empty()) return false;
  // onUpdate still reads the action it began its step with through a plain reference. Only the
  // first one replaced in a step is parked, as that is the one referred to.
  if (mActionStepping && mSteppedAction == nullptr) mSteppedAction = std::move(current_action);
  current_action = std::move(action_queue.front());
  action_queue.pop_front();
  const UnitActionData& a = *current_action;
  if (current_frames == nullptr) {
    current_frames = UnitActionKeyFramePool().Get();
  } else {
    current_frames->Reset();
  }
  if (a.KeyFrames != nullptr) current_frames->AddRange(*a.KeyFrames);
  // Surplus time is not carried over: an action of 500 ms left at 530 starts its successor at 0,
  // not at 30.
  current_pass_time = 0;
  // Taken before IsNoneBlock() is asked, so that the answer is about the new action.
  TakeActionFlags(a);
  if (IsNoneBlock()) unit().SetNoneBlockTimeMS(a.TotalTimeMS);
  // IsMoveToTarget wins when both flags are set, in the same order as in onUpdate. Actions that
  // move or jump keep their target; the others may look for a new one.
  if (a.IsMoveToTarget) {
    checkMoveToTarget(a);
  } else if (a.IsJumpToTarget) {
    checkJumpToTarget(a);
  } else {
    refocus();
  }
  return true;
}

// Announces early changes only, when the way is done or a body hit cuts an action short. The
// regular change at the end of onUpdate is not sent.
void InstanceUnit::StateSkill::sendActionChange() {
  if (zone().CloseQueueEvent()) return;
  InstanceUnit& u = unit();
  u.queueEvent(New<UnitSkillActionChangeEvent>(u.ID(), static_cast<uint8_t>(CurrentActionIndex())));
}

// A caster that already touches its target at launch skips the approach. If nothing follows in the
// queue, the approach action stays current.
void InstanceUnit::StateSkill::beginMoveToTarget() {
  if (current_action == nullptr || !current_action->IsMoveToTarget || targetUnit == nullptr) return;
  if (!zone().TouchObject2(unit(), *targetUnit, 0.0f)) return;
  if (nextAction()) sendActionChange();
}

// ---------------------------------------------------------------------
// The tick

void InstanceUnit::StateSkill::onUpdate() {
  InstanceUnit& u = unit();
  const int32_t interval = zone().UpdateIntervalMS();
  // Range is checked on each tick of the chant, so a target that steps out ends the skill before
  // skill->Launch is reached. When the chant runs out, the code falls through and the first action
  // gets this tick's time.
  if (chantExpire != nullptr) {
    if (!checkTargetRange()) {
      // Must precede doSomething(): onBlock lets the idle state in because the skill is done.
      is_done = true;
      u.doSomething();
      return;
    }
    if (!chantExpire->Update(interval)) return;
    beginLaunch();
    Timers().Put(chantExpire);
    chantExpire = nullptr;
  }
  if (is_done) return;
  // Action time runs at the action speed and loses its fraction on each tick: 33 ms at speed 1.5
  // counts as 49.
  current_pass_time =
      CommonLang::WrapAdd(current_pass_time, CommonLang::TruncToS32(mActionSpeed * static_cast<float>(interval)));
  if (current_action == nullptr && !nextAction()) {
    is_done = true;
    u.doSomething();
    return;
  }
  // Recorded before this tick's moves. doBodyHit sweeps the line from here to the new position, so
  // a fast caster does not pass over units in between.
  body_hited_last_pos = CommonLang::TVector2(u.X(), u.Y());

  // Taken out while the frames run, so nothing they cause reaches the list.
  std::vector<Ref<KeyFrame>> due;
  due.swap(mDueFrames);
  current_frames->PopKeyFrames(current_pass_time, &due);
  for (const Ref<KeyFrame>& kf : due) doKeyFrame(*kf);
  // Emptied and swapped back so that the next tick can reuse its storage.
  due.clear();
  mDueFrames.swap(due);

  // An early action change replaces the current action meanwhile: it is
  // parked, not held (see mSteppedAction).
  struct Stepping {
    StateSkill& state;
    ~Stepping() {
      state.mActionStepping = false;
      if (state.mSteppedAction != nullptr) state.mSteppedAction = nullptr;
    }
  } stepping{*this};
  mActionStepping = true;
  // Bound after the flag is set: from here on a replaced action is parked, which keeps this
  // reference valid to the end of the step.
  const UnitActionData& a = *current_action;
  if (a.IsMoveToTarget) {
    doMoveToTarget(a);
    if (a.BodyHit != nullptr) doBodyHit(a);
  } else if (a.IsJumpToTarget) {
    doJumpToTarget(a);
  } else {
    // Steering, charge, body block and turning to the target belong to actions without a move or
    // jump of their own. Steering and charge come before the body hit because its sweep ends where
    // they leave the caster.
    if (u.IsSkillControllableByServer()) {
      doMove();
      if (move_to != nullptr) {
        if (IsControlMoveable()) {
          u.moveImpactTo(move_to->x, move_to->y, u.MoveSpeedSEC(), interval);
        } else {
          // A steering point given while movement was allowed is dropped, so it does not resume
          // when a later action allows movement again.
          move_to = nullptr;
        }
      }
    }
    if (a.IsChargeByBodyHit) ChargeTo(chargeDirection, a.ChargSpeedSEC, interval);
    if (a.BodyHit != nullptr) doBodyHit(a);
    if (a.BodyBlockOnAttackRange) doBodyBlock();
    if (IsFaceToTarget()) {
      float x = 0.0f;
      float y = 0.0f;
      if (getTargetPos(x, y)) u.faceTo(x, y);
    }
  }

  // Reads current_action, not the reference above, since the action may have changed early. Its
  // pass time is then 0, so a new action of 300 ms runs on, while one of length 0 is passed at
  // once.
  if (current_pass_time >= current_action->TotalTimeMS && !nextAction()) {
    is_done = true;
    u.doSomething();
  }
}

// ---------------------------------------------------------------------
// Key frames

void InstanceUnit::StateSkill::doKeyFrame(const KeyFrame& kf) {
  InstanceUnit& u = unit();
  InstanceZone& z = zone();
  const SkillTemplate& t = *skill->Data;
  // Applied first, so the attack, spell and move of the same frame already run under the new
  // status.
  if (kf.ChangeStatus != nullptr) TakeStatusChange(*kf.ChangeStatus);
  if (kf.Effects != nullptr && !z.CloseQueueEvent()) {
    for (const Ref<LaunchEffect>& effect : *kf.Effects) {
      auto evt = New<UnitEffectEvent>(u.ID(), effect, skill->ID());
      evt->targetId = targetUnit != nullptr ? targetUnit->ID() : 0;
      u.queueEvent(evt);
    }
  }
  // Goes before the frame's own move and blink, so the hits are measured from where the caster
  // stands now.
  if (kf.Attack != nullptr) doHitAttack(kf.Attack);
  if (kf.Spell != nullptr) {
    float startX = u.X();
    float startY = u.Y();
    if (const Ref<Vector2>& pos = param.SpellTargetPos) {
      // With range 8, a caster at (0,0) and a point at (10,0), the point becomes (8,0). Later
      // frames of this skill see the shortened point too.
      if (MathVector::getDistance(u.X(), u.Y(), pos->x, pos->y) > t.AttackRange) {
        // The caller's point itself is pulled in.
        const float angle = MathVector::getDegree(u.X(), u.Y(), pos->x, pos->y);
        float x = u.X();
        float y = u.Y();
        MathVector::movePolar(x, y, angle, t.AttackRange);
        pos->x = x;
        pos->y = y;
      }
      if (!t.IsLaunchBody) {
        startX = pos->x;
        startY = pos->y;
      }
    }
    // The rules may refuse the launch, and after them the unit may by returning null. The spell it
    // returns is the one launched and marked, which need not be the one in the frame.
    if (u.mFormula == nullptr || u.mFormula->TryLaunchSpell(u, kf.Spell)) {
      if (const Ref<LaunchSpell> spell = u.OnReadyLaunchSpell(kf.Spell)) {
        spell->FromSkillID = skill->ID();
        z.unitLaunchSpell(u, spell, startX, startY, param.TargetUnitID, param.SpellTargetPos);
      }
    }
  }
  if (kf.SelfBuff != nullptr) {
    // A yes means the rules added the caster's buffs themselves.
    const bool byRules =
        u.mFormula != nullptr && skill->LaunchSkill != nullptr && u.mFormula->TryAddSelfBuff(u, *skill->LaunchSkill);
    if (!byRules) u.AddBuff(*kf.SelfBuff, &u, skill->LaunchSkill.get(), false);
  }
  if (kf.Move != nullptr) {
    const StartMove& mv = *kf.Move;
    if (u.IsSkillControllableByServer()) {
      const float direction = u.Direction() + mv.Direction;
      float speed = mv.SpeedSEC;
      if (mv.MoveToTarget && targetUnit != nullptr) {
        // Replaces the configured speed with the one that ends beside the target in KeepTimeMS.
        // From x = 0 to a target at x = 10 on the same y with limit 2, the way is 8; over 500 ms
        // that makes 16 per second, converted back to config units.
        const float limit = z.ViewCoordinateValue(mv.LimitToTargetDistance);
        const float d = MathVector::getDistance(u.X(), u.Y(), targetUnit->X(), targetUnit->Y());
        float distance = 0.0f;
        if (Fixed(d, 10000.0f) > Fixed(limit, 10000.0f)) {
          const float px = u.X() <= targetUnit->X() ? targetUnit->X() - limit : targetUnit->X() + limit;
          distance = MathVector::getDistance(u.X(), u.Y(), px, targetUnit->Y());
        }
        const float seconds = static_cast<float>(mv.KeepTimeMS) / 1000.0f;
        // A move without time or way stands still.
        speed = distance == 0.0f || seconds <= 0.0f ? 0.0f : z.ToConfigValue(distance / seconds);
      }
      start_move = u.StartHitMove(this, direction, mv.RotateSpeedSEC, mv.KeepTimeMS, speed, mv.SpeedAdd,
                                  mv.SpeedAcc, mv.IsNoneTouch);
      // The handle may no longer lead to a live move, so flight is set only on one that can still
      // be locked.
      if (const Ref<HitMoveSpeed> move = start_move.Lock()) {
        move->SetFly(this, z.ViewCoordinateValue(mv.ZSpeedSEC), mv.OverrideGravity, z.ViewCoordinateValue(mv.ZLimit));
      }
    }
    // Independent of who controls the caster; the jump is announced only where the zone does not
    // sync height itself.
    if (!z.CloseQueueEvent() && mv.HasFly() && !z.IsSyncZ()) {
      u.queueEvent(New<UnitJumpEvent>(u.ID(), mv.ZSpeedSEC, mv.OverrideGravity, mv.ZLimit));
    }
  }
  if (kf.Blink != nullptr) {
    const BlinkMove& blink = *kf.Blink;
    // Queued before the blink and its forced sync, with the target effect after them, so the
    // events keep the order of what happens.
    if (!z.CloseQueueEvent()) u.queueEvent(New<UnitEffectEvent>(u.ID(), blink.BeginEffect));
    u.moveBlink(blink, param.SpellTargetPos.get(), targetUnit.get());
    u.SendForceSync();
    if (!z.CloseQueueEvent()) u.queueEvent(New<UnitEffectEvent>(u.ID(), blink.TargetEffect));
  }
}

// The first match decides: the action's own shape, then the template's fan, then the single
// target. Only the last one needs a target unit.
void InstanceUnit::StateSkill::doHitAttack(const Ref<AttackProp>& attack) {
  InstanceUnit& u = unit();
  InstanceZone& z = zone();
  const SkillTemplate& t = *skill->Data;
  const float range = u.GetSkillAttackRange(t);
  if (current_action != nullptr && current_action->OverrideAttackShape != nullptr) {
    const UnitActionData::AttackShape& shape = *current_action->OverrideAttackShape;
    Helper::AttackRangeHelper& h = *attack_range;
    // The two enums are matched by number, so their values must stay in step.
    h.Shape = static_cast<Helper::AttackShape>(static_cast<uint8_t>(shape.AShape));
    h.Direction = u.Direction();
    h.ExpectTarget = t.ExpectTarget;
    h.BodySize = h.Distance = z.ViewCoordinateValue(shape.AttackRange);
    h.FanAngle = shape.AttackAngle;
    h.StripWide = z.ViewCoordinateValue(shape.StripWide);
    float x = u.X();
    float y = u.Y();
    // Shifts the centre of the shape along the caster's facing; zero leaves it on the caster.
    if (shape.OffsetRadius != 0.0f) MathVector::movePolar(x, y, u.Direction(), z.ViewCoordinateValue(shape.OffsetRadius));
    auto list = CommonLang::ListObjectPool<InstanceUnit*>::AllocAutoRelease();
    h.GetShapeAttackable(*list, AttackReason::Attack, skill->Data.get(), x, y, x, y, 0);
    // The source is taken only when somebody is hit, so none has to be returned after a miss.
    if (list->Count() > 0) z.unitAttackDirect(u, AttackSource::Get(*skill, attack), *list);
  } else if (t.AttackAngle != 0.0f) {
    z.unitAttackFan(u, AttackSource::Get(*skill, attack), u.Direction(), range, t.AttackAngle, t.ExpectTarget);
  } else if (targetUnit != nullptr && checkTargetRange()) {
    const Ref<AttackSource> source = AttackSource::Get(*skill, attack);
    // A target that may not be hit leaves the source with us.
    if (!z.unitAttackSingle(u, source, targetUnit.get(), t.ExpectTarget)) AttackSource::Put(source);
  }
}

// ---------------------------------------------------------------------
// Moves of the actions

void InstanceUnit::StateSkill::doMoveToTarget(const UnitActionData& action) {
  InstanceUnit& u = unit();
  InstanceZone& z = zone();
  // The flag is set while the caster is still on its way. Once the target is touched within the
  // minimum distance, the next action starts in this tick. If jumpToTarget reports the end, or
  // there is nowhere to go, the flag is cleared and the next action starts one tick later.
  if (isMoveToTarget) {
    if (targetUnit == nullptr ||
        !z.TouchObject2(u, *targetUnit, u.MoveToTargetMinIntervalDistance(action.MoveToTargetMinIntervalDistance))) {
      // With offset 2 and a target at x = 10, a caster at x = 4 heads for 8 and one at x = 15 for
      // 12; y is the target's own.
      const float offset = z.ViewCoordinateValue(action.MoveToTargetMinIntervalDistance);
      float x = 0.0f;
      float y = 0.0f;
      bool found = getTargetPos(x, y);
      if (found && targetUnit != nullptr && targetUnit.get() != &u) {
        // Beside the target, on the caster's side.
        x = u.X() <= targetUnit->X() ? targetUnit->X() - offset : targetUnit->X() + offset;
      }
      if (found) {
        u.faceTo(x, y);
        if (!u.jumpToTarget(x, y, z.ViewCoordinateValue(action.MoveToTargetSpeedSEC), z.UpdateIntervalMS(), false)) {
          return;
        }
      }
      isMoveToTarget = false;
      return;
    }
    isMoveToTarget = false;
    if (u.IntersectObj()) u.ElasticOtherObjects();
  }
  if (nextAction()) sendActionChange();
}

void InstanceUnit::StateSkill::doJumpToTarget(const UnitActionData& action) {
  InstanceUnit& u = unit();
  // An action without length has no arc.
  u.Z(action.TotalTimeMS > 0
          ? MoveHelper::CalulateParabolicHeight(action.JumpToTargetHeightZ, static_cast<float>(action.TotalTimeMS),
                                                static_cast<float>(current_pass_time))
          : 0.0f);
  // Heads for the point fixed when the action began. The speed is 0 for a near target, so the
  // caster then only rises and falls in place.
  u.jumpToTarget(jump_to_target_pos.x, jump_to_target_pos.y, jump_to_target_speed_sec, zone().UpdateIntervalMS(),
                 false);
  u.SendForceSync();
}

void InstanceUnit::StateSkill::doMove() {
  // The unit's physical update steps the move; a move back in its pool
  // has ended.
  const Ref<HitMoveSpeed> move = start_move.Lock();
  if (move == nullptr) {
    start_move = HitMoveHandle();
    return;
  }
  // Passed on at each tick, because a key frame may change the status while the move is running.
  move->IsNoneTouch(IsNoneTouch());
  if (move->IsEnd()) start_move = HitMoveHandle();
}

// Each step covers a full interval, the last one included: 100 ms at 33 ms per tick leaves 67, 34,
// 1 and then -32, which makes four steps.
void InstanceUnit::StateSkill::ChargeTo(float direction, float speedSEC, int32_t intervalMS) {
  if (chargeTimeMS < 1) return;
  InstanceUnit& u = unit();
  float x = u.X();
  float y = u.Y();
  MathVector::movePolar(x, y, direction, MoveHelper::GetDistance(intervalMS, speedSEC));
  u.setPos(x, y);
  chargeTimeMS = CommonLang::WrapSub(chargeTimeMS, intervalMS);
}

void InstanceUnit::StateSkill::doBodyHit(const UnitActionData& action) {
  InstanceUnit& u = unit();
  InstanceZone& z = zone();
  const SkillTemplate& t = *skill->Data;
  // Without a size of its own the action uses the unit's.
  const float r = action.BodyHitSize > 0.0f ? z.ViewCoordinateValue(action.BodyHitSize) : u.BodyHitSize();
  const float sx = body_hited_last_pos.x;
  const float sy = body_hited_last_pos.y;
  const float dx = u.X();
  const float dy = u.Y();
  auto list = CommonLang::ListObjectPool<InstanceUnit*>::AllocAutoRelease();
  // The registry is read afresh at each step, in the zone's unit order.
  for (int32_t i = 0; i < z.AllUnits().Count(); ++i) {
    InstanceUnit* o = z.AllUnits()[i].get();
    // nextAction does not clear body_hited, so a unit already hit is left out in the later actions
    // of this skill as well.
    if (z.IsAttackable(u, o, t.ExpectTarget, AttackReason::Attack, nullptr) &&
        Helper::Collider::Object_HitBody_TouchRoundLine(*o, sx, sy, dx, dy, r) && !body_hited.ContainsKey(o->ID())) {
      list->Add(o);
    }
  }
  if (list->Count() == 0) return;
  // Held through the hits, which may take a unit out of the zone.
  std::vector<Ref<InstanceUnit>> hold;
  hold.reserve(static_cast<size_t>(list->Count()));
  for (InstanceUnit* o : *list) hold.push_back(CommonLang::RefOf(o));
  z.unitAttack(u, AttackSource::Get(*skill, action.BodyHit), *list, t.ExpectTarget);
  // The plain pointers in the list are still valid here because hold keeps the units alive.
  for (InstanceUnit* o : *list) body_hited.Put(o->ID(), CommonLang::RefOf(o));
  // The action ends on its first hit instead of running out its time. The sync is sent even when
  // no further action follows.
  if (action.BodyHitNextAction) {
    if (nextAction()) sendActionChange();
    u.SendForceSync();
  }
}

void InstanceUnit::StateSkill::doBodyBlock() {
  InstanceUnit& u = unit();
  // Only a caster that is being moved, by a start move or by steering, is pushed off others; one
  // standing still is left where it is.
  if (!start_move.IsCurrent() && move_to == nullptr) return;
  if (u.IntersectObj() && u.ElasticOtherObjects()) u.SendForceSync();
}

// ---------------------------------------------------------------------
// Interruption and stop

bool InstanceUnit::StateSkill::CanBlockByNewSkill(const SkillTemplate& sk) const {
  // With an own priority of 5, a skill of priority 6 gets through; another of 5 needs to be a
  // counter or the current action to be cancelable by skills.
  return sk.IsCounter || sk.ActionPriority > skill->Data->ActionPriority || IsCancelableBySkill();
}

bool InstanceUnit::StateSkill::onBlock(State& new_state) { return onBlock(&new_state); }

// Null stands for a plain move and is judged by the move rule. Chanting or done, the skill yields
// to everything before the kind of state is looked at.
bool InstanceUnit::StateSkill::onBlock(State* new_state) {
  InstanceUnit& u = unit();
  bool allowed = false;
  if (IsChanting() || is_done) {
    allowed = true;
  } else if (new_state == nullptr) {
    allowed = IsCancelableByMove();
  } else if (Is<StateDead>(*new_state) || Is<StateStun>(*new_state)) {
    // Death, stun and a hit that gets through restart the combo; giving way to another skill or a
    // move keeps the step.
    skill->ClearActionIndex();
    allowed = true;
  } else if (auto* damage = dynamic_cast<StateDamage*>(new_state)) {
    // While the action cannot be blocked, the damage state is refused and the combo step kept.
    if (!IsNoneBlock()) {
      skill->ClearActionIndex();
      allowed = true;
      const Ref<InstanceUnit> attacker = damage->Attacker();
      const Ref<AttackSource>& source = damage->Source();
      if (attacker != nullptr && source != nullptr && source->FromSkill != nullptr) {
        zone().DamageBlockUnitSkillState(*attacker, u, source->FromSkill->ID, skill->ID());
      }
    }
  } else if (auto* other = dynamic_cast<StateSkill*>(new_state)) {
    allowed = CanBlockByNewSkill(*other->SkillData());
  } else {
    allowed = IsCancelableByMove();
  }
  // Queued for each permission given, so calling onBlock merely to ask also announces an
  // interruption.
  if (allowed && !zone().CloseQueueEvent()) u.queueEvent(New<PlayerSkillBlockEvent>(u.ID(), skill->ID()));
  return allowed;
}

// Setting is_done first opens onBlock for whatever follows. Without a new state, idle is requested
// only if the skill was not done before, since the code that ended it has already asked for idle.
void InstanceUnit::StateSkill::block(const Ref<State>& newState) {
  const bool wasDone = is_done;
  is_done = true;
  if (newState != nullptr) {
    unit().changeState(newState);
  } else if (!wasDone) {
    unit().doSomething();
  }
}

void InstanceUnit::StateSkill::onStop() {
  InstanceUnit& u = unit();
  u.StopSkill(*skill);
  mSkillStoped.Invoke(*this);
  stopStartMove();
  isMoveToTarget = false;
  // Brings a caster stopped in the middle of a jump back to the ground.
  u.Z(0.0f);
  is_done = true;
  // Pairs with skill->Launch in beginLaunch: a stop during the chant has no launch to end.
  if (!IsChanting()) {
    skill->Stop(*this);
    // The caster looks the way it was last steered.
    if (u.IsSkillControllableByServer() && mStopFaceTo != nullptr) {
      // The aim is stored as an offset, so it survives the caster's own moves. Steered from (2,0)
      // to (5,0), it is (3,0), and a stop at (10,0) turns to (13,0).
      u.faceTo(u.X() + mStopFaceTo->x, u.Y() + mStopFaceTo->y);
    }
  }
  if (!zone().CloseQueueEvent()) u.queueEvent(New<PlayerSkillStopEvent>(u.ID(), skill->ID()));
}

// ---------------------------------------------------------------------
// Client steering

void InstanceUnit::StateSkill::setMoveTo(float x, float y) {
  InstanceUnit& u = unit();
  if (!u.IsSkillControllableByServer()) return;
  if (IsControlMoveable()) {
    if (move_to != nullptr) {
      move_to->x = x;
      move_to->y = y;
    } else {
      move_to = New<Vector2>(x, y);
    }
  }
  if (IsControlFaceable()) u.faceTo(x, y);
  // Noted even when the action allows neither moving nor turning, so the wish takes effect at the
  // stop.
  mStopFaceTo = New<Vector2>(x - u.X(), y - u.Y());
}

void InstanceUnit::StateSkill::setMoveTo(const Ref<Vector2>& pos) {
  InstanceUnit& u = unit();
  if (!u.IsSkillControllableByServer()) return;
  // Ends the steering but keeps the last facing wish for onStop.
  if (pos == nullptr) {
    move_to = nullptr;
    return;
  }
  // Shares the caller's point instead of copying it, unlike the overload with coordinates.
  if (IsControlMoveable()) move_to = pos;
  if (IsControlFaceable()) u.faceTo(pos->x, pos->y);
  mStopFaceTo = New<Vector2>(pos->x - u.X(), pos->y - u.Y());
}

void InstanceUnit::StateSkill::doUpdatePosByClient(const UnitUpdatePosAction& act) {
  InstanceUnit& u = unit();
  // The reverse of the test in setMoveTo: a position from the client counts only when the server
  // does not steer the skill.
  if (u.IsSkillControllableByServer()) return;
  u.setPos(act.x, act.y, u.IntersectMap());
  u.faceTo(act.d);
}

}  // namespace CommonAI::Zone::Instance

// Forced moves of a unit: the flight with gravity, the pooled hit move and
// the unit's side of both (start, per-tick update, queries).
#include "zone/units/instance_unit_physical.h"

#include <algorithm>

#include "base/math/math_wrapper.h"
#include "base/time/time_pools.h"
#include "zone/data/config.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/object_range_sensing.h"
#include "zone/space/move_helper.h"
#include "zone/units/instance_unit_states.h"

namespace CommonAI::Zone::Instance {

using CommonLang::Ref;
using Helper::MoveHelper;

namespace {
// The step of the predicted flight time.
constexpr int32_t kFlyPredictStepMS = 10;
}  // namespace

// ---------------------------------------------------------------------
// FallingDown

InstanceUnit::FallingDown::FallingDown(InstanceUnit& u, float zspeed, float zgravity, float zlimit)
    : unit(&u),
      gravity(zgravity == 0.0f ? u.Parent().CFG().GLOBAL_GRAVITY : zgravity),
      z_limit(zlimit),
      z_speed(zspeed),
      mExpectTimeMS(
          MoveHelper::CalculateFlyTimeMS(u.Z(), zspeed, zlimit, gravity, kFlyPredictStepMS)) {}

bool InstanceUnit::FallingDown::Update(int32_t intervalMS) {
  // The height moves with the speed from before this tick's gravity and is held at 0 or above. A
  // flight that starts on the ground with an upward speed therefore rises first and does not end
  // on its first tick.
  unit->Z(std::max(0.0f, unit->Z() + MoveHelper::GetDistance(intervalMS, z_speed)));
  // Height 0 counts as landed; a flight started there without upward speed ends on its first
  // update.
  mIsEnd = unit->Z() <= 0.0f;
  // Above the limit the rise stops; the height itself is not cut back.
  if (z_limit != 0.0f && unit->Z() > z_limit && z_speed > 0.0f) z_speed = 0.0f;
  // Gravity acts after the limit check, so with a positive gravity a rise stopped at the limit
  // turns into a fall in the same tick. A limit of 0 means no limit.
  z_speed -= MoveHelper::GetDistance(intervalMS, gravity);
  return mIsEnd;
}

// ---------------------------------------------------------------------
// HitMoveSpeed

CommonLang::IdleQueue<InstanceUnit::HitMoveSpeed>& InstanceUnit::HitMoveSpeed::pool() {
  // Never destroyed: idle moves hand their countdowns to another pool when
  // they go, and static destruction order across files is not fixed.
  static auto* idle = new CommonLang::IdleQueue<HitMoveSpeed>();
  return *idle;
}

// Gives the countdown back to its own pool, so it can be used again after the move is gone.
InstanceUnit::HitMoveSpeed::~HitMoveSpeed() {
  CommonLang::IntTimeExpirePool::TimePool.Put(hitMoveTime);
}

Ref<InstanceUnit::HitMoveSpeed> InstanceUnit::HitMoveSpeed::Get(
    InstanceUnit& owner, float direction, float rotateSpeedSEC, int32_t expectlTimeMS,
    float moveSpeedSEC, float moveSpeedAdd, float moveSpeedAccPct, bool isNoneTouch) {
  // A pooled move is reused when there is one. The assignments below set its state anew, so
  // nothing from its last use shows through.
  Ref<HitMoveSpeed> ret = pool().TryPop();
  if (ret == nullptr) ret = CommonLang::New<HitMoveSpeed>();
  ret->mPoolMark.LeavePool();
  ret->mOwner = &owner;
  ret->mStartDirection = direction;
  ret->mRotateSpeedSEC = rotateSpeedSEC;
  ret->moveSpeedSEC = moveSpeedSEC;
  ret->mMoveSpeedAdd = moveSpeedAdd;
  // The caller gives a percentage and the move keeps a factor: 50 becomes 0.5.
  ret->mMoveSpeedAcc = moveSpeedAccPct / 100.0f;
  ret->isNoneTouch = isNoneTouch;
  ret->restartTime(expectlTimeMS);
  ret->mIsEnd = false;
  // The previous position starts at the owner's own, so before the first update the move has
  // covered no distance.
  ret->mPrevX = owner.X();
  ret->mPrevY = owner.Y();
  ret->mIsEmpty = false;
  ret->hasFly = nullptr;
  ret->moveTarget.reset();
  ret->moveTargetBody = false;
  ret->moveType = HitMoveType::BySenderPosition;
  return ret;
}

void InstanceUnit::HitMoveSpeed::Put(const Ref<HitMoveSpeed>& moveSpeed) {
  // Entering the pool first ends every handle on this use.
  if (moveSpeed == nullptr || !moveSpeed->mPoolMark.EnterPool()) return;
  // Reset before the push, so an idle move in the pool keeps no owner, target or flight. A second
  // Put() of the same use stops at the mark above and cannot push it twice.
  moveSpeed->Reset();
  pool().Push(moveSpeed);
}

int32_t InstanceUnit::HitMoveSpeed::PoolCount() {
  return pool().Count();
}

void InstanceUnit::HitMoveSpeed::Reset() {
  mOwner = nullptr;
  isNoneTouch = false;
  hasFly = nullptr;
  mStartDirection = 0.0f;
  moveSpeedSEC = 0.0f;
  mMoveSpeedAdd = 0.0f;
  mMoveSpeedAcc = 0.0f;
  mRotateSpeedSEC = 0.0f;
  mTotalTimeMS = 0;
  mIsEnd = false;
  mPrevX = 0.0f;
  mPrevY = 0.0f;
  moveType = HitMoveType::BySenderPosition;
  moveTarget.reset();
  moveTargetBody = false;
  CommonLang::IntTimeExpirePool::TimePool.Put(hitMoveTime);
  // Cleared right after it is handed back, so this move no longer touches a countdown that another
  // user may take. Update() also tells an idle move by this null.
  hitMoveTime = nullptr;
  mIsEmpty = true;
}

void InstanceUnit::HitMoveSpeed::restartTime(int32_t timeMS) {
  // The old countdown goes back before a new one is taken, so a move holds at most one.
  CommonLang::IntTimeExpirePool::TimePool.Put(hitMoveTime);
  hitMoveTime = CommonLang::IntTimeExpirePool::TimePool.Get(timeMS);
  mTotalTimeMS = timeMS;
}

void InstanceUnit::HitMoveSpeed::SetFly(CommonLang::Object* launcher, float moveZSpeed,
                                        float gravity, float zlimit) {
  // Without a vertical speed the move stays on the ground and keeps its time. An idle move has no
  // unit to lift.
  if (moveZSpeed == 0.0f || mOwner == nullptr) return;
  hasFly = mOwner->StartFly(launcher, moveZSpeed, gravity, zlimit);
  // Ground move and flight end together.
  if (hasFly != nullptr) restartTime(hasFly->ExpectTimeMS());
}

void InstanceUnit::HitMoveSpeed::SetMoveTarget(const Ref<CommonLang::IPositionObject>& target,
                                               bool targetBodyBlock, HitMoveType type) {
  // Held weakly, so the move does not keep its target alive; Update() finds out when it is gone.
  moveTarget = target;
  moveTargetBody = targetBodyBlock;
  moveType = type;
}

float InstanceUnit::HitMoveSpeed::ZSpeedSEC() const noexcept {
  return hasFly != nullptr ? hasFly->ZSpeedSEC() : 0.0f;
}

bool InstanceUnit::HitMoveSpeed::Update(int32_t intervalMS) {
  // An idle move has no owner and no countdown: nothing to step.
  if (mOwner == nullptr || hitMoveTime == nullptr) return true;
  if (mRotateSpeedSEC != 0.0f) mOwner->turn(MoveHelper::GetDistance(intervalMS, mRotateSpeedSEC));
  // Saved after the turn and before the step, so the previous position is where this tick began.
  mPrevX = mOwner->X();
  mPrevY = mOwner->Y();
  if (const Ref<CommonLang::IPositionObject> target = moveTarget.lock()) {
    move(intervalMS, *target);
  } else {
    // Without a target, or once it has gone, the move goes on in its start direction.
    move(intervalMS, mStartDirection);
  }
  // The speed changes after the step, so the first tick runs at the speed the move was given.
  MoveHelper::UpdateSpeed(intervalMS, moveSpeedSEC, mMoveSpeedAdd, mMoveSpeedAcc);
  // The time is counted last, so the tick that ends the move still makes its whole step.
  if (hitMoveTime->Update(intervalMS)) {
    mIsEnd = true;
    return true;
  }
  return mIsEnd;
}

void InstanceUnit::HitMoveSpeed::move(int32_t intervalMS, float direction) {
  if (hasFly != nullptr) {
    // A flying unit jumps even when it can be touched; the flag is passed along and does not pick
    // another kind of move.
    mOwner->jumpTo(direction, moveSpeedSEC, intervalMS, isNoneTouch);
  } else if (!isNoneTouch) {
    // On the ground, a move whose speed changes goes by impact, and one of constant speed goes by
    // the blocking move.
    if (mMoveSpeedAdd != 0.0f || mMoveSpeedAcc != 0.0f) {
      mOwner->moveImpact(direction, moveSpeedSEC, intervalMS);
    } else {
      mOwner->moveBlockTo(direction, moveSpeedSEC, intervalMS);
    }
  } else {
    mOwner->jumpTo(direction, moveSpeedSEC, intervalMS, true);
  }
}

void InstanceUnit::HitMoveSpeed::move(int32_t intervalMS,
                                      const CommonLang::IPositionObject& target) {
  InstanceUnit& owner = *mOwner;
  if (moveTargetBody) {
    // One step's length plus the target's radius. Once the target is that near the owner stays put
    // for this tick, but the move goes on and its time still runs.
    const float reach = MoveHelper::GetDistance(intervalMS, moveSpeedSEC) + target.RadiusSize();
    if (owner.RangeSensing().IncludeRange(owner.X(), owner.Y(), reach, target.X(), target.Y())) {
      return;
    }
  }
  float angle;
  float distance;
  if (moveType == HitMoveType::ToSenderCenter) {
    // The angle points from the target to the owner, so the goal lies on the owner's side. With
    // the target at (0, 0), the owner at (10, 0) and a body size of 1, the goal is (1, 0).
    angle = CommonLang::MathAtan2F(owner.Y() - target.Y(), owner.X() - target.X());
    distance = owner.BodyBlockSize();
  } else {
    // The goal lies in front of the target, where the two bodies just meet. A target at (0, 0)
    // facing 0 with radius 1 and an owner of body size 0.5 give (1.5, 0).
    angle = target.Direction();
    distance = target.RadiusSize() + owner.BodyBlockSize();
  }
  const float x = target.X() + CommonLang::MathCosF(angle) * distance;
  const float y = target.Y() + CommonLang::MathSinF(angle) * distance;
  if (hasFly != nullptr) {
    // The same choice between jump, impact and blocking move as for a plain direction, but towards
    // a point.
    owner.jumpToTarget(x, y, moveSpeedSEC, intervalMS, isNoneTouch);
  } else if (!isNoneTouch) {
    if (mMoveSpeedAdd != 0.0f || mMoveSpeedAcc != 0.0f) {
      owner.moveImpactTo(x, y, moveSpeedSEC, intervalMS);
    } else {
      owner.moveBlockTo(x, y, moveSpeedSEC, intervalMS);
    }
  } else {
    owner.jumpToTarget(x, y, moveSpeedSEC, intervalMS, true);
  }
}

// ---------------------------------------------------------------------
// The unit's side

InstanceUnit::HitMoveSlot::~HitMoveSlot() {
  // The slot owns its move, so a unit that goes away returns the move to the pool.
  HitMoveSpeed::Put(mMove);
}

void InstanceUnit::HitMoveSlot::Replace(Ref<HitMoveSpeed> move) {
  // The new move is in place before the old one is put back, so the slot does not point at a move
  // that is already being reset.
  Ref<HitMoveSpeed> old = std::move(mMove);
  mMove = std::move(move);
  HitMoveSpeed::Put(old);
}

Ref<InstanceUnit::FallingDown> InstanceUnit::StartFly(CommonLang::Object*, float speedZ,
                                                      float gravity, float zlimit) {
  // Replaces any flight still running. The launcher is not used.
  mCurrentFallingDown = CommonLang::New<FallingDown>(*this, speedZ, gravity, zlimit);
  return mCurrentFallingDown;
}

InstanceUnit::HitMoveHandle InstanceUnit::StartHitMove(CommonLang::Object*, float direction,
                                                       float rotateSpeedSEC, int32_t expectlTimeMS,
                                                       float moveSpeedSEC, float moveSpeedAdd,
                                                       float moveSpeedAcc, bool isNoneTouch) {
  // The running move is stopped and pooled before the next is taken, so the same object may come
  // straight back for the new move.
  if (HitMoveSpeed* running = mCurrentStartMove.Get()) running->Stop();
  mCurrentStartMove.Replace(nullptr);
  Ref<HitMoveSpeed> move = HitMoveSpeed::Get(*this, direction, rotateSpeedSEC, expectlTimeMS,
                                             moveSpeedSEC, moveSpeedAdd, moveSpeedAcc, isNoneTouch);
  // Made before the local reference is moved into the slot, which would leave it empty.
  HitMoveHandle handle(move);
  mCurrentStartMove.Replace(std::move(move));
  return handle;
}

void InstanceUnit::updatePhysical() {
  const int32_t intervalMS = Parent().UpdateIntervalMS();
  if (mCurrentFallingDown != nullptr) {
    // Held locally: a landing may start the next flight.
    const Ref<FallingDown> fly = mCurrentFallingDown;
    // The flight is cleared only if it is still the current one; otherwise a flight started during
    // the update would be lost.
    if (fly->Update(intervalMS) && mCurrentFallingDown == fly) mCurrentFallingDown = nullptr;
  }
  if (mCurrentStartMove.Get() != nullptr) {
    const Ref<HitMoveSpeed> move = mCurrentStartMove.Held();
    // The slot is cleared only while it still holds this move, so a newer one stays in place.
    if (move->Update(intervalMS) && mCurrentStartMove.Get() == move.get()) {
      mCurrentStartMove.Replace(nullptr);
    }
  }
}

bool InstanceUnit::IsFallingDown() const {
  // An ended flight may still be held for a moment, so its end flag counts as well.
  return mCurrentFallingDown != nullptr && !mCurrentFallingDown->IsEnd();
}

bool InstanceUnit::IsPhysicalMove() const {
  const HitMoveSpeed* move = mCurrentStartMove.Get();
  return move != nullptr && !move->IsEnd();
}

bool InstanceUnit::IsDamageFallingDown() const {
  // The cast gives null when there is no current state or it is of another kind, so both cases
  // answer false.
  const auto* damage = dynamic_cast<const StateDamage*>(current_state.get());
  return damage != nullptr && damage->IsFallingDown();
}

}  // namespace CommonAI::Zone::Instance

#pragma once

// Forced physical moves of a unit: a vertical flight with gravity
// (FallingDown) and a pooled knock-back or dash along the ground
// (HitMoveSpeed). The unit's physical update advances both once per tick
// before its state machine runs.
//
// Threading: a flight and a hit move in use belong to their unit's zone
// thread. The hit-move pool is process-wide and safe from any thread; a
// move's PoolMark tells a holder's HitMoveHandle whether the move still
// serves it.

#include <cstdint>

#include "base/lang/object.h"
#include "base/math/i_vector2.h"
#include "base/time/idle_queue.h"
#include "base/time/pool_handle.h"
#include "base/time/time_expire.h"
#include "zone/data/attack_prop.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

class InstanceUnit::FallingDown : public CommonLang::Object {
 public:
  // REQUIRES: `unit` outlives the flight's use.
  // A gravity of 0 takes the zone config's GLOBAL_GRAVITY. ExpectTimeMS is
  // the same flight simulated from the unit's current height in 10 ms steps.
  FallingDown(InstanceUnit& unit, float zspeed, float zgravity, float zlimit);

  // One step: moves the unit's height, stops the rise above the limit and
  // lets gravity act on the speed. True once landed.
  bool Update(int32_t intervalMS);

  InstanceUnit& Unit() const noexcept { return *unit; }
  // Downward acceleration, height units per second per second.
  float Gravity() const noexcept { return gravity; }
  // The height at which the rise stops; 0 for none.
  float ZLimit() const noexcept { return z_limit; }
  // Vertical speed per second, positive upward.
  float ZSpeedSEC() const noexcept { return z_speed; }
  bool IsEnd() const noexcept { return mIsEnd; }
  int32_t ExpectTimeMS() const noexcept { return mExpectTimeMS; }

 private:
  InstanceUnit* unit;
  float gravity;
  float z_limit;
  float z_speed;
  bool mIsEnd = false;
  int32_t mExpectTimeMS = 0;
};

class InstanceUnit::HitMoveSpeed : public CommonLang::Object {
 public:
  using HitMoveType = AttackProp::HitMoveType;

  // Public for the pool's allocation only; use Get.
  HitMoveSpeed() = default;
  // Gives the countdown back to its pool.
  ~HitMoveSpeed() override;
  HitMoveSpeed(const HitMoveSpeed&) = delete;
  HitMoveSpeed& operator=(const HitMoveSpeed&) = delete;

  // Takes an idle move from the pool (or makes one) and fills it in:
  // `moveSpeedAccPct` / 100 is the relative acceleration, a countdown of
  // `expectlTimeMS`, the owner's position as the previous one, no flight
  // and no target.
  static CommonLang::Ref<HitMoveSpeed> Get(InstanceUnit& owner, float direction,
                                           float rotateSpeedSEC, int32_t expectlTimeMS,
                                           float moveSpeedSEC, float moveSpeedAdd,
                                           float moveSpeedAccPct, bool isNoneTouch);
  // Resets the move and queues it as idle; every handle on it stops
  // reaching it. Ignores null and a move that already is idle.
  static void Put(const CommonLang::Ref<HitMoveSpeed>& moveSpeed);
  // Returns the number of idle moves.
  static int32_t PoolCount();

  // Clears every field and gives the countdown back to its pool.
  void Reset();
  // Nothing when `moveZSpeed` is 0; otherwise starts the owner's flight
  // and lasts as long as the flight is expected to.
  void SetFly(CommonLang::Object* launcher, float moveZSpeed, float gravity, float zlimit);
  // Moves toward `target` from now on (kept weakly: a target that is gone
  // leaves the move to its own direction). With `targetBodyBlock` no step
  // is taken once the owner is within one step plus the target's radius.
  void SetMoveTarget(const CommonLang::Ref<CommonLang::IPositionObject>& target,
                     bool targetBodyBlock, HitMoveType moveType);
  // Ends the move at its next step.
  void Stop() noexcept { mIsEnd = true; }
  // One step: turn, move, speed change, countdown. True when the move is
  // over.
  bool Update(int32_t intervalMS);

  InstanceUnit* Owner() const noexcept { return mOwner; }
  float StartDirection() const noexcept { return mStartDirection; }
  float MoveSpeedSEC() const noexcept { return moveSpeedSEC; }
  float MoveSpeedAdd() const noexcept { return mMoveSpeedAdd; }
  // Relative acceleration per second (percent / 100).
  float MoveSpeedAcc() const noexcept { return mMoveSpeedAcc; }
  float RotateSpeedSEC() const noexcept { return mRotateSpeedSEC; }
  bool IsFly() const noexcept { return hasFly != nullptr; }
  // The flight's vertical speed; 0 without one.
  float ZSpeedSEC() const noexcept;
  const CommonLang::Ref<FallingDown>& Fly() const noexcept { return hasFly; }
  // The target, or null (none set, or gone).
  CommonLang::Ref<CommonLang::IPositionObject> MoveTarget() const { return moveTarget.lock(); }
  bool MoveTargetBody() const noexcept { return moveTargetBody; }
  HitMoveType MoveType() const noexcept { return moveType; }
  bool IsNoneTouch() const noexcept { return isNoneTouch; }
  void IsNoneTouch(bool value) noexcept { isNoneTouch = value; }
  bool IsEmpty() const noexcept { return mIsEmpty; }
  float PrevX() const noexcept { return mPrevX; }
  float PrevY() const noexcept { return mPrevY; }
  int32_t TotalTimeMS() const noexcept { return mTotalTimeMS; }
  bool IsEnd() const noexcept { return mIsEnd; }

  const CommonLang::PoolMark& PoolState() const noexcept { return mPoolMark; }

 private:
  void move(int32_t intervalMS, float direction);
  void move(int32_t intervalMS, const CommonLang::IPositionObject& target);
  void restartTime(int32_t timeMS);

  static CommonLang::IdleQueue<HitMoveSpeed>& pool();

  InstanceUnit* mOwner = nullptr;
  float mStartDirection = 0.0f;
  float mMoveSpeedAdd = 0.0f;
  float mMoveSpeedAcc = 0.0f;
  float mRotateSpeedSEC = 0.0f;
  float moveSpeedSEC = 0.0f;
  CommonLang::Ref<CommonLang::TimeExpire<int32_t>> hitMoveTime;
  CommonLang::Ref<FallingDown> hasFly;
  CommonLang::WeakRef<CommonLang::IPositionObject> moveTarget;
  bool moveTargetBody = false;
  HitMoveType moveType = HitMoveType::BySenderPosition;
  bool isNoneTouch = false;
  bool mIsEmpty = true;
  float mPrevX = 0.0f;
  float mPrevY = 0.0f;
  int32_t mTotalTimeMS = 0;
  bool mIsEnd = false;
  CommonLang::PoolMark mPoolMark;
};

}  // namespace CommonAI::Zone::Instance

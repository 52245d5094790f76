#pragma once

// MoveAI: walks one unit towards a target, one zone tick per Update. It
// plans a grid path with the zone, walks its way points with the unit's
// blocked moves, holds for a while when stuck, side-steps around a
// blocking object or along a blocking wall, and, when no path exists,
// walks straight at the target and re-plans from slightly jittered points
// each time the hold ends.
//
// The target is a point, or a zone object followed while it lives (a
// target that is gone reads as none, and Update then holds).
// Determinism: the random draws (holds, side-steps, jittered re-plans)
// come from the unit's and the zone's random sources in a fixed order.
// Ownership: the unit (through its moving state) owns its MoveAI and
// outlives it; the hold timer is lent by the int-timer pool and goes back
// when the MoveAI is destroyed. Threading: the zone's thread.

#include <cstdint>
#include <memory>

#include "base/containers/hash_map.h"
#include "base/lang/object.h"
#include "base/math/i_vector2.h"
#include "base/math/t_vector2.h"
#include "base/time/time_expire.h"
#include "zone/instance/move_result.h"
#include "zone/space/astar_manhattan.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone::Instance {

class MoveAI : public CommonLang::Object {
 public:
  // A target point.
  class TMoveTarget final : public CommonLang::IPositionObject {
   public:
    TMoveTarget() = default;
    TMoveTarget(float x_, float y_) : x(x_), y(y_) {}
    float X() const override { return x; }
    float Y() const override { return y; }
    float Direction() const override { return 0.0f; }
    float RadiusSize() const override { return 0.0f; }

    float x = 0.0f;
    float y = 0.0f;
  };

  // The side-step around a blocking object.
  class MoveTurnPosObject {
   public:
    explicit MoveTurnPosObject(InstanceUnit& owner) : mOwner(&owner) {}

    InstanceUnit& Owner() const noexcept { return *mOwner; }
    // The object being bypassed, or null (also once it is gone).
    InstanceZoneObject* Touched() const;
    // True while idle.
    bool IsEnd() const noexcept { return mIsEnd; }
    // The current side-step point.
    float TargetX = 0.0f;
    float TargetY = 0.0f;
    // Not read by the side-step.
    bool FaceTo = false;
    // The point the unit wanted to reach when the side-step started.
    const CommonLang::TVector2& TargetPos() const noexcept { return mTargetPos; }
    // The objects bypassed in this side-step.
    int32_t TouchCount() const noexcept { return touched_list.Count(); }

    // Starts a side-step around `touched` on the way to (targetX, targetY).
    // A null `touched` leaves the side-step idle.
    void Start(float targetX, float targetY, InstanceZoneObject* touched);
    // Picks the side-step point beside the touched object nearer the
    // target point (one draw).
    void TurnNearBypass();
    // Picks a side-step point at a random angle to one side (three draws).
    void TurnRandomBypass();
    // One step towards the side-step point; `result` is the move's result.
    // Returns whether the side-step ended.
    bool move(float speedSEC, int32_t intervalMS, MoveBlockResult& result);
    void Stop() noexcept { mIsEnd = true; }
    // The side-step point beside `obj` nearer the target point, without
    // the random term.
    CommonLang::TVector2 GetNearTurnPos(const InstanceZoneObject& obj) const;

   private:
    void setTouched(InstanceZoneObject* obj);

    InstanceUnit* mOwner;
    CommonLang::WeakRef<InstanceZoneObject> mTouched;
    bool mIsEnd = true;
    CommonLang::TVector2 mTargetPos;
    CommonLang::HashMap<uint32_t, InstanceZoneObject*> touched_list;
  };

  // The side-step along a blocking wall: about one terrain cell sideways.
  class MoveTurnPosMapBlock {
   public:
    explicit MoveTurnPosMapBlock(InstanceUnit& owner) : mOwner(&owner) {}

    InstanceUnit& Owner() const noexcept { return *mOwner; }
    bool IsEnd() const noexcept { return mIsEnd; }
    // The side-step point.
    float tx = 0.0f;
    float ty = 0.0f;

    // Starts a side-step across the main direction to (target_x,
    // target_y) (one draw).
    void Start(float target_x, float target_y);
    // One impact step towards the side-step point; `result` takes its
    // flags unchanged, with no object. Returns whether the side-step ended.
    bool move(float speedSEC, int32_t intervalMS, MoveBlockResult& result);
    void Stop() noexcept { mIsEnd = true; }

   private:
    InstanceUnit* mOwner;
    bool mIsEnd = true;
  };

  // A negative `holdTimeMS` takes the configured hold time.
  MoveAI(InstanceUnit& owner, bool overrideActionStatus, int32_t holdTimeMS = -1);
  MoveAI(const MoveAI&) = delete;
  MoveAI& operator=(const MoveAI&) = delete;
  // Returns the hold timer to its pool.
  ~MoveAI() override;

  InstanceUnit& Owner() const noexcept { return *unit; }
  // The target, or null.
  const CommonLang::IPositionObject* Target() const;
  // The target's position; 0 without a target.
  float TargetX() const;
  float TargetY() const;
  bool IsTurnLR() const noexcept { return turnLR != nullptr; }
  MoveTurnPosObject& TurnLR() noexcept { return *turnLR; }
  MoveTurnPosMapBlock& TurnMap() noexcept { return *turnMap; }
  // The way point being walked, or null when walking straight.
  Helper::AstarManhattan::MWayPoint* NextPath() const noexcept { return next_path.get(); }
  // The hold timer.
  const CommonLang::TimeExpire<int32_t>& HoldTime() const noexcept { return *holdTime; }
  bool IsPaused() const noexcept { return mPause; }
  int32_t HoldTimeMS() const noexcept { return hold_time; }
  int32_t HoldMinTimeMS() const noexcept { return hold_min_time; }
  int32_t HoldMaxTimeMS() const noexcept { return hold_max_time; }

  // Not read here.
  bool IsBypass = false;
  // The last plan found no path.
  bool IsNoWay = false;
  // With no path, re-plan from jittered points each time the hold ends.
  bool IsNoWayAutoFindNear = true;

  // Plans a path to the point (a null object target changes nothing);
  // a failed plan holds for the hold time and sets IsNoWay. Ends a pause.
  void FindPath(float x, float y);
  void FindPath(const TMoveTarget& target);
  void FindPath(const CommonLang::Ref<InstanceZoneObject>& target);
  // Drops the path, ends both side-steps and the hold, and pauses.
  void Pause();
  // Holds for `timeMS`; below 1, for a random time from the lower hold
  // bound (included) to the upper (excluded).
  void Hold(int32_t timeMS);
  // Whether the target is a unit within the owner's guard range with no
  // terrain on the line between them.
  bool IsDirectLookTarget();
  // One step.
  MoveBlockResult Update();

 private:
  // Plans from the owner's position to the target.
  void planPath();
  // When a side-step has bypassed objects before, holds instead on an
  // even draw; returns whether it held.
  bool randomHold();

  InstanceUnit* unit;
  InstanceZone* zone;
  std::unique_ptr<MoveTurnPosObject> turnLR;
  std::unique_ptr<MoveTurnPosMapBlock> turnMap;
  CommonLang::Ref<Helper::AstarManhattan::MWayPoint> next_path;
  CommonLang::Ref<CommonLang::TimeExpire<int32_t>> holdTime;
  bool mPause = true;
  bool mOverrideActionStatus;
  int32_t hold_time;
  int32_t hold_max_time;
  int32_t hold_min_time;
  // The target: a point, or an object while it lives.
  bool mHasTarget = false;
  bool mTargetIsObject = false;
  TMoveTarget mTargetPoint;
  CommonLang::WeakRef<InstanceZoneObject> mTargetObject;
};

}  // namespace CommonAI::Zone::Instance

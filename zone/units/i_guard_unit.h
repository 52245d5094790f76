#pragma once

// IGuardUnit: a unit kind that guards a post and takes guard orders from
// scripts and the scene.

#include <cstdint>

#include "zone/zone_fwd.h"

namespace CommonAI::Zone::Helper {
enum class AttackReason : uint8_t;
}

namespace CommonAI::Zone::Instance {

class ZoneWayPoint;

class IGuardUnit {
 public:
  virtual ~IGuardUnit() = default;

  // Advances along the way-point chain from `start` (null: none).
  virtual void AttackTo(ZoneWayPoint* start) = 0;
  // Sets the post the unit guards and returns to.
  virtual void SetOrginPosition(float x, float y) = 0;
  // Walks the way-point chain from `start`, pausing at each point for a
  // time between the two hold times.
  virtual void PatrolWith(ZoneWayPoint* start, int32_t holdMinTimeMS, int32_t holdMaxTimeMS) = 0;
  // Chases and attacks `target` (may be null); whether a chase was asked for.
  virtual bool FollowAndAttack(InstanceUnit* target, Helper::AttackReason reason) = 0;
  // Follows and protects `vip` (may be null).
  virtual void GuardUnit(InstanceUnit* vip) = 0;
};

}  // namespace CommonAI::Zone::Instance

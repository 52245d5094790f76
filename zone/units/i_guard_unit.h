#pragma once

// IGuardUnit: a unit kind that guards a post and takes guard orders from
// scripts and the scene.

#include "zone/zone_fwd.h"

namespace CommonAI::Zone::Instance {

class ZoneWayPoint;

class IGuardUnit {
 public:
  virtual ~IGuardUnit() = default;

  // Advances along the way-point chain from `start` (null: none).
  virtual void AttackTo(ZoneWayPoint* start) = 0;
  // Sets the post the unit guards and returns to.
  virtual void SetOrginPosition(float x, float y) = 0;
};

}  // namespace CommonAI::Zone::Instance

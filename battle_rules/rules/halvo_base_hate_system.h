#pragma once

// HalvoBaseHateSystem: the common base of the game units' targeting. The
// owner keeps the units of its own side and of the other sides; requests
// name a camp and a target type and get one unit, several, or none. The
// choice by formation slot belongs to the derived kinds.
//
// Threading: belongs to the thread that steps the owner's zone.

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "zone/units/hate_system.h"

namespace HalvoCommon {

class HalvoUnit;

class HalvoBaseHateSystem : public CommonAI::Zone::Instance::HateSystem {
 public:
  explicit HalvoBaseHateSystem(CommonAI::Zone::Instance::InstanceUnit& owner);
  ~HalvoBaseHateSystem() override;

  // The owner when it is a game unit.
  HalvoUnit* Unit() const noexcept { return unit; }

  // A unit of force 2 is ignored; others join the list of their side once.
  virtual void AddUnit(HalvoUnit& other);
  virtual void RemoveUnit(HalvoUnit& other);
  // Some unit of the friends list can be a friendly target.
  bool HasAliveAllianceUnit() const;

 protected:
  HalvoUnit* unit = nullptr;
};

}  // namespace HalvoCommon

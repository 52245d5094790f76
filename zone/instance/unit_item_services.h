#pragma once

// IUnitItemServices: what items and summons ask of a unit beyond the unit
// operations the unit class offers so far: whether it is a player, taking
// an item object, a timed pick, being killed by a life timer and taking
// over a chosen target. A unit kind that supports these implements the
// interface; a unit without it is no player, takes no item, starts no
// pick, is not killed and keeps its target.
//
// Threading: called on the thread that steps the unit's zone.

#include <cstdint>
#include <functional>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone {
class UnitHitEvent;
}

namespace CommonAI::Zone::Instance {

class IUnitItemServices {
 public:
  // Called with the picking unit and the item when a timed pick completes.
  using OnPickDone = std::function<void(InstanceUnit& unit, InstanceZoneObject& item)>;

  virtual ~IUnitItemServices() = default;

  virtual bool IsPlayer() const = 0;
  // Tries to take `item`; on success `removeItem` says whether the item
  // should leave the zone. On failure `removeItem` is false.
  virtual bool doGotInstanceItem(InstanceItem& item, bool& removeItem) = 0;
  // Starts picking `item` for `timeMS`; `done` runs when it completes.
  virtual void startPickProgressObject(InstanceZoneObject& item, int32_t timeMS, OnPickDone done,
                                       const CommonLang::Str& status) = 0;
  // `killer` and `hitMessage` may be null.
  virtual void kill(InstanceUnit* killer, bool sendHit, UnitHitEvent* hitMessage) = 0;
  // Makes `target` (may be null) the unit's chosen target.
  virtual void targetUnit(InstanceUnit* target) = 0;
};

// The services of `unit`, or null when its kind offers none.
IUnitItemServices* UnitItemServices(InstanceUnit& unit);

}  // namespace CommonAI::Zone::Instance

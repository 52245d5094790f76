#pragma once

// IUnitZoneCallbacks: what the zone asks of a unit when the unit reports
// to it (death, activation, rebirth, items, buffs) and when it launches a
// spell, beyond what the unit class offers so far. A unit kind that has
// these rules also derives from this interface; every answer defaults to
// doing nothing, and a unit without the interface has no money, drops
// nothing and keeps its state when it dies.
//
// When the units' own rules land, these become their members and the zone
// calls them directly.
//
// Threading: called on the thread that steps the unit's zone.

#include <cstdint>

#include "zone/units/instance_unit.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone {
class ItemTemplate;
}

namespace CommonAI::Zone::Instance {

class IUnitZoneCallbacks {
 public:
  virtual ~IUnitZoneCallbacks() = default;

  // Records the kill, stops colliding, clears buffs, cool-downs and AI.
  virtual void doDead(InstanceUnit* /*attacker*/) {}
  // Rolls the drop table with the zone's generator and adds the drops for
  // `force`, the unit as their creator.
  virtual void deadDropItems(uint8_t /*force*/) {}
  virtual int32_t CurrentMoney() const { return 0; }
  // A change reports the difference through cb_unitGotMoneyCallBack.
  virtual void CurrentMoney(int32_t /*value*/) {}
  virtual void onLaunchSpell(InstanceSpell& /*spell*/) {}

  // The unit's own handlers of the same meaning.
  virtual void callback_onDead(InstanceZone& /*zone*/, InstanceUnit* /*attacker*/) {}
  virtual void callback_onActivated(InstanceZone& /*zone*/) {}
  virtual void callback_onRebirth(InstanceZone& /*zone*/) {}
  virtual void callback_onGotInventoryItem(InstanceZone& /*zone*/, ItemTemplate& /*item*/) {}
  virtual void callback_onLostInventoryItem(InstanceZone& /*zone*/, ItemTemplate& /*item*/) {}
  virtual void callback_onGotInstanceItem(InstanceZone& /*zone*/, InstanceItem& /*item*/) {}
  virtual void callback_onUseItem(InstanceZone& /*zone*/, ItemTemplate& /*item*/,
                                  InstanceUnit* /*item_creater*/) {}
  virtual void callback_onGotBuff(InstanceZone& /*zone*/, InstanceUnit::BuffState& /*buff*/) {}
};

// The callbacks of `unit`, or null when its kind offers none.
inline IUnitZoneCallbacks* UnitZoneCallbacks(InstanceUnit& unit) {
  return dynamic_cast<IUnitZoneCallbacks*>(&unit);
}

}  // namespace CommonAI::Zone::Instance

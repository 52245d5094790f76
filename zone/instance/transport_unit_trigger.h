#pragma once

// TransportUnitTrigger: moves the units that enter its region to another
// flag. Units moved into a region are marked as inside it already, so the
// destination neither reports them entering nor sends them back.
//
// The destination is resolved by whoever builds the scene (SetNext, from
// NextPositionName); without one the trigger listens to nothing.
//
// Threading: none; used on the zone's thread.

#include "base/lang/str.h"
#include "zone/data/unit_info.h"
#include "zone/instance/ability.h"

namespace CommonAI::Zone {
class LaunchEffect;
namespace ZoneEditor {
class UnitTransportAbilityData;
}
}  // namespace CommonAI::Zone

namespace CommonAI::Zone::Instance {

class InstanceFlag;
class ZoneRegion;

class TransportUnitTrigger : public Ability {
 public:
  TransportUnitTrigger(InstanceZone& zone, const CommonLang::Str& name);
  // A trigger named after the record, with its destination name, accept
  // fields and effect.
  static CommonLang::Ref<TransportUnitTrigger> CreateTrigger(
      InstanceZone& zone, const ZoneEditor::UnitTransportAbilityData& data);

  CommonLang::Str Name;
  CommonLang::Str NextPositionName;
  UnitInfo::UnitType AcceptUnitType = UnitInfo::UnitType::TYPE_PLAYER;
  bool AcceptUnitTypeForAll = false;
  uint8_t AcceptForce = 0;
  bool AcceptForceForAll = false;
  CommonLang::Ref<LaunchEffect> TransportEffect;

  // The destination flag; set before bindToRegion. Not owned: flags live
  // as long as their zone.
  InstanceFlag* Next() const noexcept { return mNext; }
  void SetNext(InstanceFlag* next) noexcept { mNext = next; }
  ZoneRegion* Owner() const noexcept { return mOwner; }

  // Records the region; listens to its enters when a destination is set.
  // REQUIRES: this trigger is held by a Ref.
  void bindToRegion(ZoneRegion& region);
  // Whether the unit's type and force are accepted.
  bool Select(const InstanceUnit& unit) const;
  // Moves an accepted unit to the destination.
  void onUnitEnter(ZoneRegion& region, InstanceUnit& unit);

 private:
  InstanceFlag* mNext = nullptr;
  ZoneRegion* mOwner = nullptr;
};

}  // namespace CommonAI::Zone::Instance

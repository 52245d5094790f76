/*
 * Listens for units entering a region and sets those of an accepted type and force down at the
 * destination flag. CreateTrigger copies just the destination's name, so SetNext has to supply the
 * flag before bindToRegion, which otherwise adds no listener.
 */
#include "zone/instance/transport_unit_trigger.h"

#include "zone/editor/transport_ability_data.h"
#include "zone/instance/instance_zone.h"
#include "zone/instance/zone_region.h"
#include "zone/messages/zone_events.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

using CommonLang::Ref;

TransportUnitTrigger::TransportUnitTrigger(InstanceZone& zone, const CommonLang::Str& name)
    : Ability(zone), Name(name) {}

Ref<TransportUnitTrigger> TransportUnitTrigger::CreateTrigger(
    InstanceZone& zone, const ZoneEditor::UnitTransportAbilityData& data) {
  auto t = CommonLang::New<TransportUnitTrigger>(zone, data.Name);
  t->NextPositionName = data.NextPosition;
  t->AcceptUnitType = data.AcceptUnitType;
  t->AcceptUnitTypeForAll = data.AcceptUnitTypeForAll;
  t->AcceptForce = data.AcceptForce;
  t->AcceptForceForAll = data.AcceptForceForAll;
  t->TransportEffect = data.TransportEffect;
  return t;
}

void TransportUnitTrigger::bindToRegion(ZoneRegion& region) {
  mOwner = &region;
  if (mNext == nullptr) return;
  // The region's handler holds the trigger weakly, so the listener neither keeps it alive nor
  // calls it once it is gone.
  const CommonLang::WeakRef<TransportUnitTrigger> self = CommonLang::RefOf(this);
  region.AddOnUnitEnter([self](ZoneRegion& r, InstanceUnit& unit) {
    if (const Ref<TransportUnitTrigger> t = self.lock()) t->onUnitEnter(r, unit);
  });
}

// Both tests must pass unless their ForAll flag is set: with AcceptForce 2 and AcceptForceForAll
// false, a unit of force 3 is refused even when its type matches.
bool TransportUnitTrigger::Select(const InstanceUnit& unit) const {
  if (!AcceptUnitTypeForAll) {
    // A unit without a template has no type to accept.
    if (unit.Info() == nullptr || unit.Info()->UType != AcceptUnitType) return false;
  }
  if (AcceptForceForAll) return true;
  return unit.Force() == AcceptForce;
}

void TransportUnitTrigger::onUnitEnter(ZoneRegion& region, InstanceUnit& unit) {
  if (!Select(unit) || mNext == nullptr) return;
  // The effect takes the position of the region being left, not that of the destination.
  if (TransportEffect != nullptr)
    Zone().queueEvent(
        CommonLang::New<AddEffectEvent>(region.X(), region.Y(), region.Direction(), TransportEffect));
  // The units' own transport and behaviour reset are not built yet: a
  // plain move stands in for them.
  unit.setPos(mNext->X(), mNext->Y());
  // A destination that is not a region has no record of units inside, so the move alone is enough.
  if (auto* next = dynamic_cast<ZoneRegion*>(mNext)) next->addInRegionViewed(unit);
}

}  // namespace CommonAI::Zone::Instance

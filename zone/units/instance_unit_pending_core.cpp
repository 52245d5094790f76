// Placeholder bodies of the unit core until it is built; deleted then.
#include "zone/instance/instance_zone.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

CommonLang::Ref<SyncObjectInfo> InstanceUnit::GenSyncInfo(bool) { return nullptr; }
bool InstanceUnit::CanWhiplashDeadBody() const { return false; }
// Stores the value only; no event or sync mark goes with the change.
void InstanceUnit::CurrentMoney(int32_t value) { mMoney = value; }
void InstanceUnit::syncFields(uint32_t) {}
// Already does real work: each event the unit queues goes to its zone together with the unit. The
// unit must therefore have a parent zone before anything is queued.
void InstanceUnit::queueEvent(CommonLang::Ref<ObjectEvent> evt) {
  Parent().queueObjectEvent(*this, std::move(evt));
}
bool InstanceUnit::GenSyncState(SyncPosEvent::UnitState&) { return false; }
void InstanceUnit::doActivated() {}
void InstanceUnit::BindUnitEvent(int32_t) {}
bool InstanceUnit::has_buff(int32_t) const { return false; }
int32_t InstanceUnit::LaunchSkillCount(int32_t) const { return 0; }
// Lets every hit through, whatever the attacker or the source.
bool InstanceUnit::doHitAttack(InstanceUnit&, Formula::AttackSource&) { return true; }
void InstanceUnit::doDead(InstanceUnit*) {}
void InstanceUnit::deadDropItems(uint8_t) {}
void InstanceUnit::kill(InstanceUnit*, bool, UnitHitEvent*) {}
bool InstanceUnit::doGotInstanceItem(InstanceItem&, bool& removeItem) {
  removeItem = false;
  return false;
}
void InstanceUnit::onUpdate() {}
void InstanceUnit::onAdded() {}
void InstanceUnit::onRemoved() {}
// Passes on to the base class, so that the base's own disposal still runs for units.
void InstanceUnit::Disposing() { InstanceZoneObject::Disposing(); }

}  // namespace CommonAI::Zone::Instance

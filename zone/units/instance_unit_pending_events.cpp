// Placeholder bodies of the unit events and hooks until they are built;
// deleted then.
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

void InstanceUnit::callback_onActivated(InstanceZone&) {}
void InstanceUnit::callback_onAttack(InstanceZone&, InstanceUnit*, int64_t, Formula::AttackSource*) {}
void InstanceUnit::callback_onDamage(InstanceZone&, InstanceUnit*, int64_t, Formula::AttackSource*) {}
void InstanceUnit::callback_onDead(InstanceZone&, InstanceUnit*) {}
void InstanceUnit::callback_onRebirth(InstanceZone&) {}
void InstanceUnit::callback_onGotInstanceItem(InstanceZone&, InstanceItem&) {}
void InstanceUnit::callback_onGotInventoryItem(InstanceZone&, ItemTemplate&) {}
void InstanceUnit::callback_onLostInventoryItem(InstanceZone&, ItemTemplate&) {}
void InstanceUnit::callback_onUseItem(InstanceZone&, ItemTemplate&, InstanceUnit*) {}
void InstanceUnit::callback_onGotBuff(InstanceZone&, BuffState&) {}
void InstanceUnit::doAction(ObjectAction&) {}
void InstanceUnit::onLaunchSpell(InstanceSpell&) {}
void InstanceUnit::onNewStateBeginChange(State*, CommonLang::Ref<State>&) {}
void InstanceUnit::onStateChanged(State*, State*) {}
void InstanceUnit::onResetAI() {}

}  // namespace CommonAI::Zone::Instance

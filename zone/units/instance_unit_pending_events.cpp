// Placeholder bodies of the unit hooks until they are built; deleted then.
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

void InstanceUnit::doAction(ObjectAction&) {}
void InstanceUnit::onLaunchSpell(InstanceSpell&) {}
void InstanceUnit::onNewStateBeginChange(State*, CommonLang::Ref<State>&) {}
void InstanceUnit::onStateChanged(State*, State*) {}
void InstanceUnit::onResetAI() {}

}  // namespace CommonAI::Zone::Instance

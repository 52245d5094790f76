// Until the subscriptions exist these starter kinds subscribe to nothing
// and do nothing.
#include "zone/triggers/trigger_kinds.h"
#include "zone/triggers/unit_actions.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

void SceneInitialized::Listen(EventTriggerAdapter&, const EventArguments&) {}
void BindingUnitDamaged::Listen(EventTriggerAdapter&, const EventArguments&) {}
void UnitAddBuffAction::DoAction(EventTriggerAdapter&, const EventArguments&) {}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

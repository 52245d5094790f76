#include "zone/triggers/kind_registration.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

// No unit-control and NPC actions yet.
void RegisterUnitControlKinds(CommonLang::CodeModule&) {}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

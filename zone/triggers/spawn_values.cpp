#include "zone/triggers/kind_registration.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

// No spawn-trigger values yet.
void RegisterSpawnValueKinds(CommonLang::CodeModule&) {}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

#include "zone/triggers/kind_registration.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

// No client and camera actions yet.
void RegisterClientActionKinds(CommonLang::CodeModule&) {}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

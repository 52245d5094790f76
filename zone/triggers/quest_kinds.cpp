#include "zone/triggers/kind_registration.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

// No quest actions, triggers and values yet.
void RegisterQuestKinds(CommonLang::CodeModule&) {}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

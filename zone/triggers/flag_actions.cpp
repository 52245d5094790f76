#include "zone/triggers/kind_registration.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

// No flag, region, area and item actions yet.
void RegisterFlagActionKinds(CommonLang::CodeModule&) {}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

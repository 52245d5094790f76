#pragma once

// Entering the event-script kinds into the type registry, family by
// family (each function lives with its family).

#include "base/binding/type_registry.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

void RegisterStringKinds(CommonLang::CodeModule& module);
void RegisterIntegerKinds(CommonLang::CodeModule& module);
void RegisterRealKinds(CommonLang::CodeModule& module);
void RegisterBooleanKinds(CommonLang::CodeModule& module);
void RegisterUnitKinds(CommonLang::CodeModule& module);
void RegisterItemKinds(CommonLang::CodeModule& module);
void RegisterFlagKinds(CommonLang::CodeModule& module);
void RegisterPositionKinds(CommonLang::CodeModule& module);
void RegisterItemTemplateKinds(CommonLang::CodeModule& module);
void RegisterBuffTemplateKinds(CommonLang::CodeModule& module);
void RegisterSkillTemplateKinds(CommonLang::CodeModule& module);
void RegisterSpellTemplateKinds(CommonLang::CodeModule& module);
void RegisterFieldKinds(CommonLang::CodeModule& module);

// All of the above, IEditorValue first.
void RegisterValueKinds(CommonLang::CodeModule& module);

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

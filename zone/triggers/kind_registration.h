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
void RegisterConditionKinds(CommonLang::CodeModule& module);
void RegisterVariableKinds(CommonLang::CodeModule& module);
void RegisterTriggerKinds(CommonLang::CodeModule& module);
void RegisterFlowActionKinds(CommonLang::CodeModule& module);
void RegisterClientActionKinds(CommonLang::CodeModule& module);
void RegisterFlagActionKinds(CommonLang::CodeModule& module);
void RegisterUnitActionKinds(CommonLang::CodeModule& module);
void RegisterUnitControlKinds(CommonLang::CodeModule& module);
void RegisterSpawnValueKinds(CommonLang::CodeModule& module);
void RegisterQuestKinds(CommonLang::CodeModule& module);

// The value kinds above, IEditorValue first.
void RegisterValueKinds(CommonLang::CodeModule& module);
// Every kind of the language: values, then conditions, triggers, actions
// and local variables.
void RegisterScriptKinds(CommonLang::CodeModule& module);

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

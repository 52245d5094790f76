/*
 * Fills a code module with the event-script kinds, one call per family. RegisterScriptKinds covers
 * the whole language and starts with RegisterValueKinds, so a caller needs only one of the two.
 */
#include "zone/triggers/kind_registration.h"

#include "zone/triggers/abstract_value.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

void RegisterValueKinds(CommonLang::CodeModule& module) {
  module.Add<IEditorValue>();
  RegisterStringKinds(module);
  RegisterIntegerKinds(module);
  RegisterRealKinds(module);
  RegisterBooleanKinds(module);
  RegisterUnitKinds(module);
  RegisterItemKinds(module);
  RegisterFlagKinds(module);
  RegisterPositionKinds(module);
  RegisterItemTemplateKinds(module);
  RegisterBuffTemplateKinds(module);
  RegisterSkillTemplateKinds(module);
  RegisterSpellTemplateKinds(module);
  RegisterFieldKinds(module);
}

void RegisterScriptKinds(CommonLang::CodeModule& module) {
  RegisterValueKinds(module);
  RegisterConditionKinds(module);
  RegisterVariableKinds(module);
  RegisterTriggerKinds(module);
  RegisterFlowActionKinds(module);
  RegisterClientActionKinds(module);
  RegisterFlagActionKinds(module);
  RegisterUnitActionKinds(module);
  RegisterUnitControlKinds(module);
  RegisterSpawnValueKinds(module);
  // The quest family brings values of its own, such as GetQuestField, so a module filled through
  // RegisterValueKinds alone lacks them.
  RegisterQuestKinds(module);
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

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

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

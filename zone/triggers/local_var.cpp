/*
 * Describes the abstract base of script local variables, with Key as its one described field.
 */
#include "zone/triggers/local_var.h"

#include "base/binding/desc_attributes.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

CL_ABSTRACT_TYPE(LocalVar, "CommonAI.Zone.ZoneEditor.EventTrigger.LocalVar") {
  t.Attr<CommonLang::DescAttribute>("临时变量");
  CL_FIELDS(t, Key);
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

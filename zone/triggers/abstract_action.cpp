/*
 * Defines the reflected type of AbstractAction: its full class name and its Chinese label.
 */
#include "zone/triggers/abstract_action.h"

#include "base/binding/desc_attributes.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

CL_ABSTRACT_TYPE(AbstractAction, "CommonAI.Zone.ZoneEditor.EventTrigger.AbstractAction") {
  t.Attr<CommonLang::DescAttribute>("动作");
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

/*
 * Defines the reflected type of AbstractTrigger, with its full class name and trigger label.
 */
#include "zone/triggers/abstract_trigger.h"

#include "base/binding/desc_attributes.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

CL_ABSTRACT_TYPE(AbstractTrigger, "CommonAI.Zone.ZoneEditor.EventTrigger.AbstractTrigger") {
  t.Attr<CommonLang::DescAttribute>("触发事件");
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

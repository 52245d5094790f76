/*
 * Defines the reflected type of AbstractCondition, giving the full class name and the label for
 * conditions.
 */
#include "zone/triggers/abstract_condition.h"

#include "base/binding/desc_attributes.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

CL_ABSTRACT_TYPE(AbstractCondition, "CommonAI.Zone.ZoneEditor.EventTrigger.AbstractCondition") {
  t.Attr<CommonLang::DescAttribute>("条件");
}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

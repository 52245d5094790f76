/*
 * Defines the reflected type of IEditorValue, an interface without attributes.
 */
#include "zone/triggers/abstract_value.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

CL_INTERFACE_TYPE(IEditorValue, "CommonAI.Zone.ZoneEditor.EventTrigger.IEditorValue") {}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

/*
 * Gives the script-data interface its reflected full name, with no members described.
 */
#include "zone/triggers/i_event_data_node.h"

namespace CommonAI::Zone::ZoneEditor::EventTrigger {

CL_INTERFACE_TYPE(IEventDataNode, "CommonAI.Zone.ZoneEditor.EventTrigger.IEventDataNode") {}

}  // namespace CommonAI::Zone::ZoneEditor::EventTrigger

/*
 * Registers ITemplateData with reflection as an interface, listing no members.
 */
#include "zone/data/template_data.h"

namespace CommonAI::Zone {

CL_INTERFACE_TYPE(ITemplateData, "CommonAI.Zone.ITemplateData") {}

}  // namespace CommonAI::Zone

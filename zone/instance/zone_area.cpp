#include "zone/instance/zone_area.h"

namespace CommonAI::Zone::Instance {

void ZoneArea::do_onUnitEnter(InstanceZoneObject&) {}

void ZoneArea::do_onUnitLeave(InstanceZoneObject&) {}

}  // namespace CommonAI::Zone::Instance

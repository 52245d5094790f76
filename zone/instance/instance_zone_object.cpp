#include "zone/instance/instance_zone_object.h"

#include "zone/instance/instance_zone.h"

namespace CommonAI::Zone::Instance {

InstanceZoneObject::InstanceZoneObject(InstanceZone& zone, bool is_static_block)
    : IsStaticBlockable(is_static_block), mZone(&zone), mParentRandom(zone.RandomN()) {}

TemplateManager* InstanceZoneObject::Templates() const {
  return mZone->Templates();
}

}  // namespace CommonAI::Zone::Instance

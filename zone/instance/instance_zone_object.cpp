#include "zone/instance/instance_zone_object.h"

#include "zone/instance/instance_zone.h"
#include "zone/space/object_aoi_status.h"

namespace CommonAI::Zone::Instance {

InstanceZoneObject::InstanceZoneObject(InstanceZone& zone, bool is_static_block)
    : IsStaticBlockable(is_static_block), mZone(&zone), mParentRandom(zone.RandomN()) {}

InstanceZoneObject::~InstanceZoneObject() {
  if (mAoiStatus != nullptr) mAoiStatus->detach(*this);
}

void InstanceZoneObject::setAoiStatus(ObjectAoiStatus* aoi) {
  if (aoi == mAoiStatus) return;
  if (mAoiStatus != nullptr) mAoiStatus->RemoveObject(*this);
  if (aoi != nullptr) aoi->AddObject(*this);
}

TemplateManager* InstanceZoneObject::Templates() const {
  return mZone->Templates();
}

}  // namespace CommonAI::Zone::Instance

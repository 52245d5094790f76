#include "zone/instance/instance_item.h"

namespace CommonAI::Zone::Instance {

InstanceItem::InstanceItem(InstanceZone& zone, CommonLang::Ref<ItemTemplate> item,
                           const CommonLang::Str& name, uint8_t force, InstanceUnit* creater)
    : InstanceZoneObject(zone, false),
      mName(name.IsNull() ? CommonLang::Str::Empty() : name),
      mData(std::move(item)),
      mItemCreater(creater),
      mForce(force) {}

}  // namespace CommonAI::Zone::Instance

// Placeholder bodies of what the unit core calls into before the skill,
// buff, inventory and damage rules exist: the least answers.
#include "zone/instance/instance_zone.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

bool InstanceUnit::doGotInstanceItem(InstanceItem&, bool& removeItem) {
  removeItem = false;
  return false;
}
void InstanceUnit::AddItemToEmptyInventory(const CommonLang::Ref<ItemTemplate>&, int32_t) {}
void InstanceUnit::InitBagSlots() {}

}  // namespace CommonAI::Zone::Instance

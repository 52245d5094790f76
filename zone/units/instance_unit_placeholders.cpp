// Placeholder bodies of what the unit core calls into before the skill,
// buff, trigger, inventory and damage rules exist: the least answers.
#include "zone/instance/instance_zone.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

bool InstanceUnit::has_buff(int32_t) const { return false; }
int32_t InstanceUnit::LaunchSkillCount(int32_t) const { return 0; }
bool InstanceUnit::doGotInstanceItem(InstanceItem&, bool& removeItem) {
  removeItem = false;
  return false;
}
bool InstanceUnit::IsNoneSkill() const { return true; }
void InstanceUnit::ChangeSkillActionSpeedRate(float) {}
void InstanceUnit::AddItemToEmptyInventory(const CommonLang::Ref<ItemTemplate>&, int32_t) {}
CommonLang::Ref<CommonLang::Array<ClientStruct::UnitBuffStatus>> InstanceUnit::GetCurrentBuffStatus()
    const {
  return CommonLang::New<CommonLang::Array<ClientStruct::UnitBuffStatus>>(0);
}
void InstanceUnit::InitBagSlots() {}
void InstanceUnit::InitSkills(const CommonLang::Ref<LaunchSkill>&,
                              const std::vector<CommonLang::Ref<LaunchSkill>>&) {}
void InstanceUnit::addTrigger(const CommonLang::Ref<LaunchTrigger>&) {}
void InstanceUnit::updateSkills() {}
void InstanceUnit::updateBuffs() {}
void InstanceUnit::clearSkills() {}
CommonLang::Ref<ObjectEvent> InstanceUnit::GetSyncSkillActives() { return nullptr; }

}  // namespace CommonAI::Zone::Instance

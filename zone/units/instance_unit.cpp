#include "zone/units/instance_unit.h"

#include "zone/data/unit_info.h"

namespace CommonAI::Zone::Instance {

InstanceUnit::InstanceUnit(InstanceZone& zone, CommonLang::Ref<UnitInfo> info,
                           const CommonLang::Str& name, uint8_t force, int32_t level,
                           bool is_static_block)
    : InstanceZoneObject(zone, is_static_block),
      mInfo(std::move(info)),
      mName(name.IsNullOrEmpty() ? CommonLang::Str::Empty() : name),
      mForce(force),
      mLevel(level) {
  if (mInfo != nullptr) {
    mCurrentMoveSpeedSEC = mInfo->MoveSpeedSEC;
    mGuardRange = mInfo->GuardRange;
  }
}

CommonLang::Ref<SyncObjectInfo> InstanceUnit::GenSyncInfo(bool) {
  return nullptr;
}

bool InstanceUnit::has_buff(int32_t) const {
  return false;
}

int32_t InstanceUnit::LaunchSkillCount(int32_t) const {
  return 0;
}

InstanceUnit::BuffState::BuffState(CommonLang::Ref<BuffTemplate> data, InstanceUnit& unit,
                                   InstanceUnit* sender, uint8_t overlay_level, bool equip)
    : mData(std::move(data)),
      mOwner(&unit),
      sender(sender != nullptr ? CommonLang::RefOf(sender) : nullptr),
      overlay_level(overlay_level),
      mIsEquip(equip) {}

}  // namespace CommonAI::Zone::Instance

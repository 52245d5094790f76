#include "zone/units/instance_unit.h"

#include "zone/data/unit_info.h"

namespace CommonAI::Zone::Instance {

InstanceUnit::InstanceUnit(CreateKey, InstanceZone& zone, const CommonLang::Ref<UnitInfo>& info,
                           const CommonLang::Str& name, uint8_t force, int32_t level,
                           bool is_static_block)
    : InstanceZoneObject(zone, is_static_block),
      mInfo(info->CloneUnitInfo()),
      mName(name.IsNullOrEmpty() ? CommonLang::Str::Empty() : name),
      mForce(force),
      mLevel(level) {
  mCurrentMoveSpeedSEC = mInfo->MoveSpeedSEC;
  mGuardRange = mInfo->GuardRange;
  mMaxHP = mCurrentHP = mInfo->HealthPoint;
  mMaxMP = mCurrentMP = mInfo->ManaPoint;
}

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

InstanceUnit::~InstanceUnit() = default;

void InstanceUnit::InitUnit() {}

InstanceUnit::BuffState::BuffState(CommonLang::Ref<BuffTemplate> data, InstanceUnit& unit,
                                   InstanceUnit* sender, uint8_t overlay_level, bool equip)
    : mData(std::move(data)),
      mOwner(&unit),
      sender(sender != nullptr ? CommonLang::RefOf(sender) : nullptr),
      overlay_level(overlay_level),
      mIsEquip(equip) {}

}  // namespace CommonAI::Zone::Instance

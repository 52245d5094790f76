#pragma once

// InstancePet: a unit that follows its master (unit type TYPE_PET). Its
// summoner is its master. The master is a back link: it reads as null once
// that unit is gone.

#include "zone/units/i_summoned_unit.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

class InstancePet : public InstanceUnit, public ISummonedUnit {
 public:
  InstancePet(CreateKey key, InstanceZone& zone, const CommonLang::Ref<UnitInfo>& info,
              const CommonLang::Str& name, uint8_t force, int32_t level)
      : InstanceUnit(key, zone, info, name, force, level) {}

  CommonLang::Ref<InstanceUnit> SummonerUnit() const override { return Master(); }
  void SummonerUnit(InstanceUnit* value) override { Master(value); }

  virtual CommonLang::Ref<InstanceUnit> Master() const { return mMaster.lock(); }
  // REQUIRES: `value` is null or held by a Ref.
  virtual void Master(InstanceUnit* value) {
    mMaster = value != nullptr ? CommonLang::RefOf(value) : nullptr;
  }

 private:
  CommonLang::WeakRef<InstanceUnit> mMaster;
};

}  // namespace CommonAI::Zone::Instance

#pragma once

// InstanceSummon: a guard that another unit summoned (unit type
// TYPE_SUMMON). The summoner is a back link: it reads as null once that
// unit is gone.

#include "zone/units/i_summoned_unit.h"
#include "zone/units/instance_guard.h"

namespace CommonAI::Zone::Instance {

class InstanceSummon : public InstanceGuard, public ISummonedUnit {
 public:
  InstanceSummon(CreateKey key, InstanceZone& zone, const CommonLang::Ref<UnitInfo>& info,
                 const CommonLang::Str& name, uint8_t force, int32_t level)
      : InstanceGuard(key, zone, info, name, force, level) {}

  CommonLang::Ref<InstanceUnit> SummonerUnit() const override { return mSummonerUnit.lock(); }
  void SummonerUnit(InstanceUnit* value) override {
    mSummonerUnit = value != nullptr ? CommonLang::RefOf(value) : nullptr;
  }

 private:
  CommonLang::WeakRef<InstanceUnit> mSummonerUnit;
};

}  // namespace CommonAI::Zone::Instance

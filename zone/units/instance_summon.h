#pragma once

// InstanceSummon: a guard that another unit summoned (unit type
// TYPE_SUMMON). It fights with the guard AI and dies on its own tick once
// its template's lifetime has passed or its summoner is dead. One added
// without a summoner lives out its lifetime. The summoner is a back link:
// it reads as null once that unit is gone.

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

 protected:
  void onUpdate() override;

 private:
  CommonLang::WeakRef<InstanceUnit> mSummonerUnit;
};

}  // namespace CommonAI::Zone::Instance

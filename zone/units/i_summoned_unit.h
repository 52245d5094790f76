#pragma once

// ISummonedUnit: a unit kind that can have a summoner. The zone sets the
// summoner when it adds the unit for one.

#include "base/lang/object.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone::Instance {

class ISummonedUnit {
 public:
  virtual ~ISummonedUnit() = default;

  // The unit that summoned this one; null when none did or it is gone.
  virtual CommonLang::Ref<InstanceUnit> SummonerUnit() const = 0;
  // REQUIRES: `value` is null or held by a Ref.
  virtual void SummonerUnit(InstanceUnit* value) = 0;
};

}  // namespace CommonAI::Zone::Instance

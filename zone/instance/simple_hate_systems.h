#pragma once

// The engine's two hate systems. SimpleHateSystem is the base list as it
// is; SimpleDistanceHateSystem puts nearer targets first.

#include "zone/units/hate_system.h"

namespace CommonAI::Zone::Instance {

class SimpleHateSystem : public HateSystem {
 public:
  explicit SimpleHateSystem(InstanceUnit& owner) : HateSystem(owner) {}
};

class SimpleDistanceHateSystem : public HateSystem {
 public:
  explicit SimpleDistanceHateSystem(InstanceUnit& owner) : HateSystem(owner) {}

  // x's squared distance to the owner minus y's, in f32, truncated toward
  // zero: squared distances less than 1 apart compare equal.
  int64_t Compare(const HateInfo& x, const HateInfo& y) const override;
  // Sorts by distance, then answers as the base list does.
  CommonLang::Ref<InstanceUnit> GetHated() override;
};

}  // namespace CommonAI::Zone::Instance

#pragma once

// What a unit dealt and took: one record per unit, made by the unit's
// CreateUnitStatistic. A logged hit is booked twice, on the unit that took
// it and on the unit that dealt it. Amounts are s64 (negative for cure).
//
// Threading: the zone's thread only.

#include <cstdint>

#include "base/lang/object.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone::Instance {

class IUnitStatistic : public CommonLang::Object {
 public:
  explicit IUnitStatistic(InstanceUnit& owner) : mOwner(&owner) {}
  ~IUnitStatistic() override = default;

  InstanceUnit& Owner() const noexcept { return *mOwner; }

  virtual int32_t DeadCount() const = 0;

  // Books `v` as taken by the owner from `attacker`'s owner, then as dealt
  // by `attacker`'s owner to this owner.
  void LogDamage(IUnitStatistic& attacker, int64_t v);

 protected:
  virtual void onDamage(InstanceUnit& attacker, int64_t reduceHP) = 0;
  virtual void onAttack(InstanceUnit& target, int64_t reduceHP) = 0;

 private:
  InstanceUnit* mOwner;
};

// The ordinary record. The damage rules add the kill and damage totals.
class UnitStatistic : public IUnitStatistic {
 public:
  using IUnitStatistic::IUnitStatistic;

  int32_t DeadCount() const override { return m_DeadCount; }

 protected:
  void onDamage(InstanceUnit& attacker, int64_t reduceHP) override;
  void onAttack(InstanceUnit& target, int64_t reduceHP) override;

  int32_t m_DeadCount = 0;
};

}  // namespace CommonAI::Zone::Instance

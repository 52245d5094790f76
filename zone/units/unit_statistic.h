#pragma once

// What a unit dealt and took: one record per unit, made by the unit's
// CreateUnitStatistic. A logged hit is booked twice, on the unit that took
// it and on the unit that dealt it; a death likewise, as a death of the
// owner and a kill of the killer. Amounts are s64 (negative for cure), so
// large damage never turns into healing.
//
// Threading: the zone's thread only.

#include <cstdint>
#include <map>

#include "base/lang/object.h"
#include "zone/data/unit_info.h"
#include "zone/zone_fwd.h"

namespace CommonAI::Zone {
class UnitStatisticData;
class ItemTemplate;
}  // namespace CommonAI::Zone

namespace CommonAI::Zone::Instance {

class IUnitStatistic : public CommonLang::Object {
 public:
  explicit IUnitStatistic(InstanceUnit& owner) : mOwner(&owner) {}
  ~IUnitStatistic() override = default;

  InstanceUnit& Owner() const noexcept { return *mOwner; }

  // A new record of the totals with the owner's id.
  virtual CommonLang::Ref<UnitStatisticData> ToUnitStatisticData() const;
  virtual int32_t DeadCount() const = 0;
  virtual int32_t KillPlayerCount() const = 0;
  virtual int32_t KillUnitCount() const = 0;
  virtual int64_t SelfDamage() const = 0;
  virtual int64_t TotalDamage() const = 0;
  virtual int64_t PlayerDamage() const = 0;
  virtual int64_t TotalHealing() const = 0;
  virtual int64_t PlayerHealing() const = 0;
  // Kills of units of that template type.
  virtual int32_t GetKillUnitCount(UnitInfo::UnitType type) const = 0;

  // Books `v` as taken by the owner from `attacker`'s owner, then as dealt
  // by `attacker`'s owner to this owner.
  void LogDamage(IUnitStatistic& attacker, int64_t v);
  // Books the owner's death, then `attacker`'s owner's kill.
  void LogDead(IUnitStatistic& attacker);
  void LogUseItem(ItemTemplate& item);

 protected:
  // Lets a record pass an attack on to another owner's record.
  static void PassAttack(IUnitStatistic& to, InstanceUnit& target, int64_t reduceHP) {
    to.onAttack(target, reduceHP);
  }

  virtual void onDead(InstanceUnit& killer) = 0;
  virtual void onKill(InstanceUnit& target) = 0;
  virtual void onDamage(InstanceUnit& attacker, int64_t reduceHP) = 0;
  virtual void onAttack(InstanceUnit& target, int64_t reduceHP) = 0;
  virtual void onUseItem(ItemTemplate& item) = 0;

 private:
  InstanceUnit* mOwner;
};

// The ordinary record: counts and sums, all 0 at first.
class UnitStatistic : public IUnitStatistic {
 public:
  using IUnitStatistic::IUnitStatistic;

  int32_t DeadCount() const override { return m_DeadCount; }
  int32_t KillPlayerCount() const override { return m_KillPlayerCount; }
  int32_t KillUnitCount() const override { return m_KillUnitCount; }
  int64_t SelfDamage() const override { return m_SelfDamage; }
  int64_t TotalDamage() const override { return m_TotalDamage; }
  int64_t PlayerDamage() const override { return m_PlayerDamage; }
  // Cures count as a positive sum.
  int64_t TotalHealing() const override { return m_TotalHealing; }
  int64_t PlayerHealing() const override { return m_PlayerHealing; }
  int32_t GetKillUnitCount(UnitInfo::UnitType type) const override;

 protected:
  void onDead(InstanceUnit& killer) override;
  void onKill(InstanceUnit& target) override;
  void onDamage(InstanceUnit& attacker, int64_t reduceHP) override;
  void onAttack(InstanceUnit& target, int64_t reduceHP) override;
  void onUseItem(ItemTemplate& item) override;

  int32_t m_DeadCount = 0;
  int32_t m_KillPlayerCount = 0;
  int32_t m_KillUnitCount = 0;
  int64_t m_SelfDamage = 0;
  int64_t m_TotalDamage = 0;
  int64_t m_PlayerDamage = 0;
  int64_t m_TotalHealing = 0;
  int64_t m_PlayerHealing = 0;
  std::map<UnitInfo::UnitType, int32_t> m_KillUnitCountMap;
};

}  // namespace CommonAI::Zone::Instance

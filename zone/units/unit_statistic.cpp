/*
 * Books damage, cures and deaths on the records of both units involved and copies the totals into
 * a message. The public Log calls are made on the record of the unit that was hit or died; they
 * call that record's own hook first, then the matching hook of the attacker's record, each time
 * passing the other side's owner. The hooks are virtual, so a derived record can change what is
 * booked without touching this pairing.
 */
#include "zone/units/unit_statistic.h"

#include "base/lang/numeric.h"
#include "zone/messages/client_actions.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

using CommonLang::WrapAdd;
using CommonLang::WrapSub;

// Reads through the virtual getters, so a derived record reports its own figures. The result is a
// snapshot that later hits don't alter; the kills per unit type are not part of it.
CommonLang::Ref<UnitStatisticData> IUnitStatistic::ToUnitStatisticData() const {
  auto d = CommonLang::New<UnitStatisticData>();
  d->ObjectID = Owner().ID();
  d->DeadCount = DeadCount();
  d->KillUnitCount = KillUnitCount();
  d->KillPlayerCount = KillPlayerCount();
  d->SelfDamage = SelfDamage();
  d->TotalDamage = TotalDamage();
  d->PlayerDamage = PlayerDamage();
  d->TotalHealing = TotalHealing();
  d->PlayerHealing = PlayerHealing();
  return d;
}

// With v = 30, the owner's SelfDamage and the attacker's TotalDamage both grow by 30, and so does
// the attacker's PlayerDamage if the owner is a player. When a unit hurts itself, both hooks run
// on the same record.
void IUnitStatistic::LogDamage(IUnitStatistic& attacker, int64_t v) {
  onDamage(attacker.Owner(), v);
  attacker.onAttack(Owner(), v);
}

void IUnitStatistic::LogDead(IUnitStatistic& attacker) {
  onDead(attacker.Owner());
  attacker.onKill(Owner());
}

void IUnitStatistic::LogUseItem(ItemTemplate& item) { onUseItem(item); }

// Looks up with find rather than [], so asking about a type with no kills yet adds no entry to the
// map.
int32_t UnitStatistic::GetKillUnitCount(UnitInfo::UnitType type) const {
  const auto it = m_KillUnitCountMap.find(type);
  return it != m_KillUnitCountMap.end() ? it->second : 0;
}

void UnitStatistic::onDead(InstanceUnit&) { m_DeadCount = WrapAdd(m_DeadCount, 1); }

// A killed player counts in both totals: two monsters and one player give 3 unit kills and 1
// player kill.
void UnitStatistic::onKill(InstanceUnit& target) {
  m_KillUnitCount = WrapAdd(m_KillUnitCount, 1);
  if (target.IsPlayer()) m_KillPlayerCount = WrapAdd(m_KillPlayerCount, 1);
  // A target without Info still counts in the total above, so the counts per type can add up to
  // less than it. The first kill of a type creates its entry at 0.
  if (target.Info() != nullptr) {
    int32_t& n = m_KillUnitCountMap[target.Info()->UType];
    n = WrapAdd(n, 1);
  }
}

// Cures are skipped here; they are booked on the healer's record alone, by onAttack.
void UnitStatistic::onDamage(InstanceUnit&, int64_t reduceHP) {
  if (reduceHP > 0) m_SelfDamage = WrapAdd(m_SelfDamage, reduceHP);
}

void UnitStatistic::onAttack(InstanceUnit& target, int64_t reduceHP) {
  // An amount of 0 also lands here and changes nothing. For a cure of 20, reduceHP is -20, and
  // subtracting it adds 20.
  if (reduceHP < 1) {
    // Cures are negative: healing adds up as a positive sum.
    m_TotalHealing = WrapSub(m_TotalHealing, reduceHP);
    if (target.IsPlayer()) m_PlayerHealing = WrapSub(m_PlayerHealing, reduceHP);
  } else {
    m_TotalDamage = WrapAdd(m_TotalDamage, reduceHP);
    if (target.IsPlayer()) m_PlayerDamage = WrapAdd(m_PlayerDamage, reduceHP);
  }
}

// The ordinary record keeps nothing about items; the empty body satisfies the pure virtual hook
// and leaves it to derived records to override.
void UnitStatistic::onUseItem(ItemTemplate&) {}

}  // namespace CommonAI::Zone::Instance

#include "zone/units/unit_statistic.h"

namespace CommonAI::Zone::Instance {

void IUnitStatistic::LogDamage(IUnitStatistic& attacker, int64_t v) {
  onDamage(attacker.Owner(), v);
  attacker.onAttack(Owner(), v);
}

void UnitStatistic::onDamage(InstanceUnit&, int64_t) {}
void UnitStatistic::onAttack(InstanceUnit&, int64_t) {}

}  // namespace CommonAI::Zone::Instance

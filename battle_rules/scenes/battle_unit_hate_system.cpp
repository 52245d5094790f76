#include "battle_rules/scenes/battle_unit_hate_system.h"

#include "base/lang/numeric.h"
#include "battle_rules/scenes/normal_battle_unit.h"
#include "battle_rules/scenes/ten_thousandths.h"

namespace HalvoCommon {

int32_t BattleUnitHateSystem::DistanceKey(float distance) const {
  // Truncated, where the common chooser rounds; kept for result parity.
  return ToTenThousandths(distance);
}

NormalBattleUnit* BattleUnitHateSystem::BattleUnit() const {
  return dynamic_cast<NormalBattleUnit*>(&Owner());
}

}  // namespace HalvoCommon

#include "battle_rules/scenes/battle_unit_hate_system.h"

#include "base/lang/numeric.h"
#include "battle_rules/scenes/normal_battle_unit.h"

namespace HalvoCommon {

int32_t BattleUnitHateSystem::DistanceKey(float distance) const {
  // Truncated, where the common chooser rounds; kept for result parity.
  return CommonLang::TruncToS32(static_cast<double>(distance * 10000.0f + 0.5f));
}

NormalBattleUnit* BattleUnitHateSystem::BattleUnit() const {
  return dynamic_cast<NormalBattleUnit*>(&Owner());
}

}  // namespace HalvoCommon

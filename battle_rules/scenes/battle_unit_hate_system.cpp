#include "battle_rules/scenes/battle_unit_hate_system.h"

#include <limits>

#include "base/lang/numeric.h"
#include "base/math/c_math.h"
#include "battle_rules/rules/halvo_unit.h"

namespace HalvoCommon {

using CommonLang::Ref;

Ref<HalvoUnit> BattleUnitHateSystem::ComDis(UnitList& listUnit, TargetType tarType,
                                            bool canRepeated) {
  int32_t best = -1;
  if (listUnit.Count() == 1) {
    best = 0;
  } else if ((tarType == TargetType::Nearest || tarType == TargetType::Farest) &&
             listUnit.Count() > 0) {
    const bool nearest = tarType == TargetType::Nearest;
    const float ox = Owner().X();
    const float oy = Owner().Y();
    int32_t bestKey =
        nearest ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
    for (int32_t i = 0; i < listUnit.Count(); ++i) {
      const HalvoUnit& c = *listUnit[i];
      const float d = CommonLang::CMath::getDistance(ox, oy, c.X(), c.Y());
      // Truncated, where the common chooser rounds; kept for result parity.
      const int32_t key = CommonLang::TruncToS32(static_cast<double>(d * 10000.0f + 0.5f));
      if (nearest ? key < bestKey : key > bestKey) {
        bestKey = key;
        best = i;
      }
    }
  }
  if (best < 0) return nullptr;
  Ref<HalvoUnit> pick = listUnit[best];
  if (!canRepeated) listUnit.RemoveAt(best);
  return pick;
}

}  // namespace HalvoCommon

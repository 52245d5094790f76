#pragma once

// GameFormationStatistic: what one formation's units did in a battle, by
// formation index: damage dealt, damage taken and healing. Every battle
// end hands one per side to the finish callback; a verification run turns
// them into the server's unit records; scripts read and build them too.
//
// Iteration follows insertion order (HashMap). Plain values, not
// synchronised: one thread at a time, and none shares it once handed over.

#include <cstdint>

#include "base/containers/hash_map.h"
#include "base/lang/object.h"

namespace HalvoCommon {
class HalvoUnitReport;
}

class GameFormationStatistic : public CommonLang::Object {
 public:
  enum class StatisticFieldEnum : uint8_t {
    TotalDamage = 0,        // damage dealt
    TotalHittedDamage = 1,  // damage taken
    TotalCure = 2,          // healing done
  };
  using UnitStatistic = CommonLang::HashMap<StatisticFieldEnum, int64_t>;
  using AllStatistics = CommonLang::HashMap<int32_t, CommonLang::Ref<UnitStatistic>>;

  GameFormationStatistic() = default;

  // REQUIRES: never null.
  CommonLang::Ref<AllStatistics> allStatistics = CommonLang::New<AllStatistics>();

  // Adds the report's three totals under its index, unless the index has
  // a statistic already.
  void AddUnitStatistic(const HalvoCommon::HalvoUnitReport& unitReport);
  // Stores `statistic` under `index` iff the index has none: the first of
  // two reports of one index wins. Throws ArgumentNullException for null.
  void AddUnitStatistic(int32_t index, CommonLang::Ref<UnitStatistic> statistic);
  // Adds `field` (a StatisticFieldEnum value) with `value` to the index's
  // statistic, made empty when the index has none. Throws
  // DuplicateKeyException when the index has that field already, and
  // ArgumentOutOfRangeException for a field outside the enumeration's
  // 8 bits.
  void AppendStatistic(int32_t index, int32_t field, int64_t value);
  // A copy that shares no map with this one.
  CommonLang::Ref<GameFormationStatistic> Clone() const;
  // Empties allStatistics.
  void Dispose();
};

/*
 * Collects per-unit battle totals under formation indices, either as a whole report, where the
 * first one for an index stays, or field by field. Both ways fill the same map, and Clone and
 * Dispose work on it.
 */
#include "battle_flow/game_formation_statistic.h"

#include <limits>
#include <utility>

#include "base/lang/exceptions.h"
#include "battle_flow/formation_statistic_internal.h"

void GameFormationStatistic::AddUnitStatistic(const HalvoCommon::HalvoUnitReport& unitReport) {
  AddUnitStatistic(unitReport.index,
                   BattleFlowInternal::UnitStatisticOf<StatisticFieldEnum>(unitReport));
}

void GameFormationStatistic::AddUnitStatistic(int32_t index,
                                              CommonLang::Ref<UnitStatistic> statistic) {
  BattleFlowInternal::AddFirst<StatisticFieldEnum>(*allStatistics, index, std::move(statistic));
}

void GameFormationStatistic::AppendStatistic(int32_t index, int32_t field, int64_t value) {
  // A wrapped field would land on another one's key.
  if (field < 0 || field > std::numeric_limits<uint8_t>::max())
    throw CommonLang::ArgumentOutOfRangeException("field");
  CommonLang::Ref<UnitStatistic>* statistic = allStatistics->Find(index);
  if (statistic == nullptr || *statistic == nullptr) {
    allStatistics->Put(index, CommonLang::New<UnitStatistic>());
    // Find gives a pointer into the map, so it is asked again after the Put instead of reusing the
    // earlier result, which was null or pointed at a null entry.
    statistic = allStatistics->Find(index);
  }
  (*statistic)->Add(static_cast<StatisticFieldEnum>(field), value);
}

CommonLang::Ref<GameFormationStatistic> GameFormationStatistic::Clone() const {
  auto copy = CommonLang::New<GameFormationStatistic>();
  // Each inner map is copied too; copying only the references would let later changes to one
  // statistic show in the other. Null entries stay null.
  for (const auto& entry : *allStatistics)
    copy->allStatistics->Put(
        entry.Key, entry.Value != nullptr ? CommonLang::New<UnitStatistic>(*entry.Value) : nullptr);
  return copy;
}

void GameFormationStatistic::Dispose() {
  allStatistics->Clear();
}

/*
 * Collects battle totals per unit index and hands them on in two forms, as the server's unit
 * records or as a GameFormationStatistic. Adding and record filling go through shared templates
 * instantiated with this class's own enumeration, and both outputs leave the stored statistics
 * unchanged.
 */
#include "battle_flow/report_formation_statistic.h"

#include <utility>

#include "battle_flow/formation_statistic_internal.h"
#include "battle_flow/game_formation_statistic.h"
#include "protocol/gamepb/venture_records.pb.h"

void ReportFormationStatistic::AddUnitStatistic(const HalvoCommon::HalvoUnitReport& unitReport) {
  AddUnitStatistic(unitReport.index,
                   BattleFlowInternal::UnitStatisticOf<StatisticFieldEnum>(unitReport));
}

void ReportFormationStatistic::AddUnitStatistic(int32_t index,
                                                CommonLang::Ref<UnitStatistic> statistic) {
  BattleFlowInternal::AddFirst<StatisticFieldEnum>(*allStatistics, index, std::move(statistic));
}

void ReportFormationStatistic::ToServerProto(
    google::protobuf::RepeatedPtrField<gamepb::UnitInfo2>& units) const {
  BattleFlowInternal::FillUnitRecords<StatisticFieldEnum>(*allStatistics, units);
}

CommonLang::Ref<GameFormationStatistic> ReportFormationStatistic::ToGameFormationStatistic() const {
  auto statistic = CommonLang::New<GameFormationStatistic>();
  for (const auto& unit : *allStatistics) {
    // An index stored with a null statistic adds nothing to the result.
    if (unit.Value == nullptr) continue;
    // Fields cross as plain integers because the two classes have separate enumerations;
    // TotalCure, for instance, travels as 2.
    for (const auto& field : *unit.Value)
      statistic->AppendStatistic(unit.Key, static_cast<int32_t>(field.Key), field.Value);
  }
  return statistic;
}

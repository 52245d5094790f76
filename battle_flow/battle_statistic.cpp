/*
 * Formats the two kill-counter records as text. Both ToString methods pass their counters to one
 * helper, so the first two lines stay alike and just the third line's label and value differ.
 */
#include "battle_flow/battle_statistic.h"

#include <string>

namespace {

CommonLang::Str CounterLines(int32_t homeKillCount, int32_t visitKillCount, const char* thirdName,
                             int32_t thirdValue) {
  // thirdName is joined as a C string and must not be null.
  return CommonLang::Str("  HomeKillCount = " + std::to_string(homeKillCount) + "\n" +
                         "  VisitKillCount = " + std::to_string(visitKillCount) + "\n" + "  " +
                         thirdName + " = " + std::to_string(thirdValue) + "\n");
}

}  // namespace

CommonLang::Str BattleStatistic::ToString() const {
  return CounterLines(homeKillCount, visitKillCount, "PassVisitFormationIndex",
                      passVisitFormationIndex);
}

CommonLang::Str ReportBattleStatistic::ToString() const {
  return CounterLines(homeKillCount, visitKillCount, "DefeatedFormationIndex",
                      defeatedFormationIndex);
}

#pragma once

// The army counters of a finished battle: kills on each side, how far
// the visiting side's formations got, and the visiting units lost by
// template. BattleStatistic is the shown battle's, ReportBattleStatistic
// a verification run's. Plain values, not synchronised.

#include <cstdint>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

// How many units of one template the visiting side lost.
class BeKilledVisitUnitStatistic : public CommonLang::Object {
 public:
  BeKilledVisitUnitStatistic() = default;
  BeKilledVisitUnitStatistic(int32_t unitTemplateId, int32_t deadCount)
      : unitTemplateId(unitTemplateId), deadCount(deadCount) {}

  int32_t unitTemplateId = 0;
  int32_t deadCount = 0;
};

using BeKilledVisitUnitStatisticList =
    CommonLang::List<CommonLang::Ref<BeKilledVisitUnitStatistic>>;

class BattleStatistic : public CommonLang::Object {
 public:
  int32_t homeKillCount = 0;
  int32_t visitKillCount = 0;
  int32_t passVisitFormationIndex = 0;
  CommonLang::Ref<BeKilledVisitUnitStatisticList> beKilledUnitStatisticList =
      CommonLang::New<BeKilledVisitUnitStatisticList>();

  // Three lines, each ended by "\n": "  HomeKillCount = 3", then
  // VisitKillCount and PassVisitFormationIndex; the list is not shown.
  CommonLang::Str ToString() const override;
};

class ReportBattleStatistic : public CommonLang::Object {
 public:
  int32_t homeKillCount = 0;
  int32_t visitKillCount = 0;
  int32_t defeatedFormationIndex = 0;
  CommonLang::Ref<BeKilledVisitUnitStatisticList> beKilledUnitStatisticList =
      CommonLang::New<BeKilledVisitUnitStatisticList>();

  // As BattleStatistic's, with "  DefeatedFormationIndex = " as the third
  // line.
  CommonLang::Str ToString() const override;
};

#pragma once

// HalvoUnitReport: one unit's report for the whole battle: template,
// formation index, HP figures, and its cure, damage and MP statistics. The
// battle-over event carries the reports of both first formations; a fixed
// 40-byte subset of each is the unit of the report digest.
//
// Plain values, not synchronised.

#include <cstdint>

#include "base/binding/type_builder.h"
#include "base/io/externalizable.h"
#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "battle_rules/scenes/statistics.h"
#include "battle_rules/scenes/word_reports.h"

namespace HalvoCommon {

class HalvoUnitReport : public CommonLang::Object, public CommonLang::IExternalizable {
  CL_REFLECT(HalvoUnitReport)
  HalvoUnitReport() = default;

  int32_t index = 0;  // formation index
  int32_t templateID = 0;
  int64_t initHP = 0;
  int64_t maxHP = 0;
  int64_t remainHP = 0;
  CommonLang::Ref<StatisticCure> Cure = CommonLang::New<StatisticCure>();
  CommonLang::Ref<StatisticDamage> AttackDamage = CommonLang::New<StatisticDamage>();
  CommonLang::Ref<StatisticDamage> HittedDamage = CommonLang::New<StatisticDamage>();
  CommonLang::Ref<StatisticMPRecover> MPRecover = CommonLang::New<StatisticMPRecover>();
  CommonLang::Ref<CommonLang::List<CommonLang::Ref<WordReport>>> WordReportList =
      CommonLang::New<CommonLang::List<CommonLang::Ref<WordReport>>>();

  void Init(int32_t templateID, int32_t index, int64_t initHP, int64_t maxHP);

  // index, templateID, remainHP, then the totals of AttackDamage,
  // HittedDamage and Cure (0 for a missing record): 40 bytes.
  void SimpleOutput(CommonLang::IOutputStream& output) const;

  CommonLang::Str ToString() const override;
  // The index-to-remainHP head of ToString.
  CommonLang::Str ToMd5String() const;

  void WriteExternal(CommonLang::IOutputStream& output) override;
  void ReadExternal(CommonLang::IInputStream& input) override;
};

}  // namespace HalvoCommon

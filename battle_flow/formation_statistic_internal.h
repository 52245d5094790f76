#pragma once

// What the two formation statistics share: both key a unit's damage dealt,
// damage taken and healing by its formation index, each with an
// enumeration of its own whose values are the same (TotalDamage 0,
// TotalHittedDamage 1, TotalCure 2). The server's unit records take the
// totals narrowed to 32 bits.

#include <cstdint>
#include <string>

#include "base/containers/hash_map.h"
#include "base/lang/exceptions.h"
#include "base/lang/object.h"
#include "battle_rules/scenes/halvo_unit_report.h"

namespace BattleFlowInternal {

template <class E>
using UnitStatisticMap = CommonLang::HashMap<E, int64_t>;
template <class E>
using AllStatisticsMap = CommonLang::HashMap<int32_t, CommonLang::Ref<UnitStatisticMap<E>>>;

// The three totals of `report`; a missing record counts 0.
template <class E>
CommonLang::Ref<UnitStatisticMap<E>> UnitStatisticOf(const HalvoCommon::HalvoUnitReport& report) {
  auto statistic = CommonLang::New<UnitStatisticMap<E>>();
  statistic->Put(E::TotalDamage, 0);
  statistic->Put(E::TotalHittedDamage, 0);
  statistic->Put(E::TotalCure, 0);
  if (report.AttackDamage != nullptr) statistic->Put(E::TotalDamage, report.AttackDamage->total);
  if (report.HittedDamage != nullptr)
    statistic->Put(E::TotalHittedDamage, report.HittedDamage->total);
  if (report.Cure != nullptr) statistic->Put(E::TotalCure, report.Cure->total);
  return statistic;
}

// Stores `statistic` under `index` unless the index has one: the first
// report of an index wins.
template <class E>
void AddFirst(AllStatisticsMap<E>& all, int32_t index,
              CommonLang::Ref<UnitStatisticMap<E>> statistic) {
  if (statistic == nullptr) throw CommonLang::ArgumentNullException("statistic");
  all.TryAdd(index, std::move(statistic));
}

// A total as the server takes it: its low 32 bits, read as a signed
// number (3e9 goes out negative). Kept for result parity: the server
// compares these numbers with its own.
constexpr int32_t NarrowToServer(int64_t value) noexcept {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

// Sets damage, damaged and cure of every unit record of `units` (a
// repeated field of a server unit record: index(), set_damage() ...) from
// the statistic of its index. Throws KeyNotFoundException for an index
// without statistics or a statistic without one of the three fields.
template <class E, class Records>
void FillUnitRecords(const AllStatisticsMap<E>& all, Records& units) {
  for (auto& unit : units) {
    const CommonLang::Ref<UnitStatisticMap<E>>* found = all.Find(unit.index());
    if (found == nullptr || *found == nullptr)
      throw CommonLang::KeyNotFoundException("no statistics for unit index " +
                                             std::to_string(unit.index()));
    const UnitStatisticMap<E>& statistic = **found;
    unit.set_damage(NarrowToServer(statistic.At(E::TotalDamage)));
    unit.set_damaged(NarrowToServer(statistic.At(E::TotalHittedDamage)));
    unit.set_cure(NarrowToServer(statistic.At(E::TotalCure)));
  }
}

}  // namespace BattleFlowInternal

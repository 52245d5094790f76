/*
 * Holds the outcome of a run and writes it into the server's protobuf record. Each side is filled
 * in two passes whose order matters: the remaining-HP map first creates one unit record per entry,
 * then the statistics pass walks those records and looks each one up by its index. The HP map
 * therefore decides which units are reported, and a statistic without an HP entry is left out.
 */
#include "battle_flow/verify/client_report_battle_result.h"

#include <string>

#include "base/lang/exceptions.h"
#include "battle_flow/game_formation_statistic.h"
#include "protocol/gamepb/gift_battle_science.pb.h"

using CommonLang::New;
using CommonLang::Ref;

namespace {

Ref<ClientReportBattleResult::RemainHpMap> CopyRemainHp(const Ref<ClientReportBattleResult::RemainHpMap>& map) {
  // A fresh map in both cases, so the caller may change the copy without touching what
  // ToServerProto reads later.
  return map != nullptr ? New<ClientReportBattleResult::RemainHpMap>(*map)
                        : New<ClientReportBattleResult::RemainHpMap>();
}

void AddUnitRecords(const Ref<ClientReportBattleResult::RemainHpMap>& map, gamepb::CliBattlePlayerData2& side) {
  if (map == nullptr) return;
  for (const auto& entry : *map) {
    auto* unit = side.add_units();
    unit->set_index(entry.Key);
    unit->set_hp(entry.Value);
  }
}

// Only the low 32 bits, as a signed number, reach the 64-bit field (kept
// for result parity).
int64_t NarrowedStatistic(const GameFormationStatistic::UnitStatistic& fields, GameFormationStatistic::StatisticFieldEnum field) {
  const int64_t* value = fields.Find(field);
  // A missing field counts as 0. The cut wraps large totals: 4294967301 (2^32 + 5) is reported as
  // 5, and 3000000000 as -1294967296.
  const uint64_t bits = value != nullptr ? static_cast<uint64_t>(*value) : 0;
  return static_cast<int32_t>(static_cast<uint32_t>(bits));
}

}  // namespace

ClientReportBattleResult::ClientReportBattleResult()
    : homeStatistic(New<GameFormationStatistic>()),
      visitStatistic(New<GameFormationStatistic>()),
      homeRemainHp(New<RemainHpMap>()),
      visitRemainHp(New<RemainHpMap>()) {}

Ref<ClientReportBattleResult::RemainHpMap> ClientReportBattleResult::CloneHomeRemainHp() const {
  return CopyRemainHp(homeRemainHp);
}

Ref<ClientReportBattleResult::RemainHpMap> ClientReportBattleResult::CloneVisitRemainHp() const {
  return CopyRemainHp(visitRemainHp);
}

void ClientReportBattleResult::Dispose() {
  // The shared objects are emptied before they are released, so another holder of the same map
  // sees it empty too. Afterwards the clone methods return empty maps and ToServerProto adds no
  // unit records.
  if (homeStatistic != nullptr) homeStatistic->Dispose();
  if (visitStatistic != nullptr) visitStatistic->Dispose();
  if (homeRemainHp != nullptr) homeRemainHp->Clear();
  if (visitRemainHp != nullptr) visitRemainHp->Clear();
  homeStatistic = nullptr;
  visitStatistic = nullptr;
  homeRemainHp = nullptr;
  visitRemainHp = nullptr;
}

void ClientReportBattleResult::ToServerProto(gamepb::CliBattleResult& battleResult) const {
  battleResult.set_result(isWin ? gamepb::ResultType_Win : gamepb::ResultType_Lose);
  battleResult.set_md5(std::string(reportMd5.view()));
  auto* data = battleResult.mutable_data();
  // Whatever the battle's length (kept for result parity).
  data->set_battleduration(1000);
  AddUnitRecords(homeRemainHp, *data->mutable_home());
  AddUnitRecords(visitRemainHp, *data->mutable_away());
  StatisticToServerProto(homeStatistic.get(), *data->mutable_home());
  StatisticToServerProto(visitStatistic.get(), *data->mutable_away());
  auto* statistics = battleResult.mutable_statisticsdata();
  statistics->set_homekillcount(homeKillCount);
  statistics->set_awaykillcount(visitKillCount);
  statistics->set_passawayformationindex(defeatedFormationIndex);
}

void ClientReportBattleResult::StatisticToServerProto(const GameFormationStatistic* reportStatistic,
                                                      gamepb::CliBattlePlayerData2& unitList) {
  using Field = GameFormationStatistic::StatisticFieldEnum;
  for (auto& unit : *unitList.mutable_units()) {
    const Ref<GameFormationStatistic::UnitStatistic>* fields =
        reportStatistic != nullptr && reportStatistic->allStatistics != nullptr
            ? reportStatistic->allStatistics->Find(unit.index())
            : nullptr;
    // No statistic, no entry for the index and a null entry all end here. With no unit records the
    // loop never runs, so a null statistic is then accepted. The exception leaves earlier records
    // filled and, under ToServerProto, the kill counts unset.
    if (fields == nullptr || *fields == nullptr)
      throw CommonLang::KeyNotFoundException("No statistics for the unit at formation index " +
                                             std::to_string(unit.index()));
    unit.set_damage(NarrowedStatistic(**fields, Field::TotalDamage));
    unit.set_damaged(NarrowedStatistic(**fields, Field::TotalHittedDamage));
    unit.set_cure(NarrowedStatistic(**fields, Field::TotalCure));
  }
}

#pragma once

// ClientReportBattleResult: the outcome of one verification run: who won,
// the report digest, the remaining HP and statistics of both first
// formations and the army counters. ToServerProto fills the server's
// record of it.
//
// A plain record: written on the worker before it is queued, read on the
// main thread after it has been taken from the queue.

#include <cstdint>
#include <functional>

#include "base/containers/hash_map.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

class GameFormationStatistic;

namespace gamepb {
class CliBattlePlayerData2;
class CliBattleResult;
}  // namespace gamepb

class ClientReportBattleResult;

// Where a verification outcome goes: the battle id and the outcome.
using ReportBattleFinish =
    std::function<void(int64_t battleId, const CommonLang::Ref<ClientReportBattleResult>& battleResult)>;

class ClientReportBattleResult : public CommonLang::Object {
 public:
  // Formation index to remaining HP.
  using RemainHpMap = CommonLang::HashMap<int32_t, int64_t>;

  // Empty statistics and maps.
  ClientReportBattleResult();

  CommonLang::Str reportMd5;
  bool isWin = false;
  CommonLang::Ref<GameFormationStatistic> homeStatistic;
  CommonLang::Ref<GameFormationStatistic> visitStatistic;
  int32_t homeKillCount = 0;
  int32_t visitKillCount = 0;
  int32_t defeatedFormationIndex = 0;
  CommonLang::Ref<RemainHpMap> homeRemainHp;
  CommonLang::Ref<RemainHpMap> visitRemainHp;
  // Not filled by a run.
  int32_t passMS = 0;

  // New maps with the same entries (empty for a missing map).
  CommonLang::Ref<RemainHpMap> CloneHomeRemainHp() const;
  CommonLang::Ref<RemainHpMap> CloneVisitRemainHp() const;
  // Empties both statistics and both maps, then lets go of all four.
  void Dispose();

  // Fills result, md5, data (battle duration 1000, one unit record per
  // remaining-HP entry of each side, in the map's order, with that index's
  // statistics) and statisticsData; `id` is the caller's. Throws
  // KeyNotFoundException for a unit index without statistics.
  void ToServerProto(gamepb::CliBattleResult& battleResult) const;
  // Sets damage, damaged and cure of every unit record from the
  // statistic of its index. Throws KeyNotFoundException for an index
  // without statistics (or no statistic at all when there are records).
  static void StatisticToServerProto(const GameFormationStatistic* reportStatistic,
                                     gamepb::CliBattlePlayerData2& unitList);
};

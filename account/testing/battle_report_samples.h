#pragma once

// Battle-report replies for tests, the demo and fuzz seeds: battlereportpb
// BattleData / BattleData2 built from small rows, and the line-ups of the
// bundled formation battle (testdata/battle/formations: home 1003 1001
// 1001 1002 1002, visiting 1001 1003 1002 1001 1002, all level 1, slots 0
// to 4).

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "protocol/battlereportpb/battle_report.pb.h"

namespace AccountTesting {

using IntPairs = std::vector<std::pair<int32_t, int32_t>>;

struct ReportUnitRow {
  int32_t cfg = 0;
  int32_t index = 0;
  int32_t level = 1;
  int32_t star = 0;
  int32_t quality = 0;
  IntPairs skills;  // id, level
  IntPairs equips;  // attribute, value
};

struct ReportSideRow {
  int32_t role = battlereportpb::RoleUser;
  int64_t id = 0;
  int32_t armyId = 0;
  int32_t result = battlereportpb::ResultType_None;
  std::vector<ReportUnitRow> units;
  int32_t strong = 0;
  std::optional<ReportUnitRow> pet;
  IntPairs formationBuffs;  // attribute, value
  IntPairs armyBuffs;
};

// One army formation of `side`'s units, pet and formation buffs.
void FillReportSide(battlereportpb::BattlePlayerData& out, const ReportSideRow& side);
// Statistics rows for `side`'s units: hp 1000 + index, damage 10 × (index
// + 1), damaged 5, cure 0.
void FillReportStatistics(battlereportpb::BattlePlayerData2& out, const ReportSideRow& side);

struct ReportSample {
  battlereportpb::BattleData data;
  battlereportpb::BattleData2 statistics;
};

ReportSample MakeReportSample(int64_t battleId, int64_t startTime, const ReportSideRow& home,
                              const ReportSideRow& away, int32_t sceneTemplateId = 9001, int32_t stageUid = 0);

// The bundled battle's sides, as the report server would describe them.
ReportSideRow FixtureHomeSide(int64_t userId, int32_t armyId = 1);
ReportSideRow FixtureVisitSide(int64_t userId);

}  // namespace AccountTesting

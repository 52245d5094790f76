/*
 * Builds battle-report messages from plain rows. A side row is turned into a formation message
 * and, separately, into per-unit statistics; the sample builder runs both over the same two rows,
 * so unit indexes agree between the two messages. The fixture functions supply ready side rows to
 * pass in. Nothing is shared between calls, but the fill functions append to repeated fields, so
 * they expect a fresh message.
 */
#include "account/testing/battle_report_samples.h"

namespace AccountTesting {

namespace {

void BrsFillUnit(battlereportpb::BattleUnitInfo& out, const ReportUnitRow& row) {
  out.set_herocfgid(row.cfg);
  out.set_index(row.index);
  out.set_level(row.level);
  out.set_starlv(row.star);
  out.set_quality(row.quality);
  for (const auto& [id, lv] : row.skills) {
    auto* skill = out.add_skills();
    skill->set_id(id);
    skill->set_lv(lv);
  }
  for (const auto& [attr, value] : row.equips) {
    auto* equip = out.add_equips();
    equip->set_passiveattr(attr);
    equip->set_value(value);
  }
}

// A template so that one body serves both the formation's and the player's buff lists; entries
// keep their order and duplicates are kept.
template <class TList>
void BrsFillBuffs(TList& out, const IntPairs& buffs) {
  for (const auto& [attr, value] : buffs) {
    auto* buff = out.Add();
    buff->set_passiveattr(attr);
    buff->set_value(value);
  }
}

// Slots follow list order: {1003, 1001} gives 1003 index 0 and 1001 index 1. Everything not set
// here keeps the row's defaults.
ReportSideRow BrsSide(int64_t userId, int32_t armyId, std::vector<int32_t> cfgs) {
  ReportSideRow side;
  side.id = userId;
  side.armyId = armyId;
  for (size_t i = 0; i < cfgs.size(); ++i) {
    ReportUnitRow unit;
    unit.cfg = cfgs[i];
    unit.index = static_cast<int32_t>(i);
    side.units.push_back(unit);
  }
  return side;
}

}  // namespace

void FillReportSide(battlereportpb::BattlePlayerData& out, const ReportSideRow& side) {
  out.mutable_sketch()->set_role(static_cast<battlereportpb::BattleRoleType>(side.role));
  out.mutable_sketch()->set_id(side.id);
  out.mutable_sketch()->set_armyid(side.armyId);
  out.set_result(static_cast<battlereportpb::BattleResultType>(side.result));
  auto* army = out.add_armyformations();
  army->set_strong(side.strong);
  for (const ReportUnitRow& unit : side.units) BrsFillUnit(*army->add_units(), unit);
  // mutable_pet() would create the submessage just by being called, so a side without a pet must
  // skip it to leave the field unset.
  if (side.pet) BrsFillUnit(*army->mutable_pet(), *side.pet);
  BrsFillBuffs(*army->mutable_formationbuffs(), side.formationBuffs);
  BrsFillBuffs(*out.mutable_armybuffs(), side.armyBuffs);
}

void FillReportStatistics(battlereportpb::BattlePlayerData2& out, const ReportSideRow& side) {
  for (const ReportUnitRow& unit : side.units) {
    auto* row = out.add_units();
    row->set_index(unit.index);
    // Index 2 gets hp 1002 and damage 30, so a row matched to the wrong unit shows up. The pet
    // gets no row.
    row->set_hp(1000 + unit.index);
    row->set_damage(10 * (unit.index + 1));
    row->set_damaged(5);
  }
}

ReportSample MakeReportSample(int64_t battleId, int64_t startTime, const ReportSideRow& home,
                              const ReportSideRow& away, int32_t sceneTemplateId, int32_t stageUid) {
  ReportSample sample;
  sample.data.set_id(battleId);
  sample.data.set_starttimestamp(startTime);
  sample.data.set_scenetemplateid(sceneTemplateId);
  sample.data.set_stageuid(stageUid);
  // Derived from the id so the two differ for any nonzero battle: 7 gives 70.
  sample.data.set_verifyuid(battleId * 10);
  FillReportSide(*sample.data.mutable_home(), home);
  FillReportSide(*sample.data.mutable_away(), away);
  FillReportStatistics(*sample.statistics.mutable_home(), home);
  FillReportStatistics(*sample.statistics.mutable_away(), away);
  return sample;
}

ReportSideRow FixtureHomeSide(int64_t userId, int32_t armyId) {
  ReportSideRow side = BrsSide(userId, armyId, {1003, 1001, 1001, 1002, 1002});
  side.result = battlereportpb::ResultType_Win;
  return side;
}

ReportSideRow FixtureVisitSide(int64_t userId) {
  ReportSideRow side = BrsSide(userId, 0, {1001, 1003, 1002, 1001, 1002});
  side.result = battlereportpb::ResultType_Lose;
  return side;
}

}  // namespace AccountTesting

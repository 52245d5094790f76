// The formation statistics, their server records and the army counter
// texts.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/lang/exceptions.h"
#include "battle_flow/battle_statistic.h"
#include "battle_flow/game_formation_statistic.h"
#include "battle_flow/report_formation_statistic.h"
#include "battle_rules/scenes/halvo_unit_report.h"
#include "protocol/gamepb/venture_records.pb.h"

namespace {

using Field = GameFormationStatistic::StatisticFieldEnum;

// The input for one unit report. With withCure false the cure number is not used and the report
// gets a null Cure.
struct ReportRow {
  int32_t index;
  int64_t damage, hitted, cure;
  bool withCure = true;
};

// Fills the totals inside the parts a new report already holds; index is the key under which a
// statistic files them.
CommonLang::Ref<HalvoCommon::HalvoUnitReport> Report(const ReportRow& row) {
  auto report = CommonLang::New<HalvoCommon::HalvoUnitReport>();
  report->index = row.index;
  report->AttackDamage->total = row.damage;
  report->HittedDamage->total = row.hitted;
  if (row.withCure) {
    report->Cure->total = row.cure;
  } else {
    // A missing Cure is valid input: the statistic still makes a TotalCure field for it, with
    // value 0.
    report->Cure = nullptr;
  }
  return report;
}

// Index -> the fields in map order, as (field, value).
template <class Statistic>
std::vector<std::pair<int32_t, std::vector<std::pair<int, int64_t>>>> Entries(
    const Statistic& statistic) {
  // Vectors rather than maps, so a comparison also fails when units or fields come out in another
  // order. The field enum is cast to int because each statistic class has its own, and the
  // expected rows can then be plain numbers.
  std::vector<std::pair<int32_t, std::vector<std::pair<int, int64_t>>>> out;
  for (const auto& unit : *statistic.allStatistics) {
    out.emplace_back(unit.Key, std::vector<std::pair<int, int64_t>>{});
    for (const auto& field : *unit.Value)
      out.back().second.emplace_back(static_cast<int>(field.Key), field.Value);
  }
  return out;
}

// Has no state of its own; it exists so that the typed tests run once for each statistic class,
// which they reach as TypeParam.
template <class Statistic>
class FormationStatisticTest : public testing::Test {};
using Statistics = testing::Types<GameFormationStatistic, ReportFormationStatistic>;
TYPED_TEST_SUITE(FormationStatisticTest, Statistics);

// The second row for index 1 (99, 98, 97) must leave 11, 21, 31 in place: it is neither added to
// them nor put over them. Index 7 has no Cure and ends with {2, 0}.
TYPED_TEST(FormationStatisticTest, ReportsGiveTheirThreeTotalsAndTheFirstOfAnIndexWins) {
  TypeParam statistic;
  for (const ReportRow& row : std::vector<ReportRow>{{0, 10, 20, 30},
                                                     {1, 11, 21, 31},
                                                     {2, 12, 22, 32},
                                                     {1, 99, 98, 97},
                                                     {7, 5, 6, 0, /*withCure=*/false}})
    statistic.AddUnitStatistic(*Report(row));

  using Rows = std::vector<std::pair<int32_t, std::vector<std::pair<int, int64_t>>>>;
  EXPECT_EQ(Entries(statistic), (Rows{{0, {{0, 10}, {1, 20}, {2, 30}}},
                                      {1, {{0, 11}, {1, 21}, {2, 31}}},
                                      {2, {{0, 12}, {1, 22}, {2, 32}}},
                                      {7, {{0, 5}, {1, 6}, {2, 0}}}}));

  // A given map is kept as it is, and only for a new index.
  auto given = CommonLang::New<typename TypeParam::UnitStatistic>();
  // This map has a single field, which tells the two cases apart: index 2 keeps its three fields
  // because it was there first, while index 3 takes the map itself.
  given->Put(TypeParam::StatisticFieldEnum::TotalCure, 4);
  statistic.AddUnitStatistic(2, given);
  statistic.AddUnitStatistic(3, given);
  EXPECT_EQ(statistic.allStatistics->At(2)->Count(), 3);
  EXPECT_EQ(statistic.allStatistics->At(3), given);
  // Index 4 is new, so the null map can't be passed over as a repeat and is refused with an
  // exception.
  EXPECT_THROW(statistic.AddUnitStatistic(4, nullptr), CommonLang::ArgumentNullException);
}

// Unlike AddUnitStatistic, which quietly ignores a known index, AppendStatistic adds fields to it
// and throws when the field is already there.
TEST(GameFormationStatisticTest, AppendStatisticMakesTheIndexAndRefusesAFieldTwice) {
  GameFormationStatistic statistic;
  statistic.AppendStatistic(5, static_cast<int32_t>(Field::TotalCure), 8);
  statistic.AppendStatistic(5, static_cast<int32_t>(Field::TotalDamage), -3);
  statistic.AppendStatistic(2, static_cast<int32_t>(Field::TotalHittedDamage), 1);
  // The value 8 stored first survives the refused 9, as the rows at the end show.
  EXPECT_THROW(statistic.AppendStatistic(5, static_cast<int32_t>(Field::TotalCure), 9),
               CommonLang::DuplicateKeyException);
  // Both numbers lie just outside 0 to 255. They are refused before anything is stored, so index 2
  // still has its one field afterwards.
  for (int32_t field : {-1, 256})
    EXPECT_THROW(statistic.AppendStatistic(2, field, 1), CommonLang::ArgumentOutOfRangeException);

  using Rows = std::vector<std::pair<int32_t, std::vector<std::pair<int, int64_t>>>>;
  // Index 5 lists field 2 before field 0, the order of the appends and not that of the enum.
  EXPECT_EQ(Entries(statistic), (Rows{{5, {{2, 8}, {0, -3}}}, {2, {{1, 1}}}}));
}

// A clone must copy the outer map and each unit's inner map; sharing either would let a change to
// the copy show up in the original.
TEST(GameFormationStatisticTest, CloneIsEqualAndIndependent) {
  GameFormationStatistic statistic;
  statistic.AddUnitStatistic(*Report({0, 1, 2, 3}));
  statistic.AppendStatistic(4, static_cast<int32_t>(Field::TotalDamage), 9);

  const auto copy = statistic.Clone();
  EXPECT_EQ(Entries(*copy), Entries(statistic));
  // The three edits below reach different depths: a new field in a known unit, a new unit, and a
  // new value for an existing field. The original has to match this snapshot after all of them.
  const auto before = Entries(statistic);
  copy->AppendStatistic(4, static_cast<int32_t>(Field::TotalCure), 1);
  copy->AppendStatistic(6, static_cast<int32_t>(Field::TotalCure), 1);
  copy->allStatistics->At(0)->Put(Field::TotalDamage, 100);
  EXPECT_EQ(Entries(statistic), before);

  // Dispose empties the copy's map, which would empty the original too if the two shared it.
  copy->Dispose();
  EXPECT_EQ(copy->allStatistics->Count(), 0);
  EXPECT_EQ(Entries(statistic), before);
}

// Totals are 64-bit here, but a record carries 32 bits, so larger values wrap instead of being
// clamped or refused. 3000000000 - 4294967296 goes out as -1294967296, and 5000000000 - 4294967296
// as 705032704.
TEST(ReportFormationStatisticTest, ServerRecordsTakeTheLow32BitsOfEachTotal) {
  const std::vector<std::pair<int64_t, int64_t>> cases = {
      {3000000000LL, 3000000000LL - (1LL << 32)},  // goes out negative
      {5000000000LL, 5000000000LL - (1LL << 32)},  // low 32 bits, positive
      {INT32_MIN, INT32_MIN},
      {INT32_MAX, INT32_MAX},
      {-1, -1},
      {1LL << 32, 0},
      {-3000000000LL, -3000000000LL + (1LL << 32)},
  };
  for (const auto& [total, sent] : cases) {
    SCOPED_TRACE(total);
    ReportFormationStatistic statistic;
    // One total fills all three fields, so each case checks the narrowing of damage, damaged and
    // cure alike.
    statistic.AddUnitStatistic(*Report({3, total, total, total}));
    google::protobuf::RepeatedPtrField<gamepb::UnitInfo2> units;
    // The record must carry its index before the call, since ToServerProto uses it to look up the
    // unit and adds no records itself.
    units.Add()->set_index(3);
    statistic.ToServerProto(units);
    EXPECT_EQ(units[0].damage(), sent);
    EXPECT_EQ(units[0].damaged(), sent);
    EXPECT_EQ(units[0].cure(), sent);
  }
}

// The caller's list decides which records are filled and in what order, and the statistic is just
// looked up for each.
TEST(ReportFormationStatisticTest, ServerRecordsFollowTheListAndNeedTheirIndex) {
  ReportFormationStatistic statistic;
  statistic.AddUnitStatistic(*Report({1, 10, 20, 30}));
  statistic.AddUnitStatistic(*Report({2, 11, 21, 31}));
  google::protobuf::RepeatedPtrField<gamepb::UnitInfo2> units;
  // The list names index 2 twice and not in the order of adding. Both records get the same totals,
  // and the hp set here (502, 501, 502) must come through unchanged.
  for (int32_t index : {2, 1, 2}) {
    gamepb::UnitInfo2* unit = units.Add();
    unit->set_index(index);
    unit->set_hp(500 + index);
  }
  statistic.ToServerProto(units);
  std::vector<std::vector<int64_t>> got;
  for (const auto& unit : units)
    got.push_back({unit.index(), unit.hp(), unit.damage(), unit.damaged(), unit.cure()});
  EXPECT_EQ(got, (std::vector<std::vector<int64_t>>{
                     {2, 502, 11, 21, 31}, {1, 501, 10, 20, 30}, {2, 502, 11, 21, 31}}));

  // An index without statistics fails; the records before it are set.
  google::protobuf::RepeatedPtrField<gamepb::UnitInfo2> partial;
  // Records are filled in list order, so index 1 has its damage of 10 by the time index 9 throws.
  // A caller that catches the exception is left with a partly filled list.
  partial.Add()->set_index(1);
  partial.Add()->set_index(9);
  EXPECT_THROW(statistic.ToServerProto(partial), CommonLang::KeyNotFoundException);
  EXPECT_EQ(partial[0].damage(), 10);

  // So does a statistic without one of the three fields.
  auto onlyCure = CommonLang::New<ReportFormationStatistic::UnitStatistic>();
  // AddUnitStatistic accepts a map with fields missing; the gap comes to light when the record is
  // filled.
  onlyCure->Put(ReportFormationStatistic::StatisticFieldEnum::TotalCure, 1);
  statistic.AddUnitStatistic(4, onlyCure);
  google::protobuf::RepeatedPtrField<gamepb::UnitInfo2> lacking;
  lacking.Add()->set_index(4);
  EXPECT_THROW(statistic.ToServerProto(lacking), CommonLang::KeyNotFoundException);
}

// This conversion stays in 64 bits, so 5000000000 arrives whole where a server record would wrap
// it. Unit 2 stays before unit 0 and TotalCure before TotalDamage, and the field that unit 0 lacks
// is neither an error nor filled in with zero.
TEST(ReportFormationStatisticTest, ToGameFormationStatisticKeepsOrderAndFullValues) {
  ReportFormationStatistic statistic;
  statistic.AddUnitStatistic(*Report({2, 5000000000LL, 1, 2}));
  auto reordered = CommonLang::New<ReportFormationStatistic::UnitStatistic>();
  reordered->Put(ReportFormationStatistic::StatisticFieldEnum::TotalCure, 7);
  reordered->Put(ReportFormationStatistic::StatisticFieldEnum::TotalDamage, 8);
  statistic.AddUnitStatistic(0, reordered);

  const auto game = statistic.ToGameFormationStatistic();
  using Rows = std::vector<std::pair<int32_t, std::vector<std::pair<int, int64_t>>>>;
  EXPECT_EQ(Entries(*game),
            (Rows{{2, {{0, 5000000000LL}, {1, 1}, {2, 2}}}, {0, {{2, 7}, {0, 8}}}}));
}

// Each counter gets an indented line with its own line break, the last one included. The two
// classes differ in the name on the third line.
TEST(BattleStatisticTest, ToStringGivesThreeCounterLines) {
  BattleStatistic shown;
  shown.homeKillCount = 3;
  shown.visitKillCount = 4;
  shown.passVisitFormationIndex = 1;
  // The list is given an entry to show that ToString leaves it out of the text.
  shown.beKilledUnitStatisticList->Add(CommonLang::New<BeKilledVisitUnitStatistic>(101, 2));
  EXPECT_EQ(shown.ToString().view(),
            "  HomeKillCount = 3\n  VisitKillCount = 4\n  PassVisitFormationIndex = 1\n");

  ReportBattleStatistic report;
  report.homeKillCount = 0;
  report.visitKillCount = 12;
  // A negative index is printed as it is, with no special text.
  report.defeatedFormationIndex = -1;
  EXPECT_EQ(report.ToString().view(),
            "  HomeKillCount = 0\n  VisitKillCount = 12\n  DefeatedFormationIndex = -1\n");
}

}  // namespace

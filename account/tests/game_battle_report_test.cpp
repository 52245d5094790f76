// Battle reports without a server: building reports and their sides from
// reply records, the per-function store with its order and equality rule,
// the lookups and removals, the texts and the frame-stepped search.

#include "account/game_battle_report.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/testing/battle_report_samples.h"
#include "account/tests/account_test_world.h"
#include "account/tests/battle_prop_recorder.h"
#include "protocol/battlereportpb/battle_report.pb.h"

namespace {

using AccountTesting::FixtureHomeSide;
using AccountTesting::FixtureVisitSide;
using AccountTesting::MakeReportSample;
using AccountTesting::ReportSideRow;
using Bonuses = RecordingPropPort::Bonuses;

// Must differ from kStageReportFuncId, for which the factory builds a PlayerStageReport. The
// lookup test also relies on kStoreArena + 1 having no list, so nothing is appended under that id.
constexpr int32_t kStoreArena = 3;

// Sets the three fields these tests vary. The rest keep the row's defaults, so a unit made here
// brings no equipment of its own.
AccountTesting::ReportUnitRow StoreUnit(int32_t cfg, int32_t index, int32_t level) {
  AccountTesting::ReportUnitRow row;
  row.cfg = cfg;
  row.index = index;
  row.level = level;
  return row;
}

// Goes through the same factory as the tests of its results, so the two player ids and the start
// time that the store compares come from a built report and not from fields set by hand.
BattleReportPtr StoreReport(int64_t battleId, int64_t start, int64_t home, int64_t away, int32_t funcId = kStoreArena) {
  const auto sample = MakeReportSample(battleId, start, FixtureHomeSide(home), FixtureVisitSide(away));
  return GameBattleReport::ReportFactoryCreate(funcId, sample.data, sample.statistics);
}

// Gives the battle ids in stored order, so one comparison checks both content and order. A
// function without a list and one whose list was emptied both give an empty vector; a test that
// must tell them apart asks GetUnitAllReports.
std::vector<int64_t> StoreBattleIds(const GameBattleReport& store, int32_t funcId) {
  std::vector<int64_t> ids;
  if (const auto* list = store.allBattleReport.Find(funcId))
    for (const auto& r : **list) ids.push_back(r->battleId);
  return ids;
}

// Members are destroyed in reverse order, so the store and the reports it holds go before the
// recorder that noted their props.
class GameBattleReportTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureBattleTypesForReports(); }
  ScopedPropRecorder props;
  GameBattleReport store;
};

// The numbers are chosen to be told apart: army 6 belongs to the home side alone, and 9001 must
// come out as the scene template id.
TEST_F(GameBattleReportTest, ReportTakesBothSidesFormationsAndStatistics) {
  const auto sample = MakeReportSample(77, 1234, FixtureHomeSide(501, 6), FixtureVisitSide(502), 9001);
  const BattleReportPtr report = GameBattleReport::ReportFactoryCreate(kStoreArena, sample.data, sample.statistics);
  EXPECT_EQ(report->battleId, 77);
  EXPECT_EQ(report->funcId, kStoreArena);
  EXPECT_EQ(report->sceneTemplateId, 9001);
  EXPECT_EQ(report->startTimeMS, 1234);
  EXPECT_EQ(report->verifyUid, 770);
  EXPECT_EQ(report->HomeUnitID(), 501);
  EXPECT_EQ(report->TargetUnitID(), 502);
  EXPECT_TRUE(report->HomeResult());
  EXPECT_FALSE(report->TargetResult());
  EXPECT_EQ(report->leftTeam->armyId, 6);
  // The function id alone decides the class built: any report made here under kStoreArena has to
  // be the plain one.
  EXPECT_EQ(dynamic_cast<PlayerStageReport*>(report.get()), nullptr);

  struct Side {
    std::shared_ptr<CombatTeam> team;
    std::vector<int32_t> templates;
  };
  // The two sides expect different template orders, so filling the left team from the right side's
  // record would fail here.
  for (const Side& side : {Side{report->leftTeam, {1003, 1001, 1001, 1002, 1002}},
                           Side{report->rightTeam, {1001, 1003, 1002, 1001, 1002}}}) {
    // Asserted, because Formation() and the indexing below need the formation to exist.
    ASSERT_EQ(side.team->allFormation.size(), 1u);
    const auto formation = side.team->Formation();
    ASSERT_EQ(formation->UnitList->Count(), 5);
    for (int32_t i = 0; i < 5; ++i) {
      EXPECT_EQ((*formation->UnitList)[i]->TemplateID, side.templates[static_cast<size_t>(i)]);
      // List position i and unit index i must lead to the same view object, so the indexes run
      // from 0 to 4 without a gap and the lookup makes no copy.
      EXPECT_EQ(side.team->GetUnitViewByIndex(0, i), (*formation->UnitList)[i]);
    }
    // The statistics rows are reached by position, so their count is asserted first. Row 2 carries
    // the same figures on both sides.
    ASSERT_EQ(side.team->statisticsResult.allUnits.size(), 5u);
    EXPECT_EQ(side.team->statisticsResult.allUnits[2].remainHp, 1002);
    EXPECT_EQ(side.team->statisticsResult.allUnits[2].damage, 30);
  }
  // An index past the last formation, a negative one, an unknown unit index and a unit asked from
  // an absent formation give null, so callers have to test the result.
  EXPECT_EQ(report->leftTeam->GetFormation(1), nullptr);
  EXPECT_EQ(report->leftTeam->GetFormation(-1), nullptr);
  EXPECT_EQ(report->leftTeam->GetUnitViewByIndex(0, 9), nullptr);
  EXPECT_EQ(report->leftTeam->GetUnitViewByIndex(3, 0), nullptr);
}

// One home side holds every kind of row. Index 100 makes a trigger only together with a config id:
// the row 1004 goes to TriggerList, while the row with config id 0 becomes the third entry of
// UnitList.
TEST_F(GameBattleReportTest, SideFormationUnitsTriggersPetAndBuffs) {
  ReportSideRow home = FixtureHomeSide(1);
  // Keeps the first two fixture units, templates 1003 and 1001, which the expected rows below name
  // by position.
  home.units.resize(2);
  home.units[0].equips = {{5, 50}};
  home.units.push_back(StoreUnit(1004, 100, 7));  // trigger
  home.units.push_back(StoreUnit(0, 100, 8));     // no config id: a fighting unit
  home.pet = StoreUnit(1005, 99, 9);
  // A side strength of 0 is replaced by the default: the units and the pet below are expected to
  // have a StrongRate of 10000.
  home.strong = 0;
  // Formation and army buffs carry different ids and values, so the recorded bonuses show which
  // source each came from.
  home.formationBuffs = {{8, 80}};
  home.armyBuffs = {{7, 70}};
  const auto sample = MakeReportSample(1, 1, home, FixtureVisitSide(2));
  const BattleReportPtr report = GameBattleReport::ReportFactoryCreate(kStoreArena, sample.data, sample.statistics);
  const auto formation = report->leftTeam->Formation();
  // Two fixture units plus the one without a config id make three. The counts are asserted because
  // the table below indexes all three lists.
  ASSERT_EQ(formation->UnitList->Count(), 3);
  ASSERT_EQ(formation->TriggerList->Count(), 1);
  ASSERT_EQ(formation->PetList->Count(), 1);

  struct Row {
    const char* what;
    CombatTeam::ViewRef view;
    int32_t cfg;
    const char* hook;  // "" for the trigger's own empty set
    int32_t strong;
    Bonuses bonuses;
  };
  // What a view receives depends on its kind. Fighting units get their own equipment plus both
  // buff groups, the pet gets the strength but no bonuses, and the trigger gets neither and has an
  // empty hook name.
  const Row rows[] = {
      {"unit with equipment", (*formation->UnitList)[0], 1003, "hero", 10000, {{5, 50}, {8, 80}, {7, 70}}},
      {"plain unit", (*formation->UnitList)[1], 1001, "hero", 10000, {{8, 80}, {7, 70}}},
      {"index 100 without config id", (*formation->UnitList)[2], 0, "hero", 10000, {{8, 80}, {7, 70}}},
      {"trigger", (*formation->TriggerList)[0], 1004, "", 0, {}},
      {"pet", (*formation->PetList)[0], 1005, "pet", 10000, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Even the trigger has a prop object, so the reads below need no special case for it.
    ASSERT_NE(row.view->Prop, nullptr);
    EXPECT_EQ(row.view->TemplateID, row.cfg);
    EXPECT_EQ(std::string(row.view->Prop->DesNameWR.view()), row.hook);
    EXPECT_EQ(row.view->Prop->StrongRate, row.strong);
    // The recorder is asked by prop object, so a bonus applied to another unit's prop shows up as
    // a mismatch in one of the rows.
    EXPECT_EQ(props.port->Of(row.view->Prop), row.bonuses);
  }
  EXPECT_EQ((*formation->TriggerList)[0]->Level, 0) << "a trigger keeps only index, config id and skills";
}

// Called directly with 0, the conversion leaves StrongRate at 0. The 10000 seen for a whole side
// is therefore not put in by this function, and a caller using it alone must pass the strength it
// wants.
TEST_F(GameBattleReportTest, UnitViewConversionsKeepStrongAsGiven) {
  battlereportpb::BattleUnitInfo unit;
  unit.set_herocfgid(1001);
  unit.set_level(3);
  const auto view = BattleReport::BattleUnitInfoToUnitViewByBattleReportPb(unit, 0);
  EXPECT_EQ(view->Prop->StrongRate, 0);
  EXPECT_EQ(view->Level, 3);
}

TEST_F(GameBattleReportTest, StoreKeepsNewestFirstAndEqualReportsOnce) {
  // Different battles and players: 100, 300, 200, then a second 300.
  const int64_t starts[] = {100, 300, 200, 300};
  // Traced by start time: 1 goes in at 100, 2 at 300 goes before it, 3 at 200 lands between them,
  // and 4, also at 300, goes behind 2. Reports with equal times thus keep the order in which they
  // were added.
  for (int i = 0; i < 4; ++i) store.AppendBattleRepore(kStoreArena, StoreReport(i + 1, starts[i], 10 + i, 20 + i));
  EXPECT_EQ(StoreBattleIds(store, kStoreArena), (std::vector<int64_t>{2, 4, 3, 1}));

  struct Case {
    const char* what;
    BattleReportPtr report;
    // Battle id of the report AppendBattleRepore hands back: the one already stored when the new
    // one counts as equal, otherwise the new one.
    int64_t returned;
  };
  // The cases build on the loop above, where battle 3 got players 12 and 22 and start time 200.
  // Either the same battle id or the same players with the same start time makes a report equal;
  // the same players at 250 make a new one.
  const Case cases[] = {
      {"same battle id", StoreReport(3, 999, 1, 2), 3},
      {"same players and start time, new battle id", StoreReport(50, 200, 12, 22), 3},
      {"same players, another time", StoreReport(51, 250, 12, 22), 51},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(store.AppendBattleRepore(kStoreArena, c.report)->battleId, c.returned);
  }
  // Battle 51 at 250 lands between 4 at 300 and 3 at 200. The duplicate with start time 999
  // neither replaced battle 3 nor moved it to the front.
  EXPECT_EQ(StoreBattleIds(store, kStoreArena), (std::vector<int64_t>{2, 4, 51, 3, 1}));
}

TEST_F(GameBattleReportTest, LookupsAndRemovals) {
  // Player 7 is at home in battles 1 and 2 and away in 3, while player 9 is away in 2 and at home
  // in 3. By start time the list reads 2, 3, 1.
  store.AppendBattleRepore(kStoreArena, StoreReport(1, 100, 7, 8));
  store.AppendBattleRepore(kStoreArena, StoreReport(2, 300, 7, 9));
  store.AppendBattleRepore(kStoreArena, StoreReport(3, 200, 9, 7));

  EXPECT_EQ(store.Get(kStoreArena, 3)->battleId, 3);
  EXPECT_EQ(store.Get(kStoreArena, 4), nullptr);
  // Battles 1 and 2 both have player 7 at home; 2 wins because it started at 300, not 100. The
  // target lookup skips both and finds 3.
  EXPECT_EQ(store.GetHomeNearstBattle(kStoreArena, 7)->battleId, 2);
  EXPECT_EQ(store.GetTargetNearstBattle(kStoreArena, 7)->battleId, 3);
  // Matches the player on either side and keeps the list's order, so player 9 gets battle 2 before
  // battle 3.
  const auto all = store.GetUnitAllReports(kStoreArena, 9);
  ASSERT_TRUE(all.has_value());
  EXPECT_EQ(all->size(), 2u);
  EXPECT_EQ((*all)[0]->battleId, 2);
  // The walk hands back the first report for which the callback returns true.
  EXPECT_EQ(store.ForEachAll([](const BattleReportPtr& r) { return r->startTimeMS == 100; })->battleId, 1);

  // A function without a list: none everywhere, removals do nothing.
  EXPECT_FALSE(store.GetUnitAllReports(kStoreArena + 1, 9).has_value());
  EXPECT_EQ(store.Get(kStoreArena + 1, 1), nullptr);
  EXPECT_EQ(store.GetHomeNearstBattle(kStoreArena + 1, 7), nullptr);
  // Nothing is compared here: the call only has to return without a list to work on.
  store.RemoveUnitAllBattleReport(kStoreArena + 1, 7);

  // The three removals narrow the list step by step. The battle id takes out 2, player 7 as target
  // takes out 3 but leaves 1, where that player is at home, and the removal for either side takes
  // out 1.
  store.RemoveBattleReport(kStoreArena, 2);
  EXPECT_EQ(StoreBattleIds(store, kStoreArena), (std::vector<int64_t>{3, 1}));
  store.RemoveTargetAllBattleReport(kStoreArena, 7);
  EXPECT_EQ(StoreBattleIds(store, kStoreArena), (std::vector<int64_t>{1}));
  store.RemoveUnitAllBattleReport(kStoreArena, 7);
  EXPECT_EQ(StoreBattleIds(store, kStoreArena), std::vector<int64_t>{});
  EXPECT_TRUE(store.GetUnitAllReports(kStoreArena, 9).has_value()) << "an emptied list stays";
}

// The home player is 1 and the home army is 6, so a lookup that mixes up the two ids fails.
TEST_F(GameBattleReportTest, StageReportsAndTheirLookups) {
  const auto sample = MakeReportSample(5, 100, FixtureHomeSide(1, 6), FixtureVisitSide(900), 9001, 42);
  const BattleReportPtr made = GameBattleReport::ReportFactoryCreate(kStageReportFuncId, sample.data, sample.statistics);
  // The stage id is a member of the derived class, so the factory's result has to be cast before
  // it can be read.
  const auto* stage = dynamic_cast<PlayerStageReport*>(made.get());
  ASSERT_NE(stage, nullptr);
  EXPECT_EQ(stage->stageId, 42);
  EXPECT_EQ(stage->TeamID(), 6);
  EXPECT_EQ(stage->funcId, kStageReportFuncId);
  store.AppendBattleRepore(kStageReportFuncId, made);

  // Comparing the raw pointers shows that the store returns the very object appended, not a copy.
  EXPECT_EQ(store.GetStageReportByStageId(kStageReportFuncId, 6, 42).get(), stage);
  EXPECT_EQ(store.GetStageReportByStageId(kStageReportFuncId, 6, 43), nullptr);
  EXPECT_EQ(store.GetStageReportByUnitId(kStageReportFuncId, 6, 900).get(), stage);
  EXPECT_EQ(store.GetStageReportByUnitId(kStageReportFuncId, 1, 900), nullptr) << "matched by army, not player";
  // Here the first argument is the home player's id, 1, whereas the two store lookups above take
  // the army id, 6.
  EXPECT_TRUE(stage->EqualsReport(1, 900, 42));

  // Equality with another stage report: same players, stage and time.
  auto other = PlayerStageReport::CreateByBattleReportPb(sample.data, sample.statistics);
  // A new battle id does not make stage reports differ, but a changed stage id does, even with the
  // same players and start time.
  other->battleId = 6;
  EXPECT_TRUE(stage->EqualsReport(*other));
  other->stageId = 41;
  EXPECT_FALSE(stage->EqualsReport(*other));
  // This report matches in battle id, players and start time, so its class is what makes the
  // comparison fail.
  EXPECT_FALSE(stage->EqualsReport(*StoreReport(5, 100, 1, 900))) << "a plain report is never equal";
}

TEST_F(GameBattleReportTest, TextsAndClientMadeStageReports) {
  const auto sample = MakeReportSample(5, 100, FixtureHomeSide(1, 6), FixtureVisitSide(900), 9001, 42);
  // The separator also follows the last field. The stage report's text is the plain one with its
  // two fields added at the end.
  EXPECT_EQ(StoreReport(5, 100, 1, 900)->ToString(),
            "BattleID = 5 , HomeUnitID = 1 , TargetUnitID = 900 , StartTime = 100 , HomeResult = True , ");
  EXPECT_EQ(PlayerStageReport::CreateByBattleReportPb(sample.data, sample.statistics)->ToString(),
            "BattleID = 5 , HomeUnitID = 1 , TargetUnitID = 900 , StartTime = 100 , HomeResult = True , "
            "TeamID = 6 , StageID = 42 , ");

  struct Case {
    int32_t resultType;
    int32_t left, right;
  };
  // Types 1 and 2 give mirrored results for the two sides, while type 3 gives both sides 1.
  for (const Case c : {Case{1, 2, 1}, Case{2, 1, 2}, Case{3, 1, 1}}) {
    SCOPED_TRACE(c.resultType);
    const auto r = PlayerStageReport::CreateByClientData(8, 9001, 500, c.resultType, 11, 12);
    EXPECT_EQ(r->leftTeam->battleResult, c.left);
    EXPECT_EQ(r->rightTeam->battleResult, c.right);
    EXPECT_EQ(r->leftTeam->userType, 0);
    EXPECT_EQ(r->rightTeam->userType, 1);
    EXPECT_EQ(r->funcId, kStageReportFuncId);
    EXPECT_EQ(r->stageId, 0);
    EXPECT_EQ(r->HomeUnitID(), 11);
  }
}

// The walk counts the reports the callback turned down and gives up the rest of the frame after
// 101 of them, so a long search is spread over several frames.
TEST(GameBattleReportSyncTest, SearchOverManyReportsWaitsAFrameEvery101Misses) {
  AccountTestWorld world;
  GameBattleReport store;
  for (int i = 0; i < 250; ++i) {
    auto r = std::make_shared<BattleReport>();
    r->battleId = i + 1;
    // Falling start times make list order equal to creation order: battles 1 to 200 under function
    // 1 and 201 to 250 under function 2.
    r->startTimeMS = 1000 - i;
    store.AppendBattleRepore(i < 200 ? 1 : 2, r);
  }
  int asked = 0;
  CoroutineMgr::Instance()->StarCor("reports", store.ForEachAllSync([&asked](const BattleReportPtr&) {
    ++asked;
    return false;
  }, nullptr));
  // Read before any step, because StarCor runs the coroutine up to its first wait at once: 101
  // reports have already been asked.
  std::vector<int> perFrame{asked};
  for (int frame = 0; frame < 3; ++frame) {
    world.Step();
    perFrame.push_back(asked);
  }
  // The count runs on across lists. The second batch takes the last 99 reports of function 1 and
  // two of function 2, the third takes the remaining 48, and a further frame asks nothing more.
  EXPECT_EQ(perFrame, (std::vector<int>{101, 202, 250, 250}));

  int found = 0;
  CoroutineMgr::Instance()->StarCor("match", store.ForEachAllSync([&found](const BattleReportPtr& r) {
    // Battle 201 heads the second list, so it comes after 200 misses and a single wait.
    if (r->battleId == 201) ++found;
    return r->battleId == 201;
  }, nullptr));
  world.Step(2);
  EXPECT_EQ(found, 1) << "the walk goes on into the second list and stops at the match";
}

}  // namespace

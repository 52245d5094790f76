// The verification records: the server record an outcome fills, the
// outcome's copies and disposal, the task's lists and pools, the result's
// hand-over, the script state pool and the simple result registry.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/lang/exceptions.h"
#include "battle_flow/game_formation_statistic.h"
#include "battle_flow/verify/battle_report_result.h"
#include "battle_flow/verify/battle_report_task.h"
#include "battle_flow/verify/battle_result_mgr.h"
#include "battle_flow/verify/client_report_battle.h"
#include "battle_flow/verify/client_report_battle_result.h"
#include "battle_play/client_editor_mgr.h"
#include "battle_rules/scenes/formation.h"
#include "battle_rules/scenes/halvo_lua_factory.h"
#include "protocol/gamepb/gift_battle_science.pb.h"

namespace VerifyRecordsTest {

using CommonLang::New;
using CommonLang::Ref;
using Field = GameFormationStatistic::StatisticFieldEnum;

// Remaining HP and statistics of one side, by formation index.
struct UnitRow {
  // Used as the key of both the remaining HP map and the statistics, which is how the two are
  // matched up in the record.
  int32_t index;
  int64_t hp;
  int64_t damage;
  // Stored under TotalHittedDamage and read back from the record as damaged; damage is what the
  // unit dealt, under TotalDamage.
  int64_t taken;
  int64_t cure;
};

// Builds an outcome with fixed, mutually different kill counts (4 and 2), so that a record with
// the two sides swapped fails the checks.
Ref<ClientReportBattleResult> Outcome(bool win, const std::vector<UnitRow>& home, const std::vector<UnitRow>& away) {
  auto result = New<ClientReportBattleResult>();
  result->isWin = win;
  result->reportMd5 = "0123456789abcdef0123456789abcdef";
  result->homeKillCount = 4;
  result->visitKillCount = 2;
  result->defeatedFormationIndex = 1;
  // Writes HP and statistics under the same index, because ToServerProto needs a statistics entry
  // for each unit that has HP. A test that wants a gap has to add the HP entry afterwards.
  auto fill = [](const std::vector<UnitRow>& rows, ClientReportBattleResult::RemainHpMap& hp,
                 GameFormationStatistic& statistic) {
    for (const auto& row : rows) {
      hp.Put(row.index, row.hp);
      auto fields = New<GameFormationStatistic::UnitStatistic>();
      fields->Put(Field::TotalDamage, row.damage);
      fields->Put(Field::TotalHittedDamage, row.taken);
      fields->Put(Field::TotalCure, row.cure);
      statistic.AddUnitStatistic(row.index, fields);
    }
  };
  fill(home, *result->homeRemainHp, *result->homeStatistic);
  fill(away, *result->visitRemainHp, *result->visitStatistic);
  return result;
}

TEST(VerifyRecordsTest, TheServerRecordFollowsTheOutcome) {
  struct Case {
    const char* name;
    bool win;
    gamepb::BattleResultType result;
  };
  // Both values are wider than 32 bits, to show how the statistics are narrowed. Dropping the
  // upper half of 3 * 2^32 + 7 leaves 7.
  const int64_t big = (int64_t{3} << 32) + 7;        // low bits 7
  // Bits 32 and 31 are set. Dropping bit 32 leaves 0x80000000, which reads as INT32_MIN in a
  // signed 32-bit field, so a positive total can arrive negative.
  const int64_t negative = int64_t{0x1'8000'0000};  // low bits INT32_MIN
  for (const Case& c : {Case{"won", true, gamepb::ResultType_Win}, Case{"lost", false, gamepb::ResultType_Lose}}) {
    SCOPED_TRACE(c.name);
    // Home indices out of order: the records follow the map, not the index.
    const auto outcome = Outcome(c.win, {{3, 900, big, 20, 0}, {0, 5000000000, 10, negative, 5}, {1, 0, -1, 0, 0}},
                                 {{0, 120, 1, 2, 3}});
    gamepb::CliBattleResult record;
    // The id is the caller's to set. ToServerProto fills the rest of the record and has to leave
    // this value alone.
    record.set_id(-2);
    outcome->ToServerProto(record);
    EXPECT_EQ(record.id(), -2);
    EXPECT_EQ(record.result(), c.result);
    EXPECT_EQ(record.md5(), "0123456789abcdef0123456789abcdef");
    // The outcome built here holds no duration, so the record carries the constant 1000.
    EXPECT_EQ(record.data().battleduration(), 1000);
    const auto& home = record.data().home().units();
    ASSERT_EQ(home.size(), 3);
    // Index 3 was put first and stays first. A record sorted by index would begin with 0.
    EXPECT_EQ(home[0].index(), 3);
    EXPECT_EQ(home[0].hp(), 900);
    EXPECT_EQ(home[0].damage(), 7);
    EXPECT_EQ(home[0].damaged(), 20);
    EXPECT_EQ(home[1].index(), 0);
    // 5000000000 does not fit in 32 bits; narrowed, it would read 705032704. HP therefore needs a
    // 64-bit field, unlike the statistics next to it.
    EXPECT_EQ(home[1].hp(), 5000000000) << "HP is not narrowed";
    EXPECT_EQ(home[1].damaged(), INT32_MIN);
    EXPECT_EQ(home[1].cure(), 5);
    // -1 has all its low 32 bits set, so it comes through the narrowing unchanged.
    EXPECT_EQ(home[2].damage(), -1);
    const auto& away = record.data().away().units();
    ASSERT_EQ(away.size(), 1);
    EXPECT_EQ(away[0].hp(), 120);
    EXPECT_EQ(away[0].cure(), 3);
    EXPECT_EQ(record.statisticsdata().homekillcount(), 4);
    EXPECT_EQ(record.statisticsdata().awaykillcount(), 2);
    EXPECT_EQ(record.statisticsdata().passawayformationindex(), 1);
  }
}

TEST(VerifyRecordsTest, AUnitWithoutStatisticsRefusesTheRecord) {
  const auto outcome = Outcome(true, {{0, 10, 1, 1, 1}}, {});
  // Unit 4 now has HP but no statistics. The record is refused with an exception, so a missing
  // entry is not passed off as a unit with zero damage.
  outcome->homeRemainHp->Put(4, 30);
  gamepb::CliBattleResult record;
  EXPECT_THROW(outcome->ToServerProto(record), CommonLang::KeyNotFoundException);
}

TEST(VerifyRecordsTest, CopiesOfTheRemainingHPShareNothingAndDisposeEmptiesTheOutcome) {
  const auto outcome = Outcome(true, {{0, 10, 1, 1, 1}}, {{2, 20, 1, 1, 1}});
  const auto home = outcome->CloneHomeRemainHp();
  const auto visit = outcome->CloneVisitRemainHp();
  // Writes to the copy only; the outcome must still hold 10 for unit 0, or the clone would be
  // sharing its map.
  home->Put(0, 99);
  EXPECT_EQ(outcome->homeRemainHp->At(0), 10);
  EXPECT_EQ(visit->At(2), 20);
  // Holds the statistic past Dispose, which drops the outcome's own reference. The count of 0
  // below then shows that the object itself was emptied and not merely released.
  const auto statistic = outcome->homeStatistic;
  outcome->Dispose();
  EXPECT_EQ(statistic->allStatistics->Count(), 0);
  EXPECT_EQ(outcome->homeRemainHp, nullptr);
  EXPECT_EQ(outcome->visitStatistic, nullptr);
  // Cloning after Dispose gives an empty map and not null, so a late caller can still iterate over
  // the copy.
  EXPECT_EQ(outcome->CloneVisitRemainHp()->Count(), 0);
}

TEST(VerifyRecordsTest, ATaskKeepsEachFormationAndSceneOnceAndIsReusedFromThePool) {
  // The pool is static and outlives a single test, so it is emptied first; otherwise the count of
  // 1 below could include tasks left by others.
  BattleReportTask::ResetForTests();
  int called = 0;
  auto task = BattleReportTask::Get(3, 44, [&](int64_t, const Ref<ClientReportBattleResult>&) { ++called; });
  const auto visit = New<HalvoCommon::Formation>();
  const auto scene = New<HalvoCommon::StageScene>();
  task->AppendHomeFormation(New<HalvoCommon::Formation>());
  // The second pass offers the same two objects again, and they must not be added twice. With the
  // other formation appended below, this leaves two visitors and one scene.
  for (int i = 0; i < 2; ++i) {
    task->AppendVisitFormation(visit);
    task->AppendStageScene(scene);
  }
  task->AppendVisitFormation(New<HalvoCommon::Formation>());
  task->AppendVisitFormation(nullptr);
  EXPECT_EQ(task->visits->Count(), 2);
  EXPECT_EQ(task->scenes->Count(), 1);
  EXPECT_TRUE(task->IsComplete());
  // Put resets the task before pooling it. The local reference still points to the same object,
  // which is why its emptied state can be read below.
  BattleReportTask::Put(task);
  BattleReportTask::Put(nullptr);
  EXPECT_EQ(BattleReportTask::PoolCount(), 1u);
  EXPECT_FALSE(task->IsComplete());
  EXPECT_EQ(task->visits->Count(), 0);
  const auto again = BattleReportTask::Get(5, 6, nullptr);
  // The pool held exactly one idle task, so Get has to hand that one out again with the new ids.
  EXPECT_EQ(again, task);
  EXPECT_EQ(again->funcId, 5);
  // Getting, filling and returning a task never runs its callback; only a finished run does.
  EXPECT_EQ(called, 0);
  BattleReportTask::ResetForTests();
}

TEST(VerifyRecordsTest, AResultHandsItsOutcomeOverOnceAndReturnsToThePool) {
  BattleReportResult::ResetForTests();
  const auto outcome = New<ClientReportBattleResult>();
  std::vector<int64_t> heard;
  auto result = BattleReportResult::Get(12, outcome, [&](int64_t id, const Ref<ClientReportBattleResult>& r) {
    EXPECT_EQ(r, outcome);
    heard.push_back(id);
  });
  // Calls the callback at once on this thread, then resets the result and pools it. The reference
  // kept here sees the cleared fields.
  result->Invoke();
  EXPECT_EQ(heard, (std::vector<int64_t>{12}));
  EXPECT_EQ(BattleReportResult::PoolCount(), 1u);
  EXPECT_EQ(result->battleResult, nullptr);
  // Without a callback it only goes back; a throwing one still returns it.
  auto silent = BattleReportResult::Get(13, outcome, nullptr);
  // The same object is reused each time, so the count of 1 at the end means it came back after
  // each Invoke.
  EXPECT_EQ(silent, result);
  silent->Invoke();
  auto throwing = BattleReportResult::Get(14, outcome, [](int64_t, const Ref<ClientReportBattleResult>&) {
    throw CommonLang::InvalidOperationException("script failed");
  });
  // The exception reaches the caller, yet the result is pooled during unwinding. If it were lost,
  // the count below would be 0.
  EXPECT_THROW(throwing->Invoke(), CommonLang::InvalidOperationException);
  EXPECT_EQ(BattleReportResult::PoolCount(), 1u);
  BattleReportResult::ResetForTests();
}

// States that count their disposals.
class CountingState final : public HalvoCommon::ILuaState {
 public:
  std::shared_ptr<HalvoCommon::ILuaFile> Load(const std::string&) override { return nullptr; }
  void Disposed() override { ++disposed; }
  std::shared_ptr<CommonLang::IRoutine> LoadAsync(const std::string&, LoadCallback) override { return nullptr; }
  int disposed = 0;
};

// While an instance exists, GetLuaState finds it through HalvoLuaFactory::Instance(), so each test
// keeps one alive as a local.
class CountingFactory final : public HalvoCommon::HalvoLuaFactory {
 public:
  std::shared_ptr<HalvoCommon::ILuaState> CreateLuaState() override { return std::make_shared<CountingState>(); }
};

TEST(VerifyRecordsTest, OnlyStatesThePoolMadeArePooledAndDisposed) {
  ClientReportBattle::ResetForTests();
  EXPECT_EQ(ClientReportBattle::GetLuaState(), nullptr) << "no factory, no state";
  CountingFactory factory;
  // The cast holds because the factory above makes nothing but CountingState objects.
  const auto made = std::static_pointer_cast<CountingState>(ClientReportBattle::GetLuaState());
  ASSERT_NE(made, nullptr);
  // Made by the test and not through GetLuaState, so the pool does not know it and ignores it when
  // it is put back.
  const auto shared = std::make_shared<CountingState>();
  ClientReportBattle::PutLuaState(shared);
  ClientReportBattle::PutLuaState(made);
  // Giving the same state back twice must not pool it twice, or two later callers could be lent
  // one state.
  ClientReportBattle::PutLuaState(made);
  EXPECT_EQ(ClientReportBattle::LuaStatePoolCount(), 1u);
  ClientReportBattle::DisposeAllLuaStates();
  EXPECT_EQ(made->disposed, 1);
  EXPECT_EQ(shared->disposed, 0) << "a state the pool did not make is never disposed here";
  EXPECT_EQ(ClientReportBattle::LuaStatePoolCount(), 0u);
  ClientReportBattle::ResetForTests();
}

// A state given back by a thread that has ended is disposed of, not lent
// to another.
TEST(VerifyRecordsTest, AnEndedThreadsStateIsDisposedOfNotLent) {
  ClientReportBattle::ResetForTests();
  CountingFactory factory;
  std::shared_ptr<CountingState> theirs;
  // Takes a state and gives it back on a second thread. The join matters: only once that thread
  // has ended does its idle state count as abandoned.
  std::thread([&] {
    theirs = std::static_pointer_cast<CountingState>(ClientReportBattle::GetLuaState());
    ClientReportBattle::PutLuaState(theirs);
  }).join();
  const auto mine = ClientReportBattle::GetLuaState();
  // theirs keeps the old state alive, so a new state cannot sit at the same address and the
  // comparison means something.
  EXPECT_NE(mine, theirs);
  EXPECT_EQ(theirs->disposed, 1);
  // The abandoned state has left the pool and mine is on loan, so nothing is idle.
  EXPECT_EQ(ClientReportBattle::LuaStatePoolCount(), 0u);
  ClientReportBattle::PutLuaState(mine);
  // A thread that is still running gets back the very state it returned.
  EXPECT_EQ(ClientReportBattle::GetLuaState(), mine);
  ClientReportBattle::ResetForTests();
}

TEST(VerifyRecordsTest, TheResultRegistryListsTheResultsOfAFunctionInOrder) {
  BattleResultMgr mgr;
  // Null stands for a registry that has never been filled.
  EXPECT_EQ(mgr.GetResultsByFuncID(1), nullptr);
  std::vector<Ref<SimpleResult>> added;
  // Id 1 comes first and last with 2 between, so the query for 1 must skip added[1] and keep the
  // order added[0], added[2].
  for (const int32_t id : {1, 2, 1}) {
    auto result = New<SimpleResult>();
    result->FuncID = id;
    mgr.AddResult(result);
    added.push_back(result);
  }
  const auto ones = mgr.GetResultsByFuncID(1);
  ASSERT_EQ(ones->Count(), 2);
  EXPECT_EQ((*ones)[0], added[0]);
  EXPECT_EQ((*ones)[1], added[2]);
  // An unknown id in a filled registry gives an empty list, not null.
  EXPECT_EQ(mgr.GetResultsByFuncID(9)->Count(), 0);
}

}  // namespace VerifyRecordsTest

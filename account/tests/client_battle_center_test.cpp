// Client battle records: the cap and key rules of appending, the lookups
// per kind, the server's settling of a battle and the value kinds' rules.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "account/client_battle_center.h"
#include "account/client_battle_info.h"
#include "account/client_battle_values.h"
#include "base/lang/exceptions.h"
#include "game_utils/ports/data_tools.h"

namespace {

using Info = ClientBattleCenter::Info;

const std::string kCbtStage = PlayerStageClientBattleValue::Type;
const std::string kCbtArena = JJCClientBattleValue::Type;

// Shorthand for a stage record with the flags that do not matter here fixed. Two calls with equal
// arguments still give two records, which lets the tests compare by pointer.
Info CbtStage(int32_t funcId, int64_t team, int64_t target, int64_t building = 0) {
  return PlayerStageClientBattleValue::StartBuildingBattle(funcId, team, target, building, false, true);
}

TEST(ClientBattleCenterTest, EachKindKeepsItsLast100AndOneRecordPerKey) {
  ClientBattleCenter center;
  // One append more than the cap of 100: key 101 pushes out the oldest, so the list runs from 2 to
  // 101.
  for (int64_t key = 1; key <= 101; ++key) center.AppendRunningBattle(key, CbtStage(4, key, 0));
  const Info arena = JJCClientBattleValue::StartClientBattle(7, false, 10, 3, nullptr, nullptr, false);
  center.AppendRunningBattle(1, arena);  // another kind: key 1 is free there

  // Points at the center's own list, so the later appends show through `stage` without another
  // lookup.
  const auto* stage = center.allClientBattles().Find(kCbtStage);
  ASSERT_NE(stage, nullptr);
  ASSERT_EQ(stage->size(), 100u);
  EXPECT_EQ(stage->front()->clientKey, 2);
  EXPECT_EQ(stage->back()->clientKey, 101);
  EXPECT_EQ(center.GetRunningBattleByClientKey(kCbtStage, 1), nullptr);
  EXPECT_EQ(center.GetRunningBattleByClientKey(kCbtArena, 1), arena);

  // A key already held changes nothing, and a record without values has no kind.
  const Info again = CbtStage(4, 999, 0);
  // Key 50 is taken, so the record with unit 999 is dropped whole: the old one keeps unit 50, and
  // the refused one keeps clientKey 0 because no key was written to it.
  center.AppendRunningBattle(50, again);
  EXPECT_EQ(center.GetRunningBattleByClientKey(kCbtStage, 50)->unitId, 50);
  EXPECT_EQ(again->clientKey, 0);
  center.AppendRunningBattle(500, std::make_shared<ClientBattleInfo>());
  EXPECT_EQ(center.allClientBattles().Count(), 2u);
  EXPECT_EQ(stage->size(), 100u);

  // Finished battles are keyed by the server's battle id instead.
  const Info done = CbtStage(4, 1, 2);
  center.AppendFinishedBattle(8800, done);
  // The same battle id again, so this record is refused and `done` stays last. The list was
  // already full when `done` came in, so its size is still 100.
  center.AppendFinishedBattle(8800, CbtStage(4, 3, 4));
  EXPECT_EQ(done->serverBattleId, 8800);
  EXPECT_EQ(stage->back(), done);
  EXPECT_EQ(stage->size(), 100u);
}

TEST(ClientBattleCenterTest, LookupsFindTheFirstMatchOfTheirKind) {
  ClientBattleCenter center;
  // The first two records agree in function, unit and target; only their order and, later, the
  // finished mark tell them apart.
  const Info a = CbtStage(4, 10, 20);
  const Info b = CbtStage(4, 10, 20);
  const Info c = CbtStage(4, 10, 0, 77);
  center.AppendRunningBattle(1, a);
  center.AppendRunningBattle(2, b);
  center.AppendRunningBattle(3, c);
  const Info arena = JJCClientBattleValue::StartClientBattle(7, false, 0, 0, nullptr, nullptr, false);
  center.AppendRunningBattle(4, arena);
  // Marked after being appended, so the first match in the list is a finished one when the lookups
  // run.
  a->Finished();

  // The lookups run while the table is being filled, and the loop then compares pointers: a record
  // with equal contents but another identity would fail.
  struct Case {
    const char* what;
    Info found;
    Info expected;
  } cases[] = {
      {"running skips finished", center.GetRunningBattle(kCbtStage, 4, 10, 20), b},
      {"running wants the function", center.GetRunningBattle(kCbtStage, 5, 10, 20), nullptr},
      {"by units does not skip", center.GetClientBattleInfoByUnitIdAndTargetId(kCbtStage, 10, 20), a},
      {"by building", center.GetRuningBattleByBuildingID(kCbtStage, 4, 10, 77), c},
      {"by key over all kinds", center.GetRunningBattleByClientKey(4), arena},
      {"unknown kind", center.GetRunningBattle("VicePlayClientBattleValue", 4, 10, 20), nullptr},
      {"check over all", center.ForEach([](const ClientBattleCenter::Info& i) { return i->funcId == 7; }), arena},
  };
  for (const Case& k : cases) EXPECT_EQ(k.found, k.expected) << k.what;

  // The value comes from the second record, as the finished first one is skipped. A record whose
  // values are of another type gives null, just as no record does.
  EXPECT_EQ(center.GetRunningBattleValue<PlayerStageClientBattleValue>(kCbtStage, 4, 10, 20), b->battleValues);
  EXPECT_EQ(center.GetRunningBattleValue<JJCClientBattleValue>(kCbtStage, 4, 10, 20), nullptr);
  EXPECT_EQ(center.GetRunningBattleValue<PlayerStageClientBattleValue>(kCbtStage, 9, 9, 9), nullptr);
}

TEST(ClientBattleCenterTest, TheServerSettlesABattleThroughItsVerifyAndBattleIds) {
  struct Case {
    int32_t serverResult;
    BattleResultType before;
    BattleResultType after;
  } cases[] = {
      {0, BattleResultType::TypeDraw, BattleResultType::TypeDraw},
      {1, BattleResultType::TypeNone, BattleResultType::TypeLose},
      {2, BattleResultType::TypeNone, BattleResultType::TypeWin},
      {3, BattleResultType::TypeNone, BattleResultType::TypeNone},
  };
  // Server result 1 means lost and 2 means won; 0 and 3 leave the type alone. The row for 0 starts
  // from a draw, so a reset to TypeNone would show.
  for (const Case& c : cases) {
    ClientBattleCenter center;
    const Info info = CbtStage(4, 10, 20);
    info->ResultType = c.before;
    center.AppendRunningBattle(31, info);
    // The ids form a chain: client key 31 finds the record and gives it verify id 5100, and that
    // id finds it again to give it battle id 7200. Swapping the two updates would leave the second
    // with nothing to find.
    center.UpdateBattleVerifyId(kCbtStage, 31, 5100);
    EXPECT_EQ(center.GetRuningBattleByVerifyId(5100), info);
    center.UpdateBattleServerBattleId(kCbtStage, 4, 5100, 7200, c.serverResult, nullptr);
    EXPECT_EQ(info->serverBattleId, 7200);
    EXPECT_EQ(info->ResultType, c.after) << c.serverResult;
    EXPECT_EQ(center.GetRunningBattleValueByServerBattleId<PlayerStageClientBattleValue>(kCbtStage, 7200),
              info->battleValues);
  }
}

TEST(ClientBattleCenterTest, AFinishedFirstRecordHidesLaterOnesOfTheSameBattleId) {
  ClientBattleCenter center;
  const Info first = CbtStage(4, 1, 1);
  const Info second = CbtStage(4, 2, 2);
  center.AppendRunningBattle(1, first);
  center.AppendRunningBattle(2, second);
  // Set by hand to make two records of one kind share a battle id.
  first->serverBattleId = second->serverBattleId = 600;
  EXPECT_EQ(center.GetRunningBattleByServerBattleId(kCbtStage, 600), first);
  first->Finished();
  // The search ends at the first record with the id and only then looks at its finished mark, so
  // `second` is not reached. GetRunningBattle differs: it passes over finished records and goes
  // on.
  EXPECT_EQ(center.GetRunningBattleByServerBattleId(kCbtStage, 600), nullptr);
}

TEST(ClientBattleValuesTest, TheStageExperienceItemCountsOnlyWithOverAddExp) {
  // These hooks are static, so they are cleared at the end of the test; otherwise later tests
  // would still read level 12 and 5000 experience.
  DataTools::SetPlayerLv([] { return 12; });
  DataTools::PlayerExp = [] { return int64_t{5000}; };
  struct Case {
    bool addExp;
    int32_t item;
    int64_t finalExp;
  } cases[] = {{true, 1902, 5300}, {false, 1902, 5000}, {true, 1901, 5000}};
  // Only item 1902 together with addExp counts as experience: 5000 + 300 = 5300. Without the flag,
  // or with item 1901, the total stays 5000.
  for (const Case& c : cases) {
    const Info info = PlayerStageClientBattleValue::StartBattle(4, 10, 20, c.addExp, false);
    auto values = std::dynamic_pointer_cast<PlayerStageClientBattleValue>(info->battleValues);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->beginPlayerLv, 12);
    EXPECT_EQ(values->teamId, 10);
    values->AppendRewardItem(c.item, 300);
    EXPECT_EQ(values->FinalExp(), c.finalExp) << c.addExp << " " << c.item;
    ASSERT_NE(values->rewardItems, nullptr);
    EXPECT_EQ(values->rewardItems->size(), 1u);  // listed either way
    // Rewards alone do not count as a result; AppendResult is what marks it as received.
    EXPECT_FALSE(info->ReceiveResult());
    values->AppendResult();
    EXPECT_TRUE(info->ReceiveResult());
  }
  DataTools::SetPlayerLv(nullptr);
  DataTools::PlayerExp = nullptr;
}

TEST(ClientBattleValuesTest, ArenaSidesStartAtTheirStartPointsAndTakeTheEndValues) {
  BattlePlayerInfo left;
  left.name = "Ria";
  left.startPoint = 1500;
  left.addPoint = 9;
  BattlePlayerInfo right;
  right.startPoint = 1400;
  const Info info = JJCClientBattleValue::StartClientBattle(7, true, 1500, 12, &left, &right, true);
  auto values = std::dynamic_pointer_cast<JJCClientBattleValue>(info->battleValues);
  ASSERT_NE(values, nullptr);
  EXPECT_EQ(info->funcId, 7);
  EXPECT_EQ(info->ValueType().str(), kCbtArena);
  EXPECT_TRUE(values->isReplay);
  EXPECT_EQ(values->leftInfo->name, "Ria");
  // Each side's end starts at its start point, and the addPoint of 9 passed in is cleared, so an
  // unfinished battle shows no change.
  EXPECT_EQ(values->leftInfo->endPoint, 1500);
  EXPECT_EQ(values->leftInfo->addPoint, 0);
  EXPECT_EQ(values->rightInfo->endPoint, 1400);

  // The arguments are rank, left change, left end, right end and right change. They agree with the
  // start points: 1500 + 25 = 1525 and 1400 - 10 = 1390.
  values->SetEndValue(10, 25, 1525, 1390, -10);
  EXPECT_TRUE(values->ReceiveResult());
  EXPECT_EQ(values->endPoint, 1525);
  EXPECT_EQ(values->endRank, 10);
  EXPECT_EQ(values->leftInfo->addPoint, 25);
  EXPECT_EQ(values->rightInfo->endPoint, 1390);
  EXPECT_EQ(values->rightInfo->addPoint, -10);
  EXPECT_EQ(left.endPoint, 0);  // the caller's record is not touched
}

TEST(ClientBattleValuesTest, SidePlayMembersAreReplacedOnlyWhenGiven) {
  auto members = CommonLang::New<TeamMemberMap>();
  members->Put(1, 100);
  const Info info = VicePlayClientBattleValue::StartClientBattle(9, false, 301, false, members);
  auto values = std::dynamic_pointer_cast<VicePlayClientBattleValue>(info->battleValues);
  ASSERT_NE(values, nullptr);
  EXPECT_EQ(values->stageID, 301);
  EXPECT_EQ(values->members, members);
  // Null means no new members, so the map from the start stays in place.
  values->SetBeginValue(true, 302, nullptr);
  EXPECT_EQ(values->members, members);
  values->SetResult(true);
  values->SetEndValue(303, {1, 3});
  EXPECT_TRUE(info->ReceiveResult());
  // The end value overwrites the stage id given at the start and by SetBeginValue.
  EXPECT_EQ(values->stageID, 303);
  EXPECT_EQ(values->starIndex, (std::vector<int32_t>{1, 3}));
}

TEST(ClientBattleValuesTest, RecordsAndNamesAnswerAsTheirValuesSay) {
  struct Case {
    const char* unionName;
    const char* name;
    const char* shown;
  } names[] = {{"A", "B", "[A]B"}, {"", "B", "B"}};
  // The brackets appear only with a union name, so a player without one is shown by the bare name.
  for (const auto& n : names) {
    BattlePlayerInfo side;
    side.unionName = n.unionName;
    side.name = n.name;
    EXPECT_EQ(side.Name(), n.shown);
  }
  // A record without values has a null kind, matches no kind and reports no result, all without
  // throwing.
  ClientBattleInfo bare;
  EXPECT_TRUE(bare.ValueType().IsNull());
  EXPECT_FALSE(bare.ReceiveResult());
  EXPECT_FALSE(bare.EqualsValueType(kCbtStage));
  bare.battleValues = std::make_shared<BaseClientBattleValue>();
  EXPECT_TRUE(bare.EqualsValueType(BaseClientBattleValue::Type));
  // The base class has a kind of its own but no answer here, so a value kind that does not
  // override ReceiveResult throws as soon as its record is asked.
  EXPECT_THROW(bare.ReceiveResult(), CommonLang::NotImplementedException);
}

}  // namespace

// Battle-report requests against a real report server on loopback: what is
// posted (credentials included), replies stored and answered, repeated
// requests served from the store, server errors and replies of another
// kind, the report URL following the token's server, and no token in the
// log.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/data_main.h"
#include "account/game_battle_report.h"
#include "account/testing/battle_report_samples.h"
#include "account/tests/account_test_world.h"
#include "account/tests/battle_prop_recorder.h"
#include "platform/engine/engine_log.h"
#include "protocol/battlereportpb/battle_report.pb.h"

namespace {

using AccountTesting::FixtureHomeSide;
using AccountTesting::FixtureVisitSide;
using AccountTesting::LoopbackDirectoryServer;
using AccountTesting::MakeReportSample;

constexpr int32_t kReqArena = 3;
constexpr int32_t kReqSid = 7;
constexpr const char* kReqToken = "tok-SECRET-123";

std::shared_ptr<battlereportpb::BattleReportRep> ReqBattleRep(int64_t battleId, int64_t start,
                                                           battlereportpb::ErrorCode err = battlereportpb::NoError) {
  auto rep = std::make_shared<battlereportpb::BattleReportRep>();
  rep->set_err(err);
  if (err == battlereportpb::NoError) {
    const auto sample = MakeReportSample(battleId, start, FixtureHomeSide(501), FixtureVisitSide(502));
    *rep->mutable_report() = sample.data;
    *rep->mutable_report2() = sample.statistics;
  }
  return rep;
}

std::shared_ptr<battlereportpb::VentureBattleResultRep> ReqStageRep(
    int64_t battleId, int32_t army, int32_t stage, int64_t monster,
    battlereportpb::ErrorCode err = battlereportpb::NoError) {
  auto rep = std::make_shared<battlereportpb::VentureBattleResultRep>();
  rep->set_err(err);
  if (err == battlereportpb::NoError) {
    const auto sample =
        MakeReportSample(battleId, 100, FixtureHomeSide(DataMain::userID, army), FixtureVisitSide(monster), 9001, stage);
    *rep->mutable_report() = sample.data;
    *rep->mutable_report2() = sample.statistics;
  }
  return rep;
}

class GameBattleReportRequestTest : public ::testing::Test {
 protected:
  GameBattleReportRequestTest() : server("battlereportpb"), other("battlereportpb") {
    EnsureBattleTypesForReports();
    world.sdk->channelType = 5;
    GameAccount::AccountID = 3001;
    GameAccount::gameToken = kReqToken;
    GameAccount::ServerID = 70;
    GameAccount::ServerSID = kReqSid;
    DataMain::userID = 4001;
    UseAddress(kReqSid, server);
  }
  ~GameBattleReportRequestTest() override { DataMain::userID = 0; }

  void UseAddress(int32_t sid, const LoopbackDirectoryServer& host) {
    auto address = std::make_shared<DataCenter::ClientServerAddress>();
    address->battleReportAddress = {"127.0.0.1", host.Port()};
    DataCenter::ServerData::Instance().allServerAddress[sid] = address;
  }

  // Runs a battle-id request until its post is answered (and a few frames
  // more); the report the callback got, or none when it was not called.
  std::optional<BattleReportPtr> AskBattle(int64_t battleId, const LoopbackDirectoryServer& host) {
    std::optional<BattleReportPtr> got;
    const size_t answered = host.AnsweredCount();
    reports.RequestBattleReportByBattleId(kReqArena, battleId, [&got](const BattleReportPtr& r) { got = r; });
    if (!got) {
      EXPECT_TRUE(world.StepUntil([&] { return got.has_value() || host.AnsweredCount() > answered; }));
      world.Step(4);
    }
    return got;
  }

  ScopedPropRecorder props;
  AccountTestWorld world;
  LoopbackDirectoryServer server;
  LoopbackDirectoryServer other;
  Platform::Engine::LogCapture logs;
  GameBattleReport reports;
};

TEST_F(GameBattleReportRequestTest, BattleReportIsPostedStoredAndThenServedFromTheStore) {
  server.Queue("BattleReportReq", ReqBattleRep(900, 1234));
  const auto got = AskBattle(900, server);
  ASSERT_TRUE(got.has_value());
  ASSERT_NE(*got, nullptr);
  EXPECT_EQ((*got)->battleId, 900);
  EXPECT_EQ((*got)->leftTeam->Formation()->UnitList->Count(), 5);
  EXPECT_EQ((*got)->rightTeam->statisticsResult.allUnits.size(), 5u);
  EXPECT_EQ(reports.Get(kReqArena, 900), *got);

  const auto posts = server.Posts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].id, 30u);
  const auto* req = dynamic_cast<const battlereportpb::BattleReportReq*>(posts[0].request.get());
  ASSERT_NE(req, nullptr);
  EXPECT_EQ(req->gsid(), 70);
  EXPECT_EQ(req->functiontype(), kReqArena);
  EXPECT_EQ(req->battleuid(), 900);
  EXPECT_EQ(req->auth().platformtype(), 5);
  EXPECT_EQ(req->auth().accountid(), 3001);
  EXPECT_EQ(req->auth().playerid(), 4001);
  EXPECT_EQ(req->auth().token(), kReqToken);

  const auto again = AskBattle(900, server);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(*again, *got);
  EXPECT_EQ(server.PostCount(), 1u) << "the second request is answered from the store";

  for (const std::string& line : logs.Lines()) EXPECT_EQ(line.find(kReqToken), std::string::npos) << line;
}

TEST_F(GameBattleReportRequestTest, ErrorsAndRepliesOfAnotherKindCallNothingAndStoreNothing) {
  server.Queue("BattleReportReq", ReqBattleRep(0, 0, battlereportpb::BattleUidNotFind));
  server.Queue("BattleReportReq", ReqStageRep(901, 1, 2, 3));
  EXPECT_FALSE(AskBattle(901, server).has_value());
  EXPECT_FALSE(AskBattle(901, server).has_value());
  EXPECT_EQ(reports.Get(kReqArena, 901), nullptr);
  EXPECT_EQ(server.PostCount(), 2u);
  bool named = false;
  for (const std::string& line : logs.Lines())
    named = named || line.find("BattleReportRep  err = BattleUidNotFind funcEnum = 3 battleId = 901") !=
                         std::string::npos;
  EXPECT_TRUE(named);
}

TEST_F(GameBattleReportRequestTest, StageRequestsByStageAndByTarget) {
  struct Case {
    const char* what;
    bool byStage;
    int32_t stage;
    int64_t monster;
  };
  const Case cases[] = {{"by stage", true, 42, 800}, {"by target", false, 43, 801}};
  int64_t battleId = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.Queue("VentureBattleResultReq", ReqStageRep(++battleId, 6, c.stage, c.monster));
    const size_t before = server.PostCount();
    auto ask = [&](std::optional<GameBattleReport::StageReportPtr>& got) {
      auto cb = [&got](const GameBattleReport::StageReportPtr& r) { got = r; };
      if (c.byStage) {
        reports.RequestStageBattleReportByStageId(6, c.stage, cb);
      } else {
        reports.RequestStageBattleReportByUnitId(6, c.monster, cb);
      }
      ASSERT_TRUE(world.StepUntil([&] { return got.has_value(); }));
    };
    std::optional<GameBattleReport::StageReportPtr> first;
    ask(first);
    ASSERT_NE(*first, nullptr);
    EXPECT_EQ((*first)->stageId, c.stage);
    EXPECT_EQ((*first)->TargetUnitID(), c.monster);
    ASSERT_EQ(server.PostCount(), before + 1);
    const auto* req =
        dynamic_cast<const battlereportpb::VentureBattleResultReq*>(server.Posts().back().request.get());
    ASSERT_NE(req, nullptr);
    EXPECT_EQ(req->armyid(), 6);
    EXPECT_EQ(req->stageid(), c.byStage ? c.stage : 0);
    EXPECT_EQ(req->monsteruid(), c.byStage ? 0 : c.monster);
    EXPECT_EQ(req->auth().token(), kReqToken);

    std::optional<GameBattleReport::StageReportPtr> second;
    ask(second);
    EXPECT_EQ(*second, *first);
    EXPECT_EQ(server.PostCount(), before + 1) << "answered from the store";
  }
  for (const std::string& line : logs.Lines()) EXPECT_EQ(line.find(kReqToken), std::string::npos) << line;
}

TEST_F(GameBattleReportRequestTest, StageErrorOrStoredReportOfAnotherKindGivesNone) {
  server.Queue("VentureBattleResultReq", ReqStageRep(0, 0, 0, 0, battlereportpb::Venture_BattleUidNotFind));
  std::optional<GameBattleReport::StageReportPtr> failed;
  reports.RequestStageBattleReportByStageId(6, 42, [&failed](const GameBattleReport::StageReportPtr& r) { failed = r; });
  ASSERT_TRUE(world.StepUntil([&] { return failed.has_value(); }));
  EXPECT_EQ(*failed, nullptr);

  // A plain report stored under the stage function, equal to the reply's.
  const auto sample = MakeReportSample(31, 100, FixtureHomeSide(DataMain::userID, 6), FixtureVisitSide(800), 9001, 42);
  reports.AppendBattleRepore(kStageReportFuncId, BattleReport::CreateByBattleReportPb(kStageReportFuncId, sample.data,
                                                                                        sample.statistics));
  server.Queue("VentureBattleResultReq", ReqStageRep(31, 6, 42, 800));
  std::optional<GameBattleReport::StageReportPtr> plain;
  reports.RequestStageBattleReportByStageId(6, 42, [&plain](const GameBattleReport::StageReportPtr& r) { plain = r; });
  ASSERT_TRUE(world.StepUntil([&] { return plain.has_value(); }));
  EXPECT_EQ(*plain, nullptr);
  EXPECT_EQ(server.PostCount(), 2u);
}

TEST_F(GameBattleReportRequestTest, ReportUrlFollowsTheTokensServer) {
  UseAddress(kReqSid + 1, other);
  server.Queue("BattleReportReq", ReqBattleRep(1, 1));
  other.Queue("BattleReportReq", ReqBattleRep(2, 2));
  server.Queue("BattleReportReq", ReqBattleRep(3, 3));

  ASSERT_TRUE(AskBattle(1, server).has_value());
  GameAccount::ServerSID = kReqSid + 1;  // the player changed servers
  ASSERT_TRUE(AskBattle(2, other).has_value());
  EXPECT_EQ(server.PostCount(), 1u);
  EXPECT_EQ(other.PostCount(), 1u);

  // Back to login and into the first server again: the dropped URL is
  // looked up again.
  GameAccount::ServerSID = kReqSid;
  reports.ClearReportUrl();
  ASSERT_TRUE(AskBattle(3, server).has_value());
  EXPECT_EQ(server.PostCount(), 2u);

  // A server whose address is unknown: nothing is posted, nothing kept.
  GameAccount::ServerSID = kReqSid + 2;
  bool called = false;
  reports.RequestBattleReportByBattleId(kReqArena, 4, [&called](const BattleReportPtr&) { called = true; });
  world.Step(8);
  EXPECT_FALSE(called);
  EXPECT_EQ(reports.battleReportServerUrl, "");
  EXPECT_EQ(server.PostCount() + other.PostCount(), 3u);

  GameAccount::ServerSID = kReqSid;
  GameSetting::UseHttps = true;
  reports.ClearReportUrl();
  EXPECT_EQ(reports.GetBattleReportUrl(), "https://127.0.0.1:" + std::to_string(server.Port()) + "/");
}

}  // namespace

// Sending a verification outcome to a real loopback game server: the
// request the server decodes is the one the outcome fills, the log line
// names the result, and a rejecting reply is logged.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "battle_flow/battle_main.h"
#include "battle_flow/game_formation_statistic.h"
#include "battle_flow/verify/client_report_battle_result.h"
#include "game_utils/fun.h"
#include "net/tests/support/facade_test_world.h"
#include "platform/engine/engine_log.h"
#include "protocol/gamepb/gift_battle_science.pb.h"

namespace VerifySendTest {

using CommonLang::New;
using Field = GameFormationStatistic::StatisticFieldEnum;

// True when a captured line contains the text anywhere, so callers need not know what else the
// line holds.
bool Logged(const Platform::Engine::LogCapture& logs, const std::string& part) {
  for (const auto& line : logs.Lines())
    if (line.find(part) != std::string::npos) return true;
  return false;
}

TEST(VerifySendTest, TheServerDecodesTheRequestTheOutcomeFills) {
  FacadeTestWorld world;
  ASSERT_TRUE(world.Connect());
  Fun::NoticeLv = 0;
  // Captures from here on, so it has to exist before the send whose log lines are checked.
  Platform::Engine::LogCapture logs;
  gamepb::CliBattleSimulateRep rejected;
  rejected.set_err(gamepb::BattleUidNotFind);
  rejected.set_verifyuid(-3);
  // Registered before the send, so that the rejection is ready when the request arrives.
  world.loopback.OnRequest(NetTesting::LoopbackGameServer::IdOf(gamepb::CliBattleSimulateReq()), rejected);

  auto outcome = New<ClientReportBattleResult>();
  outcome->isWin = false;
  outcome->reportMd5 = "feedfacefeedfacefeedfacefeedface";
  outcome->homeRemainHp->Put(2, 1500);
  // 2^33 has only zeros in its low 32 bits, so the damage sent is 0.
  outcome->homeStatistic->AppendStatistic(2, static_cast<int32_t>(Field::TotalDamage), int64_t{1} << 33);
  outcome->visitKillCount = 3;
  // 2^31 + 5 is too big for a signed 32-bit army id; its low bits, 0x80000005, read as INT32_MIN +
  // 5.
  const int64_t teamUnitId = (int64_t{1} << 31) + 5;
  // Needs more than 32 bits, so a narrowed verification id would show up in the comparison.
  const int64_t verifyUid = (int64_t{1} << 40) + 9;
  BattleMain::SendBattleResult(verifyUid, outcome, teamUnitId);

  gamepb::CliBattleSimulateReq expected;
  expected.set_armyid(static_cast<int32_t>(static_cast<uint32_t>(teamUnitId)));
  expected.set_verifyuid(verifyUid);
  // Set here because ToServerProto does not write the id.
  expected.mutable_result()->set_id(-2);
  outcome->ToServerProto(*expected.mutable_result());

  // The server receives on its own time, so the frames may be read only after this wait.
  ASSERT_TRUE(world.loopback.WaitReceivedType("gamepb.CliBattleSimulateReq"));
  gamepb::CliBattleSimulateReq sent;
  bool found = false;
  for (const auto& frame : world.loopback.Received())
    if (frame.type == "gamepb.CliBattleSimulateReq") found = sent.ParseFromString(frame.body);
  ASSERT_TRUE(found);
  // Compares the whole message. Both sides use ToServerProto, so the literal checks below are what
  // catch a mistake in it.
  EXPECT_EQ(sent.SerializeAsString(), expected.SerializeAsString());
  EXPECT_EQ(sent.armyid(), INT32_MIN + 5);
  EXPECT_EQ(sent.result().id(), -2);
  EXPECT_EQ(sent.result().result(), gamepb::ResultType_Lose);
  EXPECT_EQ(sent.result().data().battleduration(), 1000);
  EXPECT_EQ(sent.result().data().home().units(0).damage(), 0) << "only the low 32 bits are sent";
  EXPECT_TRUE(Logged(logs, "BattleResult: result = ResultType_Lose md5 = feedfacefeedfacefeedfacefeedface"));

  // The reply is handled while the world is stepped, not inside the send.
  ASSERT_TRUE(world.StepUntil([&] { return Logged(logs, "err = BattleUidNotFind"); }));
}

}  // namespace VerifySendTest

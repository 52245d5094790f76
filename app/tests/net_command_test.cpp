// The game connection's run: the login road into the game, a loss starts
// the reload, which enters the game and its maps again and ends with
// "ClientEnterGame" before the GM command; a loss the reload cannot mend
// ends the run in the state it reached.

#include "app/cli/net_command.h"

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "frame/ports/account_port.h"
#include "game_utils/loom.h"
#include "net/net_helper.h"
#include "net/server_main.h"
#include "net/testing/loopback_game_server.h"
#include "protocol/gamepb/user_enter_game.pb.h"

namespace tolvane {
namespace {

// The position of the first entry at or after `from` with `event` (and,
// when given, `detail`); the timeline's size when there is none.
size_t NetRunFind(const std::vector<NetTimelineEntry>& timeline, size_t from, const std::string& event,
                  const std::string& detail = {}) {
  for (size_t i = from; i < timeline.size(); ++i)
    if (timeline[i].event == event && (detail.empty() || timeline[i].detail == detail)) return i;
  return timeline.size();
}

// The dispatcher belongs to one engine: each run here has its own.
class NetCommandTest : public ::testing::Test {
 protected:
  NetCommandTest() { Loom::ResetForTests(); }
  ~NetCommandTest() override { Loom::ResetForTests(); }
};

TEST_F(NetCommandTest, ALostConnectionReloadsTheGameBeforeTheGmCommandGoesOut) {
  const NetRunResult r = RunNet({});
  ASSERT_TRUE(r.reconnected);
  ASSERT_TRUE(r.reloaded);
  EXPECT_EQ(r.connections, 2);
  EXPECT_EQ(r.gm, "Succes");
  EXPECT_EQ(r.pings, 4);

  // In this order, each after the one before: the home on screen before
  // the loss; the reload leaves both maps, enters again, reloads the
  // player data and enters the home (the stage's entry in the background
  // waits for the server's stage data, which the reload does not).
  using NetRunSteps = std::vector<std::pair<std::string, std::string>>;
  const NetRunSteps steps = {
      {"state", "CONNECT_SUCCESS"},
      {"enter", ""},
      {"push", "PlayerLevelS2C (gzip body, decoded): the player's level is 31"},
      {"state", "CONNECT_LOST"},
      {"reconnect", ""},
      {"map", "home scene left"},
      {"map", "stage scene left"},
      {"state", "CONNECT_SUCCESS"},
      {"enter", "EnterQXGameRep err 0 (the reload's re-entry)"},
      {"reload", "ResetGameData: the player data reloads"},
      {"map", "home scene entering from the server"},
      {"reload", "ClientEnterGame"},
      {"gm", "AdminCmdRep success true \"Succes\""},
  };
  // The push comes on the server's thread, before or after the home's
  // entry.
  const NetRunSteps home = {{"enter", ""}, {"map", "home map entered, on screen"}, {"state", "CONNECT_LOST"}};
  for (const NetRunSteps* sequence : {&steps, &home}) {
    size_t at = 0;
    for (const auto& [event, detail] : *sequence) {
      at = NetRunFind(r.timeline, at, event, detail);
      ASSERT_LT(at, r.timeline.size()) << event << " " << detail;
      ++at;
    }
  }

  // Pings 5 s of engine time apart; the fourth finds the connection lost.
  std::vector<double> pings;
  for (const NetTimelineEntry& e : r.timeline)
    if (e.event == "ping") pings.push_back(e.time);
  ASSERT_EQ(pings.size(), 4u);
  for (size_t i = 1; i < pings.size(); ++i) EXPECT_DOUBLE_EQ(pings[i] - pings[i - 1], 5.0);

  // Nothing of the run stays installed.
  EXPECT_EQ(AccountPort::Get()->UserID(), 0);
  EXPECT_FALSE(static_cast<bool>(NetHelper::ToReConnectHandler));
  EXPECT_FALSE(ServerMain::ClientBlock.load());
}

TEST_F(NetCommandTest, AServerThatGoesForGoodEndsTheRunInTheStateItReached) {
  NetTesting::LoopbackGameServer server;
  // The entry is answered with the entering player, whom the reload needs.
  server.OnRequestFn(NetTesting::LoopbackGameServer::IdOf(gamepb::EnterQXGameReq()),
                     [](const NetTesting::LoopbackGameServer::Frame& frame) {
                       gamepb::EnterQXGameReq request;
                       gamepb::EnterQXGameRep entered;
                       if (request.ParseFromString(frame.body))
                         entered.mutable_baseinfo()->set_userid(request.playerid());
                       return std::vector<std::string>{NetTesting::LoopbackGameServer::EncodeFrame(
                           NetTesting::LoopbackGameServer::IdOf(entered), entered.SerializeAsString())};
                     });
  // Once the game is entered the server goes: its end of the stream, then
  // refused connects for the reload.
  std::thread stopper([&server] {
    server.WaitReceivedType("gamepb.EnterQXGameReq");
    server.Stop();
  });
  const auto start = std::chrono::steady_clock::now();
  NetCommandOptions options;
  options.port = server.Port();
  CommandOutput out(true);
  int32_t failed = 0;
  try {
    failed = RunNetCommand(options, out);
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  stopper.join();
  EXPECT_EQ(failed, 1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(out.FailReason(),
            "the connection was lost and not restored: it ended in CONNECT_STOP after 4 connection(s)");
  const nlohmann::json& json = out.Json();
  EXPECT_EQ(json.value("ended", ""), "CONNECT_STOP");
  EXPECT_TRUE(json.value("reconnected", false));
  EXPECT_FALSE(json.value("reloaded", true));

  // The loss comes with the server's end, well before the heartbeat's 20 s.
  double entered = -1;
  double lost = -1;
  for (const nlohmann::json& e : json.value("timeline", nlohmann::json::array())) {
    if (entered < 0 && e["event"] == "enter") entered = e["time"];
    if (lost < 0 && e["event"] == "state" && e["detail"] == "CONNECT_LOST") lost = e["time"];
  }
  ASSERT_GE(entered, 0);
  ASSERT_GE(lost, entered);
  EXPECT_LT(lost - entered, 20.0);
}

}  // namespace
}  // namespace tolvane

// The connection facade over a real loopback game server: handlers
// dropped by a new connection, insert-first pushes, the login bridge that
// never sends, the whole run from entering the game through a heartbeat
// loss to the reconnect, a request never answered that starts the
// reconnect, an old reader that stays quiet once replaced, and no token in
// any log line. Frames are 1/32 s; waits for the server and
// the socket threads are bounded.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "frame/frame_components.h"
#include "frame/ports/account_port.h"
#include "frame/ports/net_neighbour_port.h"
#include "frame/ports/net_port.h"
#include "game_utils/fun.h"
#include "game_utils/loom.h"
#include "net/net_helper.h"
#include "net/server_main.h"
#include "net/testing/loopback_game_server.h"
#include "net/tests/support/entering_account.h"
#include "net/tests/support/facade_test_world.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "protocol/gamepb/activity_gm_announce.pb.h"
#include "protocol/gamepb/gateway_heartbeat.pb.h"
#include "protocol/gamepb/user_enter_game.pb.h"
#include "protocol/loginpb/login_queue.pb.h"

namespace {

using NetTesting::LoopbackGameServer;

// Checks the connection from C++ against a loopback server that answers, pushes, falls silent or
// ignores a request as each test needs. Two kinds of waiting are kept apart: timeouts are counted
// in stepped frames, 32 to the second, while socket traffic is awaited in real time with a limit.
// ServerMain carries the messages and NetHelper's netState shows whether the connection is up or
// reconnecting. Ports and timeouts that a test changes are shared by the process, so the test puts
// them back at its end.
constexpr const char* kFacadeToken = "tok-7c1e-SECRET-93";

class ServerMainTest : public ::testing::Test {
 protected:
  bool StepUntil(const std::function<bool()>& done) { return world.StepUntil(done); }
  // Runs the frames without sleeping, so engine time can run far ahead of the socket threads. Use
  // it to count out a timeout, and StepUntil to wait for something to arrive.
  void Step(int frames) { world.Step(frames); }
  bool Connect() { return world.Connect(); }
  static int Count(const std::vector<LoopbackGameServer::Frame>& frames, const std::string& type) {
    int n = 0;
    for (const auto& f : frames) n += f.type == type ? 1 : 0;
    return n;
  }

  // Comes before loopback and server, whose initializers read from it.
  FacadeTestWorld world;
  LoopbackGameServer& loopback = world.loopback;
  ServerMain* server = world.server;
};

TEST_F(ServerMainTest, ANewClientWhileConnectedClosesTheOldOneAndDropsEveryHandler) {
  ASSERT_TRUE(Connect());
  EXPECT_EQ(NetHelper::Instance().netState.load(), NetHelper::NetState::Success);
  ServerMain::Catch<gamepb::TokenUpdateS2C>([](const gamepb::TokenUpdateS2C&) {});
  ServerMain::Send<gamepb::AdminCmdRep>(gamepb::AdminCmdReq(),
                                        [](const gamepb::AdminCmdRep&) { return true; });
  ServerMain::CatchIM<gamepb::PingRep>([](const gamepb::PingRep&) {});
  // The catch and the pending send count alike. No frame is stepped after the send, so its handler
  // cannot have been used up yet. The IM bridge keeps a count of its own.
  EXPECT_EQ(server->Game().CallCount(), 2u);
  EXPECT_EQ(server->IM().CallCount(), 1u);
  EXPECT_TRUE(server->IsSameConnect("127.0.0.1", loopback.Port()));

  ASSERT_TRUE(Connect());
  EXPECT_TRUE(loopback.WaitClientClosed(0));
  // Counts the connections accepted so far, the closed one included.
  EXPECT_EQ(loopback.ConnectionCount(), 2);
  EXPECT_EQ(server->Game().CallCount(), 0u);
  EXPECT_EQ(server->IM().CallCount(), 0u);
  // The old reader, closed by this end, reports nothing: no reconnect.
  Step(16);
  // The sixteen frames are 0.5 s, longer than the 0.2 s after which a reconnect hook runs, so a
  // late report from the old reader would have shown by now.
  EXPECT_EQ(NetHelper::Instance().netState.load(), NetHelper::NetState::Success);
  EXPECT_TRUE(ServerMain::Connecting());
}

TEST_F(ServerMainTest, AnInsertFirstPushHandlerTakesThePushesOfItsType) {
  ASSERT_TRUE(Connect());
  std::vector<std::string> got;
  ServerMain::Catch<gamepb::TokenUpdateS2C>(
      [&](const gamepb::TokenUpdateS2C& m) { got.push_back("old " + m.token()); });
  // The last argument, true, puts this handler ahead of the one registered before it. The push
  // stops there, so "old x" is not recorded.
  ServerMain::Catch<gamepb::TokenUpdateS2C>(
      [&](const gamepb::TokenUpdateS2C& m) { got.push_back("top " + m.token()); }, true);
  gamepb::TokenUpdateS2C push;
  push.set_token("x");
  ASSERT_TRUE(loopback.Push(push, true));
  ASSERT_TRUE(StepUntil([&] { return !got.empty(); }));
  EXPECT_EQ(got, (std::vector<std::string>{"top x"}))
      << "the gzip push decoded and went to the top one";
  // Names no handler, so both handlers of the type go and the count falls from two to zero.
  ServerMain::Release<gamepb::TokenUpdateS2C>();
  EXPECT_EQ(server->Game().CallCount(), 0u);
}

TEST_F(ServerMainTest, TheLoginBridgeSendsNothingAndKeepsNothing) {
  ASSERT_TRUE(Connect());
  int replies = 0;
  ServerMain::SendLogin<loginpb::EnterTokenQueueRep>(
      loginpb::EnterTokenQueueReq(),
      [&](const loginpb::EnterTokenQueueRep&) { return ++replies > 0; });
  ServerMain::Send<gamepb::PingRep>(gamepb::PingReq());  // a frame that does arrive, for order
  ASSERT_TRUE(loopback.WaitReceived(1));
  Step(4);
  const auto frames = loopback.Received();
  // The ping was sent after the login request, so its arrival as the only frame shows that the
  // login request was not merely late.
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].type, "gamepb.PingReq");
  // Neither a waiting handler nor a queued message is left that could go out later.
  EXPECT_EQ(server->Login().CallCount(), 0u);
  EXPECT_EQ(server->Login().SendListCount(), 0u);
}

TEST_F(ServerMainTest, FromEnteringTheGameThroughAHeartbeatLossToTheReconnect) {
  gamepb::EnterQXGameRep entered;
  entered.set_curtime(1700000000000);
  loopback.OnRequest(LoopbackGameServer::IdOf(gamepb::EnterQXGameReq()), entered);
  // The fields in order are address, port, platform type 3, account 5001, player 77 and token; the
  // same stored values are used again when the account re-enters.
  const EnteringAccount account({"127.0.0.1", loopback.Port(), 3, 5001, 77, kFacadeToken});
  std::vector<std::string> answers;
  account.Enter([&](int32_t result, EnteringAccount::Reply rep) {
    answers.push_back(std::to_string(result) + (rep ? " rep" : ""));
  });
  ASSERT_TRUE(StepUntil([&] { return !answers.empty(); }));
  // "0 rep" is result 0 with a reply. A failed connect would give "1", and an error code from the
  // server "2 rep".
  EXPECT_EQ(answers, (std::vector<std::string>{"0 rep"}));
  EXPECT_EQ(NetHelper::Instance().netState.load(), NetHelper::NetState::Success);
  EXPECT_FALSE(loopback.ClientSetBit31());

  // A gzip push reaches its handler.
  std::vector<std::string> pushes;
  ServerMain::Catch<gamepb::AdminCmdRep>(
      [&](const gamepb::AdminCmdRep& m) { pushes.push_back(m.errstr()); });
  gamepb::AdminCmdRep push;
  push.set_errstr("Succes");
  ASSERT_TRUE(loopback.Push(push, true));
  ASSERT_TRUE(StepUntil([&] { return !pushes.empty(); }));
  EXPECT_EQ(pushes, (std::vector<std::string>{"Succes"}));

  // The server falls silent: pings after 5, 10, 15 and 20 s of frames; the
  // fourth raises the loss. The reader restarts the heartbeat's wait as a
  // frame arrives, which on a loaded machine can be frames before its
  // handler runs here; the wait restarts from this frame instead.
  loopback.SetPingPolicy(LoopbackGameServer::PingPolicy::Silent);
  server->Game().Pong();
  // The reconnect goes through the account port, as the reload asks it.
  AccountPort::Install(account.MakeAccountPort());
  // Leads through the account port to EnteringAccount::Enter, which opens a new client and sends
  // the stored account again. The null callback is allowed there: Enter checks it before each use.
  NetHelper::ToReConnectHandler = [] {
    AccountPort::Get()->ReLoginGameServer(nullptr);
    return true;
  };
  int pingsSeen = 0;
  // Each round is 160 frames, or 5 s, so the third ends at 15 s. The wait asks for one frame more
  // than the pings because the entry request was the first frame received.
  for (int ping = 1; ping <= 3; ++ping) {
    Step(158);
    Step(2);
    ASSERT_TRUE(loopback.WaitReceived(1 + ping)) << "ping " << ping;
    pingsSeen = Count(loopback.Received(), "gamepb.PingReq");
    EXPECT_EQ(pingsSeen, ping);
  }
  // 15 s and 158 frames make about 19.94 s, just short of the limit.
  Step(158);
  EXPECT_EQ(NetHelper::Instance().netState.load(), NetHelper::NetState::Success)
      << "not yet at 19.9 s";
  int lostIn = 0;
  // Allows two frames for the loss and stops at the one where the state changes, so that the
  // hook's delay below is counted from the loss itself.
  while (lostIn < 2 && NetHelper::Instance().netState.load() == NetHelper::NetState::Success) {
    Step(1);
    ++lostIn;
  }
  EXPECT_EQ(NetHelper::Instance().netState.load(), NetHelper::NetState::ReConnect)
      << "lost at 20 s";
  EXPECT_TRUE(ServerMain::ClientBlock);
  EXPECT_FALSE(server->IsConnected()) << "closed by the loss";

  // 0.2 s later the hook re-enters through the account.
  Step(5);
  // Five frames are about 0.16 s, still under the delay, so only the first entry is counted. Two
  // more make about 0.22 s and the second has started.
  EXPECT_EQ(account.Attempts(), 1);
  Step(2);
  EXPECT_EQ(account.Attempts(), 2);
  ASSERT_TRUE(loopback.WaitConnections(2));
  ASSERT_TRUE(StepUntil(
      [&] { return NetHelper::Instance().netState.load() == NetHelper::NetState::Success; }));
  EXPECT_FALSE(ServerMain::ClientBlock);
  // Index 1 is the second connection, so the request from the first entry is not counted here.
  ASSERT_TRUE(StepUntil([&] { return Count(loopback.Received(1), "gamepb.EnterQXGameReq") == 1; }));
  gamepb::EnterQXGameReq again;
  for (const auto& f : loopback.Received(1)) {
    if (f.type == "gamepb.EnterQXGameReq") {
      ASSERT_TRUE(again.ParseFromString(f.body));
    }
  }
  EXPECT_EQ(again.token(), kFacadeToken);
  EXPECT_EQ(again.accountid(), 5001);
  // The installed port would outlive this test, since FacadeTestWorld does not reset it.
  AccountPort::Reset();
}

TEST_F(ServerMainTest, ARequestTheServerNeverAnswersStartsTheReconnectAtItsTimeOut) {
  ASSERT_TRUE(Connect());
  ASSERT_TRUE(StepUntil([] { return NetHelper::Instance().netState.load() == NetHelper::NetState::Success; }));
  int reconnects = 0;
  // The comma expression counts the call and then returns true, whatever the count is.
  NetHelper::ToReConnectHandler = [&reconnects] { return ++reconnects, true; };
  MessageBridge::replyTimeout = 2.0f;  // 64 frames
  bool replied = false;
  ServerMain::Send<gamepb::EnterQXGameRep>(gamepb::EnterQXGameReq(),
                                           [&replied](const gamepb::EnterQXGameRep&) { return replied = true; });
  // This wait steps no frames, so none of the 2 s allowed for the reply passes here.
  ASSERT_TRUE(loopback.WaitReceivedType("gamepb.EnterQXGameReq"));
  // 63 frames are about 1.97 s and two more make 2.03 s, which puts the limit between the two
  // checks.
  Step(63);
  EXPECT_EQ(NetHelper::Instance().netState.load(), NetHelper::NetState::Success) << "not before its time";
  Step(2);
  EXPECT_EQ(NetHelper::Instance().netState.load(), NetHelper::NetState::ReConnect);
  EXPECT_FALSE(server->IsConnected()) << "closed by the loss";
  Step(7);  // the hook runs 0.2 s later
  EXPECT_EQ(reconnects, 1);
  EXPECT_FALSE(replied);
  // A static value: left at 2 s, it would shorten the reply time for tests that run later in the
  // process.
  MessageBridge::replyTimeout = MessageBridge::kReplyTimeout;
}

TEST_F(ServerMainTest, TokenCarryingMessagesLeaveNoTokenInAnyLogLine) {
  // Starts before the connection is opened, so that the lines written while entering are captured
  // too.
  Platform::Engine::LogCapture logs;
  Fun::NoticeLv = 0;  // every trace written
  gamepb::EnterQXGameRep entered;
  loopback.OnRequest(LoopbackGameServer::IdOf(gamepb::EnterQXGameReq()), entered);
  const EnteringAccount account({"127.0.0.1", loopback.Port(), 3, 5001, 77, kFacadeToken});
  bool done = false;
  account.Enter([&](int32_t, EnteringAccount::Reply) { done = true; });
  ASSERT_TRUE(StepUntil([&] { return done; }));
  bool pushed = false;
  ServerMain::Catch<gamepb::TokenUpdateS2C>([&](const gamepb::TokenUpdateS2C&) { pushed = true; });
  gamepb::TokenUpdateS2C update;
  // The token has already gone out in the entry request; this push brings it in, so both
  // directions are covered.
  update.set_token(kFacadeToken);
  ASSERT_TRUE(loopback.Push(update));
  ASSERT_TRUE(StepUntil([&] { return pushed; }));
  bool traced = false;
  for (const std::string& line : logs.Lines()) {
    // Looks for a piece from the middle of the token, which also finds a line that prints only
    // part of it around that piece.
    EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
    traced = traced || line.find("EnterQXGameReq") != std::string::npos;
  }
  // Keeps the test from passing on an empty capture, where the loop above would have nothing to
  // check.
  EXPECT_TRUE(traced) << "the sends were traced, by type";
}

TEST_F(ServerMainTest, TheFramesNetworkPortReachesTheRealConnection) {
  NetPort::Install(ServerMain::MakeNetPort());
  std::vector<std::string> replies;
  // Returns what NetPort::Send reports, so the same request can be tried without a connection and
  // again with one.
  const auto send = [&] {
    gamepb::AdminCmdReq req;
    req.set_cmd("setPF 1");
    return NetPort::Send<gamepb::AdminCmdRep>(req, [&](const gamepb::AdminCmdRep& rep) {
      replies.push_back(rep.errstr());
      return true;
    });
  };
  EXPECT_FALSE(send()) << "no connection: dropped";
  gamepb::AdminCmdRep answer;
  answer.set_success(true);
  answer.set_errstr("Succes");
  loopback.OnRequest(LoopbackGameServer::IdOf(gamepb::AdminCmdReq()), answer);
  ASSERT_TRUE(Connect());
  EXPECT_TRUE(send());
  ASSERT_TRUE(StepUntil([&] { return !replies.empty(); }));
  EXPECT_EQ(replies, (std::vector<std::string>{"Succes"}));

  // The application root's long pause closes the connection and reports
  // it lost: the reconnect starts.
  Step(1);
  NetPort::Get()->Pause();
  EXPECT_TRUE(ServerMain::ClientBlock);
  EXPECT_GT(ServerMain::startPauseMS, 0.0f);
  EXPECT_FALSE(server->IsConnected());
  NetPort::Get()->Resume();
  // No frame has been stepped since Pause, so the change to ReConnect comes from the port's calls
  // themselves and not from a later update.
  EXPECT_EQ(NetHelper::Instance().netState.load(), NetHelper::NetState::ReConnect);
  NetPort::Get()->Quit();
  NetPort::Get()->Quit();  // harmless again
  // Takes the port out before the fixture destroys the ServerMain it leads to.
  NetPort::Reset();
}

}  // namespace

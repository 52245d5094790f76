// The game socket against a real loopback server: connecting, frames both
// ways, fragmentation and gzip, the endings and their states, the caps,
// a replaced connection, the heartbeat on a dead line, and tokens kept out
// of every log line.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game_utils/fun.h"
#include "net/client_socket.h"
#include "net/game_frame.h"
#include "net/message_bridge.h"
#include "net/tests/net_test_support.h"
#include "net/testing/loopback_game_server.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "protocol/gamepb/user_enter_game.pb.h"
#include "protocol/impb/chat.pb.h"

namespace {

using NetTesting::LoopbackGameServer;
using namespace std::chrono_literals;

// Each test gets its own server, bridges and event list. The socket's hooks and callbacks and the
// state listener are turned into strings in `events`, so a test can compare the exact order of
// what was raised. Connected opens a socket to the server and waits for both ends; PumpUntil runs
// the bridges' updates on the test thread, which is what brings received messages to the handlers.
class SocketTestFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Fun::NoticeLv.store(0);
    MessageBridge::SetNetStateChanged(
        [this](NetStateEnum state) { Record(std::string("state:") + NetStateName(state)); });
    ClientSocket::SetHooks({[this] { Record("clearClientBlock"); }, [this] { Record("float"); },
                            [this] { return ownerAlive.load(); }});
  }
  void TearDown() override {
    // The callbacks capture this fixture, so the sockets must have stopped before the hooks go and
    // the members are destroyed.
    for (const auto& socket : sockets) {
      socket->Close();
      EXPECT_TRUE(socket->WaitStopped(5s));
    }
    sockets.clear();
    server.Stop();
    MessageBridge::SetNetStateChanged(nullptr);
    ClientSocket::SetHooks({});
    Fun::NoticeLv.store(4);
  }

  void Record(std::string event) {
    {
      const std::lock_guard guard(eventsLock);
      events.push_back(std::move(event));
    }
    eventsWake.notify_all();
  }
  std::vector<std::string> Events() {
    const std::lock_guard guard(eventsLock);
    return events;
  }
  // Until `event` has been recorded `count` times since the last clear.
  bool WaitEvent(const std::string& event, long count = 1) {
    std::unique_lock guard(eventsLock);
    return eventsWake.wait_for(guard, 5s, [&] { return std::count(events.begin(), events.end(), event) >= count; });
  }
  void ClearEvents() {
    const std::lock_guard guard(eventsLock);
    events.clear();
  }
  std::shared_ptr<ClientSocket> Open(int port) {
    auto socket = ClientSocket::Create("127.0.0.1", port, game, im, [this](bool success, int code) {
      Record("cb:" + std::string(success ? "true," : "false,") + std::to_string(code));
    });
    sockets.push_back(socket);
    return socket;
  }
  std::shared_ptr<ClientSocket> Connected() {
    const std::vector<std::string> seen = Events();
    // Earlier connects leave their own success event behind. With one in the list the wait is for
    // two, so the old event cannot pass for the new one.
    const long before = std::count(seen.begin(), seen.end(), "cb:true,2");
    auto socket = Open(server.Port());
    EXPECT_TRUE(WaitEvent("cb:true,2", before + 1));
    // Holds only while every socket in the list was opened to this server; a refused one would be
    // counted too.
    EXPECT_TRUE(server.WaitConnections(static_cast<int>(sockets.size())));
    return socket;
  }
  // Runs the main thread's frame (both bridges) until `done`, bounded.
  bool PumpUntil(const std::function<bool()>& done) {
    // At least 1 ms per round makes this 5 s or a little more before it gives up. The tests count
    // on handlers running inside Update: they let them write plain locals without a lock.
    for (int i = 0; i < 5000; ++i) {
      game->Update();
      im->Update();
      if (done()) return true;
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }
  bool Logged(const std::string& part) const { return NetTestSupport::Logged(logs, part); }

  Platform::Engine::LogCapture logs;
  LoopbackGameServer server;
  std::shared_ptr<MessageBridge> game = std::make_shared<MessageBridge>("gamepb", true);
  std::shared_ptr<MessageBridge> im = std::make_shared<MessageBridge>("impb", false);
  std::vector<std::shared_ptr<ClientSocket>> sockets;
  std::atomic<bool> ownerAlive{true};
  std::mutex eventsLock;
  std::condition_variable eventsWake;
  std::vector<std::string> events;
};

TEST_F(SocketTestFixture, ConnectReportsSuccessAfterTheStateAndCarriesBothProtocols) {
  gamepb::EnterQXGameRep enterRep;
  enterRep.set_curtime(7);
  server.OnRequest(1409, enterRep);
  server.OnRequest(440001, impb::IMFriendListRep());
  const auto socket = Connected();
  EXPECT_EQ(Events(), (std::vector<std::string>{"clearClientBlock", "state:CONNECT_SUCCESS", "cb:true,2"}));
  EXPECT_TRUE(Logged("ServerMain Run  Connect Sucess running = True"));
  EXPECT_TRUE(socket->connected);
  EXPECT_TRUE(game->connected && im->connected);

  int64_t curTime = 0;
  bool chatReplied = false;
  game->Send<gamepb::EnterQXGameRep>(gamepb::EnterQXGameReq(), [&](const gamepb::EnterQXGameRep& rep) {
    curTime = rep.curtime();
    return true;
  });
  im->Send<impb::IMFriendListRep>(impb::IMFriendListReq(),
                                  [&](const impb::IMFriendListRep&) { return chatReplied = true; });
  EXPECT_TRUE(PumpUntil([&] { return curTime == 7 && chatReplied; }));
  ASSERT_TRUE(server.WaitReceived(2));
  // Both bridges write to one connection, so the frames are expected in the order of the Send
  // calls.
  const auto received = server.Received();
  EXPECT_EQ(received[0].type, "gamepb.EnterQXGameReq");
  EXPECT_EQ(received[1].type, "impb.IMFriendListReq");
  EXPECT_FALSE(server.ClientSetBit31());
}

TEST_F(SocketTestFixture, FragmentedAndCompressedFramesArriveWhole) {
  struct Delivery {
    const char* name;
    size_t tokenSize;
    bool gzip;
    LoopbackGameServer::Chunks chunks;
  };
  // A frame is an 8-byte header and the body. The 24-byte token gives a frame of fewer than 40
  // bytes, so 40 chunks of 1 send it byte by byte. {8, 1023, 1025} cuts the stream after 8, 1031
  // and 2056 bytes, {8 + 1023, 1} after 1031 and 1032, and {5, 7} inside the header and again 4
  // bytes into the compressed body.
  const Delivery deliveries[] = {
      {"one byte at a time", 24, false, LoopbackGameServer::Chunks(40, 1)},
      {"the header split 3 + 5", 24, false, {3, 5}},
      {"around the read buffer", 2100, false, {8, 1023, 1025}},
      {"one read buffer and one byte more", 2100, false, {8 + 1023, 1}},
      {"compressed", 2100, true, {}},
      {"compressed, in chunks", 2100, true, {5, 7}},
      {"empty", 0, false, {}},
      {"compressed empty payload", 0, true, {}},
  };
  Connected();
  std::vector<std::string> tokens;
  game->Catch<gamepb::EnterQXGameReq>([&](const gamepb::EnterQXGameReq& m) { tokens.push_back(m.token()); });
  for (const Delivery& d : deliveries) {
    SCOPED_TRACE(d.name);
    tokens.clear();
    gamepb::EnterQXGameReq push;
    push.set_token(std::string(d.tokenSize, 'k'));
    ASSERT_TRUE(server.Push(push, d.gzip, d.chunks));
    // The wait looks at the list, not at the text, because the empty deliveries hand over an empty
    // token.
    EXPECT_TRUE(PumpUntil([&] { return !tokens.empty(); }));
    EXPECT_EQ(tokens, std::vector<std::string>{push.token()});
  }
  // A zero-length body flagged compressed stays empty.
  tokens.clear();
  // Push with gzip would send a non-empty gzip stream even for an empty message, so this frame is
  // built by hand: id 1409 with the flag and a length of 0.
  ASSERT_TRUE(server.SendRaw(GameFrame::EncodeFrame(1409 | GameFrame::kCompressedBit, "")));
  EXPECT_TRUE(PumpUntil([&] { return !tokens.empty(); }));
  EXPECT_EQ(tokens, std::vector<std::string>{""});
}

TEST_F(SocketTestFixture, ServerEndingsRaiseTheLossAtOnce) {
  const std::function<bool(LoopbackGameServer&)> endings[] = {
      [](LoopbackGameServer& s) { return s.Fin(); },
      [](LoopbackGameServer& s) { return s.Rst(); },
  };
  for (const auto& end : endings) {
    const auto socket = Connected();
    // Drops the events of the connect, so that the comparison below sees the ending alone.
    ClearEvents();
    logs.Clear();
    ASSERT_TRUE(end(server));
    EXPECT_TRUE(socket->WaitStopped(5s));
    EXPECT_FALSE(socket->connected);
    EXPECT_EQ(game->Stream(), nullptr);
    EXPECT_EQ(Events(), (std::vector<std::string>{"float", "state:CONNECT_LOST"}));
    EXPECT_TRUE(Logged(" NetError CONNECT_LOST"));
    EXPECT_TRUE(Logged("ServerMain Client Close"));
  }
}

TEST_F(SocketTestFixture, RefusedConnectReportsOnlyToALiveOwner) {
  for (const bool alive : {true, false}) {
    SCOPED_TRACE(alive);
    ownerAlive = alive;
    ClearEvents();
    // The port was bound and closed again, so the connect is refused. No state is raised in either
    // case; with a dead owner the callback is missing as well.
    const auto socket = Open(LoopbackGameServer::RefusedPort());
    EXPECT_TRUE(socket->WaitStopped(5s));
    const std::vector<std::string> expected =
        alive ? std::vector<std::string>{"clearClientBlock", "cb:false,3"} : std::vector<std::string>{"clearClientBlock"};
    EXPECT_EQ(Events(), expected);
    EXPECT_FALSE(socket->connected);
  }
}

TEST_F(SocketTestFixture, FramesPastTheCapsEndTheConnectionAsLost) {
  // The little-endian length f0 ff ff ff is 4294967280 (-16 if read as signed), followed by id
  // 1410 and no body, so the length alone must end the connection. The second frame is small on
  // the wire and goes one byte over its limit only when inflated.
  const std::string huge = std::string("\xf0\xff\xff\xff", 4) + std::string("\x82\x05\x00\x00", 4);
  const std::string bomb =
      LoopbackGameServer::EncodeFrame(1410, std::string(GameFrame::kMaxInflatedLength + 1, '\0'), true);
  for (const std::string* frame : {&huge, &bomb}) {
    const auto socket = Connected();
    ClearEvents();
    ASSERT_TRUE(server.SendRaw(*frame));
    EXPECT_TRUE(socket->WaitStopped(5s));
    EXPECT_EQ(Events(), (std::vector<std::string>{"float", "state:CONNECT_LOST"}));
    EXPECT_TRUE(Logged(" NetError SOCKET_CONNECT_ERROR"));
    EXPECT_EQ(game->QueuedCount(), 0u);
  }
}

TEST_F(SocketTestFixture, CloseWakesTheBlockedReaderAndRaisesNothing) {
  const auto socket = Connected();
  socket->Close();
  EXPECT_TRUE(socket->WaitStopped(5s));
  EXPECT_TRUE(server.WaitClientClosed());
  // Still just the events of the connect: a close from our side raises neither "float" nor a
  // further state.
  EXPECT_EQ(Events(), (std::vector<std::string>{"clearClientBlock", "state:CONNECT_SUCCESS", "cb:true,2"}));
  // The reader may see the close between two reads (it then just ends) or
  // inside one (the stopped notice); either way it is no failure of ours.
  EXPECT_FALSE(Logged("CONNECT_MY_ERROR"));
  EXPECT_FALSE(Logged("CONNECT_LOST"));
  socket->Close();  // harmless twice
}

TEST_F(SocketTestFixture, ReplacedConnectionKeepsTheNewStream) {
  const auto first = Connected();
  // There is no wait here on purpose of the overlap: the old reader may still be on its way out
  // while the new connection takes over.
  first->Close();
  const auto second = Connected();
  EXPECT_TRUE(first->WaitStopped(5s));
  // The old reader's way out never takes the new stream or raises a state.
  EXPECT_NE(game->Stream(), nullptr);
  const std::vector<std::string> seen = Events();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "state:CONNECT_SUCCESS"), 2);
  EXPECT_EQ(seen.back(), "cb:true,2");
  game->Send<gamepb::EnterQXGameRep>(gamepb::EnterQXGameReq());
  // The second argument is the connection index: the request must show on connection 1, and
  // connection 0 must have received nothing.
  EXPECT_TRUE(server.WaitReceived(1, 1));
  EXPECT_TRUE(server.Received(0).empty());
}

TEST_F(SocketTestFixture, HeartbeatLosesTwentySecondsAfterTheLastFrame) {
  Platform::Engine::Runtime runtime;
  const std::function<void()> silences[] = {
      [this] { server.SetPingPolicy(LoopbackGameServer::PingPolicy::Silent); },
      [this] {
        // The server ends the line: the reader raises the loss at once
        // (cleared below) and the pings go nowhere.
        ASSERT_TRUE(server.Fin());
        // Both loss events must be in before ClearEvents runs; a late one would count as a
        // heartbeat loss at an early frame.
        ASSERT_TRUE(sockets.back()->WaitStopped(5s));
      },
  };
  int round = 0;
  for (const auto& silence : silences) {
    SCOPED_TRACE(round);
    server.SetPingPolicy(LoopbackGameServer::PingPolicy::Answer);
    Connected();
    silence();
    ClearEvents();
    int lostAt = 0;
    for (int frame = 1; frame <= 100 && lostAt == 0; ++frame) {
      // Time is simulated: 80 steps of 0.25 s make the 20 s, and 0.25 adds up without rounding, so
      // the frame number can be exact. The limit of 100 steps is 25 s.
      runtime.Step(0.25f);
      game->Update();
      if (!Events().empty()) lostAt = frame;
    }
    EXPECT_EQ(lostAt, 80);
    EXPECT_EQ(Events(), std::vector<std::string>{"state:CONNECT_LOST"});
    // Only the silent line still takes pings in. `round` serves as the connection index because
    // each round opens one connection.
    if (round == 0) {
      EXPECT_TRUE(server.WaitReceived(4, round));
      EXPECT_EQ(server.Received(round).back().type, "gamepb.PingReq");
    }
    sockets.back()->Close();
    game->Reset();
    ++round;
  }
}

TEST_F(SocketTestFixture, TokensNeverReachTheLog) {
  const std::string token = "SECRET-TOKEN-5f3a";
  gamepb::TokenUpdateS2C update;
  update.set_token(token);
  // Request 1409 is answered with a token message here instead of the usual reply, so the token
  // travels in both directions.
  server.OnRequest(1409, update);
  Connected();
  std::string seen;
  game->Catch<gamepb::TokenUpdateS2C>([&](const gamepb::TokenUpdateS2C& m) { seen = m.token(); });
  gamepb::EnterQXGameReq enter;
  enter.set_token(token);
  enter.set_playerid(9);
  game->Send<gamepb::EnterQXGameRep>(enter);
  EXPECT_TRUE(PumpUntil([&] { return seen == token; }));
  ASSERT_TRUE(server.WaitReceived(1));
  EXPECT_NE(server.Received()[0].body.find(token), std::string::npos);  // it did travel
  // These two lines show that the capture saw both messages; without them an empty log would pass
  // the search below.
  EXPECT_TRUE(Logged("Send:  gamepb.EnterQXGameReq"));
  EXPECT_TRUE(Logged("Do Recv:  gamepb.TokenUpdateS2C"));
  for (const std::string& line : logs.Lines()) EXPECT_EQ(line.find(token), std::string::npos) << line;
}

}  // namespace

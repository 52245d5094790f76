// The game connection against servers that misbehave. Each case ends,
// within its bound, in what the connection's callers already act on: the
// loss state the heartbeat raises (CONNECT_LOST), or the failed connect's
// code; and the client never holds more than the bytes that came.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/client_socket.h"
#include "net/game_frame.h"
#include "net/message_bridge.h"
#include "net/testing/loopback_game_server.h"
#include "netlib/testing/loopback_listen.h"
#include "netlib/testing/resident_memory.h"
#include "platform/engine/runtime.h"
#include "protocol/gamepb/user_enter_game.pb.h"
#include "protocol/impb/chat.pb.h"

namespace {

using NetTesting::LoopbackGameServer;
using namespace std::chrono_literals;

// One client connection and what it raised: the states, the connect's
// callback and the connection-error float, in order.
class HostileWorld {
 public:
  HostileWorld() {
    MessageBridge::SetNetStateChanged([this](NetStateEnum state) { Record(std::string("state:") + NetStateName(state)); });
    ClientSocket::SetHooks({nullptr, [this] { Record("float"); }, nullptr});
  }
  ~HostileWorld() {
    if (socket != nullptr) {
      socket->Close();
      EXPECT_TRUE(socket->WaitStopped(5s));
    }
    server.Stop();
    MessageBridge::SetNetStateChanged(nullptr);
    ClientSocket::SetHooks({});
  }
  HostileWorld(const HostileWorld&) = delete;
  HostileWorld& operator=(const HostileWorld&) = delete;

  void Open(int port) {
    socket = ClientSocket::Create("127.0.0.1", port, game, im, [this](bool success, int code) {
      Record("cb:" + std::string(success ? "true," : "false,") + std::to_string(code));
    });
  }
  // Connects to the server and forgets what connecting raised.
  void Connect() {
    Open(server.Port());
    ASSERT_TRUE(WaitEvents(2));  // CONNECT_SUCCESS, then the callback
    ASSERT_EQ(Events().back(), "cb:true,2");
    ASSERT_TRUE(server.WaitConnections(1));
    const std::lock_guard guard(lock);
    events.clear();
  }

  void Record(std::string event) {
    {
      const std::lock_guard guard(lock);
      events.push_back(std::move(event));
    }
    wake.notify_all();
  }
  std::vector<std::string> Events() {
    const std::lock_guard guard(lock);
    return events;
  }
  bool WaitEvents(size_t count, std::chrono::milliseconds timeout = 5s) {
    std::unique_lock guard(lock);
    return wake.wait_for(guard, timeout, [&] { return events.size() >= count; });
  }
  // Runs frames of 0.25 s of engine time, both bridges pumped, until
  // something is raised; the frame it came in, or 0 after `limit` frames.
  int StepFrames(int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
      runtime.Step(0.25f);
      game->Update();
      im->Update();
      if (!Events().empty()) return frame;
      std::this_thread::sleep_for(1ms);
    }
    return 0;
  }

  LoopbackGameServer server;
  Platform::Engine::Runtime runtime;
  std::shared_ptr<MessageBridge> game = std::make_shared<MessageBridge>("gamepb", true);
  std::shared_ptr<MessageBridge> im = std::make_shared<MessageBridge>("impb", false);
  std::shared_ptr<ClientSocket> socket;

 private:
  std::mutex lock;
  std::condition_variable wake;
  std::vector<std::string> events;
};

// A frame header announcing `length` body bytes of EnterQXGameRep.
std::string HostileHeader(uint32_t length) {
  const auto header = GameFrame::EncodeHeader(length, 1410);
  return std::string(reinterpret_cast<const char*>(header.data()), header.size());
}

struct HostileCase {
  const char* name;
  // Provokes the case on a fresh world and waits for its outcome; returns
  // false (with a failure recorded) when a case-specific check fails.
  std::function<bool(HostileWorld&)> provoke;
  std::vector<std::string> raised;
};

constexpr float kHostileReplyTimeout = 5.0f;  // 20 frames of 0.25 s
constexpr int32_t kHostileConnectTimeoutMs = 300;

TEST(HostilePeerTest, EveryMisbehaviourEndsInTheStateItsCallersHandle) {
  const std::vector<std::string> lost = {"float", "state:CONNECT_LOST"};
  const HostileCase cases[] = {
      {"the server answers pings but never the request",
       [](HostileWorld& w) {
         w.Connect();
         bool replied = false;
         w.game->Send<gamepb::EnterQXGameRep>(gamepb::EnterQXGameReq(),
                                              [&](const gamepb::EnterQXGameRep&) { return replied = true; });
         const int lostAt = w.StepFrames(200);  // the heartbeat alone would never end this
         EXPECT_EQ(lostAt, 20);
         EXPECT_FALSE(replied);
         return lostAt == 20;
       },
       {"state:CONNECT_LOST"}},
      {"the server never answers a chat request",
       [](HostileWorld& w) {
         w.Connect();
         w.im->Send<impb::IMFriendListRep>(impb::IMFriendListReq(), [](const impb::IMFriendListRep&) { return true; });
         const int lostAt = w.StepFrames(200);
         EXPECT_EQ(lostAt, 20);
         return lostAt == 20;
       },
       {"state:CONNECT_LOST"}},
      {"the server listens but never accepts",
       [](HostileWorld& w) {
         const CommonNetWork::Testing::StalledLoopbackPort stalled;
         const auto start = std::chrono::steady_clock::now();
         w.Open(stalled.Port());
         const bool ended = w.socket->WaitStopped(5s);
         EXPECT_TRUE(ended);
         EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kHostileConnectTimeoutMs));
         return ended;
       },
       {"cb:false,3"}},
      {"the server closes in the middle of a frame",
       [](HostileWorld& w) {
         w.Connect();
         EXPECT_TRUE(w.server.SendRaw(HostileHeader(100) + std::string(10, 'x')));
         EXPECT_TRUE(w.server.Fin());
         return w.WaitEvents(2);
       },
       lost},
      {"the server resets the connection",
       [](HostileWorld& w) {
         w.Connect();
         EXPECT_TRUE(w.server.Rst());
         return w.WaitEvents(2);
       },
       lost},
      {"the server declares a 16 MiB frame and trickles 256 KiB of it",
       [](HostileWorld& w) {
         w.Connect();
         if (!CommonNetWork::Testing::ResetResidentPeak()) {
           ADD_FAILURE() << "the peak of resident memory cannot be reset here";
           return false;
         }
         const size_t before = CommonNetWork::Testing::ResidentBytes();
         const std::string trickle = HostileHeader(GameFrame::kMaxBodyLength) + std::string(256 << 10, 'x');
         EXPECT_TRUE(w.server.SendRaw(trickle, LoopbackGameServer::Chunks(64, 4096)));
         EXPECT_TRUE(w.server.Fin());
         const bool ended = w.WaitEvents(2);
         const size_t grown = CommonNetWork::Testing::ResidentPeakBytes() - before;
         EXPECT_LT(grown, size_t{4} << 20) << "the client took " << grown << " bytes";
         return ended && grown < (size_t{4} << 20);
       },
       lost},
      {"the server floods pushes that inflate past what the queue holds",
       [](HostileWorld& w) {
         w.Connect();
         gamepb::EnterQXGameReq push;  // 1 MiB inflated, about 1 KiB on the wire
         push.set_token(std::string(size_t{1} << 20, 'k'));
         const std::string frame =
             LoopbackGameServer::EncodeFrame(LoopbackGameServer::IdOf(push), push.SerializeAsString(), true);
         constexpr size_t kFlood = 100;
         std::string flood;
         for (size_t i = 0; i < kFlood; ++i) flood += frame;
         w.server.SendRaw(flood);  // may fail once the client has closed
         const bool ended = w.WaitEvents(2) && w.socket->WaitStopped(5s);
         EXPECT_LT(w.game->QueuedCount(), kFlood);
         return ended;
       },
       lost},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.name);
    MessageBridge::replyTimeout = kHostileReplyTimeout;
    ClientSocket::connectTimeoutMs = kHostileConnectTimeoutMs;
    {
      HostileWorld world;
      const bool ended = c.provoke(world);
      EXPECT_TRUE(ended);
      std::this_thread::sleep_for(20ms);  // nothing more comes after the outcome
      EXPECT_EQ(world.Events(), c.raised);
    }
    MessageBridge::replyTimeout = MessageBridge::kReplyTimeout;
    ClientSocket::connectTimeoutMs = ClientSocket::kConnectTimeoutMs;
  }
}

}  // namespace

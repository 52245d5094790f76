/*
 * Drives Network the way a frame loop would: it moves forward when Step calls Update and then
 * LateUpdate, and the tests watch its state, its streams and the events it raises. The fixture
 * notes the events in order, so a test can demand exactly one of them. Outgoing data is written to
 * the write stream and incoming data is taken from the read stream, while a Peer underneath does
 * the socket work and counts the bytes. The larger tests block one side to fill the buffers and
 * then check that nothing was lost or reordered.
 */
#include "netlib/network.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/lang/exceptions.h"
#include "netlib/peer.h"
#include "netlib/tests/support/echo_session_server.h"

namespace CommonNetWork {
namespace {

using Testing::EchoSessionServer;
using Clock = std::chrono::steady_clock;

// A responder that records and answers nothing.
std::vector<std::string> NetworkSilent(const std::string&) { return {}; }

// Makes repeatable bytes from a seed, so that a lost, doubled or moved piece shows up in a
// comparison. The unsigned product wraps by definition, and the top byte is taken because the low
// bits of such a generator repeat quickly.
std::string NetworkPattern(size_t n, uint32_t seed) {
  std::string out(n, '\0');
  uint32_t x = seed;
  for (auto& c : out) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  return out;
}

// A view and not a copy: the string has to outlive the call that uses it.
std::span<const uint8_t> NetworkBytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

class NetworkTest : public testing::Test {
 protected:
  // The event list has no lock, so this relies on the events being raised on the thread that calls
  // into Network.
  NetworkTest() {
    net.AddOnConnected([this] { events.push_back("connected"); });
    net.AddOnDisConnected([this] { events.push_back("disconnected"); });
    net.AddConnectedFailed([this] { events.push_back("connect failed"); });
  }

  // Runs frames (update, late update) until `done` holds; false after `timeoutMs`.
  bool StepUntil(const std::function<bool()>& done, int timeoutMs = 3000) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // The condition is tested before a frame is run, so one that already holds costs no step. It
    // is called again in each round, which lets a caller drain the stream inside it.
    while (!done()) {
      if (Clock::now() > deadline) return false;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  void Step() {
    net.Update();
    net.LateUpdate();
  }
  void ConnectTo(const EchoSessionServer& server) {
    ASSERT_TRUE(net.Connect("127.0.0.1", server.Port()));
    EXPECT_EQ(net.NetState(), Network::ENetState::eConnecting);
    // Waits for the state to leave eConnecting and not for eConnectted, so that a failed attempt
    // ends the wait at once and is caught by the next line.
    ASSERT_TRUE(StepUntil([&] { return net.NetState() != Network::ENetState::eConnecting; }));
    ASSERT_EQ(net.NetState(), Network::ENetState::eConnectted);
    // Drops "connected", so that the tests see only what happens later.
    events.clear();
  }
  // Puts the four-byte length and the body in the write stream; the tests then call Step to get
  // them sent.
  void WriteFrame(const std::string& body) {
    net.WriteStream().writeInt(static_cast<int32_t>(body.size()));
    net.WriteStream().writeBytes(NetworkBytes(body));
  }
  // Everything the read stream holds now.
  std::string TakeAll() {
    auto bytes = net.ReadStream().ReadBytes(net.ReadStream().Avaliable());
    // A null result, as well as an empty one, becomes an empty string.
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
  }

  Network net;
  std::vector<std::string> events;
};

TEST_F(NetworkTest, RefusedConnectionEndsClosedWithOneConnectFailed) {
  // A refusal on the local machine may be known at once or only later, so the result is printed on
  // failure and not checked.
  const bool started = net.Connect("127.0.0.1", EchoSessionServer::RefusedPort());
  ASSERT_TRUE(StepUntil([&] { return net.NetState() == Network::ENetState::eClosed; }));
  // Further frames, to show that the event is not raised again.
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(events, std::vector<std::string>{"connect failed"}) << "started " << started;
  EXPECT_EQ(net.NetStateInt(), 0);
}

TEST_F(NetworkTest, FramesWrittenOverSeveralFramesArriveInOrder) {
  EchoSessionServer server(NetworkSilent);
  ConnectTo(server);
  EXPECT_EQ(net.NetStateInt(), 2);
  std::vector<std::string> sent;
  for (int frame = 0; frame < 6; ++frame) {
    // Writes 1, 2, 3, 1, 2 and 3 frames before the six steps, 12 in all, so that a step finds
    // sometimes one frame and sometimes several.
    for (int i = 0; i <= frame % 3; ++i) {
      sent.push_back("frame " + std::to_string(frame) + "." + std::to_string(i));
      WriteFrame(sent.back());
    }
    Step();
  }
  ASSERT_TRUE(server.WaitFrames(sent.size()));
  EXPECT_EQ(server.Frames(), sent);
  EXPECT_TRUE(events.empty());
}

TEST_F(NetworkTest, SendsWaitingBehindOneInFlightGoOutAfterItInOrder) {
  // The server reads the first frame, then stops reading until released,
  // so the socket's buffers fill and later flushes queue in the peer.
  std::atomic<bool> release{false};
  EchoSessionServer server([&release](const std::string& body) {
    if (body.rfind("first", 0) == 0) {
      // The limit of five seconds keeps the server from blocking for good if the release never
      // comes.
      const auto until = Clock::now() + std::chrono::seconds(5);
      while (!release.load() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::vector<std::string>{};
  });
  // Sets the flag on every way out of the test, including a failed ASSERT. It is declared after
  // the server and so runs before the server's destructor, which would otherwise meet a responder
  // still waiting.
  struct Release {
    std::atomic<bool>& flag;
    ~Release() { flag.store(true); }
  } releaseOnExit{release};
  ConnectTo(server);

  std::vector<std::string> sent{"first"};
  WriteFrame(sent.back());
  const Peer& peer = *net.GetPeer();
  const auto queuedBehindASend = [&] {
    // Bytes handed to the peer but not yet sent. More than two messages of the greatest length
    // means that some must be waiting behind the one in flight.
    return peer.TotalSend() - peer.TotalSent() > 2 * Network::MAX_MASSEAGE_LEN;
  };
  // A frame takes ~600 KB; the stream keeps what the peer cannot take yet.
  for (int frame = 0; frame < 200 && !queuedBehindASend(); ++frame) {
    for (int i = 0; i < 20; ++i) {
      // The text starts with its own index and is seeded by it, so no two frames are alike and a
      // swapped pair cannot pass.
      sent.push_back(std::to_string(sent.size()) + NetworkPattern(30000, static_cast<uint32_t>(sent.size())));
      WriteFrame(sent.back());
    }
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(queuedBehindASend());

  release.store(true);
  ASSERT_TRUE(StepUntil([&] { return server.Frames().size() == sent.size(); }, 10000));
  const auto got = server.Frames();
  ASSERT_EQ(got.size(), sent.size());
  // Stops at the first difference, as the frames after it would likely differ too and run to 30000
  // bytes each.
  for (size_t i = 0; i < sent.size(); ++i) ASSERT_EQ(got[i], sent[i]) << "frame " << i;
  EXPECT_EQ(peer.TotalSent(), peer.TotalSend());
}

TEST_F(NetworkTest, ServerBytesArriveInTheReadStream) {
  EchoSessionServer server(NetworkSilent);
  ConnectTo(server);
  // varint 300, int -2, then a run; sent in small chunks.
  const std::string head("\xAC\x02\xFE\xFF\xFF\xFF", 6);
  const std::string run = NetworkPattern(5000, 7);
  server.SendRaw(head + run, 97, 1);
  ReadStream& in = net.ReadStream();
  // Waits for the full 5006 bytes before reading, so that no read can meet a half-arrived value.
  ASSERT_TRUE(StepUntil([&] { return in.Avaliable() >= static_cast<int32_t>(head.size() + run.size()); }));
  // AC 02 carries seven bits a byte, lowest first: 0x2C + (2 << 7) = 44 + 256 = 300.
  EXPECT_EQ(in.ReadVarint32(), 300);
  EXPECT_EQ(in.ReadInt(), -2);
  EXPECT_EQ(TakeAll(), run);
  EXPECT_EQ(net.GetPeer()->TotalRead(), static_cast<int64_t>(head.size() + run.size()));
}

TEST_F(NetworkTest, BadAddressThrowsAndLeavesTheTransportClosed) {
  EchoSessionServer server(NetworkSilent);
  struct Case {
    const char* ip;
    int32_t port;
  } cases[] = {{"not an address!", 80}, {"", 80}, {"127.0.0.1", 70000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ip);
    // Connects anew in each round, because the failed Connect must drop the connection that
    // stands. That is where the one "disconnected" comes from.
    ConnectTo(server);
    try {
      net.Connect(c.ip, c.port);
      ADD_FAILURE() << "no error";
    } catch (const CommonLang::ArgumentException& e) {
      // The same text covers a bad port: 70000 is beyond 65535, the highest a port can be.
      EXPECT_STREQ(e.what(), "IP地址非法.");
    }
    EXPECT_EQ(net.NetState(), Network::ENetState::eClosed);
    EXPECT_EQ(events, std::vector<std::string>{"disconnected"});
  }
  events.clear();
  EXPECT_THROW(net.Connect("", 80), CommonLang::ArgumentException);  // already closed: no event
  EXPECT_TRUE(events.empty());
}

TEST_F(NetworkTest, CloseRaisesTheEventOfTheStateItLeaves) {
  EchoSessionServer server(NetworkSilent);
  // Nothing was open, so no event is due.
  net.Close();
  EXPECT_TRUE(events.empty());

  ASSERT_TRUE(net.Connect("127.0.0.1", server.Port()));
  net.Close();  // still connecting
  EXPECT_EQ(events, std::vector<std::string>{"connect failed"});

  ConnectTo(server);
  net.Close();
  // The second call finds the state already closed and must add no event, nor may the steps after
  // it.
  net.Close();
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_EQ(events, std::vector<std::string>{"disconnected"});
  EXPECT_EQ(net.NetState(), Network::ENetState::eClosed);
}

TEST_F(NetworkTest, ServerCloseEndsClosedWithOneDisconnected) {
  EchoSessionServer server(NetworkSilent);
  ConnectTo(server);
  server.SendRaw("last words");
  server.CloseConnection();
  ASSERT_TRUE(StepUntil([&] { return net.NetState() == Network::ENetState::eClosed; }));
  // A few frames more, in case the end of the connection is noticed twice.
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(events, std::vector<std::string>{"disconnected"});
  EXPECT_EQ(TakeAll(), "last words");  // what came before the close is kept
}

TEST_F(NetworkTest, FullReceivePipeLosesNoBytesOnceDrained) {
  EchoSessionServer server(NetworkSilent);
  ConnectTo(server);
  // More than the peer's pipe, the read stream's free tail and the socket
  // buffers together can hold while nobody drains.
  const std::string sent = NetworkPattern(24u << 20, 11);
  // Sent from its own thread, because the write blocks once the buffers are full and the test
  // thread has yet to start draining.
  std::thread writer([&] { server.SendRaw(sent); });
  struct Join {
    std::thread& t;
    EchoSessionServer& s;
    ~Join() {
      // Stopping the server first lets a blocked SendRaw return; joining first could wait for
      // ever. The join itself is needed because destroying a joinable std::thread ends the
      // program.
      s.Stop();
      t.join();
    }
  } joinOnExit{writer, server};

  const Peer& peer = *net.GetPeer();
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  // No Step is called here, so nothing is drained and the peer fills its pipe by itself.
  while (peer.TotalRead() < Peer::kReadBuffLen && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  ASSERT_GE(peer.TotalRead(), Peer::kReadBuffLen);
  // Gives a receiver that failed to pause the time to run over the limit below.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Receiving paused: at most one receive beyond what the pipe holds.
  EXPECT_LE(peer.TotalRead(), Peer::kReadBuffLen - 1 + Peer::kReadMemLen);

  std::string got;
  ASSERT_TRUE(StepUntil(
      [&] {
        // Draining is part of the condition, so the read stream is emptied before each frame and
        // room is made for the receiving to go on.
        got += TakeAll();
        return got.size() >= sent.size();
      },
      20000));
  // The wait ends at "at least as many", so this line is what catches bytes delivered twice.
  ASSERT_EQ(got.size(), sent.size());
  EXPECT_TRUE(got == sent);
  EXPECT_EQ(net.NetState(), Network::ENetState::eConnectted);
}

}  // namespace
}  // namespace CommonNetWork

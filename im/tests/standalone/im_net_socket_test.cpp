// The standalone chat socket against a real loopback server: frames as
// the server sends them, the caps, the start and stop, and sends made
// before the connection.

#include "im/standalone/im_net_socket.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/game_frame.h"
#include "net/testing/loopback_game_server.h"
#include "net/testing/memory_net_stream.h"
#include "protocol/impb/chat.pb.h"

namespace {

using NetTesting::LoopbackGameServer;

// Connects a real IMNetSocket to a loopback game server and checks frames in both directions,
// starting, stopping and destruction. Incoming frames are read, inflated if needed and given to
// the socket's bridge, whose handlers run on the socket's dispatch thread. Received carries those
// pushes over to the test thread under a lock. Nothing arrives at a fixed moment, so each step
// waits for a count or a flag with a time limit before it checks the result.
impb::IMReceiveMessageS2C Push(const std::string& channel, size_t contentBytes) {
  impb::IMReceiveMessageS2C push;
  impb::IMMessage* message = push.add_msglist();
  message->set_channelid(channel);
  message->set_content(std::string(contentBytes, 'x'));
  return push;
}

// What the socket's dispatch thread hands over, for the test thread.
class Received {
 public:
  void Add(const impb::IMReceiveMessageS2C& push) {
    const std::lock_guard guard(mLock);
    mPushes.push_back(push);
    mChanged.notify_all();
  }
  // Met by at least count pushes, including those that came before the call. False after five
  // seconds.
  bool WaitCount(size_t count) {
    std::unique_lock guard(mLock);
    return mChanged.wait_for(guard, std::chrono::seconds(5), [&] { return mPushes.size() >= count; });
  }
  // Returns a copy made under the lock, so the caller can go through it while more pushes arrive.
  std::vector<impb::IMReceiveMessageS2C> Pushes() {
    const std::lock_guard guard(mLock);
    return mPushes;
  }

 private:
  std::mutex mLock;
  std::condition_variable mChanged;
  std::vector<impb::IMReceiveMessageS2C> mPushes;
};

class IMNetSocketTest : public ::testing::Test {
 protected:
  // Registered before any connection exists, so the first push cannot be missed. The handler stays
  // through a close and a new start.
  void SetUp() override {
    socket->Bridge()->Catch<impb::IMReceiveMessageS2C>([this](const impb::IMReceiveMessageS2C& m) { received.Add(m); });
  }
  void Start() {
    ASSERT_TRUE(socket->InitNetwork("127.0.0.1", server.Port(), [this] { connected = true; }));
    ASSERT_TRUE(server.WaitConnections(1));
    // The callback sets the flag from another thread, hence the atomic and the polling: 500 rounds
    // of 10 ms, about five seconds at most.
    for (int i = 0; i < 500 && !connected; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(connected);
  }

  LoopbackGameServer server;
  std::unique_ptr<IMNetSocket> socket = std::make_unique<IMNetSocket>();
  std::atomic<bool> connected{false};
  Received received;
};

// Each case holds exactly one frame, plain, compressed or empty. The id comes back as 430003 even
// for the compressed one, and a body of length 0 is still a frame.
TEST(IMNetSocketFrameTest, ReadsWholeFramesInBoundedReads) {
  const std::string big = Push("big", 2990).SerializeAsString();
  ASSERT_GE(big.size(), 3000u);
  const struct {
    const char* name;
    std::string bytes;
    std::string payload;
  } cases[] = {
      {"3000 bytes", LoopbackGameServer::EncodeFrame(430003, big), big},
      {"gzip", LoopbackGameServer::EncodeFrame(430003, big, true), big},
      {"length 0", LoopbackGameServer::EncodeFrame(430003, ""), ""},
  };
  for (const auto& c : cases) {
    NetTesting::MemoryNetStream stream(c.bytes);
    std::array<std::byte, IMNetSocket::kBufferSize> buffer{};
    const IMNetSocket::Frame frame = IMNetSocket::ReadFrame(stream, buffer);
    EXPECT_EQ(frame.id, 430003u) << c.name;
    EXPECT_EQ(frame.payload, c.payload) << c.name;
    // However long the body is, one read never asks for more than the buffer holds.
    EXPECT_LE(stream.LargestRead(), IMNetSocket::kBufferSize) << c.name;
    // The second read finds the stream used up, which shows that the first took the whole frame,
    // and an end between frames is reported by its own exception type.
    EXPECT_THROW(IMNetSocket::ReadFrame(stream, buffer), IMNetSocket::EndOfStream) << c.name;
  }
  EXPECT_EQ(IMNetSocket::Decompress(""), "");
}

TEST_F(IMNetSocketTest, HandsFramesToTheBridgeAsTheServerSendsThem) {
  Start();
  // The listed pieces add up to 2600 bytes, less than the frame, so no single piece holds it and
  // the reader has to join them.
  ASSERT_TRUE(server.Push(Push("chunked", 2990), false, {700, 900, 1000}));
  ASSERT_TRUE(server.Push(Push("zipped", 500), true));
  // An empty body parses as a message with nothing set, so it is still delivered, with an empty
  // list.
  ASSERT_TRUE(server.SendFrame(430003, ""));
  ASSERT_TRUE(received.WaitCount(3));
  const auto pushes = received.Pushes();
  EXPECT_EQ(pushes[0].msglist(0).channelid(), "chunked");
  EXPECT_EQ(pushes[0].msglist(0).content().size(), 2990u);
  EXPECT_EQ(pushes[1].msglist(0).channelid(), "zipped");
  EXPECT_EQ(pushes[2].msglist_size(), 0);
}

TEST_F(IMNetSocketTest, AFramePastTheCapsIsDroppedAndTheConnectionClosed) {
  // Inflates to one byte more than the limit.
  const std::string bomb = LoopbackGameServer::Gzip(std::string(GameFrame::kMaxInflatedLength + 1, '\0'));
  // The first case sends a bare header, so the announced length alone must cause the refusal,
  // before any body arrives. The second passes the header check and fails while being inflated.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"announced length", std::string(reinterpret_cast<const char*>(
                                           GameFrame::EncodeHeader(GameFrame::kMaxBodyLength + 1, 430003).data()),
                                       GameFrame::kHeaderSize)},
      {"inflated size", LoopbackGameServer::EncodeFrame(430003 | GameFrame::kCompressedBit, bomb)},
  };
  for (const auto& c : cases) {
    // The bad frame ends the connection, so each case needs its own server, socket and record.
    LoopbackGameServer peer;
    IMNetSocket client;
    Received got;
    client.Bridge()->Catch<impb::IMReceiveMessageS2C>([&](const impb::IMReceiveMessageS2C& m) { got.Add(m); });
    ASSERT_TRUE(client.InitNetwork("127.0.0.1", peer.Port(), nullptr)) << c.name;
    ASSERT_TRUE(peer.WaitConnections(1)) << c.name;
    // A good push first proves that the connection and handler work. The count of 1 at the end
    // then means that the bad frame was not handed over.
    ASSERT_TRUE(peer.Push(Push("before", 10))) << c.name;
    ASSERT_TRUE(got.WaitCount(1)) << c.name;
    ASSERT_TRUE(peer.SendRaw(c.bytes)) << c.name;
    EXPECT_TRUE(peer.WaitClientClosed()) << c.name;
    client.CloseNetwork();
    EXPECT_EQ(got.Pushes().size(), 1u) << c.name;
  }
}

// InitNetwork refuses while the socket is started, and a second CloseNetwork does nothing. Closing
// also clears the server address and allows a new start.
TEST_F(IMNetSocketTest, StartsOnceUntilClosedThenAfresh) {
  Start();
  EXPECT_FALSE(socket->InitNetwork("127.0.0.1", server.Port(), nullptr));
  socket->CloseNetwork();
  socket->CloseNetwork();
  EXPECT_TRUE(server.WaitClientClosed(0));
  EXPECT_FALSE(socket->IsStarted());
  EXPECT_EQ(socket->ServerIP(), "");
  // Start polls this flag, so a value left from the first connection would end its wait too early.
  connected = false;
  Start();
  EXPECT_TRUE(server.WaitConnections(2));
  ASSERT_TRUE(server.Push(Push("again", 5)));
  EXPECT_TRUE(received.WaitCount(1));
}

// Requests sent without a connection wait in the bridge and go out, in order, once the socket
// connects.
TEST_F(IMNetSocketTest, SendsMadeBeforeTheConnectionGoOutInOrder) {
  std::vector<int64_t> replies;
  // The reply handlers run on the dispatch thread while the test thread reads the list at the end.
  std::mutex repliesLock;
  for (int64_t account : {11, 12, 13}) {
    impb::IMLoginReq request;
    request.set_accountid(account);
    socket->Bridge()->Send<impb::IMLoginRep>(request, [&](const impb::IMLoginRep& rep) {
      const std::lock_guard guard(repliesLock);
      replies.push_back(rep.imuserid());
    });
  }
  EXPECT_EQ(socket->Bridge()->SendListCount(), 3u);
  impb::IMLoginRep rep;
  rep.set_imuserid(99);
  // The answer is set up before Start, because the queued requests leave as soon as the connection
  // stands.
  server.OnRequest(LoopbackGameServer::IdOf(impb::IMLoginReq()), rep);
  Start();
  ASSERT_TRUE(server.WaitReceived(3));
  std::vector<int64_t> sent;
  for (const auto& frame : server.Received()) {
    impb::IMLoginReq request;
    ASSERT_TRUE(request.ParseFromString(frame.body));
    sent.push_back(request.accountid());
  }
  EXPECT_EQ(sent, (std::vector<int64_t>{11, 12, 13}));
  // The server having the requests does not mean that the replies were handled. Each handled reply
  // removes its handler, so the count falls from 4 to 1.
  for (int i = 0; i < 500 && socket->Bridge()->CallCount() > 1; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(socket->Bridge()->CallCount(), 1u);  // the push handler only
  const std::lock_guard guard(repliesLock);
  EXPECT_EQ(replies, (std::vector<int64_t>{99, 99, 99}));
}

// The end of the connection clears the connected flag, so the next send is queued and not written
// to a dead stream. The queue outlives CloseNetwork and goes out on the second connection.
TEST_F(IMNetSocketTest, SendsAfterALostConnectionWaitForTheNextStart) {
  Start();
  ASSERT_TRUE(server.Fin());
  // The flag is cleared by the socket's own thread once it notices the end, so the test has to
  // wait for it.
  for (int i = 0; i < 500 && socket->Bridge()->connected; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_FALSE(socket->Bridge()->connected);
  impb::IMLoginReq request;
  request.set_accountid(21);
  socket->Bridge()->Send<impb::IMLoginRep>(request);
  EXPECT_EQ(socket->Bridge()->SendListCount(), 1u);
  socket->CloseNetwork();
  connected = false;
  Start();
  ASSERT_TRUE(server.WaitConnections(2));
  // Asks for one frame on connection 1, the second one, since connections are numbered from 0.
  ASSERT_TRUE(server.WaitReceived(1, 1));
  impb::IMLoginReq sent;
  ASSERT_TRUE(sent.ParseFromString(server.Received(1).front().body));
  EXPECT_EQ(sent.accountid(), 21);
}

// The handler runs on the dispatch thread, so the first half destroys the socket from inside its
// own callback. A thread cannot join itself, so the destructor must not wait for it there.
TEST_F(IMNetSocketTest, ADestroyedSocketLetsGoOfItsConnection) {
  // Dropped by its own dispatch thread: that thread finishes alone.
  Start();
  std::atomic<bool> dropped{false};
  socket->Bridge()->Catch<impb::IMLoginRep>([&](const impb::IMLoginRep&) {
    socket.reset();
    dropped = true;
  });
  ASSERT_TRUE(server.Push(impb::IMLoginRep()));
  for (int i = 0; i < 500 && !dropped; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(dropped);
  EXPECT_TRUE(server.WaitClientClosed(0));

  // Dropped by the test thread while connected and reading.
  auto other = std::make_unique<IMNetSocket>();
  ASSERT_TRUE(other->InitNetwork("127.0.0.1", server.Port(), nullptr));
  ASSERT_TRUE(server.WaitConnections(2));
  // No CloseNetwork comes first: the destructor alone has to end a read that is waiting for data,
  // and the server must see that connection close.
  other.reset();
  EXPECT_TRUE(server.WaitClientClosed(1));
}

}  // namespace

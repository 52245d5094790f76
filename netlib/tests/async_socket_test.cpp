/*
 * Exercises AsyncSocket against real loopback connections, with the test thread playing the remote
 * peer through blocking calls. Each asynchronous operation reports through a completion on another
 * thread; a promise carries its byte count, error and thread id back, and the test waits for it
 * with a time limit. The cases cover connecting, a round trip, the peer's end of stream, and
 * closing or dropping a socket while a receive is pending.
 */
#include "netlib/async_socket.h"

#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "netlib/tests/loopback_peer.h"
#include "netlib/tests/support/echo_session_server.h"

namespace CommonNetWork {
namespace {

using CommonLang::AddressFamily;
using CommonLang::IPEndPoint;

// The -1 defaults are what a timed-out wait returns, so later checks for 0 or an errno value fail
// too instead of passing by accident.
struct AsyncSocketOutcome {
  int32_t bytes = -1;
  int32_t error = -1;
  std::thread::id thread;
};

// One completion's result, waited for with a bound.
class AsyncSocketWaiter {
 public:
  // The callback holds a raw `this`, so the waiter must outlive the operation. It serves one
  // completion only: a promise accepts one value and hands out one future.
  AsyncSocket::Completion Done() {
    return [this](int32_t bytes, int32_t error) {
      mPromise.set_value({bytes, error, std::this_thread::get_id()});
    };
  }
  AsyncSocketOutcome Wait() {
    auto future = mPromise.get_future();
    // Bounded, so a completion that is lost fails the test instead of hanging it.
    if (future.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
      ADD_FAILURE() << "completion did not run";
      return {};
    }
    return future.get();
  }

 private:
  std::promise<AsyncSocketOutcome> mPromise;
};

IPEndPoint AsyncSocketLoopback(int port) {
  const std::array<uint8_t, 4> address{127, 0, 0, 1};
  return IPEndPoint(AddressFamily::InterNetwork, address, port);
}

// A socket connected to `listener`, and the listener's side of it.
std::shared_ptr<AsyncSocket> AsyncSocketConnected(Testing::LoopbackPeer& listener, int& peer) {
  auto socket = AsyncSocket::Create(AddressFamily::InterNetwork);
  AsyncSocketWaiter connected;
  EXPECT_TRUE(socket->BeginConnect(AsyncSocketLoopback(listener.Port()), connected.Done()));
  peer = listener.Accept();
  EXPECT_GE(peer, 0);
  // Waiting here also keeps the local `connected` alive until its callback has delivered the
  // result.
  EXPECT_EQ(connected.Wait().error, 0);
  EXPECT_TRUE(socket->Connected());
  return socket;
}

TEST(AsyncSocketTest, ConnectToRefusedPortCompletesWithError) {
  auto socket = AsyncSocket::Create(AddressFamily::InterNetwork);
  AsyncSocketWaiter done;
  // Starting the connect succeeds even though nothing listens; the refusal arrives later, through
  // the completion.
  ASSERT_TRUE(socket->BeginConnect(AsyncSocketLoopback(Testing::EchoSessionServer::RefusedPort()),
                                   done.Done()));
  const AsyncSocketOutcome outcome = done.Wait();
  EXPECT_EQ(outcome.error, ECONNREFUSED);
  EXPECT_STREQ(SocketErrorText(outcome.error), "Connection refused");
  EXPECT_NE(outcome.thread, std::this_thread::get_id());
  EXPECT_FALSE(socket->Connected());
  socket->Close();
}

TEST(AsyncSocketTest, SendAndReceiveRoundTrip) {
  Testing::LoopbackPeer listener;
  int peer = -1;
  auto socket = AsyncSocketConnected(listener, peer);
  ASSERT_TRUE(socket->SetNoDelay(true));

  const std::string hello = "hello reactor";
  AsyncSocketWaiter sent;
  // `hello` and `sent` are locals that stay in scope past the wait, so the bytes and the
  // callback's target last as long as the send.
  ASSERT_TRUE(socket->BeginSend({reinterpret_cast<const uint8_t*>(hello.data()), hello.size()},
                                sent.Done()));
  const AsyncSocketOutcome sendOutcome = sent.Wait();
  EXPECT_EQ(sendOutcome.error, 0);
  EXPECT_EQ(sendOutcome.bytes, static_cast<int32_t>(hello.size()));
  char got[64] = {};
  EXPECT_EQ(recv(peer, got, sizeof got, 0), static_cast<ssize_t>(hello.size()));
  EXPECT_EQ(std::string(got, hello.size()), hello);

  std::array<uint8_t, 64> into{};
  AsyncSocketWaiter received;
  ASSERT_TRUE(socket->BeginReceive(into, received.Done()));
  int32_t error = 0;
  // The peer has sent nothing yet, so the first receive is certain to be pending. The second is
  // turned down at once through the return value and `error`, without using its callback for the
  // result.
  EXPECT_FALSE(socket->BeginReceive(
      into, [](int32_t, int32_t) {}, &error))
      << "one receive at a time";
  EXPECT_EQ(error, EALREADY);
  ASSERT_EQ(send(peer, "pong", 4, 0), 4);
  const AsyncSocketOutcome receiveOutcome = received.Wait();
  EXPECT_EQ(receiveOutcome.error, 0);
  EXPECT_EQ(receiveOutcome.bytes, 4);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(into.data()), 4), "pong");
  EXPECT_EQ(receiveOutcome.thread, sendOutcome.thread) << "one reactor thread";
  socket->Close();
}

TEST(AsyncSocketTest, ReceiveAfterPeerCloseGivesZero) {
  Testing::LoopbackPeer listener;
  int peer = -1;
  auto socket = AsyncSocketConnected(listener, peer);
  // Closes only the sending direction: the socket sees an orderly end of stream, which is 0 bytes
  // with error 0, not a failure.
  shutdown(peer, SHUT_WR);
  std::array<uint8_t, 16> into{};
  AsyncSocketWaiter received;
  ASSERT_TRUE(socket->BeginReceive(into, received.Done()));
  const AsyncSocketOutcome outcome = received.Wait();
  EXPECT_EQ(outcome.bytes, 0);
  EXPECT_EQ(outcome.error, 0);
  socket->Close();
}

TEST(AsyncSocketTest, CloseCancelsPendingReceive) {
  Testing::LoopbackPeer listener;
  int peer = -1;
  auto socket = AsyncSocketConnected(listener, peer);
  std::array<uint8_t, 16> into{};
  AsyncSocketWaiter received;
  ASSERT_TRUE(socket->BeginReceive(into, received.Done()));
  // With no data sent and the peer still open, Close is what completes the receive, which is why
  // ECANCELED is expected below.
  socket->Close();
  socket->Close();  // idempotent
  EXPECT_TRUE(socket->IsClosed());
  const AsyncSocketOutcome outcome = received.Wait();
  EXPECT_EQ(outcome.error, ECANCELED);
  EXPECT_EQ(outcome.bytes, 0);
  int32_t error = 0;
  EXPECT_FALSE(socket->BeginReceive(
      into, [](int32_t, int32_t) {}, &error));
  // A closed socket answers EBADF, which tells it apart from the EALREADY of a busy one.
  EXPECT_EQ(error, EBADF);
}

// The owner may drop its socket while a receive is pending; the
// completion runs on a live object and may close it.
TEST(AsyncSocketTest, PendingReceiveKeepsSocketAliveAndMayCloseIt) {
  Testing::LoopbackPeer listener;
  int peer = -1;
  auto socket = AsyncSocketConnected(listener, peer);
  std::array<uint8_t, 16> into{};
  std::promise<int32_t> receiveError;
  // The callback captures a weak reference, because a shared one would itself keep the socket
  // alive and the test would prove nothing about the pending receive.
  std::weak_ptr<AsyncSocket> weak = socket;
  ASSERT_TRUE(socket->BeginReceive(into, [weak, &receiveError](int32_t, int32_t error) {
    // Closes before setting the value, so the socket has been closed by the time the test thread
    // sees the result.
    if (auto s = weak.lock()) s->Close();
    receiveError.set_value(error);
  }));
  socket.reset();  // the pending receive keeps it alive
  ASSERT_EQ(send(peer, "x", 1, 0), 1);
  auto future = receiveError.get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(3)), std::future_status::ready);
  EXPECT_EQ(future.get(), 0);
  EXPECT_TRUE(weak.expired() || weak.lock()->IsClosed());
}

}  // namespace
}  // namespace CommonNetWork

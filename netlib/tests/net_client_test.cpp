/*
 * Runs a NetClient over a real NetSession against a local peer that echoes, stays silent or
 * answers with extra frames, and checks how requests end. A request ends in its reply handler, in
 * its time-out handler or, after Dispose, in neither. Handlers write to mutex-guarded logs; the
 * tests wait on a log's line count and then compare its text. Much of the timing rests on the
 * client checking for expired requests about once a second, so the sleeps of 1300 ms are there to
 * step past the first check.
 */
#include "netlib/net_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/lang/console.h"
#include "netlib/net_session.h"
#include "netlib/tests/support/echo_session_server.h"
#include "netlib/tests/support/test_session_codec.h"

namespace CommonNetWork {
namespace {

using CommonLang::New;
using CommonLang::Object;
using CommonLang::Str;
using Testing::EchoSessionServer;
using Testing::SessionFrame;
using Testing::TestSessionBody;
using Testing::TestSessionCodec;
using Testing::TestSessionMessage;
using Clock = std::chrono::steady_clock;

// The peer: a request whose text is "silent" gets no answer; "noise" is
// answered first with another id, then properly, then once more; anything
// else is echoed (same id, same text).
std::vector<std::string> NetClientTestPeer(const std::string& body) {
  // Seven bytes come before the text: the kind byte, four id bytes and two that are not looked at
  // here. A shorter body has to be turned away first, since substr(7) throws when the string has
  // fewer than 7 bytes.
  if (body.size() < 7 || body[0] != '\1') return {};
  int32_t id = 0;
  // The id is little-endian: bytes 2C 01 00 00 give 0x2C + (1 << 8) = 300. Going through uint8_t
  // keeps a byte of 0x80 or more from being sign-extended over the higher bits.
  for (int i = 0; i < 4; ++i) id |= static_cast<int32_t>(static_cast<uint8_t>(body[1 + i])) << (8 * i);
  const std::string text = body.substr(7);
  if (text == "silent") return {};
  // For request id 1 this sends ids 1001, 1 and 1, in that order.
  if (text == "noise") return {TestSessionBody(id + 1000, "stray"), TestSessionBody(id, "re:noise"),
                               TestSessionBody(id, "again")};
  return {body};
}

// Counts what handlers saw, from any thread.
class NetClientTestLog {
 public:
  void Add(std::string line) {
    {
      std::lock_guard<std::mutex> hold(mLock);
      mLines.push_back(std::move(line));
    }
    // Notified after the lock is released, so a woken waiter does not run straight into a held
    // mutex.
    mChanged.notify_all();
  }
  std::vector<std::string> Lines() const {
    std::lock_guard<std::mutex> hold(mLock);
    return mLines;
  }
  bool WaitCount(size_t n, int timeoutMs = 3000) const {
    std::unique_lock<std::mutex> hold(mLock);
    // True at once when the lines are already there, and also when there are more than n. Tests
    // that need an exact count therefore compare Lines() afterwards.
    return mChanged.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] { return mLines.size() >= n; });
  }

 private:
  mutable std::mutex mLock;
  // Mutable, like the mutex, because the const WaitCount has to wait on it.
  mutable std::condition_variable mChanged;
  std::vector<std::string> mLines;
};

// Gives "?" for a null message as well as for one of another type, since dynamic_cast of null is
// null.
std::string NetClientTestText(const Ref<CommonLang::IMessage>& m) {
  auto* t = dynamic_cast<TestSessionMessage*>(m.get());
  return t == nullptr ? std::string("?") : t->Text.str();
}

class NetClientFixture : public ::testing::Test {
 protected:
  // The session's handlers are added before Connect, so that not even the first frame or an early
  // close can be missed.
  void SetUp() override {
    session->AddOnMessageReceived([this](INetSession&, const Ref<Object>&) { received.Add("frame"); });
    session->AddOnSessionClosed([this](INetSession&) { received.Add("closed"); });
    ASSERT_TRUE(client->Connect(Str(server.Url())));
    ASSERT_TRUE(server.WaitConnections(1));
  }
  // The logs are declared last and so are destroyed first; disposing here stops the client while
  // the logs that the handlers write to still exist.
  void TearDown() override { client->Dispose(); }

  // The message goes in with id 0 and the client puts its own id on it. A fresh client counts from
  // 1, which is why the tests can expect literal ids.
  Ref<NetClient::Request> Ask(const char* text, int32_t timeOutMS) {
    return client->SendRequest(
        New<TestSessionMessage>(0, Str(text)),
        [this](NetClient::Request& r) { handled.Add("reply " + NetClientTestText(r.ResponseMessage)); },
        [this](NetClient::Request& r) { handled.Add("timeout " + std::to_string(r.MessageID)); }, timeOutMS);
  }

  EchoSessionServer server{NetClientTestPeer};
  TestSessionCodec codec;
  Ref<NetSession> session = New<NetSession>();
  Ref<NetClient> client = New<NetClient>(session, &codec);
  NetClientTestLog handled;
  NetClientTestLog received;
};

TEST_F(NetClientFixture, RepliesArePairedByMessageIdAndStrayOrRepeatedOnesIgnored) {
  // This request brings three frames and the two below one echo each: five frames received, but
  // three handler calls.
  auto first = Ask("noise", 5000);
  auto second = Ask("plain", 5000);
  std::string typedText;
  auto typed = client->SendTRequest<TestSessionMessage, TestSessionMessage>(
      New<TestSessionMessage>(0, Str("typed")),
      [&](NetClient::TRequest<TestSessionMessage, TestSessionMessage>& r) {
        // Written before the Add, whose mutex makes the text visible to the test thread once
        // WaitCount has returned.
        typedText = r.TResponseMessage()->Text.str() + "/" + r.TRequestMessage()->Text.str();
        handled.Add("typed");
      },
      [this](auto&) { handled.Add("typed timeout"); }, 5000);

  // Three stray or repeated frames, three replies.
  ASSERT_TRUE(received.WaitCount(5));
  ASSERT_TRUE(handled.WaitCount(3));
  EXPECT_EQ(first->MessageID, 1);
  EXPECT_EQ(second->MessageID, 2);
  EXPECT_EQ(typed->MessageID, 3);
  EXPECT_EQ(first->RequestMessage->MessageID(), 1);
  EXPECT_EQ(NetClientTestText(first->ResponseMessage), "re:noise");
  EXPECT_EQ(typedText, "typed/typed");
  auto lines = handled.Lines();
  // Sorted so that the comparison does not depend on the order in which the handlers ran.
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{"reply plain", "reply re:noise", "typed"}));
}

TEST_F(NetClientFixture, AReplyAfterTheTimeOutIsIgnoredAndTheTimeOutHandlerRanOnce) {
  const auto start = Clock::now();
  auto request = Ask("silent", 0);
  ASSERT_TRUE(handled.WaitCount(1));
  // A request of 0 ms waits for the first check, a second after the start.
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(800));
  EXPECT_EQ(handled.Lines(), std::vector<std::string>{"timeout 1"});

  // Carries the id of the request that has already timed out. Waiting for the frame in `received`
  // shows that it did arrive, so an unchanged `handled` means it was ignored and not merely late.
  server.SendRaw(SessionFrame(TestSessionBody(request->MessageID, "late")));
  ASSERT_TRUE(received.WaitCount(1));
  EXPECT_EQ(handled.Lines(), std::vector<std::string>{"timeout 1"});
  EXPECT_EQ(request->ResponseMessage, nullptr);
}

TEST_F(NetClientFixture, ClosingTheSessionTimesOutEveryWaitingRequestAtOnce) {
  const auto start = Clock::now();
  // Sixty seconds cannot run out during the test, so a time-out seen here can come only from the
  // close.
  Ask("silent", 60000);
  Ask("silent", 60000);
  server.CloseConnection();
  ASSERT_TRUE(handled.WaitCount(2));
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(900));  // before the first check
  EXPECT_EQ(handled.Lines(), (std::vector<std::string>{"timeout 1", "timeout 2"}));
  // Each ran once: past the first check nothing more comes.
  std::this_thread::sleep_for(std::chrono::milliseconds(1300));
  EXPECT_EQ(handled.Lines().size(), 2u);
}

TEST(NetClientTest, DisposeForgetsWaitingRequestsWithoutRunningHandlers) {
  NetClientTestLog handled;
  EchoSessionServer server{NetClientTestPeer};
  TestSessionCodec codec;
  auto session = New<NetSession>();
  auto client = New<NetClient>(session, &codec);
  ASSERT_TRUE(client->Connect(Str(server.Url())));
  client->SendRequest(
      New<TestSessionMessage>(0, Str("silent")), [&](NetClient::Request&) { handled.Add("reply"); },
      [&](NetClient::Request&) { handled.Add("timeout"); }, 0);
  // With a limit of 0 ms the request would time out at the first check. The sleep below goes past
  // that moment, so an empty log shows that the request was dropped.
  client->Dispose();
  std::this_thread::sleep_for(std::chrono::milliseconds(1300));
  EXPECT_TRUE(handled.Lines().empty());
}

TEST_F(NetClientFixture, AThrowingReplyHandlerIsLoggedAndTheRequestCountsAsAnswered) {
  CommonLang::ScopedConsoleCapture console;
  client->SendRequest(
      New<TestSessionMessage>(0, Str("plain")),
      [this](NetClient::Request&) {
        handled.Add("reply");
        // Thrown after the Add, so the test sees that the handler ran. Had the throw left the
        // request waiting, its 0 ms limit would add "timeout" at the next check.
        throw std::runtime_error("the handler broke");
      },
      [this](NetClient::Request&) { handled.Add("timeout"); }, 0);
  ASSERT_TRUE(handled.WaitCount(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(1300));
  EXPECT_EQ(handled.Lines(), std::vector<std::string>{"reply"});
  bool logged = false;
  for (const auto& line : console.TakeLines())
    if (line.find("NetClient.Request") != std::string::npos && line.find("the handler broke") != std::string::npos)
      logged = true;
  EXPECT_TRUE(logged);
}

TEST(NetClientTest, DisposeStopsTheTimerAtOnceAndClosesTheSession) {
  EchoSessionServer server;
  TestSessionCodec codec;
  auto session = New<NetSession>();
  auto client = New<NetClient>(session, &codec);
  ASSERT_TRUE(client->Connect(Str(server.Url())));
  EXPECT_TRUE(client->IsConnected());
  const auto start = Clock::now();
  client->Dispose();
  // Half a second is well under the one-second check period, so a Dispose that waited for the next
  // tick would fail here.
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_FALSE(session->IsConnected());
  EXPECT_FALSE(client->IsConnected());
}

}  // namespace
}  // namespace CommonNetWork

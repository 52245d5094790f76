/*
 * Checks NetSessionAsync against local peers by comparing the exact list of notifications it gives
 * its listener, along with the frames on the wire and the byte and package counters. Open returns
 * before the connection stands, so the tests wait for the "opened" line before they go on, and a
 * refused connection shows up as notifications and not as a false result. A failure closes the
 * session by itself, after which Close returns false and the session may be opened again. Several
 * tests sleep briefly after the last expected line to catch notifications that should not come.
 */
#include "netlib/net_session_async.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/log/list_logger.h"
#include "base/log/logger_factory.h"
#include "netlib/tests/loopback_peer.h"
#include "netlib/tests/support/echo_session_server.h"
#include "netlib/tests/support/session_recorder.h"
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

using AsyncSessionRecorder = Testing::SessionRecorder;

// An object the test codec does not encode.
class AsyncSessionStranger : public Object {};

Ref<Object> AsyncSessionMessage(int32_t id, const std::string& text) {
  return New<TestSessionMessage>(id, Str(text));
}

// Builds the bare four-byte little-endian length that precedes a body, so that a test can send
// lengths no real frame has. For example, -2 becomes FE FF FF FF and 16777217 becomes 01 00 00 01.
// The cast to unsigned makes the shift fill with zeros.
std::string AsyncSessionHead(int32_t length) {
  std::string head(4, '\0');
  for (int i = 0; i < 4; ++i)
    head[i] = static_cast<char>((static_cast<uint32_t>(length) >> (8 * i)) & 0xFF);
  return head;
}

class NetSessionAsyncTest : public ::testing::Test {
 protected:
  void TearDown() override { mSession->Close(); }  // before the recorder goes
  // Opens the session to `server` and waits for the opened notification.
  void OpenTo(EchoSessionServer& server) {
    // A failed ASSERT ends only this helper, not the calling test, which then goes on with its
    // next line.
    ASSERT_TRUE(mSession->Open(Str(server.Url()), &mCodec, &mRecorder));
    ASSERT_TRUE(mRecorder.WaitLine("opened"));
    // The client can see the connection before the server has accepted it; without this wait a
    // SendRaw or CloseConnection might come too early.
    ASSERT_TRUE(server.WaitConnections(1));
  }

  TestSessionCodec mCodec;
  AsyncSessionRecorder mRecorder;
  Ref<NetSessionAsync> mSession = New<NetSessionAsync>();
};

// One run of the table below: what the peer writes, how it cuts it up, and what the listener must
// hear.
struct AsyncSessionHeadCase {
  const char* name;
  std::vector<std::string> writes;  // written one after another, 5 ms apart
  size_t chunk;                     // each of them in writes of this many bytes (0: whole)
  bool peerCloses;
  std::vector<std::string> expected;  // the notifications after "opened"
};

TEST_F(NetSessionAsyncTest, ReadsFramesAsTheyArrive) {
  const std::string longText(300, 'x');
  // The first case cuts this frame inside its four-byte head, after one byte and again after the
  // remaining three, so the session has to put the length together from two receives.
  const std::string hi = SessionFrame(TestSessionBody(7, "hi"));
  // One kind byte, four id bytes and "tail" make the 9 that the error text reports. The explicit
  // length is needed because the zero bytes would otherwise end the string.
  const std::string shortDecode = SessionFrame(std::string("\x02\x09\0\0\0tail", 9));
  // Two cases keep the connection's framing under test: the long text goes out 7 bytes at a time,
  // so in at least 43 writes, and the unknown kind is followed by a good frame that must still be
  // delivered. A zero length and a peer that closes give the same error text. The cap is 16777216
  // bytes, so one more is refused from the head alone, before a body is sent.
  const std::vector<AsyncSessionHeadCase> cases = {
      {"head split 1+3",
       {hi.substr(0, 1), hi.substr(1, 3), hi.substr(4)},
       0,
       false,
       {"recv 7:hi"}},
      {"body in many writes",
       {SessionFrame(TestSessionBody(8, longText))},
       7,
       false,
       {"recv 8:" + longText}},
      {"zero length",
       {AsyncSessionHead(0)},
       0,
       false,
       {"error endReceive: Receive 0 bytes!", "closed"}},
      {"peer close", {}, 0, true, {"error endReceive: Receive 0 bytes!", "closed"}},
      {"over the cap",
       {AsyncSessionHead(kSessionMaxBodyBytes + 1)},
       0,
       false,
       {"error endReceive: Receive body length out of range size=16777217", "closed"}},
      {"negative length",
       {AsyncSessionHead(-2)},
       0,
       false,
       {"error endReceive: Receive body length out of range size=-2", "closed"}},
      {"unknown kind skipped", {SessionFrame("\x09xyz"), hi}, 0, false, {"recv 7:hi"}},
      {"short decode",
       {shortDecode},
       0,
       false,
       {"error endReceive: can not decode full trunk size=9 "
        "type=CommonNetWork.Testing.TestSessionMessage",
        "closed"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The peer answers nothing, so the bytes received are just those the case writes.
    EchoSessionServer server([](const std::string&) { return std::vector<std::string>{}; });
    AsyncSessionRecorder recorder;
    auto session = New<NetSessionAsync>();
    ASSERT_TRUE(session->Open(Str(server.Url()), &mCodec, &recorder));
    ASSERT_TRUE(recorder.WaitLine("opened"));
    ASSERT_TRUE(server.WaitConnections(1));
    size_t written = 0;
    for (const auto& bytes : c.writes) {
      server.SendRaw(bytes, c.chunk, 1);
      written += bytes.size();
      // The pause makes it likely that the pieces reach the session in separate receives and are
      // not merged into one.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (c.peerCloses) server.CloseConnection();
    std::vector<std::string> expected = {"opened"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    // An EXPECT and not an ASSERT, so that on a time-out the comparison below still shows which
    // lines did come.
    EXPECT_TRUE(recorder.WaitLines(expected.size()));
    EXPECT_EQ(recorder.Lines(), expected);
    // Bytes count as they arrive, whether or not they lead to a message: a refused head counts 4
    // and a skipped frame counts in full.
    EXPECT_EQ(session->TotalRecvBytes(), static_cast<int64_t>(written));
    const bool closes = expected.back() == "closed";
    EXPECT_EQ(session->IsConnected(), !closes);
    // Close is true only when it is the call that ends the connection; after an error the session
    // has already closed itself.
    EXPECT_EQ(session->Close(), !closes);
  }
}

TEST_F(NetSessionAsyncTest, RefusedConnectReportsThenCloses) {
  const std::string url = "127.0.0.1:" + std::to_string(EchoSessionServer::RefusedPort());
  // True although nothing listens there: the attempt has merely started, and the refusal is
  // reported later as an error followed by "closed".
  EXPECT_TRUE(mSession->Open(Str(url), &mCodec, &mRecorder));
  ASSERT_TRUE(mRecorder.WaitLines(2));
  const std::vector<std::string> expected = {
      "error \n[Open:]" + url +
          "\n[InnerException:]\n[Exception:]Connection refused\n[Source:]SocketException\n"
          "[StackTrace:]",
      "closed"};
  EXPECT_EQ(mRecorder.Lines(), expected);
  EXPECT_FALSE(mSession->IsConnected());
  EXPECT_FALSE(mSession->Close());

  // The session is idle again and opens anew.
  EchoSessionServer server;
  // The recorder still holds the two lines of the failed attempt, so OpenTo waits for "opened" by
  // its text and not by a line count.
  OpenTo(server);
  EXPECT_TRUE(mSession->IsConnected());
}

// An address without a port fails inside Open itself: the result is false, and there is one error
// line with no "closed" after it.
TEST_F(NetSessionAsyncTest, MalformedAddressFailsOpen) {
  EXPECT_FALSE(mSession->Open(Str("no-port-here"), &mCodec, &mRecorder));
  ASSERT_EQ(mRecorder.Lines().size(), 1u);
  // rfind with position 0 tests for a prefix. What follows the inner exception tag is left open.
  EXPECT_EQ(mRecorder.Lines()[0].rfind("error \n[Open:]no-port-here\n[InnerException:]", 0), 0u);
}

TEST_F(NetSessionAsyncTest, SendsArriveInOrderAndEchoesComeBack) {
  EchoSessionServer server;
  OpenTo(server);
  mSession->Send(AsyncSessionMessage(1, "first"));
  mSession->Send(AsyncSessionMessage(2, "second"));
  ASSERT_TRUE(server.WaitFrames(2));
  EXPECT_EQ(server.Frames(),
            (std::vector<std::string>{TestSessionBody(1, "first"), TestSessionBody(2, "second")}));
  // One "opened", two "sent" and two "recv".
  ASSERT_TRUE(mRecorder.WaitLines(5));
  // Sent and received notifications interleave as the echoes come back.
  std::vector<std::string> sent, received;
  for (const auto& line : mRecorder.Lines()) {
    if (line.rfind("sent ", 0) == 0) sent.push_back(line);
    if (line.rfind("recv ", 0) == 0) received.push_back(line);
  }
  EXPECT_EQ(sent, (std::vector<std::string>{"sent 1:first", "sent 2:second"}));
  EXPECT_EQ(received, (std::vector<std::string>{"recv 1:first", "recv 2:second"}));
  EXPECT_EQ(mSession->TotalSentPackages(), 2);
  EXPECT_EQ(mSession->TotalRecvPackages(), 2);
  // The bodies take 7 bytes plus the text and the heads 4 each: 16 + 17 = 33 bytes. The echo
  // returns the same frames, so the sum holds in both directions.
  const auto frameBytes = static_cast<int64_t>(SessionFrame(TestSessionBody(1, "first")).size() +
                                               SessionFrame(TestSessionBody(2, "second")).size());
  EXPECT_EQ(mSession->TotalSentBytes(), frameBytes);
  EXPECT_EQ(mSession->TotalRecvBytes(), frameBytes);
}

// Collects the session's log lines while it lives.
class AsyncSessionLogCapture : public CommonLang::LoggerFactory {
 public:
  // Remembers the factory in place at construction, so the object has to be made before it is
  // installed itself; otherwise Restore would put back the wrong one.
  AsyncSessionLogCapture() : mSaved(CommonLang::LoggerFactory::CurrentFactory()) {
    CommonLang::ListLogger::EnableConsole = false;
  }
  ~AsyncSessionLogCapture() override { CommonLang::ListLogger::EnableConsole = true; }
  Ref<CommonLang::Logger> CreateLogger(const Str& name) override {
    auto logger = New<CommonLang::ListLogger>(name);
    // Kept so that Count can still read the lines after the factory has been swapped back.
    mLoggers.push_back(logger);
    return logger;
  }
  int Count(const std::string& text) {
    int count = 0;
    for (const auto& logger : mLoggers) {
      CommonLang::List<Str> lines;
      logger->PopLogs(lines);
      // Compares the whole line; one that merely contains the text does not count.
      for (const auto& line : lines) count += line.str() == text ? 1 : 0;
    }
    return count;
  }
  void Restore() { CommonLang::LoggerFactory::SetFactory(mSaved); }

 private:
  Ref<CommonLang::LoggerFactory> mSaved;
  std::vector<Ref<CommonLang::ListLogger>> mLoggers;
};

// The peer reads only after all the sends were made, through a small
// receive buffer: what queues meanwhile goes out as one buffer larger than
// the socket ever takes at once, so it completes short and goes on from
// where it stopped.
TEST_F(NetSessionAsyncTest, ManyLargeSendsArriveWholeAndInOrder) {
  auto capture = New<AsyncSessionLogCapture>();
  CommonLang::LoggerFactory::SetFactory(capture);
  // Made while the capture is installed, because the session has to take its logger during
  // construction for Count to see its lines. The factory is put back at once, so that other
  // loggers are not captured.
  auto session = New<NetSessionAsync>();
  capture->Restore();

  Testing::LoopbackPeer peer(64 * 1024);
  AsyncSessionRecorder recorder;
  ASSERT_TRUE(session->Open(Str(peer.Url()), &mCodec, &recorder));
  ASSERT_GE(peer.Accept(), 0);
  ASSERT_TRUE(recorder.WaitLine("opened"));
  // 200 texts of 60000 bytes are about 12 MB, far more than the peer's 64 KB receive buffer.
  constexpr int kMessages = 200;
  std::string wire;
  for (int i = 0; i < kMessages; ++i) {
    // The letter repeats after 26 messages, so 0 and 26 carry the same text; the id in the body
    // still tells them apart when the order is checked.
    const std::string text(60000, static_cast<char>('a' + i % 26));
    wire += SessionFrame(TestSessionBody(i, text));
    session->Send(AsyncSessionMessage(i, text));
  }
  // Compared inside EXPECT_TRUE so that a mismatch does not print 12 MB of text.
  EXPECT_TRUE(peer.Read(wire.size()) == wire);
  ASSERT_TRUE(recorder.WaitLines(1 + kMessages));
  EXPECT_EQ(session->TotalSentBytes(), static_cast<int64_t>(wire.size()));
  EXPECT_EQ(session->TotalSentPackages(), kMessages);
  EXPECT_TRUE(session->IsConnected());
  // Shows that at least one send really completed short and was continued. Without it the test
  // could pass without touching that path.
  EXPECT_GE(capture->Count("Continue send !"), 1);
  // The recorder is declared after the session and so is destroyed before it; closing here ends
  // the notifications while the recorder still exists.
  session->Close();
}

// Two kinds of refusal sit between two good messages: a text the codec will not encode and an
// object of a foreign type. Message 3 arriving shows that a refusal neither stops the queue nor
// closes the session.
TEST_F(NetSessionAsyncTest, MessageTheCodecRefusesIsNeitherSentNorReported) {
  EchoSessionServer server([](const std::string&) { return std::vector<std::string>{}; });
  OpenTo(server);
  mSession->Send(AsyncSessionMessage(1, "a"));
  mSession->Send(AsyncSessionMessage(2, "!noencode"));
  mSession->Send(New<AsyncSessionStranger>());
  mSession->Send(AsyncSessionMessage(3, "b"));
  ASSERT_TRUE(server.WaitFrames(2));
  EXPECT_EQ(server.Frames(),
            (std::vector<std::string>{TestSessionBody(1, "a"), TestSessionBody(3, "b")}));
  ASSERT_TRUE(mRecorder.WaitLines(3));
  EXPECT_EQ(mRecorder.Lines(), (std::vector<std::string>{"opened", "sent 1:a", "sent 3:b"}));
  EXPECT_EQ(mSession->TotalSentPackages(), 2);
}

TEST_F(NetSessionAsyncTest, SendBeforeOpenOrAfterCloseIsDropped) {
  EchoSessionServer server([](const std::string&) { return std::vector<std::string>{}; });
  // With no connection begun, the message is dropped and not kept for the next Open. The one sent
  // after Open is kept, even if the connection is not up yet.
  mSession->Send(AsyncSessionMessage(1, "before open"));
  ASSERT_TRUE(mSession->Open(Str(server.Url()), &mCodec, &mRecorder));
  mSession->Send(AsyncSessionMessage(2, "while connecting"));  // waits for the connection
  ASSERT_TRUE(server.WaitFrames(1));
  EXPECT_TRUE(mSession->Close());
  EXPECT_FALSE(mSession->Close());
  mSession->Send(AsyncSessionMessage(3, "after close"));
  // Has to wait its 200 ms in full, as only the absence of a second frame proves the drop.
  EXPECT_FALSE(server.WaitFrames(2, 200));
  EXPECT_EQ(server.Frames(), std::vector<std::string>{TestSessionBody(2, "while connecting")});
  // The receive that was pending ends quietly: closed once, nothing after.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(mRecorder.Lines(),
            (std::vector<std::string>{"opened", "sent 2:while connecting", "closed"}));
}

TEST_F(NetSessionAsyncTest, SecondOpenWhileHeldIsRefused) {
  EchoSessionServer server;
  OpenTo(server);
  // Refused without an error line, and the connection already held is left alone.
  EXPECT_FALSE(mSession->Open(Str(server.Url()), &mCodec, &mRecorder));
  EXPECT_EQ(server.Connections(), 1);
  EXPECT_EQ(mRecorder.Lines(), std::vector<std::string>{"opened"});
}

TEST_F(NetSessionAsyncTest, HandlerMayCloseTheSession) {
  EchoSessionServer server;
  // Closes the session from within its own notification. The "recv" line must still be there, with
  // a single "closed" after it.
  mSession->AddOnMessageReceived([](INetSession& session, const Ref<Object>&) { session.Close(); });
  OpenTo(server);
  mSession->Send(AsyncSessionMessage(1, "bye"));
  ASSERT_TRUE(mRecorder.WaitLines(4));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(mRecorder.Lines(),
            (std::vector<std::string>{"opened", "sent 1:bye", "recv 1:bye", "closed"}));
  EXPECT_FALSE(mSession->IsConnected());
}

// Close from the test thread lands anywhere in the traffic; the closed
// notification comes once, and nothing is reported after it.
TEST_F(NetSessionAsyncTest, CloseDuringTrafficEndsCleanly) {
  EchoSessionServer server;
  for (int round = 0; round < 20; ++round) {
    AsyncSessionRecorder recorder;
    auto session = New<NetSessionAsync>();
    ASSERT_TRUE(session->Open(Str(server.Url()), &mCodec, &recorder));
    for (int i = 0; i < 20; ++i) session->Send(AsyncSessionMessage(i, std::string(2000, 'r')));
    // The delay grows from 0 to 3800 microseconds over the 20 rounds, so Close falls during
    // connecting in some runs and amid sends and echoes in others.
    std::this_thread::sleep_for(std::chrono::microseconds(round * 200));
    EXPECT_TRUE(session->Close());
    // Read as soon as Close returns: "closed" must already be in the list by then, so the
    // notification may not be left to come later.
    const std::vector<std::string> lines = recorder.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "closed");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("closed")), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(recorder.Lines().size(), lines.size());
  }
}

}  // namespace
}  // namespace CommonNetWork

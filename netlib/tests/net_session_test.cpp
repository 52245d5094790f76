/*
 * Checks NetSession, whose Open connects before it returns, and the table that makes sessions by
 * name. Tests in the fixture open the session to an echoing server with a recording listener, wait
 * for a notification and compare the recorded lines and counters. Unlike NetSessionAsync, a
 * connection that failed or that the peer ended is still held, so a new Open is refused until
 * Close has been called, and that Close returns true. A reader thread delivers what arrives, which
 * matters when a handler closes its own session.
 */
#include "netlib/net_session.h"
#include "netlib/net_session_async.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "netlib/net_session_types.h"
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

using NetSessionTestListener = Testing::SessionRecorder;

Ref<TestSessionMessage> NetSessionTestMessage(int32_t id, const char* text) {
  return New<TestSessionMessage>(id, Str(text));
}

class NetSessionFixture : public ::testing::Test {
 protected:
  // Ends the notifications while the listener and the codec still exist. The call is harmless
  // after a test that has closed the session, as it then just returns false.
  void TearDown() override { session->Close(); }

  // Opens the session to `server` and waits until both ends see it.
  void Connect() {
    ASSERT_TRUE(session->Open(Str(server.Url()), &codec, &listener));
    ASSERT_TRUE(listener.WaitFor("opened"));
    ASSERT_TRUE(server.WaitConnections(1));
  }

  EchoSessionServer server;
  TestSessionCodec codec;
  NetSessionTestListener listener;
  Ref<NetSession> session = New<NetSession>();
};

// A case sends its bytes and then one good frame. Whether that frame is delivered tells if the
// connection survived.
struct NetSessionHeadCase {
  const char* name;
  std::string bytes;
  // Empty: the connection stays; otherwise the start of the error text.
  std::string error;
  // Bytes of `bytes` counted as received when the connection stays.
  int64_t counted = 0;
};

TEST_F(NetSessionFixture, ReceivedHeadsAreDeliveredSkippedOrFailTheConnection) {
  // The length is given because the literals below hold zero bytes. This body has 5 bytes, which
  // with the 4-byte head makes the 9 counted in its case.
  const std::string unknownKind = std::string("\x09\x01\x02\x03\x04", 5);
  // One kind byte, four id bytes and three of text: the 8 named in the error.
  const std::string shortBody = std::string("\x02\x05\x00\x00\x00xyz", 8);
  // A length of -1 means "no message": it is passed over and not even its 4 bytes are counted.
  // Other lengths below one are errors, as -2 and 0 show. The bytes 01 00 00 01 read as 1 + (1 <<
  // 24) = 16777217, one over the limit.
  const NetSessionHeadCase cases[] = {
      {"no message", std::string("\xFF\xFF\xFF\xFF", 4), "", 0},
      {"unknown kind", SessionFrame(unknownKind), "", 9},
      {"zero length", std::string("\0\0\0\0", 4), "received negative trunk size=0"},
      {"negative length", std::string("\xFE\xFF\xFF\xFF", 4), "received negative trunk size=-2"},
      {"short decode", SessionFrame(shortBody),
       "can not decode full trunk size=8 type=CommonNetWork.Testing.TestSessionMessage"},
      {"over the cap", std::string("\x01\x00\x00\x01", 4), "received trunk size=16777217 over the limit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EchoSessionServer peer;
    NetSessionTestListener heard;
    auto s = New<NetSession>();
    ASSERT_TRUE(s->Open(Str(peer.Url()), &codec, &heard));
    ASSERT_TRUE(heard.WaitFor("opened"));
    ASSERT_TRUE(peer.WaitConnections(1));
    const std::string after = SessionFrame(TestSessionBody(7, "after"));
    // Sent in one piece, so the good frame lies directly behind the bytes under test. Skipping one
    // byte too many or too few would misread its head.
    peer.SendRaw(c.bytes + after);
    if (c.error.empty()) {
      ASSERT_TRUE(heard.WaitFor("recv 7:after"));
      EXPECT_EQ(heard.Starting("recv"), std::vector<std::string>{"recv 7:after"});
      EXPECT_TRUE(heard.Starting("error").empty());
      EXPECT_TRUE(s->IsConnected());
      // A skipped frame is no package, though its bytes count: with the 16 of the good frame the
      // total is 25 for the unknown kind and 16 for "no message".
      EXPECT_EQ(s->TotalRecvPackages(), 1);
      EXPECT_EQ(s->TotalRecvBytes(), c.counted + static_cast<int64_t>(after.size()));
    } else {
      ASSERT_TRUE(heard.WaitFor("closed"));
      const auto lines = heard.Lines();
      ASSERT_EQ(heard.Starting("error").size(), 1u);
      EXPECT_EQ(heard.Starting("error")[0].rfind("error " + c.error, 0), 0u) << heard.Starting("error")[0];
      EXPECT_EQ(lines.back(), "closed");
      // The good frame must not be delivered once the head before it has failed.
      EXPECT_TRUE(heard.Starting("recv").empty());
      EXPECT_FALSE(s->IsConnected());
    }
    s->Close();
  }
}

TEST_F(NetSessionFixture, AFrameArrivingInPiecesIsDeliveredOnceWhole) {
  Connect();
  const std::string text(3000, 'q');
  // Cut into writes of 7 bytes, so the 3000 characters alone take at least 429 of them.
  server.SendRaw(SessionFrame(TestSessionBody(3, text)), 7, 1);
  ASSERT_TRUE(listener.WaitFor("recv"));
  EXPECT_EQ(listener.Starting("recv"), std::vector<std::string>{"recv 3:" + text});
}

TEST_F(NetSessionFixture, SendsArriveInOrderAndARefusedMessageIsNeitherSentNorReported) {
  Connect();
  session->Send(NetSessionTestMessage(1, "a"));
  session->Send(NetSessionTestMessage(2, "!noencode"));
  session->Send(NetSessionTestMessage(3, "c"));
  session->Send(NetSessionTestMessage(4, "d"));
  ASSERT_TRUE(server.WaitFrames(3));
  // The server can have the frame before the session has reported it as sent, so both are waited
  // for.
  ASSERT_TRUE(listener.WaitFor("sent 4:d"));
  EXPECT_EQ(server.Frames(), (std::vector<std::string>{TestSessionBody(1, "a"), TestSessionBody(3, "c"),
                                                       TestSessionBody(4, "d")}));
  EXPECT_EQ(listener.Starting("sent"), (std::vector<std::string>{"sent 1:a", "sent 3:c", "sent 4:d"}));
  EXPECT_EQ(session->TotalSentPackages(), 3);
  // Three frames with a 4-byte head and an 8-byte body, the latter being 7 bytes before the text
  // and one letter: 36 bytes.
  EXPECT_EQ(session->TotalSentBytes(), 3 * (4 + 8));
  EXPECT_TRUE(session->IsConnected());
}

TEST_F(NetSessionFixture, SendBeforeOpenIsDroppedAndCloseBeforeOpenIsFalse) {
  EXPECT_FALSE(session->Close());
  // Dropped and not queued: after Connect the server sees just the later message.
  session->Send(NetSessionTestMessage(1, "early"));
  Connect();
  session->Send(NetSessionTestMessage(2, "late"));
  ASSERT_TRUE(server.WaitFrames(1));
  ASSERT_TRUE(listener.WaitFor("recv 2:late"));
  EXPECT_EQ(server.Frames(), std::vector<std::string>{TestSessionBody(2, "late")});
}

TEST_F(NetSessionFixture, ASecondOpenWhileConnectedIsFalseAndChangesNothing) {
  Connect();
  EchoSessionServer other;
  EXPECT_FALSE(session->Open(Str(other.Url()), &codec, &listener));
  // A refused Open must not replace the address of the connection in use.
  EXPECT_EQ(session->URL(), Str(server.Url()));
  EXPECT_TRUE(session->IsConnected());
  EXPECT_EQ(other.Connections(), 0);
  EXPECT_TRUE(listener.Starting("error").empty());
}

TEST_F(NetSessionFixture, OpenToARefusedPortFailsAndBlocksLaterOpensUntilClose) {
  const std::string refused = "127.0.0.1:" + std::to_string(EchoSessionServer::RefusedPort());
  // Already false here, since the attempt is over when Open returns. It still leaves the session
  // held, which the next Open shows.
  EXPECT_FALSE(session->Open(Str(refused), &codec, &listener));
  const auto errors = listener.Starting("error");
  ASSERT_EQ(errors.size(), 1u);
  // The separators are matched as a slash and the letter n, where the NetSessionAsync text has
  // line breaks.
  EXPECT_EQ(errors[0].rfind("error /n[Open:]" + refused + "/n[InnerException:]/n[Exception:]", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find("/n[Source:]/n[StackTrace:]"), std::string::npos) << errors[0];
  EXPECT_FALSE(session->IsConnected());

  // This server does listen, yet the call fails without connecting, because the earlier attempt
  // has not been released.
  EXPECT_FALSE(session->Open(Str(server.Url()), &codec, &listener));
  EXPECT_EQ(server.Connections(), 0);
  EXPECT_TRUE(session->Close());
  Connect();
  EXPECT_TRUE(session->IsConnected());
}

TEST_F(NetSessionFixture, ThePeerClosingEndsTheConnectionWithTheClosedNotificationLast) {
  Connect();
  server.CloseConnection();
  ASSERT_TRUE(listener.WaitFor("closed", 2000));
  const auto lines = listener.Lines();
  EXPECT_EQ(lines.back(), "closed");
  // The loop also passes with no error at all: a peer that closes may or may not be reported as
  // one, but if it is, the text is fixed.
  for (const auto& e : listener.Starting("error")) EXPECT_EQ(e, "error EOF of stream");
  EXPECT_FALSE(session->IsConnected());
  // The closed connection is still held until Close.
  EXPECT_FALSE(session->Open(Str(server.Url()), &codec, &listener));
  // True although the connection has ended, because this call is what releases it; the second
  // finds nothing held.
  EXPECT_TRUE(session->Close());
  EXPECT_FALSE(session->Close());
}

TEST_F(NetSessionFixture, CloseFromAHandlerReturnsAtOnceAndTheSessionIsReleased) {
  std::weak_ptr<NetSession> weak = session;
  std::promise<std::chrono::steady_clock::duration> took;
  // Set before Connect, so that the reader thread never runs while the handler is being assigned.
  // It runs once, for the single echo; a second set_value on the promise would throw.
  listener.onReceived = [&](INetSession& s, const Ref<Object>&) {
    const auto start = std::chrono::steady_clock::now();
    s.Close();
    took.set_value(std::chrono::steady_clock::now() - start);
  };
  Connect();
  session->Send(NetSessionTestMessage(5, "bye"));
  auto closing = took.get_future();
  ASSERT_EQ(closing.wait_for(std::chrono::seconds(3)), std::future_status::ready);
  // Close is called on the reader's own thread, so waiting there for the reader to end would be
  // waiting for itself. The bound catches a Close that sits out such a wait.
  EXPECT_LT(closing.get(), std::chrono::milliseconds(900));
  ASSERT_TRUE(listener.WaitFor("closed"));
  EXPECT_FALSE(session->IsConnected());
  // Gives up the fixture's reference, so that anything still keeping the session alive is the
  // session's own doing.
  session.reset();
  // The detached reader lets go of the session as it ends.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!weak.expired() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(weak.expired());
  // TearDown calls Close through this pointer, so it must not be left null.
  session = New<NetSession>();
}

TEST_F(NetSessionFixture, SessionCanBeOpenedAgainAfterClose) {
  Connect();
  EXPECT_TRUE(session->Close());
  ASSERT_TRUE(listener.WaitFor("closed"));
  ASSERT_TRUE(session->Open(Str(server.Url()), &codec, &listener));
  // The server counts connections over its whole life, so the second one is awaited as 2.
  ASSERT_TRUE(server.WaitConnections(2));
  session->Send(NetSessionTestMessage(9, "again"));
  ASSERT_TRUE(listener.WaitFor("recv 9:again"));
}

TEST(NetSessionTypesTest, OnlyNamesInTheTableMakeASession) {
  const auto made = NetSessionTypes::Create("CommonNetWork.NetSession");
  ASSERT_NE(made, nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<NetSession>(made), nullptr);
  EXPECT_FALSE(made->IsConnected());
  // Two calls give two separate sessions, not one shared instance.
  EXPECT_NE(made, NetSessionTypes::Create("CommonNetWork.NetSession"));
  EXPECT_NE(std::dynamic_pointer_cast<NetSessionAsync>(NetSessionTypes::Create("CommonNetWork.NetSessionAsync")),
            nullptr);

  // The name has to match in full: a missing namespace, other letter case or a trailing space
  // gives null, and so do names of types that are not in the table.
  for (const char* name : {"", "NetSession", "commonnetwork.netsession", "CommonNetWork.NetSession ",
                           "CommonNetWork.BaseNetSession", "CommonNetWork.INetSession", "System.IO.File"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(NetSessionTypes::Create(name), nullptr);
  }
  const auto names = NetSessionTypes::Names();
  EXPECT_NE(std::find(names.begin(), names.end(), "CommonNetWork.NetSession"), names.end());
  // Ties the list to the factory: a name that is listed but cannot be created fails here.
  for (const auto& n : names) EXPECT_NE(NetSessionTypes::Create(n), nullptr) << n;
}

}  // namespace
}  // namespace CommonNetWork

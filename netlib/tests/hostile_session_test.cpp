// The message sessions, the frame-driven transport and the HTTP clients
// against servers that misbehave: a server that listens but never accepts
// ends the connect at its time-out, and a frame or body announcing 16 MiB
// costs only the bytes that came.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "netlib/http_web_socket.h"
#include "netlib/net_session.h"
#include "netlib/net_session_async.h"
#include "netlib/network.h"
#include "netlib/web_client.h"
#include "netlib/testing/loopback_listen.h"
#include "netlib/testing/resident_memory.h"
#include "netlib/tests/support/canned_http_server.h"
#include "netlib/tests/support/echo_session_server.h"
#include "netlib/tests/support/session_recorder.h"
#include "netlib/tests/support/test_session_codec.h"

namespace CommonNetWork {
namespace {

using CommonLang::New;
using CommonLang::Str;
using Clock = std::chrono::steady_clock;

constexpr int32_t kHostileSessionConnectMs = 300;

std::string HostileSessionHead(int32_t length) {
  std::string head(4, '\0');
  for (int i = 0; i < 4; ++i) head[i] = static_cast<char>((static_cast<uint32_t>(length) >> (8 * i)) & 0xFF);
  return head;
}

struct HostileSessionKind {
  const char* name;
  std::function<Ref<BaseNetSession>()> make;
  // What the listener hears of a connect that never finishes.
  std::vector<std::string> connectFailure;
};

const HostileSessionKind kHostileSessionKinds[] = {
    {"threaded", [] { return Ref<BaseNetSession>(New<NetSession>()); }, {"error"}},
    {"asynchronous", [] { return Ref<BaseNetSession>(New<NetSessionAsync>()); }, {"error", "closed"}},
};

// The first word of each line ("error", "closed", ...).
std::vector<std::string> HostileSessionWords(const Testing::SessionRecorder& recorder) {
  std::vector<std::string> words;
  for (const std::string& line : recorder.Lines()) words.push_back(line.substr(0, line.find(' ')));
  return words;
}

TEST(HostileSessionTest, AConnectToAServerThatNeverAcceptsEndsAtTheTimeOut) {
  for (const HostileSessionKind& kind : kHostileSessionKinds) {
    SCOPED_TRACE(kind.name);
    const Testing::StalledLoopbackPort stalled;
    Testing::TestSessionCodec codec;
    Testing::SessionRecorder recorder;
    const Ref<BaseNetSession> session = kind.make();
    session->ConnectTimeoutMs = kHostileSessionConnectMs;
    const auto start = Clock::now();
    session->Open(Str("127.0.0.1:" + std::to_string(stalled.Port())), &codec, &recorder);
    ASSERT_TRUE(recorder.WaitLines(kind.connectFailure.size(), 3000));
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(kHostileSessionConnectMs));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(HostileSessionWords(recorder), kind.connectFailure);
    EXPECT_FALSE(session->IsConnected());
    session->Close();
  }

  // The frame-driven transport: the connect ends as failed, once.
  const Testing::StalledLoopbackPort stalled;
  Network network;
  network.ConnectTimeoutMs = kHostileSessionConnectMs;
  int failed = 0;
  network.AddConnectedFailed([&] { ++failed; });
  const auto start = Clock::now();
  ASSERT_TRUE(network.Connect("127.0.0.1", stalled.Port()));
  while (network.NetState() != Network::ENetState::eClosed && Clock::now() - start < std::chrono::seconds(3)) {
    network.Update();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(network.NetState(), Network::ENetState::eClosed);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(kHostileSessionConnectMs));
  EXPECT_EQ(failed, 1);
}

TEST(HostileSessionTest, AFrameAnnouncing16MiBCostsOnlyTheBytesThatCame) {
  if (!Testing::ResidentPeakMeasuresTheProgram()) GTEST_SKIP() << "the sanitizer's shadow memory is resident too";
  for (const HostileSessionKind& kind : kHostileSessionKinds) {
    SCOPED_TRACE(kind.name);
    Testing::EchoSessionServer server;
    Testing::TestSessionCodec codec;
    Testing::SessionRecorder recorder;
    const Ref<BaseNetSession> session = kind.make();
    ASSERT_TRUE(session->Open(Str(server.Url()), &codec, &recorder));
    ASSERT_TRUE(recorder.WaitLine("opened"));
    ASSERT_TRUE(server.WaitConnections(1));
    ASSERT_TRUE(Testing::ResetResidentPeak()) << "the peak of resident memory cannot be reset here";
    const size_t before = Testing::ResidentBytes();
    server.SendRaw(HostileSessionHead(kSessionMaxBodyBytes) + std::string(256 << 10, 'x'), 4096, 1);
    server.CloseConnection();
    ASSERT_TRUE(recorder.WaitLine("closed"));
    const size_t grown = Testing::ResidentPeakBytes() - before;
    EXPECT_LT(grown, size_t{4} << 20) << "the session took " << grown << " bytes";
    session->Close();
  }
}

TEST(HostileSessionTest, TheHttpClientsEndAConnectThatIsNeverAcceptedAtTheirTimeOut) {
  const Testing::StalledLoopbackPort stalled;
  const std::string url = "http://127.0.0.1:" + std::to_string(stalled.Port()) + "/page";
  {
    WebClient client(url);
    client.TimeoutMS = kHostileSessionConnectMs;
    const auto start = Clock::now();
    EXPECT_EQ(client.Connect(), nullptr);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(kHostileSessionConnectMs));
    try {
      std::rethrow_exception(client.Error);
    } catch (const SocketException& e) {
      EXPECT_EQ(e.ErrorName(), "TimedOut");
    } catch (...) {
      ADD_FAILURE() << "not a socket time-out";
    }
  }
  HttpWebSocket fetcher;
  fetcher.TimeOut = 1;
  const auto start = Clock::now();
  EXPECT_THROW(fetcher.GetHttpResult(HttpUri::Parse(url), "", ""), SocketException);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
}

TEST(HostileSessionTest, ABodyAnnouncing16MiBCostsOnlyTheBytesThatCame) {
  Testing::CannedHttpServer server({{"HTTP/1.1 200 OK\r\nContent-Length: 16000000\r\n\r\n" +
                                         std::string(256 << 10, 'x'),
                                     4096}});
  WebClient client(server.Url("/big"));
  ASSERT_NE(client.Connect(), nullptr);
  ASSERT_TRUE(Testing::ResetResidentPeak()) << "the peak of resident memory cannot be reset here";
  const size_t before = Testing::ResidentBytes();
  EXPECT_THROW(client.Response->ReadContentToEnd(), CommonLang::IOException);  // the server ends early
  const size_t grown = Testing::ResidentPeakBytes() - before;
  EXPECT_LT(grown, size_t{4} << 20) << "the client took " << grown << " bytes";
}

}  // namespace
}  // namespace CommonNetWork

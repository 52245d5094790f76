// The web request's GET against a real loopback resource server: results,
// texts, bodies and the download fraction, failures included.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/tests/support/temp_dir.h"
#include "platform/web/web_request.h"
#include "resources/testing/loopback_resource_server.h"
#include "resources/testing/web_testing.h"

namespace {

using Platform::Web::WebRequest;
using ResTesting::LoopbackResourceServer;

// Each row runs against its own server: the row prepares it, a GET is polled to its end, and the
// result, status, text and request count are compared. The status shows how far the answer got.
// The truncated row expects 200 together with ConnectionError, because the status arrived before
// the body broke off, while rows that get no answer expect 0.
TEST(WebRequestGetTest, AnswersEndInTheirResultTextAndBody) {
  CommonLang::testing::TempDir dir;
  const std::string file(4096, 'x');
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before a server reads it.
  std::ofstream(dir.Path() / "Version.dat", std::ios::binary) << file;
  struct Row {
    const char* name;
    std::function<void(LoopbackResourceServer&)> setUp;
    bool refused;
    WebRequest::Result result;
    int64_t status;
    std::string error;  // a part of the text; empty: no text
  };
  const Row rows[] = {
      {"found", nullptr, false, WebRequest::Result::Success, 200, ""},
      {"not found", [](auto& s) { s.SetNotFound("/Version.dat"); }, false, WebRequest::Result::ProtocolError, 404,
       "404"},
      {"refused", nullptr, true, WebRequest::Result::ConnectionError, 0, "Cannot connect to destination"},
      {"timed out", [](auto& s) { s.SetDelay("/Version.dat", std::chrono::seconds(3)); }, false,
       WebRequest::Result::ConnectionError, 0, "Request timeout"},
      {"truncated", [](auto& s) { s.SetTruncated("/Version.dat", 100); }, false, WebRequest::Result::ConnectionError,
       200, "partial"},
      {"dropped", [](auto& s) { s.SetDropped("/Version.dat"); }, false, WebRequest::Result::ConnectionError, 0,
       "Empty reply"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LoopbackResourceServer server(dir.Path());
    if (row.setUp) row.setUp(server);
    // Only the slow answer gets a short time-out (10 s become 0.2 s).
    std::optional<ResTesting::ScopedTimeoutScale> scale;
    // This has to be in place before Get, which reads the scale when it sets the time-out: 10 s x
    // 0.02 gives 200 ms, well under the 3 s delay. The optional is destroyed at the end of each
    // iteration.
    if (row.result == WebRequest::Result::ConnectionError) scale.emplace(0.02f);
    const std::string url = row.refused ? LoopbackResourceServer::RefusedUrl("/Version.dat") : server.Url("/Version.dat");
    auto request = WebRequest::Get(url);
    ASSERT_TRUE(ResTesting::PollUntilDone(*request));
    EXPECT_EQ(request->GetResult(), row.result);
    EXPECT_EQ(request->ResponseCode(), row.status);
    if (row.error.empty()) {
      EXPECT_EQ(request->Error(), "");
      EXPECT_EQ(request->Downloaded(), file);
      EXPECT_EQ(request->DownloadProgress(), 1.0f);
    } else {
      EXPECT_NE(request->Error().find(row.error), std::string::npos) << request->Error();
      // The 404 row is left out: its error body can arrive whole, and UpdateProgress may then have
      // reached 1.
      if (row.result == WebRequest::Result::ConnectionError) {
        EXPECT_LT(request->DownloadProgress(), 1.0f);
      }
    }
    // Only a refused connection reads as one; the start-up panels key on it.
    EXPECT_EQ(request->Error().find("Cannot connect to destination") != std::string::npos, row.refused);
    // A count of one also shows that a failed transfer is not repeated.
    EXPECT_EQ(server.RequestCount("/Version.dat"), row.refused ? 0u : 1u);
  }
}

TEST(WebRequestGetTest, ProgressIsZeroUntilTheLengthIsKnown) {
  CommonLang::testing::TempDir dir;
  std::ofstream(dir.Path() / "a.ab", std::ios::binary) << std::string(1000, 'a');
  LoopbackResourceServer server(dir.Path());
  server.SetDelay("/a.ab", std::chrono::milliseconds(300));
  auto request = WebRequest::Get(server.Url("/a.ab"));
  // Polling stops once the server has seen the request, inside the 300 ms delay, so the next two
  // checks look at a transfer still in progress.
  ASSERT_TRUE(ResTesting::PollUntilRequested(*request, server));
  EXPECT_FALSE(request->Poll());
  // Without a known length UpdateProgress returns early, and the initial 0 stays.
  EXPECT_EQ(request->DownloadProgress(), 0.0f);
  ASSERT_TRUE(ResTesting::PollUntilDone(*request));
  EXPECT_EQ(request->GetResult(), WebRequest::Result::Success);
  EXPECT_EQ(request->DownloadProgress(), 1.0f);
  EXPECT_EQ(request->Downloaded().size(), 1000u);
}

}  // namespace

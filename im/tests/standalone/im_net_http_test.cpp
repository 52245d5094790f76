// The blocking chat HTTP helper against a real loopback server: query
// text, statuses, failures and the headers it sends.

#include "im/standalone/im_net_http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "net/testing/loopback_http_server.h"

namespace {

using Helper = IMNetHttp::HTTPClientHelper;
using NetTesting::LoopbackHttpServer;

// Queues canned replies on a loopback server, makes blocking calls through the static
// HTTPClientHelper and then looks at the requests the server recorded. The calls differ in how
// they report trouble. GetResponseByGet answers an empty text for an unsuccessful status but
// throws when the connection is refused, GetResponseBySimpleGet throws with the status, and
// HttpPostRequestAsync answers an empty text in both situations. HeaderOf compares names with
// exact case and returns a marker for a missing header, so that absent and empty differ.
std::string HeaderOf(const LoopbackHttpServer::Request& request, const std::string& name) {
  for (const auto& [key, value] : request.headers)
    if (key == name) return value;
  return "<none>";
}

class IMNetHttpTest : public ::testing::Test {
 protected:
  // The timeouts belong to the helper and not to an object, so they outlive a test unless TearDown
  // resets them.
  void SetUp() override { Helper::SetTimeouts(std::chrono::seconds(5), std::chrono::seconds(10)); }
  void TearDown() override { Helper::ResetForTests(); }

  LoopbackHttpServer server;
};

// Letters, digits and "-._~" stay as they are and everything else is escaped byte by byte, so the
// one Chinese character becomes three escapes and a space becomes %20, not a plus. One empty pair
// still gives "=", while no pairs give an empty text.
TEST(IMNetHttpParamTest, BuildParamPercentEncodesKeysAndValues) {
  const struct {
    Helper::ParamArray pairs;
    std::string text;
  } cases[] = {
      {{{"a", "1"}, {"b", "2"}}, "a=1&b=2"},
      {{{"q", "x&y=z"}}, "q=x%26y%3Dz"},
      {{{"k e", "Az09-._~ /"}}, "k%20e=Az09-._~%20%2F"},
      {{{"n", "图"}}, "n=%E5%9B%BE"},
      {{{"", ""}}, "="},
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Helper::BuildParam(c.pairs), c.text);
}

TEST_F(IMNetHttpTest, GetAnswersTheBodyOnlyForASuccessfulStatus) {
  // The byte 0xFF is not valid UTF-8, so the second case expects the three bytes of the
  // replacement character U+FFFD in its place.
  const struct {
    int status;
    std::string answer;
    std::string expected;
  } cases[] = {{200, "hello", "hello"},
               {200, "a\xff", "a\xEF\xBF\xBD"},
               {204, "", ""},
               {404, "missing", ""},
               {500, "broken", ""}};
  for (const auto& c : cases) {
    server.ReplyRaw(c.answer, c.status);
    EXPECT_EQ(Helper::GetResponseByGet({{"a", "1"}, {"b", "x&y"}}, server.Url("/q")), c.expected) << c.status;
  }
  ASSERT_EQ(server.RequestCount(), 5u);
  // Every case sends the same query, so the first request stands for all five.
  const auto request = server.Requests().front();
  EXPECT_EQ(request.requestLine, "GET /q?a=1&b=x%26y HTTP/1.1");
  EXPECT_EQ(HeaderOf(request, "User-Agent"), Helper::kDefaultUserAgent);
  EXPECT_THROW(Helper::GetResponseByGet({}, "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::RefusedPort())),
               IMNetHttp::HttpRequestException);
}

TEST_F(IMNetHttpTest, SimpleGetThrowsForAnUnsuccessfulStatus) {
  server.ReplyRaw("fine", 200);
  EXPECT_EQ(Helper::GetResponseBySimpleGet({{"id", "7"}}, server.Url("/s")), "fine");
  server.ReplyRaw("gone", 410);
  try {
    Helper::GetResponseBySimpleGet({}, server.Url("/s"));
    ADD_FAILURE() << "no error for 410";
  } catch (const IMNetHttp::HttpRequestException& e) {
    EXPECT_EQ(e.Status(), 410);
  }
}

// Stricter than the GET calls: 201 is a success in HTTP, yet its body is not returned.
TEST_F(IMNetHttpTest, PostAnswersTheBodyOnlyFor200AndNamesTheClient) {
  const struct {
    int status;
    std::string answer;
    std::string expected;
  } cases[] = {{200, "ok", "ok"}, {201, "made", ""}, {503, "busy", ""}};
  for (const auto& c : cases) {
    server.ReplyRaw(c.answer, c.status);
    EXPECT_EQ(Helper::HttpPostRequestAsync(server.Url("/p"), {{"a", "1"}, {"b", "&="}}, "application/x-www-form-urlencoded"),
              c.expected)
        << c.status;
  }
  ASSERT_EQ(server.RequestCount(), 3u);
  const auto request = server.Requests().front();
  EXPECT_EQ(request.requestLine, "POST /p HTTP/1.1");
  // The pairs are escaped as in a query but travel in the body, so the request line has no
  // question mark.
  EXPECT_EQ(request.body, "a=1&b=%26%3D");
  EXPECT_EQ(HeaderOf(request, "Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(HeaderOf(request, "Accept"), Helper::kAccept);
  EXPECT_NE(HeaderOf(request, "User-Agent").find("tolvane"), std::string::npos);

  Helper::SetUserAgent("tolvane-chat/test");
  server.ReplyRaw("again", 200);
  EXPECT_EQ(Helper::HttpPostRequestAsync(server.Url("/p"), {}, "text/plain"), "again");
  EXPECT_EQ(HeaderOf(server.Requests().back(), "User-Agent"), "tolvane-chat/test");
  // A refused connection gives an empty text here and no exception.
  EXPECT_EQ(Helper::HttpPostRequestAsync("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::RefusedPort()) + "/p",
                                         {{"a", "1"}}, "text/plain"),
            "");
}

}  // namespace

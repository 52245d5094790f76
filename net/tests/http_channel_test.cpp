// The HTTP message channel against a loopback HTTP server: the body and
// headers of a post, the reply read in the request's namespace, the
// requests that cannot be posted, failed replies, attempts and their
// time-out (a server that never answers or never accepts), a refused
// connection, the credential warning, the reply list and a second post of
// the last request. Frames are 1/32 s; waits for the server's threads are
// bounded.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <google/protobuf/descriptor.h>

#include "net/net_error.h"
#include "net/net_lua_types.h"
#include "net/server_main.h"
#include "net/server_main_http.h"
#include "net/testing/loopback_http_server.h"
#include "net/tests/net_test_support.h"
#include "net/tests/support/facade_test_world.h"
#include "netlib/testing/loopback_listen.h"
#include "platform/engine/engine_log.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_type_registry.h"
#include "platform/web/web_request.h"
#include "protocol/battlereportpb/battle_report.pb.h"
#include "protocol/dirpb/directory.pb.h"
#include "protocol/gamepb/gateway_heartbeat.pb.h"
#include "protocol/impb/chat.pb.h"
#include "protocol/loginpb/login_queue.pb.h"
#include "protocol/pb_registry.h"

namespace {

using Http = ServerMain::Http;
using NetTesting::LoopbackHttpServer;
using Platform::Engine::LogType;

// Posts protobuf requests through the static HTTP channel to a loopback server and steps engine
// frames until a reply callback or the error action has run. A request travels as a four-byte id
// and its payload; the scripted answer is decoded by its own id within the request's namespace and
// then handed to the callback. Both outcomes are counted, so a test can tell which one ran and how
// often. The channel's time-out, last request and lists are statics, which the fixture resets
// around each test. The closing test polls WebRequest directly, without the channel.
constexpr const char* kHttpChannelToken = "pt-5d21-SECRET-77";

// Makes an empty message from a full name, so that the tables can list types as text. A name the
// registry lacks gives null.
std::shared_ptr<google::protobuf::Message> HttpChannelNew(const std::string& fullName) {
  const google::protobuf::Descriptor* type = PbRegistry::FindByFullName(fullName);
  if (type == nullptr) return nullptr;
  return std::shared_ptr<google::protobuf::Message>(
      google::protobuf::MessageFactory::generated_factory()->GetPrototype(type)->New());
}

class HttpChannelTest : public ::testing::Test {
 protected:
  HttpChannelTest() { ResetChannel(); }
  // Runs before the members are destroyed, so callbacks holding `this` leave the static lists
  // while the fixture still exists.
  ~HttpChannelTest() override { ResetChannel(); }

  static void ResetChannel() {
    Http::timeoutSeconds = Http::kTimeoutSeconds;
    Http::currentHttpParam = nullptr;
    Http::callbackList.clear();
    // Only the reply list is guarded by this lock; the callback list is used without it.
    std::lock_guard lock(Http::repProtoLock);
    Http::repProtoList.clear();
  }
  // Posts `request` with a ServerListRep callback; counts both actions.
  void PostForServerList(const google::protobuf::Message& request, const std::string& nameSpace,
                         int attempts, const std::string& url = {}) {
    // An empty `url` stands for the loopback server's /dir. The callback type is fixed to
    // ServerListRep whatever the request is, which lets a test provoke a reply of the wrong class.
    Http::HttpPostRequestAsync<dirpb::ServerListRep>(
        url.empty() ? http.Url("/dir") : url, nameSpace, request,
        [this](const dirpb::ServerListRep& rep) {
          ++replies;
          lastServers = rep.serverinfo_size();
        },
        [this] { ++errors; }, attempts);
  }
  // Steps frames until the request is answered either way.
  bool StepUntilSettled() {
    // The counters are never cleared here. A test that posts again has to zero them first, or this
    // returns at once on the old result. False means that neither action ran in the time allowed.
    return world.StepUntil([&] { return replies + errors > 0; });
  }
  // Keeps only the error entries, in order, so that exact comparisons are not upset by lines of
  // other levels.
  std::vector<std::string> ErrorLines() const {
    std::vector<std::string> lines;
    for (const auto& e : logs.Entries())
      if (e.type == LogType::Error) lines.push_back(e.text);
    return lines;
  }

  // Declared first and so destroyed last: the log capture and the server go while the world still
  // stands.
  FacadeTestWorld world;
  LoopbackHttpServer http;
  Platform::Engine::LogCapture logs;
  int replies = 0;
  int errors = 0;
  // -1 tells "no reply yet" from a reply that lists no servers.
  int lastServers = -1;
};

dirpb::ServerListRep HttpChannelTwoServers() {
  dirpb::ServerListRep rep;
  rep.add_serverinfo()->set_sid(101);
  rep.add_serverinfo()->set_sid(102);
  return rep;
}

TEST_F(HttpChannelTest, APostCarriesTheIdAndTheBodyWithNoContentTypeOfItsOwn) {
  EXPECT_EQ(Http::kTimeoutSeconds, 10.0f);
  EXPECT_EQ(Platform::Web::WebRequest::kDefaultTimeoutSeconds, 10.0f);
  dirpb::AnnounceListReq request;
  request.set_platformtype(3);
  request.set_platformuid("uid-1");
  // The answer is scripted before the post. Id 11 is ServerListRep although the request is an
  // AnnounceListReq: the reply's class comes from its own id, not from the request it answers.
  http.Reply(11, HttpChannelTwoServers());
  PostForServerList(request, "dirpb", 1);
  ASSERT_TRUE(StepUntilSettled());
  EXPECT_EQ(replies, 1);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(lastServers, 2);

  const auto requests = http.Requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& r = requests[0];
  EXPECT_EQ(r.requestLine, "POST /dir HTTP/1.1");
  // The explicit size keeps the three zero bytes, which a plain literal would cut off.
  EXPECT_EQ(r.body.substr(0, 4), std::string("\x1e\0\0\0", 4));  // 30, little-endian
  EXPECT_EQ(r.id, 30u);
  EXPECT_EQ(r.payload, request.SerializeAsString());
  std::vector<std::string> names;
  for (const auto& [name, value] : r.headers) names.push_back(name);
  // Sorted so that the order of sending does not matter. The full list is compared, so one added
  // header, such as Content-Type, fails the test.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Accept", "Content-Length", "Host"}));
  for (const auto& [name, value] : r.headers)
    if (name == "Content-Length") {
      // The length covers the id as well, so it is the payload size plus 4.
      EXPECT_EQ(value, std::to_string(r.body.size()));
    }
}

TEST_F(HttpChannelTest, TheReplyIsReadInTheNamespaceOfTheRequest) {
  struct Row {
    const char* nameSpace;
    const char* request;
    uint32_t replyId;
    const char* expected;
  };
  // Id 11 appears in three namespaces and means a different class in each, so the id alone could
  // not pick the right one.
  const Row rows[] = {
      {"dirpb", "dirpb.ServerListReq", 11, "dirpb.ServerListRep"},
      {"loginpb", "loginpb.EnterTokenQueueReq", 11, "loginpb.EnterTokenQueueRep"},
      {"battlereportpb", "battlereportpb.VentureBattleReportUnAckReq", 11,
       "battlereportpb.VentureBattleReportUnAckRep"},
      {"gamepb", "gamepb.PingReq", 990001, "gamepb.PingRep"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.nameSpace);
    // One server serves all rows and its count keeps growing, so each row is measured from here.
    const size_t before = http.RequestCount();
    // Writes the id lowest byte first: 990001 is 0x0F1B31 and goes out as 31 1B 0F 00. The top
    // byte is fixed at zero, which holds for ids below 2^24. No payload follows, so the reply is
    // an empty message.
    http.ReplyRaw(std::string{static_cast<char>(row.replyId & 0xFF),
                              static_cast<char>((row.replyId >> 8) & 0xFF),
                              static_cast<char>((row.replyId >> 16) & 0xFF), '\0'});
    std::string decoded;
    int failed = 0;
    // This form takes an untyped callback, so the row can report whichever class was decoded.
    Http::HttpPostRequestAsyncByLua(
        http.Url(), row.nameSpace, HttpChannelNew(row.request),
        MessageBridge::RepCallback([&](const MessageBridge::MessagePtr& m) {
          decoded = m->GetDescriptor()->full_name();
          return true;
        }),
        [&] { ++failed; });
    ASSERT_TRUE(world.StepUntil([&] { return !decoded.empty() || failed > 0; }));
    EXPECT_EQ(decoded, row.expected);
    EXPECT_EQ(failed, 0);
    const auto sent = http.Requests();
    ASSERT_EQ(sent.size(), before + 1);
    // The table is keyed by the short name, "PingReq" rather than "gamepb.PingReq".
    EXPECT_EQ(static_cast<int32_t>(sent.back().id),
              PbRegistry::ForNamespaceName(row.nameSpace)
                  ->IdOf(PbRegistry::FindByFullName(row.request)->name()));
  }
}

TEST_F(HttpChannelTest, ARequestTheChannelCannotPostRunsTheErrorActionOnce) {
  struct Row {
    const char* nameSpace;
    std::shared_ptr<google::protobuf::Message> request;
    const char* line;
  };
  // The second row's line reads chatpb.ServerListReq although the message is a dirpb one: the text
  // joins the namespace passed in with the message's short name. The third row has a served
  // namespace but a type that is no request.
  const Row rows[] = {
      {"impb", HttpChannelNew("impb.IMLoginReq"), "httpRequest  impb.IMLoginReq not posted"},
      {"chatpb", HttpChannelNew("dirpb.ServerListReq"),
       "httpRequest  chatpb.ServerListReq not posted"},
      {"dirpb", HttpChannelNew("dirpb.ServerData"), "httpRequest  dirpb.ServerData not posted"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line);
    errors = 0;
    logs.Clear();
    // Three attempts are allowed, yet one error is expected: a request that cannot be posted fails
    // as a whole, not once per attempt.
    PostForServerList(*row.request, row.nameSpace, 3);
    // A fixed number of frames, rather than waiting for the first error, gives a second error or a
    // late post the chance to show up.
    world.Step(4);
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(NetTestSupport::Logged(logs, row.line));
  }
  EXPECT_EQ(replies, 0);
  EXPECT_EQ(http.RequestCount(), 0u);
  // The channel has its own set of namespaces: battlereportpb is known to Http but not to
  // ServerMain.
  EXPECT_EQ(Http::GetEnumType("impb"), nullptr);
  EXPECT_EQ(ServerMain::GetEnumType("battlereportpb"), nullptr);
  ASSERT_NE(Http::GetEnumType("battlereportpb"), nullptr);
}

TEST_F(HttpChannelTest, AFailedReplyRunsTheErrorActionOnceWithItsLines) {
  struct Row {
    const char* name;
    std::string body;
    int status;
    std::vector<std::string> lines;  // the error lines, in order
  };
  const std::string url = http.Url("/dir");
  dirpb::UserLoginRep other;
  other.set_err(dirpb::ErrorCode(0));
  // An empty body reads as id 0, and 0x63 is 99, which has no class. 0x15 is 21, which decodes
  // well as UserLoginRep and is refused only by the check against the callback's type. With status
  // 500 just the status line is logged, without a reply id.
  const Row rows[] = {
      {"empty reply",
       "",
       200,
       {"httpRequest  dirpb.ServerListReq repId = 0",
        "the reply does not decode as a message of dirpb", " url = " + url}},
      {"id outside the table",
       std::string("\x63\0\0\0", 4),
       200,
       {"httpRequest  dirpb.ServerListReq repId = 99",
        "the reply does not decode as a message of dirpb", " url = " + url}},
      {"reply of another class",
       std::string("\x15\0\0\0", 4) + other.SerializeAsString(),
       200,
       {"httpRequest  dirpb.ServerListReq repId = 21 reply dirpb.UserLoginRep is not "
        "dirpb.ServerListRep url = " +
        url}},
      {"http error status", "", 500, {"HTTP/1.1 500 url = " + url}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    errors = 0;
    logs.Clear();
    http.ReplyRaw(row.body, row.status);
    PostForServerList(dirpb::ServerListReq(), "dirpb", 1);
    ASSERT_TRUE(StepUntilSettled());
    // Two more frames, so that an error action run twice would be noticed.
    world.Step(2);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(ErrorLines(), row.lines);
  }
  // `replies` is not cleared between rows, so this one check covers them all.
  EXPECT_EQ(replies, 0);
}

TEST_F(HttpChannelTest, EveryAttemptIsPostedAtOnceAndTheErrorActionRunsOnceAtTheEnd) {
  // At 1/32 s a frame this is eight frames, which keeps the test short.
  Http::timeoutSeconds = 0.25f;
  http.SetSilent(true);
  PostForServerList(dirpb::ServerListReq(), "dirpb", 3);
  ASSERT_TRUE(StepUntilSettled());
  world.Step(2);
  EXPECT_EQ(http.RequestCount(), 3u);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(replies, 0);
  const auto lines = ErrorLines();
  // Each of the three attempts logs its own time-out, while the error action counted above ran
  // once for all of them.
  EXPECT_EQ(lines, std::vector<std::string>(3, "Request timeout url = " + http.Url("/dir")));

  // No attempt at all: nothing posted, the error action once.
  errors = 0;
  PostForServerList(dirpb::ServerListReq(), "dirpb", 0);
  world.Step(2);
  EXPECT_EQ(errors, 1);
  // Still the 3 from before: the call with zero attempts added no request.
  EXPECT_EQ(http.RequestCount(), 3u);
}

TEST_F(HttpChannelTest, ARefusedConnectionCarriesTheTextTheConnectErrorMatches) {
  const std::string url = "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::RefusedPort());
  Http::HttpPostRequestAsync<dirpb::ServerListRep>(
      url, "dirpb", dirpb::ServerListReq(), [this](const dirpb::ServerListRep&) { ++replies; },
      [this] { ++errors; }, 1);
  ASSERT_TRUE(StepUntilSettled());
  ASSERT_EQ(ErrorLines().size(), 1u);
  const std::string line = ErrorLines()[0];
  EXPECT_EQ(line, "Cannot connect to destination host url = " + url);
  int connectErrors = 0;
  const int identity = 0;
  // The address of `identity` is the key of the registration, so UnRegist needs the same one. The
  // handler holds a local by reference and has to be removed before the test ends.
  NetError::Instance().Regist(
      [&](NetError::ErrorCode c) { connectErrors += c == NetError::ErrorCode::ConnectError; },
      &identity);
  // The very line the channel logged is passed on, because NetError recognises a connect failure
  // by its text. Changing that wording would break the match.
  NetError::Instance().ShowError(line);
  NetError::Instance().UnRegist(&identity);
  EXPECT_EQ(connectErrors, 1);
  EXPECT_EQ(errors, 1);
}

TEST_F(HttpChannelTest, AServerThatNeverAcceptsEndsTheAttemptAtItsTimeOut) {
  Http::timeoutSeconds = 0.25f;
  // Unlike the silent server, this one never completes the connection, so the time-out must also
  // bound the connecting phase. The logged text is the same in both cases.
  const CommonNetWork::Testing::StalledLoopbackPort stalled;
  const std::string url = "http://127.0.0.1:" + std::to_string(stalled.Port()) + "/dir";
  PostForServerList(dirpb::ServerListReq(), "dirpb", 1, url);
  ASSERT_TRUE(StepUntilSettled());
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(replies, 0);
  EXPECT_EQ(ErrorLines(), std::vector<std::string>{"Request timeout url = " + url});
}

TEST_F(HttpChannelTest, ACredentialOverPlainHttpOutsideLoopbackIsWarnedOfWithoutTheValue) {
  Http::timeoutSeconds = 0.25f;
  dirpb::UserLoginReq login;
  login.set_platformtoken(kHttpChannelToken);
  battlereportpb::BattleReportReq report;
  // Here the token sits in a nested `auth` message, so looking only at top-level fields would miss
  // it.
  report.mutable_auth()->set_token(kHttpChannelToken);
  struct Row {
    const char* url;
    const google::protobuf::Message* request;
    const char* nameSpace;
    int warnings;
  };
  const std::string loopbackUrl = http.Url();
  // An upper-case scheme or a user part before the host must not hide a plain-HTTP address.
  // Loopback hosts, https and a request without a credential give no warning. The remote rows use
  // an address range reserved for documentation, so no real host is meant.
  const Row rows[] = {
      {"http://192.0.2.1:9/login", &login, "dirpb", 1},
      {"HTTP://user@192.0.2.1/report", &report, "battlereportpb", 1},
      {loopbackUrl.c_str(), &login, "dirpb", 0},
      {"http://localhost:1/", &login, "dirpb", 0},
      {"https://192.0.2.1:9/login", &login, "dirpb", 0},
      {"http://192.0.2.1:9/list", &dirpb::ServerListReq::default_instance(), "dirpb", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.url);
    logs.Clear();
    // Both counters go back to zero, since StepUntilSettled looks at their sum.
    replies = errors = 0;
    PostForServerList(*row.request, row.nameSpace, 1, row.url);
    ASSERT_TRUE(StepUntilSettled());
    int warnings = 0;
    for (const auto& e : logs.Entries()) warnings += e.type == LogType::Warning;
    EXPECT_EQ(warnings, row.warnings);
    for (const std::string& line : logs.Lines())
      EXPECT_EQ(line.find(kHttpChannelToken), std::string::npos) << line;
  }
}

TEST_F(HttpChannelTest, TheReplyListServesTheNewestCallbackOfEachClassAndRemovesIt) {
  std::vector<std::string> calls;
  auto entry = [&](const char* type, std::string tag) {
    return std::make_shared<MessageBridge::MsgPackage>(
        PbRegistry::FindByFullName(type),
        MessageBridge::RepCallback([&calls, tag](const MessageBridge::MessagePtr&) {
          calls.push_back(tag);
          return true;
        }));
  };
  Http::callbackList = {entry("dirpb.ServerListRep", "list-old"),
                        entry("dirpb.UserLoginRep", "login"),
                        entry("dirpb.ServerListRep", "list-new")};
  {
    // The block releases the lock before the step below, whose frame empties this list.
    std::lock_guard lock(Http::repProtoLock);
    Http::repProtoList.push_back(HttpChannelNew("dirpb.ServerListRep"));
    Http::repProtoList.push_back(HttpChannelNew("dirpb.AnnounceListRep"));
  }
  world.Step(1);
  // The single ServerListRep runs both callbacks of its class, the one added last going first.
  EXPECT_EQ(calls, (std::vector<std::string>{"list-new", "list-old"}));
  // No UserLoginRep came, so that callback stays waiting. The AnnounceListRep had no callback and
  // is dropped, which leaves the reply list empty.
  ASSERT_EQ(Http::callbackList.size(), 1u);
  EXPECT_EQ(Http::callbackList[0]->type, PbRegistry::FindByFullName("dirpb.UserLoginRep"));
  std::lock_guard lock(Http::repProtoLock);
  EXPECT_TRUE(Http::repProtoList.empty());
}

TEST_F(HttpChannelTest, ReHttpRequestPostsTheLastRequestOnceMoreWithoutAnErrorAction) {
  // The first post has to fail, so that the count of 1 below would reveal an error action run
  // again by the second post.
  http.ReplyRaw("", 503);
  PostForServerList(dirpb::ServerListReq(), "dirpb", 1);
  ASSERT_TRUE(StepUntilSettled());
  EXPECT_EQ(errors, 1);
  http.Reply(11, HttpChannelTwoServers());
  Http::ReHttpRequest();
  // Waits for the reply alone: `errors` is already 1, so StepUntilSettled would return before the
  // second answer arrived.
  ASSERT_TRUE(world.StepUntil([&] { return replies > 0; }));
  EXPECT_EQ(http.RequestCount(), 2u);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(lastServers, 2);
}

TEST_F(HttpChannelTest, ScriptsPostAndGetTheReplyOfAnyClassOrTheErrorActionOnce) {
  Platform::Lua::AppLuaState lua{[](const std::string&) { return std::optional<std::string>(); }};
  Platform::Lua::LuaTypeRegistry registry;
  RegisterNetLuaTypes(registry);
  registry.RegisterAll(lua.State());
  http.Reply(11, HttpChannelTwoServers());
  // `Got` and `Failed` are globals so that later chunks can read them. The first post succeeds and
  // the second is refused for its namespace, so one script covers both outcomes.
  lua.DoString(
      "Got, Failed = nil, 0\n"
      "ServerMain.Http.HttpPostRequestAsyncByLua('" +
          http.Url("/dir") +
          "', 'dirpb', dirpb.ServerListReq(), function(rep)\n"
          "  Got = #rep.serverInfo .. ' ' .. rep.serverInfo[2].sid\n"
          "end, function() Failed = Failed + 1 end)\n"
          "ServerMain.Http.HttpPostRequestAsyncByLua('" +
          http.Url("/dir") +
          "', 'impb', impb.IMLoginReq(), nil, function() Failed = Failed + 1 end)",
      "http");
  // tostring turns an unset `Got` into the text "nil", which gives the wait something to compare
  // with.
  ASSERT_TRUE(world.StepUntil(
      [&] { return lua.ToText(lua.DoString("return tostring(Got)", "http").at(0)) != "nil"; }));
  // Two servers, then the sid of the second, as Lua counts from 1.
  EXPECT_EQ(lua.ToText(lua.DoString("return Got", "http").at(0)), "2 102");
  EXPECT_EQ(lua.ToText(lua.DoString("return Failed", "http").at(0)), "1");
  // Only the dirpb request reached the server; the impb one failed before anything was sent.
  EXPECT_EQ(http.RequestCount(), 1u);
}

// The engine's web request on its own, against canned answers.
TEST(HttpChannelWebRequestTest, CannedAnswersEndInTheirResultStatusAndText) {
  using Platform::Web::WebRequest;
  struct Row {
    const char* name;
    std::string bytes;
    LoopbackHttpServer::Chunks chunks;
    WebRequest::Result result;
    int64_t status;
    std::string body;
    std::string error;  // empty: any non-empty text for a failure
  };
  // The first piece of 10 bytes ends inside the status line, after "HTTP/1.1 2", so the parser has
  // to resume in mid-line. Chunks of 4 and 5 bytes join to "abcdefghi". In the second row four
  // bytes follow a Content-Length of 3, so "nope" is read as "nop".
  const Row rows[] = {
      {"chunked, in pieces",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nabcd\r\n5\r\nefghi\r\n0\r\n\r\n",
       {10, 1, 7, 3, 20},
       WebRequest::Result::Success,
       200,
       "abcdefghi",
       ""},
      {"not found",
       "HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nnope",
       {},
       WebRequest::Result::ProtocolError,
       404,
       "nop",
       "HTTP/1.1 404"},
      {"closed without an answer", "", {}, WebRequest::Result::ConnectionError, 0, "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LoopbackHttpServer server;
    server.Canned(row.bytes, row.chunks);
    auto request = WebRequest::Post(server.Url("/raw"), "body", 2.0f);
    // The request has its own 2 s limit; this outer deadline makes a request that never finishes
    // fail the test instead of hanging it.
    const auto end = std::chrono::steady_clock::now() + LoopbackHttpServer::kWait;
    while (!request->Poll() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->GetResult(), row.result);
    EXPECT_EQ(request->ResponseCode(), row.status);
    EXPECT_EQ(request->Downloaded(), row.body);
    if (row.result == WebRequest::Result::Success) {
      EXPECT_EQ(request->Error(), "");
    } else if (!row.error.empty()) {
      EXPECT_EQ(request->Error(), row.error);
    } else {
      // The wording of a dropped connection is left open, but some text has to be there.
      EXPECT_FALSE(request->Error().empty());
    }
  }

  // Disposed while the server holds the answer back.
  LoopbackHttpServer silent;
  silent.SetSilent(true);
  auto request = WebRequest::Post(silent.Url(), "x");
  const auto end = std::chrono::steady_clock::now() + LoopbackHttpServer::kWait;
  // Polls until the server has the request, so that Dispose below interrupts one that is truly
  // under way.
  while (silent.RequestCount() == 0 && std::chrono::steady_clock::now() < end) {
    request->Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(silent.RequestCount(), 1u);
  EXPECT_FALSE(request->Poll());
  request->Dispose();
  EXPECT_EQ(request->GetResult(), WebRequest::Result::ConnectionError);
  EXPECT_EQ(request->Error(), "Request aborted");
  // After Dispose, Poll reports the request as finished, so a loop waiting on it comes to an end.
  EXPECT_TRUE(request->Poll());
}

}  // namespace

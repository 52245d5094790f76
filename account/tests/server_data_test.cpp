// The server directory: its URLs and their scheme, the three files'
// parsers, the live-status table and its event, and, against loopback
// servers, the directory-list and server-list retries, the failover of
// directory posts and the address fetch with its cache.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/server_data.h"
#include "account/testing/loopback_directory_server.h"
#include "account/tests/account_test_world.h"
#include "frame/coroutine_mgr.h"
#include "frame/game_event_manager.h"
#include "net/tests/net_test_support.h"
#include "platform/engine/engine_log.h"
#include "protocol/dirpb/directory.pb.h"

namespace {

using AccountTesting::DirectoryEndpoint;
using AccountTesting::DirectoryServerEntry;
using AccountTesting::ServerAddressJson;
using AccountTesting::ServerDirListJson;
using AccountTesting::ServerListJson;
using DataCenter::ServerData;

// Holds what the tests below share: the account world with its loopback servers and frame
// stepping, a log capture and the event counter. Requests are started through Data(), and the
// world is then stepped until their callbacks have run. The callbacks write to locals of the test
// body.
class ServerDataTest : public ::testing::Test {
 protected:
  // Asks for the instance at each call, since one test destroys and rebuilds it; a reference kept
  // across Destroy() would dangle.
  ServerData& Data() { return ServerData::Instance(); }
  // Counts "ServerStatusChanged" once the bus has delivered.
  void CountStatusEvents() {
    GameEventManager::RegistEvent("ServerStatusChanged", "ServerDataTest",
                                  [this](const std::string&, const GameEventManager::EventArgs&) { ++statusEvents; });
  }
  // Builds a status reply with the records in the order given. Each record is marked open, so a
  // test varies just the id and the status, and can later see whether the open flag outlived a
  // change.
  dirpb::ServerListRep Statuses(std::vector<std::pair<int32_t, dirpb::ServerStatus>> records) {
    dirpb::ServerListRep rep;
    for (const auto& [sid, status] : records) {
      dirpb::ServerData* record = rep.add_serverinfo();
      record->set_sid(sid);
      record->set_serverstatus(status);
      record->set_open(true);
    }
    return rep;
  }
  // Gives -1 when the table has no record, which keeps a missing server apart from one whose
  // status is Status_None.
  int StatusOf(int32_t sid) {
    const auto status = Data().GetServerStatus(sid);
    return status != nullptr ? status->serverstatus() : -1;
  }

  AccountTestWorld world;
  Platform::Engine::LogCapture logs;
  int statusEvents = 0;
};

TEST_F(ServerDataTest, UrlsTakeTheirSchemeFromTheSettingAndTheVersionSegment) {
  struct Row {
    bool https;
    const char* version;
    // Holds the scheme alone; the full URLs are put together below from it, the host and the
    // version.
    const char* listUrl;
  };
  const std::string host = "://127.0.0.1:" + std::to_string(world.dir.Port()) + "/cn/";
  const Row rows[] = {
      {false, "", "http"},
      {true, "", "https"},
      {false, "1.2.3", "http"},
      {true, "1.2.3", "https"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.listUrl) + " " + r.version);
    GameSetting::UseHttps = r.https;
    world.app->MainGameAppVersion = r.version;
    // The setting and the version are written first and the instance is rebuilt after, so that the
    // URLs come from this row's values and not from those of the row before.
    ServerData::Destroy();
    ServerData& data = ServerData::Instance();
    // An empty version must add nothing, not even its slash, or the expected URL would hold "//"
    // before the file name.
    const std::string version = *r.version ? std::string(r.version) + "/" : std::string();
    EXPECT_EQ(ServerData::Scheme(), r.listUrl);
    EXPECT_EQ(ServerData::ServerListURL, r.listUrl + host + version + "server_list_all.json");
    EXPECT_EQ(ServerData::ServerDirURL, r.listUrl + host + version + "server_dir_list.json");
    ASSERT_TRUE(data.ParseServerDirListStr(ServerDirListJson({{"10.0.0.1", 81}}, {{"10.0.0.2", 82}})));
    EXPECT_EQ(data.allLoginAddress, std::vector<std::string>{std::string(r.listUrl) + "://10.0.0.1:81/"});
    EXPECT_EQ(data.GetGameServerLoginUrl().str(), std::string(r.listUrl) + "://10.0.0.2:82/");
    ASSERT_TRUE(data.ParseServerListStr(ServerListJson({{1, 1, "a", "A", "10.0.0.3", 83}, {2, 1, "b", "A", "10.0.0.4", {}}})));
    // The address file of a single server has no version segment, even in the rows where the two
    // directory files have one.
    EXPECT_EQ(data.GetServerListURL(1).str(), std::string(r.listUrl) + "://10.0.0.3:83/cn/server_list.json");
    EXPECT_EQ(data.GetServerListURL(2).str(), std::string(r.listUrl) + "://10.0.0.4:" + std::to_string(world.dir.Port()) +
                                            "/cn/server_list.json")
        << "no port: the directory port";
    EXPECT_TRUE(NetTestSupport::Logged(logs, "ServerListURL : " + ServerData::ServerListURL));
    EXPECT_TRUE(NetTestSupport::Logged(logs, "ServerDirURL : " + ServerData::ServerDirURL));
  }
  DataCenter::ClientServerAddress report;
  report.battleReportAddress = {"10.0.0.5", 85};
  // One report object is asked under both settings, so the scheme must be looked up when the URL
  // is built and cannot be stored with the address.
  for (const bool https : {false, true}) {
    GameSetting::UseHttps = https;
    EXPECT_EQ(report.GetBattleReportUrl(), ServerData::Scheme() + "://10.0.0.5:85/") << "the report URL follows it too";
  }
}

TEST_F(ServerDataTest, TheServerListGroupsServersLargestIdFirstAndStopsAtARepeatedId) {
  // Lookups before any list is parsed: the name falls back to the text "Null", while the default
  // server is a null pointer.
  EXPECT_EQ(Data().GetServerName(3), "Null");
  EXPECT_EQ(Data().GetDefaultServerInfo(3), nullptr);
  ASSERT_TRUE(Data().ParseServerListStr(ServerListJson({{3, 1, "three", "First", "h", 1},
                                                        {7, 1, "seven", "Other name", "h", 1},
                                                        {5, 1, "five", "First", "h", 1},
                                                        {9, 2, "nine", "Second", "h", 1},
                                                        {8, 2, "eight", "Second", "h", 1}})));
  // Just the front place is ordered by id. The file gives 3, 7, 5 for class 1 and the result is 7,
  // 3, 5: the largest leads, and 3 and 5 keep their file order.
  EXPECT_EQ(*Data().GetGroupServers(1), (std::vector<int32_t>{7, 3, 5}));
  EXPECT_EQ(*Data().GetGroupServers(2), (std::vector<int32_t>{9, 8}));
  EXPECT_EQ(Data().GetGroupServers(3), nullptr);
  // Server 7 calls class 1 "Other name", between two servers that call it "First"; the class must
  // still be named "First".
  EXPECT_EQ(Data().GetClassName(1), "First");
  // An unknown class gives null, unlike an unknown server, whose name is the text "Null".
  EXPECT_EQ(Data().GetClassName(3), nullptr);
  EXPECT_EQ(Data().AllClassId(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(Data().GetServerName(7), "seven");
  EXPECT_EQ(Data().GetServerName(4), "Null");
  EXPECT_EQ(Data().GetDefaultServerInfo(5)->sid, 5);
  EXPECT_EQ(Data().GetDefaultServerInfo(4)->sid, 9) << "none: the largest id";

  // The third entry repeats id 1, so the parse returns false, but it is not rolled back. The
  // servers of the earlier list are already gone, and 1 and 2 from this one remain, grouped as 2,
  // 1.
  EXPECT_FALSE(Data().ParseServerListStr(
      ServerListJson({{1, 4, "one", "Renamed", "h", 1}, {2, 4, "two", "Fourth", "h", 1}, {1, 4, "again", "", "h", 1}})));
  EXPECT_EQ(Data().allServers.size(), 2u) << "the servers before the repeat stay";
  EXPECT_EQ(*Data().GetGroupServers(4), (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(Data().GetGroupServers(1), nullptr);
  EXPECT_EQ(Data().GetClassName(1), "First") << "class names stay for the life of the directory";
}

TEST_F(ServerDataTest, FilesOfTheWrongShapeDoNotParse) {
  // A port may be missing, as the URL test shows, but one that is present must be an integer: 8.5
  // and null both fail. The id 4294967296 is 2^32, which does not fit an int32_t; cut down to 32
  // bits it would turn into 0 and look like a valid server, so the parse has to refuse it.
  const char* serverLists[] = {
      "",
      "not json",
      "{}",
      R"({"server_list": {}})",
      R"({"server_list": [{"sid": "1", "class": 1, "name": "a", "className": "A", "ip": "h"}]})",
      R"({"server_list": [{"sid": 1, "class": 1, "name": "a", "className": "A", "ip": "h", "port": 8.5}]})",
      R"({"server_list": [{"sid": 1, "class": 1, "name": "a", "className": "A", "ip": "h", "port": null}]})",
      R"({"server_list": [{"sid": 4294967296, "class": 1, "name": "a", "className": "A", "ip": "h"}]})",
      R"({"server_list": [{"class": 1, "name": "a", "className": "A", "ip": "h"}]})",
      R"({"server_list": [7]})",
  };
  for (const char* text : serverLists) EXPECT_FALSE(Data().ParseServerListStr(text)) << text;

  // A good parse comes first, so that the checks after the loop can tell which of its values the
  // failed parses replaced.
  ASSERT_TRUE(Data().ParseServerDirListStr(ServerDirListJson({{"d", 1}}, {{"l", 2}})));
  const char* dirLists[] = {
      "not json",
      R"({"login_list": []})",
      R"({"dir_list": [{"ip": "x", "port": "3"}], "login_list": []})",
      R"({"dir_list": [{"ip": "x", "port": 3}]})",
  };
  for (const char* text : dirLists) EXPECT_FALSE(Data().ParseServerDirListStr(text)) << text;
  // The last row has a usable dir_list and fails at the absent login_list. By then x:3 has
  // replaced d:1, while the login servers still hold l:2 from the good parse. A caller that gets
  // false must therefore not count on the old lists being whole.
  EXPECT_EQ(Data().allLoginAddress, std::vector<std::string>{"http://x:3/"}) << "as far as the parse had got";
  EXPECT_EQ(Data().allLoginGameServerAddress, (std::vector<DataCenter::ServerAddress>{{"l", 2}}));

  struct AddressRow {
    std::string text;
    bool valid;
  };
  // The second row pins two rules: of several gateways the first is taken, and unknown keys such
  // as "other" are ignored. Both server arrays are required, and an empty one is as bad as a
  // missing one.
  const AddressRow addresses[] = {
      {ServerAddressJson({"g", 1}, {"r", 2}), true},
      {R"({"gateway_server": [{"ip": "g", "port": 1}, {"ip": "x", "port": 9}],
           "battle_report_server": [{"ip": "r", "port": 2}], "other": 1})", true},
      {"not json", false},
      {R"({"gateway_server": [{"ip": "g", "port": 1}]})", false},
      {R"({"gateway_server": [], "battle_report_server": [{"ip": "r", "port": 2}]})", false},
      {R"({"gateway_server": [{"ip": "g", "port": "1"}], "battle_report_server": [{"ip": "r", "port": 2}]})", false},
      {"[]", false},
  };
  for (const AddressRow& a : addresses) {
    const DataCenter::ClientServerAddressPtr address = Data().ParseServerAddress(a.text);
    ASSERT_EQ(address != nullptr, a.valid) << a.text;
    if (!a.valid) continue;
    EXPECT_EQ(address->gameAddress, (DataCenter::ServerAddress{"g", 1}));
    EXPECT_EQ(address->battleReportAddress, (DataCenter::ServerAddress{"r", 2}));
    // Neither valid row gives an im address, so this field stays at its default.
    EXPECT_EQ(address->imAddress, DataCenter::ServerAddress{});
  }
}

TEST_F(ServerDataTest, OpenAndFullFollowTheStatus) {
  EXPECT_FALSE(Data().ServerIsOpen(1)) << "no status table";
  EXPECT_FALSE(Data().ServerIsFull(1));
  struct Row {
    dirpb::ServerStatus status;
    bool open;
    bool full;
  };
  // Status_Disconnect is the one status here that closes a server, and Status_Limit the one that
  // makes it full. Status_Full, in spite of its name, does not count as full.
  const Row rows[] = {
      {dirpb::Status_None, true, false},       {dirpb::Status_Idle, true, false},
      {dirpb::Status_Normal, true, false},     {dirpb::Status_Congested, true, false},
      {dirpb::Status_Full, true, false},       {dirpb::Status_Disconnect, false, false},
      {dirpb::Status_Limit, true, true},       {dirpb::Status_Maintain, true, false},
  };
  std::vector<std::pair<int32_t, dirpb::ServerStatus>> records;
  // The id is 100 plus the status, which gives each row a server of its own and leaves id 1
  // without a record for the last check.
  for (const Row& r : rows) records.emplace_back(100 + r.status, r.status);
  Data().SetAllServerStatus(Statuses(records));
  for (const Row& r : rows) {
    EXPECT_EQ(Data().ServerIsOpen(100 + r.status), r.open) << dirpb::ServerStatus_Name(r.status);
    EXPECT_EQ(Data().ServerIsFull(100 + r.status), r.full) << dirpb::ServerStatus_Name(r.status);
  }
  EXPECT_FALSE(Data().ServerIsOpen(1)) << "a server without status";
}

TEST_F(ServerDataTest, StatusChangesRaiseOneEventAndAnIdenticalReplyNone) {
  CountStatusEvents();
  ASSERT_TRUE(Data().ParseServerListStr(ServerListJson({{1, 1, "one", "A", "h", 1}, {2, 1, "two", "A", "h", 1}})));
  Data().SetAllServerStatus(Statuses({{1, dirpb::Status_Normal}, {2, dirpb::Status_Normal}}));
  // The event is delivered while frames run, not inside SetAllServerStatus, so the counter is read
  // after some steps.
  world.Step(4);
  EXPECT_EQ(statusEvents, 1) << "the first reply fills the table";

  // The same records in reverse order: replies must be compared by server id, since a comparison
  // by position would see a change here.
  Data().SetAllServerStatus(Statuses({{2, dirpb::Status_Normal}, {1, dirpb::Status_Normal}}));
  world.Step(4);
  EXPECT_EQ(statusEvents, 1) << "nothing changed";

  logs.Clear();
  // This reply leaves out server 1, changes 2 and adds 3. Three changes in one reply still raise a
  // single event, so the counter goes from 1 to 2.
  Data().SetAllServerStatus(Statuses({{2, dirpb::Status_Full}, {3, dirpb::Status_Idle}}));
  world.Step(4);
  EXPECT_EQ(statusEvents, 2);
  EXPECT_EQ(StatusOf(1), dirpb::Status_Disconnect) << "left out: disconnected, kept";
  EXPECT_EQ(StatusOf(2), dirpb::Status_Full);
  EXPECT_EQ(StatusOf(3), dirpb::Status_Idle);
  EXPECT_TRUE(Data().GetServerStatus(1)->open()) << "only the status changes";
  // The log lists the whole table, including the server the reply left out. Server 3 is not in the
  // parsed server list, so its name is printed as "Null".
  EXPECT_TRUE(NetTestSupport::Logged(logs, "serverStatus : \nname : one,status : Status_Disconnect \n"
                                           "name : two,status : Status_Full \nname : Null,status : Status_Idle \n"));
}

TEST_F(ServerDataTest, TheDirectoryListTriesThreeTimesWhileTheTextIsEmpty) {
  struct Row {
    const char* what;
    int kind;  // 0 empty answer, 1 404 page, 2 the file
    size_t requests;
    bool result;
  };
  // The retry depends on the text being empty, not on the request having failed. The 404 page has
  // text, so it goes to the parser, fails there and ends the request after one attempt.
  const Row rows[] = {
      {"empty", 0, 3, false},
      {"error page", 1, 1, false},
      {"file", 2, 1, true},
  };
  const std::string path = AccountTestWorld::DirPath("server_dir_list.json");
  // The server's counter runs on across the rows, with totals of 3, 4 and 5, so each row subtracts
  // the total it started from.
  size_t before = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    if (r.kind == 0) world.dir.SetEmpty(path);
    if (r.kind == 1) world.dir.SetNotFound(path);
    if (r.kind == 2) world.dir.SetFile(path, ServerDirListJson({world.DirEndpoint()}, {world.LoginEndpoint()}));
    std::vector<bool> results;
    Data().RequestServerDirList([&](bool ok) { results.push_back(ok); });
    ASSERT_TRUE(world.StepUntil([&] { return !results.empty(); }));
    // Some frames more, so that a second callback or a late request would show in the checks
    // below.
    world.Step(3);
    EXPECT_EQ(results, std::vector<bool>{r.result});
    EXPECT_EQ(world.dir.RequestCount(path) - before, r.requests);
    before = world.dir.RequestCount(path);
    // A key left behind by a failure does not block the next request: the following row still
    // reaches the server, as its request count shows.
    EXPECT_EQ(CoroutineMgr::Instance()->HasKey("RequestServerDirList"), !r.result) << "a failure keeps the key";
  }
  EXPECT_EQ(Data().allLoginAddress.size(), 1u);
}

TEST_F(ServerDataTest, TheServerListRetriesAfterTwoSecondsOfFrameTime) {
  const std::string path = AccountTestWorld::DirPath("server_list_all.json");
  world.dir.SetNotFound(path);
  std::vector<bool> results;
  std::vector<float> times;
  Data().RequestAllServerList([&](bool ok) {
    results.push_back(ok);
    // Notes the frame clock at each callback; the waits between attempts are measured on it, not
    // on real time.
    times.push_back(world.runtime->Time());
  });
  // Four callbacks for three requests: each failed attempt reports false, and one more false
  // closes the whole request after the third. A caller has to cope with being called several
  // times.
  ASSERT_TRUE(world.StepUntil([&] { return results.size() == 4; }));
  EXPECT_EQ(results, (std::vector<bool>{false, false, false, false}));
  EXPECT_EQ(world.dir.RequestCount(path), 3u);
  EXPECT_GE(times[1] - times[0], ServerData::HttpWaitSeconds);
  EXPECT_GE(times[2] - times[1], ServerData::HttpWaitSeconds);
  // Exact equality of floats is sound here, as both callbacks read the same frame's time.
  EXPECT_EQ(times[3], times[2]) << "the last false follows at once";
  EXPECT_TRUE(NetTestSupport::Logged(logs, " >>>> Server Status Change Tip ServerData: 服务器无法连接"));
  EXPECT_FALSE(CoroutineMgr::Instance()->HasKey("RequestAllServerList"));

  world.dir.SetFile(path, "{\"server_list\": 1}");
  results.clear();
  Data().RequestAllServerList([&](bool ok) { results.push_back(ok); });
  ASSERT_TRUE(world.StepUntil([&] { return !results.empty(); }));
  world.Step(70);
  // The file arrives, but its server_list is a number. One false is reported and the total moves
  // from 3 to 4 requests, so the retry covers a failed fetch and not a failed parse.
  EXPECT_EQ(results, std::vector<bool>{false}) << "fetched but not parsed: no retry";
  EXPECT_EQ(world.dir.RequestCount(path), 4u);

  world.dir.SetFile(path, ServerListJson({{4, 1, "four", "A", "h", 1}}));
  results.clear();
  // The same instance takes a good file after both kinds of failure, so neither leaves it unable
  // to load.
  Data().RequestAllServerList([&](bool ok) { results.push_back(ok); });
  ASSERT_TRUE(world.StepUntil([&] { return !results.empty(); }));
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(Data().GetServerName(4), "four");
}

TEST_F(ServerDataTest, DirectoryPostsFailOverAndThenGoStraightToTheServerThatAnswered) {
  AccountTesting::LoopbackDirectoryServer failing;  // answers 500
  AccountTesting::LoopbackDirectoryServer wrongClass;
  wrongClass.SetResponder([](const google::protobuf::Message&) { return std::make_shared<dirpb::AnnounceListRep>(); });
  world.dir.SetResponder([](const google::protobuf::Message&) {
    auto rep = std::make_shared<dirpb::ServerListRep>();
    rep->add_serverinfo()->set_sid(1);
    return rep;
  });
  // The order matters: an error status, a refused connection and a reply of the wrong class all
  // come before the one server that answers properly, so the walk must get past each kind of
  // failure.
  world.UseDirList({{"127.0.0.1", failing.Port()}, AccountTestWorld::Refused(), {"127.0.0.1", wrongClass.Port()},
                    world.DirEndpoint()});
  // Both counters run on through the three requests of this test, which is why each wait below
  // compares their sum with a higher number.
  int replies = 0;
  int errors = 0;
  Data().ReqServerListState([&] { ++replies; }, [&] { ++errors; });
  ASSERT_TRUE(world.StepUntil([&] { return replies + errors > 0; }));
  EXPECT_EQ(replies, 1);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(failing.PostCount(), 1u);
  EXPECT_EQ(wrongClass.PostCount(), 1u) << "a reply of another class is a failed attempt";
  EXPECT_TRUE(Data().LoginAddressConnected());
  EXPECT_EQ(Data().LoginAddress().str(), world.dir.Url("/"));
  EXPECT_TRUE(NetTestSupport::Logged(logs, "RepLoginAddressSuccess  url = " + world.dir.Url("/")));
  // The record was sent with its sid alone, so the status is the field's default. A missing record
  // would give -1 instead.
  EXPECT_EQ(StatusOf(1), dirpb::Status_None);

  Data().ReqServerListState([&] { ++replies; }, [&] { ++errors; });
  ASSERT_TRUE(world.StepUntil([&] { return replies + errors > 1; }));
  EXPECT_EQ(replies, 2);
  EXPECT_EQ(failing.PostCount(), 1u) << "straight to the server in use";
  EXPECT_EQ(wrongClass.PostCount(), 1u);
  EXPECT_EQ(world.dir.PostCount(), 2u);
  for (const auto& post : world.dir.Posts()) {
    ASSERT_NE(post.request, nullptr);
    // A generated message type has a single descriptor, so comparing the pointers compares the
    // types.
    EXPECT_EQ(post.request->GetDescriptor(), dirpb::ServerListReq::descriptor());
  }

  // The server in use fails: the walk starts again from the first.
  world.dir.SetResponder(nullptr);
  Data().ReqServerListState([&] { ++replies; }, [&] { ++errors; });
  ASSERT_TRUE(world.StepUntil([&] { return replies + errors > 2; }));
  EXPECT_EQ(errors, 1);
  // The third request first tries the server in use, which brings it to 3 posts, then walks the
  // list from the start: the failing server gets its second post, and the last one its fourth. The
  // caller hears of one error, not one for each attempt.
  EXPECT_EQ(failing.PostCount(), 2u);
  EXPECT_EQ(world.dir.PostCount(), 4u) << "once in use, once in the walk";
  // Once the walk has failed, no server is in use, so the address is null again.
  EXPECT_EQ(Data().LoginAddress(), nullptr);
}

TEST_F(ServerDataTest, WithoutDirectoryServersAPostFailsAtOnce) {
  // A login server is listed but no directory server: posts go to the directory list and must not
  // fall back to the login list.
  ASSERT_TRUE(Data().ParseServerDirListStr(ServerDirListJson({}, {world.LoginEndpoint()})));
  int errors = 0;
  // The error callback runs before ReqServerListState returns, so whatever it touches must be
  // ready before the call. No reply callback is needed on this path.
  Data().ReqServerListState(nullptr, [&] { ++errors; });
  EXPECT_EQ(errors, 1) << "in the routine's first step";
  world.Step(2);
  EXPECT_EQ(errors, 1);
  Data().ReqServerListState(nullptr, [&] { ++errors; });
  EXPECT_EQ(errors, 2) << "the next request runs again";
}

TEST_F(ServerDataTest, AnAddressIsFetchedOnceCachedUnderItsServerAndASecondFetchAbandonsTheFirst) {
  // Both loopback servers serve the same path with different contents, so the address that comes
  // back tells which server was asked.
  const std::string file = AccountTestWorld::DirPath("server_list.json");
  world.dir.SetFile(file, ServerAddressJson({"10.1.1.1", 4001}, {"10.1.1.2", 4002}));
  world.login.SetFile(file, ServerAddressJson({"10.2.2.1", 5001}, {"10.2.2.2", 5002}));
  ASSERT_TRUE(Data().ParseServerListStr(ServerListJson(
      {{1, 1, "one", "A", "127.0.0.1", world.dir.Port()}, {2, 1, "two", "A", "127.0.0.1", world.login.Port()}})));
  std::vector<std::string> answers;
  const auto record = [&](const char* who) {
    return [&answers, who](const DataCenter::ClientServerAddressPtr& a) {
      answers.push_back(std::string(who) + (a ? " " + a->gameAddress.ip : " none"));
    };
  };
  Data().GetGameServerAddress(Data().GetServerListURL(1).str(), 1, record("first"));
  // Started before any frame has run, so the first request is still pending and is dropped. Its
  // callback is never called, not even with null, and nothing is cached for server 1: a caller
  // cannot rely on an answer once another address is asked for.
  Data().GetGameServerAddress(Data().GetServerListURL(2).str(), 2, record("second"));
  ASSERT_TRUE(world.StepUntil([&] { return !answers.empty(); }));
  world.Step(10);
  EXPECT_EQ(answers, std::vector<std::string>{"second 10.2.2.1"});
  EXPECT_EQ(Data().GetClientServerAddressByServerId(1), nullptr);
  ASSERT_NE(Data().GetClientServerAddressByServerId(2), nullptr);
  EXPECT_EQ(Data().GetClientServerAddressByServerId(2)->battleReportAddress.port, 5002);

  const size_t fetched = world.login.RequestCount(file);
  // The cache is looked up by server id and the URL is not consulted. No file is served at this
  // one, so an address can come from nowhere but the cache.
  Data().GetGameServerAddress("http://127.0.0.1:1/unused", 2, record("cached"));
  EXPECT_EQ(answers.back(), "cached 10.2.2.1") << "at once, from the cache";
  EXPECT_EQ(world.login.RequestCount(file), fetched);

  // The file of server 2 fetched for server 1: cached under 1.
  world.login.SetFile(file, ServerAddressJson({"10.3.3.1", 6001}, {"10.3.3.2", 6002}));
  Data().GetGameServerAddress(Data().GetServerListURL(2).str(), 1, record("under one"));
  ASSERT_TRUE(world.StepUntil([&] { return answers.size() == 3; }));
  EXPECT_EQ(answers.back(), "under one 10.3.3.1");
  EXPECT_EQ(Data().GetClientServerAddressByServerId(1)->gameAddress.ip, "10.3.3.1");
  // Server 2 keeps the address it was first given, although its file has changed since and was
  // just fetched again for server 1.
  EXPECT_EQ(Data().GetClientServerAddressByServerId(2)->gameAddress.ip, "10.2.2.1");
  EXPECT_FALSE(CoroutineMgr::Instance()->HasKey("RequestGameServerAddress"));
}

TEST_F(ServerDataTest, AnEmptyOrBrokenAddressFileGivesNoneAndIsNotCached) {
  const std::string file = AccountTestWorld::DirPath("server_list.json");
  ASSERT_TRUE(Data().ParseServerListStr(ServerListJson({{1, 1, "one", "A", "127.0.0.1", world.dir.Port()}})));
  struct Row {
    const char* what;
    std::string body;  // empty: an empty answer
    const char* logged;
  };
  const Row rows[] = {
      {"empty", "", " HttpRequestGameServerAddress strServer = null url = "},
      {"broken", "{\"gateway_server\": []}", " HttpRequestGameServerAddress no address in the file url = "},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    if (r.body.empty()) {
      world.dir.SetEmpty(file);
    } else {
      world.dir.SetFile(file, r.body);
    }
    logs.Clear();
    int answers = 0;
    // Starts as a real object, so the null check below can pass only if the callback handed over
    // null.
    DataCenter::ClientServerAddressPtr got = std::make_shared<DataCenter::ClientServerAddress>();
    // The second row reaches the server again because the failure in the first left nothing in the
    // cache for server 1.
    Data().GetGameServerAddress(Data().GetServerListURL(1).str(), 1, [&](const DataCenter::ClientServerAddressPtr& a) {
      ++answers;
      got = a;
    });
    ASSERT_TRUE(world.StepUntil([&] { return answers > 0; }));
    EXPECT_EQ(got, nullptr);
    EXPECT_TRUE(Data().allServerAddress.empty());
    EXPECT_TRUE(NetTestSupport::Logged(logs, std::string(r.logged) + Data().GetServerListURL(1).str() + " sid = 1"));
  }
}

}  // namespace

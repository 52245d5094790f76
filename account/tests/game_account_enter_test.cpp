// Connecting to the game server and entering the game, over a real
// loopback game server: the connect variants, player creation, the entry
// with its clock, the re-login codes, the token push and the second
// create/re-login path of LoginDatas.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "account/account_port_adapter.h"
#include "account/data_main.h"
#include "account/game_account.h"
#include "account/game_battle_report.h"
#include "account/game_guide_data.h"
#include "account/login_datas.h"
#include "account/ports/account_ui_port.h"
#include "account/server_data.h"
#include "frame/ports/float_text_port.h"
#include "frame/ports/net_neighbour_port.h"
#include "game_utils/time_helper.h"
#include "net/tests/support/facade_test_world.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/wall_clock.h"
#include "protocol/gamepb/user_enter_game.pb.h"

namespace {

using NetTesting::LoopbackGameServer;

// Must be a string that turns up nowhere else, since one test searches the captured log lines for
// it and another expects it to be replaced by a pushed token.
constexpr const char* kGaeToken = "game-tok-5d2a-SECRET";

// The connection states seen, written on the reader thread.
class GaeStates {
 public:
  void Add(NetStateEnum state) {
    // Add runs on the socket's reader thread while the test thread polls Saw, so both the writes
    // and the searches take the lock.
    const std::lock_guard guard(lock);
    seen.push_back(state);
  }
  bool Saw(NetStateEnum state) const {
    const std::lock_guard guard(lock);
    return std::find(seen.begin(), seen.end(), state) != seen.end();
  }
  void Clear() {
    const std::lock_guard guard(lock);
    seen.clear();
  }

 private:
  mutable std::mutex lock;
  std::vector<NetStateEnum> seen;
};

class GaeFloats final : public IFloatTextPort {
 public:
  void Show(int32_t lang, const CommonLang::Str&, float, const std::string& type) override {
    // Only the language id and the type are kept, so a warning with id 941010061 is recorded as
    // "941010061 Warning"; the text and the duration are dropped.
    shown.push_back(std::to_string(lang) + " " + type);
  }
  std::vector<std::string> shown;
};

// Stores the confirm callback instead of running it, so a test decides when the button is pressed.
// Both dialogs share lastConfirm, and the latest one shown wins.
class GaeUi final : public IAccountUiPort {
 public:
  void ShowQueryGamepbError(int32_t code, std::function<void()> confirm, bool hideClose) override {
    queries.push_back(code);
    lastConfirm = std::move(confirm);
    lastHideClose = hideClose;
  }
  void ShowTip(const std::string&, int32_t langId, std::function<void()> confirm) override {
    tips.push_back(langId);
    lastConfirm = std::move(confirm);
  }
  std::vector<int32_t> queries;
  std::vector<int32_t> tips;
  std::function<void()> lastConfirm;
  bool lastHideClose = false;
};

class GameAccountEnterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The account, server and player data are static and outlive a test, so they are put back here
    // as well as in TearDown; a test must not depend on what ran before it.
    GameAccount::ResetForTests();
    DataCenter::ServerData::Destroy();
    DataMain::userID = 0;
    DataMain::userInfo = nullptr;
    DataMain::guideData = nullptr;
    FloatText::Install(floats);
    AccountUiPort::Install(ui);
    // States come on the socket's reader thread; the record is shared, so
    // one raised after the test's end finds it alive.
    ServerMain::SetNetStateChangedDelegate([states = states](NetStateEnum state) {
      states->Add(state);
      // The recorder occupies the delegate, so it has to pass the state on itself; otherwise the
      // state would end in the record and not reach NetHelper.
      NetHelper::Instance().InvokeNetStateChanged(state);
    });
    // Server 7's address is known, so no address file is fetched.
    CacheAddress(7, world.loopback.Port());
    GameAccount::ServerSID = 7;
    GameAccount::AccountID = 1001;
    // The same id as in EnterReply, and the value the player creation test expects to survive a
    // refused request.
    GameAccount::PlayerID = 2002;
    GameAccount::gameToken = std::string(kGaeToken);
  }
  void TearDown() override {
    ServerMain::SetNetStateChangedDelegate(nullptr);
    FloatText::Reset();
    AccountUiPort::Reset();
    GameAccount::ResetForTests();
    DataCenter::ServerData::Destroy();
    // The entry test fixes the wall clock and sets a server time. Both are shared by the whole
    // process, so they are undone here, where it happens even after a failed assertion.
    Platform::Engine::WallClock::UseReal();
    TimeHelper::ClearServerTime();
  }

  static void CacheAddress(int32_t sid, int32_t port) {
    // A new object replaces the map entry, so whoever still holds the server's earlier address
    // keeps it unchanged.
    auto address = std::make_shared<DataCenter::ClientServerAddress>();
    address->gameAddress = {"127.0.0.1", port};
    DataCenter::ServerData::Instance().allServerAddress[sid] = address;
  }
  // Connects through ReqConnectServer; the answer's code, or -1 without one.
  int32_t ConnectTo(int32_t sid) {
    auto code = std::make_shared<int32_t>(-1);
    // A refusal with code c is stored as -10 - c, so code 0 becomes -10 and code 1 becomes -11.
    // That keeps a failed connect apart from a good one and, for codes of zero and up, from the -1
    // that means no answer yet. The shared pointer keeps the result alive should the callback come
    // after this function has returned.
    GameAccount::ReqConnectServer(sid, [code](bool connected, int32_t c) { *code = connected ? c : -10 - c; });
    world.StepUntil([&] { return *code != -1; });
    return *code;
  }
  bool Stopped() const { return states->Saw(NetStateEnum::CONNECT_STOP); }
  static gamepb::EnterQXGameRep EnterReply(int32_t err, int64_t curTime = 0) {
    gamepb::EnterQXGameRep rep;
    rep.set_err(static_cast<gamepb::ErrorCode>(err));
    rep.set_curtime(curTime);
    rep.set_openservertime(1700);
    rep.mutable_baseinfo()->set_userid(2002);
    // In 0b101 bits 0 and 2 are set, which is why the entry test expects guide 2 to be completed
    // and guide 1 not.
    rep.mutable_info()->add_guideid(0b101);
    return rep;
  }
  // The token of the last EnterQXGameReq the server got.
  std::string LastEnterToken() const {
    std::string token;
    for (const auto& frame : world.loopback.Received()) {
      if (frame.type != "gamepb.EnterQXGameReq") continue;
      gamepb::EnterQXGameReq req;
      // A later request overwrites an earlier one, and a frame that does not parse is passed over.
      // The result is empty when no entry request has arrived.
      if (req.ParseFromString(frame.body)) token = req.token();
    }
    return token;
  }

  FacadeTestWorld world;
  std::shared_ptr<GaeFloats> floats = std::make_shared<GaeFloats>();
  std::shared_ptr<GaeUi> ui = std::make_shared<GaeUi>();
  std::shared_ptr<GaeStates> states = std::make_shared<GaeStates>();
};

TEST_F(GameAccountEnterTest, ConnectingAgainToTheSameAddressKeepsTheConnectionAndAnswers) {
  ASSERT_EQ(ConnectTo(7), 2);
  EXPECT_EQ(GameAccount::ServerID, 7);
  ASSERT_TRUE(world.loopback.WaitConnections(1));

  // The same address: no new connection, and the caller still hears back.
  EXPECT_EQ(ConnectTo(7), 2);
  // A few extra frames give an unwanted second connection time to show up before the count is
  // read.
  world.Step(4);
  EXPECT_EQ(world.loopback.ConnectionCount(), 1);

  // Another address (a second port on the same server would be another
  // server): server 8 points at a refused port, so the old one is closed.
  CacheAddress(8, LoopbackGameServer::RefusedPort());
  // Any negative value will do here: the refusal arrives as -10 - c, whatever code the connect
  // reports.
  EXPECT_LT(ConnectTo(8), 0);
  EXPECT_TRUE(world.loopback.WaitClientClosed(0));

  // The entry's reconnect always opens a new connection.
  auto answered = std::make_shared<std::atomic<int>>(0);
  GameAccount::EnterGameReqConnentServer(7, [answered](bool ok, int32_t) { *answered = ok ? 1 : 2; });
  ASSERT_TRUE(world.StepUntil([&] { return answered->load() != 0; }));
  EXPECT_EQ(answered->load(), 1);
  // Without this reset the next wait would end at once on the first reconnect's answer.
  answered->store(0);
  GameAccount::EnterGameReqConnentServer(7, [answered](bool ok, int32_t) { *answered = ok ? 1 : 2; });
  ASSERT_TRUE(world.StepUntil([&] { return answered->load() != 0; }));
  // The three are the first ConnectTo(7) and the two entry reconnects. The repeated ConnectTo(7)
  // opened none, and the attempt on server 8 went to another port.
  EXPECT_TRUE(world.loopback.WaitConnections(3));
}

TEST_F(GameAccountEnterTest, TheAddressComesFromTheServerAskedForNotTheTokensServer) {
  // Server 5 is the token's server and leads to a refused port, so taking the address from
  // ServerSID instead of the argument would give a different port from the one expected below.
  CacheAddress(5, LoopbackGameServer::RefusedPort());
  GameAccount::ServerSID = 5;
  bool done = false;
  GameAccount::SetGameIP(7, [&] { done = true; });
  ASSERT_TRUE(done);  // from the cache, at once
  ASSERT_NE(GameAccount::serverAddress, nullptr);
  EXPECT_EQ(GameAccount::serverAddress->gameAddress.port, world.loopback.Port());
  EXPECT_EQ(GameAccount::ServerID, 7);
}

TEST_F(GameAccountEnterTest, WithoutAnAddressTheConnectFailsOnTheMainThread) {
  // Both places an address could come from are emptied: the cached entry of server 7 and the
  // address already chosen by an earlier connect.
  DataCenter::ServerData::Instance().allServerAddress.erase(7);
  GameAccount::serverAddress = nullptr;
  auto code = std::make_shared<int32_t>(-1);
  // A success would be stored as 99, so it cannot be mistaken for the expected failure code 0.
  GameAccount::ReqConnectServer([code](bool connected, int32_t c) { *code = connected ? 99 : c; });
  EXPECT_EQ(*code, -1) << "answered later, not inside the call";
  ASSERT_TRUE(world.StepUntil([&] { return *code != -1; }));
  EXPECT_EQ(*code, 0);
}

TEST_F(GameAccountEnterTest, CreatePlayerReplies) {
  struct Case {
    int32_t err;
    int64_t playerId;
    bool callback, errorCallback, stop;
    std::vector<std::string> floats;
  };
  // The error callback belongs to one code only. A reply without an error but with player id 0
  // also counts as a failure, yet it calls neither callback: it shows a warning and stops the
  // connection. The network callback runs in none of the cases.
  const Case cases[] = {
      {0, 77, true, false, false, {}},
      {700200500, 0, false, true, true, {}},
      {0, 0, false, false, true, {"941010061 Warning"}},
      {700101020, 0, false, false, true, {}},  // shown through the error-code texts (none here)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.err) + " / " + std::to_string(c.playerId));
    states->Clear();
    floats->shown.clear();
    gamepb::CreatePlayerRep rep;
    rep.set_err(static_cast<gamepb::ErrorCode>(c.err));
    rep.mutable_info()->set_playerid(c.playerId);
    world.loopback.OnRequest(LoopbackGameServer::IdOf(gamepb::CreatePlayerReq()), rep);
    bool called = false, failed = false, net = false;
    GameAccount::RequestCreateNewPlayer([&] { called = true; }, [&] { failed = true; }, [&] { net = true; });
    // Two of the rows call nothing back, so the stop state has to end the wait too.
    ASSERT_TRUE(world.StepUntil([&] { return called || failed || net || Stopped(); }));
    world.Step(2);
    EXPECT_FALSE(net);
    EXPECT_EQ(called, c.callback);
    EXPECT_EQ(failed, c.errorCallback);
    EXPECT_EQ(Stopped(), c.stop);
    EXPECT_EQ(floats->shown, c.floats);
    // A reply without an error sets the player id even when that id is 0, so the third row leaves
    // 0 behind. With an error the id from SetUp stays. The next line restores it for the following
    // row.
    EXPECT_EQ(GameAccount::PlayerID, c.err == 0 ? c.playerId : 2002);
    GameAccount::PlayerID = 2002;
    // A stop goes back to login 0.2 s later, closing whatever connection
    // is open then: let it pass before the next case connects.
    world.Step(16);
  }
}

TEST_F(GameAccountEnterTest, TheEntrySetsTheClockAndHandsTheDataOn) {
  // 301 ms between the request and the reply: half of it, rounded toward
  // zero, is added to the server's time (the clock keeps 100 ms less).
  Platform::Engine::WallClock::SetFixed(1'000'000);
  const int64_t requestTime = TimeHelper::NowUnixStamp();
  Platform::Engine::WallClock::SetFixed(1'000'301);
  GameAccount::OnEnterGameRep(requestTime, EnterReply(0, 5'000'000));
  // Half of 301 is 150 after rounding, and the clock keeps 100 less: 5,000,000 + 150 - 100 =
  // 5,000,050.
  EXPECT_EQ(TimeHelper::ServerTime(), 5'000'050);
  EXPECT_EQ(DataMain::userID, 2002);
  EXPECT_EQ(DataMain::serverOpenTime, 1700);
  ASSERT_NE(DataMain::userInfo, nullptr);
  ASSERT_NE(DataMain::guideData, nullptr);
  EXPECT_TRUE(DataMain::guideData->IsGuideCompleted(2));
  EXPECT_FALSE(DataMain::guideData->IsGuideCompleted(1));
}

TEST_F(GameAccountEnterTest, ARefusedEntryCallsTheListenerOnceAndNotTheCallback) {
  ASSERT_EQ(ConnectTo(7), 2);
  int failed = 0;
  GameAccount::AddListener([&] { ++failed; });
  world.loopback.OnRequest(LoopbackGameServer::IdOf(gamepb::EnterQXGameReq()), EnterReply(700101030));
  bool entered = false;
  GameAccount::RequestEnterGame([&](const GameAccount::EnterGameRep&) { entered = true; });
  ASSERT_TRUE(world.StepUntil([&] { return failed > 0; }));
  // The wait ended on the first call; these frames would bring out a second one, or a late
  // callback.
  world.Step(4);
  EXPECT_EQ(failed, 1);
  EXPECT_FALSE(entered);
  EXPECT_TRUE(Stopped());
  // The refused reply carries base info and guide data like a good one, so this shows that the
  // error alone keeps them from being taken.
  EXPECT_EQ(DataMain::userInfo, nullptr);
}

TEST_F(GameAccountEnterTest, AFullServerMarksTheAccountThroughTheConnectionsNeighbours) {
  // The full-server mark reaches GameAccount through this port, so it has to be installed before
  // the entry is requested. TearDown does not take it out again; the test does so at its end.
  NetNeighbourPort::Install(MakeAccountNetNeighbourPort());
  ASSERT_EQ(ConnectTo(7), 2);
  world.loopback.OnRequest(LoopbackGameServer::IdOf(gamepb::EnterQXGameReq()), EnterReply(700201200));
  GameAccount::RequestEnterGame(nullptr);
  EXPECT_TRUE(world.StepUntil([] { return GameAccount::EnterGameServerIsFull; }));
  NetNeighbourPort::Reset();
}

TEST_F(GameAccountEnterTest, TheReturnToLoginForgetsTheReportHost) {
  auto address = std::make_shared<DataCenter::ClientServerAddress>();
  address->battleReportAddress = {"127.0.0.1", 7001};
  DataCenter::ServerData::Instance().allServerAddress[7] = address;
  GameBattleReport& reports = *DataMain::gameBattleReport;
  // The report object is static and keeps its URL between calls, so one built by an earlier test
  // has to go before the first check.
  reports.ClearReportUrl();
  EXPECT_EQ(reports.GetBattleReportUrl(), "http://127.0.0.1:7001/");
  // The test still holds the object stored in the map, so this edits the cached server address in
  // place. Only the URL that was already built hides the new port, until ResetAllData drops it.
  address->battleReportAddress.port = 7002;  // the same server's new address
  EXPECT_EQ(reports.GetBattleReportUrl(), "http://127.0.0.1:7001/") << "kept while the server stays";
  MakeAccountNetNeighbourPort()->ResetAllData();
  EXPECT_EQ(reports.GetBattleReportUrl(), "http://127.0.0.1:7002/");
  reports.ClearReportUrl();
}

TEST_F(GameAccountEnterTest, ReLoginCodes) {
  struct Case {
    int32_t err;
    int32_t result;
    bool backToLoginFinishSet;
  };
  // All three errors give result 2, but only 700000000 leaves something to run once the player is
  // back at the login.
  const Case cases[] = {{0, 0, false}, {700000000, 2, true}, {700101020, 2, false}, {700101030, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    // Static, so a value set by the row before would otherwise be taken for this row's.
    ServerMain::OnBackToLoginFinish = nullptr;
    world.loopback.OnRequest(LoopbackGameServer::IdOf(gamepb::EnterQXGameReq()), EnterReply(c.err, 42));
    auto result = std::make_shared<int32_t>(-1);
    bool hadReply = false;
    GameAccount::ReLoginGameServer([&, result](int32_t r, const GameAccount::EnterGameRep& rep) {
      *result = r;
      hadReply = rep != nullptr;
    });
    ASSERT_TRUE(world.StepUntil([&] { return *result != -1; }));
    EXPECT_EQ(*result, c.result);
    EXPECT_EQ(hadReply, c.result == 0);
    EXPECT_EQ(ServerMain::OnBackToLoginFinish != nullptr, c.backToLoginFinishSet);
    if (c.backToLoginFinishSet) {
      // The dialog is not shown when the refusal arrives but when this callback runs. The query
      // list is not cleared between rows, so the check for exactly one entry also covers the rows
      // before.
      ServerMain::OnBackToLoginFinish();
      ASSERT_EQ(ui->queries, (std::vector<int32_t>{700000000}));
      EXPECT_TRUE(ui->lastHideClose);
      // The refusal may have recorded a stop already; clearing the record first means the stop
      // seen below can only follow the confirm.
      states->Clear();
      ui->lastConfirm();
      EXPECT_TRUE(Stopped());
    }
    // The next case connects afresh, once any return to login has passed.
    ServerMain::CloseNet();
    world.Step(16);
  }
}

TEST_F(GameAccountEnterTest, ReLoginWithoutAServerAnswersNoConnection) {
  CacheAddress(7, LoopbackGameServer::RefusedPort());
  auto result = std::make_shared<int32_t>(-1);
  GameAccount::ReLoginGameServer([result](int32_t r, const GameAccount::EnterGameRep&) { *result = r; });
  ASSERT_TRUE(world.StepUntil([&] { return *result != -1; }));
  EXPECT_EQ(*result, 1);
}

TEST_F(GameAccountEnterTest, ATokenPushReplacesTheTokenOfTheNextEntry) {
  ASSERT_EQ(ConnectTo(7), 2);
  ASSERT_TRUE(world.loopback.WaitConnections(1));
  gamepb::TokenUpdateS2C push;
  push.set_token("pushed-token");
  ASSERT_TRUE(world.loopback.Push(push));
  // The entry must wait for the push to be taken, or it could still be sent with the fixture's
  // token.
  ASSERT_TRUE(world.StepUntil([] { return GameAccount::gameToken.str() == "pushed-token"; }));

  world.loopback.OnRequest(LoopbackGameServer::IdOf(gamepb::EnterQXGameReq()), EnterReply(0));
  bool entered = false;
  GameAccount::RequestEnterGame([&](const GameAccount::EnterGameRep& rep) { entered = rep != nullptr; });
  ASSERT_TRUE(world.StepUntil([&] { return entered; }));
  EXPECT_EQ(LastEnterToken(), "pushed-token");

  // Connecting again to the same address registers no second handler.
  ASSERT_EQ(ConnectTo(7), 2);
  EXPECT_EQ(world.server->Game().CallCount(), 1u);
}

TEST_F(GameAccountEnterTest, NoTokenReachesTheLog) {
  Platform::Engine::LogCapture logs;
  Fun::NoticeLv = 0;
  world.loopback.OnRequest(LoopbackGameServer::IdOf(gamepb::EnterQXGameReq()), EnterReply(0));
  auto result = std::make_shared<int32_t>(-1);
  GameAccount::ReLoginGameServer([result](int32_t r, const GameAccount::EnterGameRep&) { *result = r; });
  ASSERT_TRUE(world.StepUntil([&] { return *result != -1; }));
  ASSERT_EQ(*result, 0);
  // Shows that the token really was in use during the capture, so its absence from the log means
  // something.
  EXPECT_EQ(LastEnterToken(), kGaeToken);
  bool sawEntry = false;
  for (const std::string& line : logs.Lines()) {
    EXPECT_EQ(line.find(kGaeToken), std::string::npos) << line;
    // Proves that the entry's own lines were captured. With an empty log the search above would
    // pass without having checked anything.
    sawEntry = sawEntry || line.find("playerID = 2002") != std::string::npos;
  }
  EXPECT_TRUE(sawEntry);
}

TEST_F(GameAccountEnterTest, LoginDatasCreatesAndReLogsIn) {
  ASSERT_EQ(ConnectTo(7), 2);
  gamepb::CreatePlayerRep created;
  created.mutable_info()->set_playerid(3003);
  world.loopback.OnRequest(LoopbackGameServer::IdOf(gamepb::CreatePlayerReq()), created);
  bool made = false;
  // Cleared so that the check below sees the flag being set by this creation.
  LoginDatas::IsCreate = false;
  LoginDatas::instance()->ReqCreatePlayer(1, [&] { made = true; });
  ASSERT_TRUE(world.StepUntil([&] { return made; }));
  EXPECT_TRUE(LoginDatas::IsCreate);
  EXPECT_EQ(GameAccount::PlayerID, 3003);

  struct Case {
    int32_t err;
    int32_t result;
    std::vector<int32_t> tips;
  };
  // The refused case differs from the re-login through GameAccount: the same code 700000000 gives
  // the same result 2, but here a tip has been shown by the time the result is in, with no
  // callback left for later.
  const Case cases[] = {{0, 0, {}}, {700000000, 2, {941010021}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    ui->tips.clear();
    world.loopback.OnRequest(LoopbackGameServer::IdOf(gamepb::EnterQXGameReq()), EnterReply(c.err));
    auto result = std::make_shared<int32_t>(-1);
    LoginDatas::instance()->ReLogin([result](int32_t r, const LoginDatas::Reply&) { *result = r; });
    ASSERT_TRUE(world.StepUntil([&] { return *result != -1; }));
    EXPECT_EQ(*result, c.result);
    EXPECT_EQ(ui->tips, c.tips);
    if (c.err == 0) {
      // Checked only on success, because the id from the first row would still be in place after
      // the refused one and prove nothing.
      EXPECT_EQ(DataMain::userID, 2002) << "the base info's id, set last";
    }
  }
  LoginDatas::Release();
}

}  // namespace

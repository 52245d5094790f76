// The directory login, the account's players, the line-up and the game
// tokens against a loopback directory server and login server: what the
// requests carry, how each reply is taken, the real-name check, the
// failures without a login server, and a whole login whose log carries no
// token.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "account/game_account.h"
#include "account/ports/account_ui_port.h"
#include "account/server_data.h"
#include "account/tests/account_test_world.h"
#include "frame/ports/float_text_port.h"
#include "net/tests/net_test_support.h"
#include "platform/engine/engine_log.h"
#include "protocol/dirpb/directory.pb.h"
#include "protocol/loginpb/login_queue.pb.h"

namespace {

using AccountTesting::LoopbackDirectoryServer;
using DataCenter::ServerData;

// Every token in the whole-login test contains the word TOKEN, since that test searches the log
// for this word alone. A token added there without it would escape the check.
constexpr const char* kSdkToken = "sdk-TOKEN-4411";
constexpr const char* kAccountToken = "acc-TOKEN-7702";

class LoginTestUi final : public IAccountUiPort {
 public:
  void ShowQueryLoginpbError(int32_t code, std::function<void()>) override { shown.push_back("query " + std::to_string(code)); }
  std::vector<std::string> shown;
};

class LoginTestFloat final : public IFloatTextPort {
 public:
  // Writes into the list owned by LoginTestUi, so dialogs and floating texts end up in one
  // sequence. The list has to outlive this object; the fixture holds the ui and resets the float
  // port in TearDown.
  explicit LoginTestFloat(std::vector<std::string>& shown) : mShown(shown) {}
  void Show(int32_t lang, const CommonLang::Str& str, float time, const std::string& type) override {
    // The duration is cut to whole seconds and a null text is written as "none", so a warning with
    // id 799999001, no text and a time of 1 becomes "float 799999001 none 1 Warning".
    mShown.push_back("float " + std::to_string(lang) + (str.IsNull() ? " none " : " text ") +
                     std::to_string(static_cast<int>(time)) + " " + type);
  }

 private:
  std::vector<std::string>& mShown;
};

std::shared_ptr<dirpb::UserLoginRep> LoginRep(std::vector<std::tuple<int32_t, int64_t, int64_t, const char*>> users,
                                              dirpb::ErrorCode err = dirpb::NoError) {
  // The token and the expiry time are filled in even when an error is given, so a failed login has
  // data that could wrongly be taken. The users keep the order of the list, which the tests rely
  // on when a server or a player id occurs twice.
  auto rep = std::make_shared<dirpb::UserLoginRep>();
  rep->set_err(err);
  rep->set_token(kAccountToken);
  rep->set_expiretime(86400);
  for (const auto& [sid, playerId, accountId, name] : users) {
    dirpb::UserInfo* user = rep->add_accounts()->mutable_userinfo();
    user->set_sid(sid);
    user->set_playerid(playerId);
    user->set_accountid(accountId);
    user->set_username(name);
  }
  return rep;
}

// Works for both the queue reply and the status reply because they have the same four setters. The
// error is a plain number so that the test rows can hold it directly.
template <class TRep>
std::shared_ptr<TRep> QueueRep(int32_t err, const std::string& token, int32_t seq, int32_t waitSeconds) {
  auto rep = std::make_shared<TRep>();
  rep->set_err(static_cast<loginpb::ErrorCode>(err));
  rep->set_token(token);
  rep->set_seq(seq);
  rep->set_waitseconds(waitSeconds);
  return rep;
}

class GameAccountLoginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.UseDirList();
    ui = std::make_shared<LoginTestUi>();
    AccountUiPort::Install(ui);
    FloatText::Install(std::make_shared<LoginTestFloat>(ui->shown));
    // The SDK's token differs from the one Login passes in, so a test can tell which of the two
    // went into the request.
    world.sdk->SetSdkAccountInfo(std::make_shared<SdkAccountInfo>(SdkAccountInfo{"sdk-id", "sdk-name", kSdkToken}));
    world.sdk->SetSdkUserId("sdk-user-9");
  }
  void TearDown() override {
    AccountUiPort::Reset();
    FloatText::Reset();
  }

  // Logs in with `rep` as the directory's answer; the callback's code, or
  // none when nothing was called back.
  std::optional<int32_t> Login(int32_t channelType, std::shared_ptr<dirpb::UserLoginRep> rep,
                               const std::string& token = "caller-token") {
    // The reply is queued before the request goes out, so the directory has it ready when the
    // request arrives.
    world.dir.Queue("UserLoginReq", std::move(rep));
    std::optional<int32_t> code;
    const size_t answered = world.dir.AnsweredCount();
    GameAccount::ReqLogin(channelType, "player-1", token, [&](int32_t c) { code = c; }, nullptr);
    EXPECT_TRUE(world.StepUntil([&] { return code.has_value(); }));
    // Exactly one more answer, so a login that silently sends its request twice fails here, in
    // every test that uses this helper.
    EXPECT_EQ(world.dir.AnsweredCount(), answered + 1);
    return code;
  }
  // Steps until the login server has answered `count` requests in all,
  // then a few frames more for the reply to be taken.
  void SettleLogin(size_t count) {
    // The count is a running total, not a number of new answers: callers read AnsweredCount before
    // sending and pass that plus one. Waiting on the server and not on a callback also works for
    // replies that call nothing back.
    EXPECT_TRUE(world.StepUntil([&] { return world.login.AnsweredCount() >= count; }));
    world.Step(5);
  }
  template <class TReq>
  std::shared_ptr<const TReq> LastLoginPost() {
    const auto posts = world.login.Posts();
    if (posts.empty()) return nullptr;
    // Null when the latest post is of another type, as well as when there is none, so callers
    // check the pointer before they read the request.
    return std::dynamic_pointer_cast<const TReq>(posts.back().request);
  }

  AccountTestWorld world;
  Platform::Engine::LogCapture logs;
  std::shared_ptr<LoginTestUi> ui;
};

TEST_F(GameAccountLoginTest, TheLoginCarriesTheSdkTokenExceptForChannelTypeOne) {
  struct Row {
    int32_t channelType;
    const char* platformToken;
  };
  // The caller's token differs from both expected values, so passing it through would fail in
  // either row. The login replies hold no players, and that still counts as a success.
  for (const Row& r : {Row{1, ""}, Row{2, kSdkToken}}) {
    ASSERT_EQ(Login(r.channelType, LoginRep({})), dirpb::NoError);
    const auto posts = world.dir.Posts();
    const auto req = std::dynamic_pointer_cast<const dirpb::UserLoginReq>(posts.back().request);
    ASSERT_NE(req, nullptr);
    EXPECT_EQ(req->platformtype(), r.channelType);
    EXPECT_EQ(req->platformuid(), "player-1");
    EXPECT_EQ(req->platformtoken(), r.platformToken) << "never the caller's token";
    EXPECT_TRUE(req->platformuname().empty());
  }
}

TEST_F(GameAccountLoginTest, ASuccessfulLoginReplacesThePlayersAndAFailedOneKeepsThem) {
  // Line-up tokens for server 4, which the reply does not mention: they must go on a successful
  // login all the same, because the whole lists are emptied.
  GameAccount::allCreateNewPlayerLineUpTokens[4] = {4, "old"};
  GameAccount::allEnterGameLineUpTokens[4] = {4, "old"};
  // Four entries but three servers: the second one for server 3 replaces the first, so player 301
  // stays and 300 can no longer be found. Player id 500 occurs on servers 5 and 6 to show which of
  // them a search by player id returns.
  ASSERT_EQ(Login(1, LoginRep({{3, 300, 30, "first"}, {5, 500, 50, "five"}, {3, 301, 31, "later"}, {6, 500, 60, "six"}})),
            dirpb::NoError);
  EXPECT_EQ(GameAccount::accountStr, "player-1");
  EXPECT_EQ(GameAccount::accountToken, kAccountToken);
  EXPECT_EQ(GameAccount::accountTokenOutTime, 86400);
  EXPECT_TRUE(GameAccount::allCreateNewPlayerLineUpTokens.empty());
  EXPECT_TRUE(GameAccount::allEnterGameLineUpTokens.empty());
  EXPECT_EQ(GameAccount::allAccountUsers.size(), 3u);
  EXPECT_EQ(GameAccount::GetUserNameInServer(3), "later") << "the later entry of a server wins";
  EXPECT_EQ(GameAccount::GetPlayerIdInServer(3), 301);
  EXPECT_EQ(GameAccount::GetAccountIdInServer(5), 50);
  EXPECT_EQ(GameAccount::GetUserNameInServer(9), nullptr);
  EXPECT_EQ(GameAccount::GetPlayerIdInServer(9), 0);
  EXPECT_EQ(GameAccount::GetAccountInServer(9), nullptr);
  EXPECT_EQ(GameAccount::GetUserInServer(5)->username(), "five");
  EXPECT_EQ(GameAccount::GetUserInfoByUserId(500)->sid(), 5) << "the first in reply order";
  EXPECT_EQ(GameAccount::GetUserInfoByUserId(300), nullptr) << "replaced";
  EXPECT_EQ(ServerData::Instance().GetUserNameInServer(6), "six");
  EXPECT_TRUE(NetTestSupport::Logged(logs, "ReqLogin  sid = 3 account = 301"));
  EXPECT_TRUE(NetTestSupport::Logged(logs, "ReqLogin  rep channelType = 1 accountNameStr = player-1 err = NoError"));

  EXPECT_TRUE(GameAccount::SetServerExistActor(5));
  EXPECT_EQ(GameAccount::AccountID, 50);
  EXPECT_EQ(GameAccount::PlayerID, 500);
  // An unknown server does not leave the ids of server 5 in place: both go to 0, so a caller that
  // ignores the false result cannot go on with the wrong player.
  EXPECT_FALSE(GameAccount::SetServerExistActor(9));
  EXPECT_EQ(GameAccount::AccountID, 0);
  EXPECT_EQ(GameAccount::PlayerID, 0);

  GameAccount::allEnterGameLineUpTokens[3] = {3, "kept"};
  // This reply names server 8 and carries a token, yet the three players and the line-up token
  // added just before must remain. Only the error decides whether the lists are replaced.
  ASSERT_EQ(Login(1, LoginRep({{8, 800, 80, "eight"}}, dirpb::AccountBan)), dirpb::AccountBan);
  EXPECT_EQ(GameAccount::allAccountUsers.size(), 3u);
  EXPECT_EQ(GameAccount::allEnterGameLineUpTokens.size(), 1u);
  EXPECT_EQ(GameAccount::GetPlayerIdInServer(8), 0);
  EXPECT_TRUE(NetTestSupport::Logged(logs, "ReqLogin  channelType = 1 accountNameStr = player-1 err = AccountBan"));
}

TEST_F(GameAccountLoginTest, ARealUserIsLetInOnlyWhenTheRealNameCheckPasses) {
  struct Row {
    const char* what;
    bool needRealUser;
    bool addictionAuth;
    bool realName;
    int32_t code;
    int32_t checks;
    size_t authPosts;
  };
  // The check runs only when the SDK asks for a real user and the directory has not confirmed one
  // already. When it fails, the callback gets PlatformAuthenticateFailed although the directory
  // itself answered NoError. Only a passed check is reported to the login server.
  const Row rows[] = {
      {"not needed", false, false, false, dirpb::NoError, 0, 0},
      {"already held", true, true, false, dirpb::NoError, 0, 0},
      {"check passes", true, false, true, dirpb::NoError, 1, 1},
      {"check fails", true, false, false, dirpb::PlatformAuthenticateFailed, 1, 0},
  };
  // Set apart from the 2 passed to Login, so the request shows which of the two channel types it
  // took.
  world.sdk->channelType = 7;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    world.sdk->needRealUser = r.needRealUser;
    world.sdk->realName = r.realName;
    // The SDK object serves all rows, so the counter starts again for each.
    world.sdk->realNameChecks = 0;
    auto rep = LoginRep({});
    rep->set_addictionauth(r.addictionAuth);
    const size_t before = world.login.PostCount();
    EXPECT_EQ(Login(2, rep), r.code);
    EXPECT_EQ(world.sdk->realNameChecks, r.checks);
    if (r.authPosts == 0) {
      // Nothing is expected, so there is nothing to wait for; a few frames give an unwanted post
      // time to arrive. The rest of the loop is skipped because the last post could be one from an
      // earlier row.
      world.Step(5);
      EXPECT_EQ(world.login.PostCount(), before);
      continue;
    }
    ASSERT_TRUE(world.login.WaitForPosts(before + 1));
    const auto auth = LastLoginPost<loginpb::AddictionAuthReq>();
    ASSERT_NE(auth, nullptr);
    EXPECT_EQ(auth->platformtype(), 7) << "the SDK's channel type";
    EXPECT_EQ(auth->platformuid(), "sdk-user-9");
    EXPECT_EQ(auth->token(), kAccountToken);
  }
}

TEST_F(GameAccountLoginTest, LineUpRepliesAreTakenAsEachQueueSays) {
  struct Row {
    const char* what;
    bool create;
    int32_t err;
    const char* token;
    int32_t waitSeconds;
    const char* callback;  // "" when nothing is called back
    const char* stored;    // the stored token, or nullptr for none
    const char* shown;
  };
  // The two queues read the same reply differently. For creation a token wins over an error and a
  // waiting time, and the position 4 from the reply is then reported as 0. For entering, an error
  // together with a token stores nothing and calls nothing back, while an empty token with a
  // waiting time is stored and reported as waiting. Maintenance and the white list are shown in
  // both, but only the enter queue calls back as well.
  const Row rows[] = {
      {"create token", true, 0, "lt-1", 0, "9 ready 0 0", "lt-1", ""},
      {"create token despite err and wait", true, 100710020, "lt-2", 30, "9 ready 0 0", "lt-2", ""},
      {"create waits", true, 0, "", 30, "9 wait 4 30", nullptr, ""},
      {"create other err", true, 100710020, "", 0, "9 wait 4 0", nullptr, ""},
      {"create maintenance", true, 101400000, "", 0, "", nullptr, "query 101400000"},
      {"create white list", true, 101300000, "", 0, "", nullptr, "float 799999001 none 1 Warning"},
      {"enter token", false, 0, "lt-3", 0, "9 ready 0 0", "lt-3", ""},
      {"enter waits with empty token", false, 0, "", 30, "9 wait 4 30", "", ""},
      {"enter err with token", false, 100710020, "lt-4", 0, "", nullptr, ""},
      {"enter other err", false, 100710020, "", 12, "9 wait 4 12", nullptr, ""},
      {"enter maintenance", false, 101400000, "", 0, "9 wait 4 0", nullptr, "query 101400000"},
      {"enter white list", false, 101300000, "", 0, "9 wait 4 0", nullptr, "float 799999001 none 1 Warning"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Both lists are emptied, since they are static and each row expects either no token or
    // exactly one.
    GameAccount::allCreateNewPlayerLineUpTokens.clear();
    GameAccount::allEnterGameLineUpTokens.clear();
    ui->shown.clear();
    logs.Clear();
    world.login.Queue("EnterTokenQueueReq", QueueRep<loginpb::EnterTokenQueueRep>(r.err, r.token, 4, r.waitSeconds));
    std::vector<std::string> calls;
    const auto callback = [&calls](int32_t sid, bool ready, int32_t seq, int32_t wait) {
      calls.push_back(std::to_string(sid) + (ready ? " ready " : " wait ") + std::to_string(seq) + " " +
                      std::to_string(wait));
    };
    const size_t answered = world.login.AnsweredCount();
    if (r.create) {
      GameAccount::ReqCreatePlayerLineUpToken(3, "player-1", "acc", 9, callback, nullptr);
    } else {
      GameAccount::ReqEnterGameLineUpToken(3, "player-1", "acc", 9, callback, nullptr);
    }
    // Some rows expect no callback, so the wait goes by the server's answers.
    SettleLogin(answered + 1);
    // An empty string in the row stands for no call at all, not for a call with empty text.
    EXPECT_EQ(calls, *r.callback ? std::vector<std::string>{r.callback} : std::vector<std::string>{});
    const auto& tokens = r.create ? GameAccount::allCreateNewPlayerLineUpTokens : GameAccount::allEnterGameLineUpTokens;
    if (r.stored == nullptr) {
      EXPECT_TRUE(tokens.empty());
    } else {
      ASSERT_EQ(tokens.size(), 1u);
      // The server id is both the key and part of the stored value, because later requests are
      // handed the value alone.
      EXPECT_EQ(tokens.at(9).serverId, 9);
      EXPECT_EQ(tokens.at(9).lineUpToken, r.stored);
    }
    EXPECT_EQ(ui->shown, *r.shown ? std::vector<std::string>{r.shown} : std::vector<std::string>{});
    // Only the second row, with its create token, error and waiting time together, makes the right
    // side true. In all the others the warning must be absent.
    EXPECT_EQ(NetTestSupport::Logged(logs, "Warning: ReqCreatePlayerLineUpToken  sid = 9 token came with err = "),
              r.create && r.err != 0 && *r.token);

    const auto req = LastLoginPost<loginpb::EnterTokenQueueReq>();
    ASSERT_NE(req, nullptr);
    EXPECT_EQ(req->queuetype(), r.create ? loginpb::QueueType_Create : loginpb::QueueType_Login);
    EXPECT_EQ(req->platformtype(), 3);
    EXPECT_EQ(req->platformuid(), "player-1");
    EXPECT_EQ(req->token(), "acc");
    EXPECT_EQ(req->sid(), 9);
  }
}

TEST_F(GameAccountLoginTest, LineUpStatusRepliesAreTakenAsTheCodeSays) {
  struct Row {
    const char* what;
    int32_t lineUpType;
    int32_t err;
    const char* token;
    const char* callback;
    int storedIn;  // 0 none, 1 enter, 2 create
  };
  // The replies all say position 6 and 20 seconds. Asking too soon turns both into -1, and a turn
  // that has come turns them into 0. With any other error the numbers are passed on as waiting,
  // and the token in that reply is not stored. Type 1 stores into the enter list, type 0 into the
  // create list.
  const Row rows[] = {
      {"asked too soon", 1, 100710040, "lt", "wait -1 -1", 0},
      {"other err", 1, 100710020, "lt", "wait 6 20", 0},
      {"turn to enter", 1, 0, "lt-e", "ready 0 0", 1},
      {"turn to create", 0, 0, "lt-c", "ready 0 0", 2},
      {"still waiting", 1, 0, "", "wait 6 20", 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    GameAccount::allCreateNewPlayerLineUpTokens.clear();
    GameAccount::allEnterGameLineUpTokens.clear();
    world.login.Queue("TokenQueueStatusReq", QueueRep<loginpb::TokenQueueStatusRep>(r.err, r.token, 6, 20));
    std::vector<std::string> calls;
    GameAccount::RequestLineUpStatus(3, "player-1", "lt-old", r.lineUpType, 9, [&](bool ready, int32_t seq, int32_t wait) {
      calls.push_back(std::string(ready ? "ready " : "wait ") + std::to_string(seq) + " " + std::to_string(wait));
    });
    ASSERT_TRUE(world.StepUntil([&] { return !calls.empty(); }));
    EXPECT_EQ(calls, std::vector<std::string>{r.callback});
    EXPECT_EQ(GameAccount::allEnterGameLineUpTokens.size(), r.storedIn == 1 ? 1u : 0u);
    EXPECT_EQ(GameAccount::allCreateNewPlayerLineUpTokens.size(), r.storedIn == 2 ? 1u : 0u);
    if (r.storedIn == 1) {
      EXPECT_EQ(GameAccount::allEnterGameLineUpTokens.at(9).lineUpToken, r.token);
    }
    const auto req = LastLoginPost<loginpb::TokenQueueStatusReq>();
    ASSERT_NE(req, nullptr);
    // The request must carry the token handed in by the caller, which differs from those in the
    // replies.
    EXPECT_EQ(req->token(), "lt-old");
    EXPECT_EQ(req->queuetype(), r.lineUpType);
  }
  // Leaving the line has no callback, so the server's answer count is the only sign that the
  // request arrived.
  const size_t answered = world.login.AnsweredCount();
  GameAccount::RequestLeaveLineUp(3, "player-1", "lt-old", 1, 9);
  SettleLogin(answered + 1);
  const auto leave = LastLoginPost<loginpb::LeaveTokenQueueReq>();
  ASSERT_NE(leave, nullptr);
  EXPECT_EQ(leave->sid(), 9);
  EXPECT_EQ(leave->queuetype(), loginpb::QueueType_Login);
}

TEST_F(GameAccountLoginTest, GameTokensSetTheStateAndARefusedNewPlayerTokenClearsIt) {
  auto created = std::make_shared<loginpb::GenerateNewUserTokenRep>();
  created->set_token("game-1");
  created->set_accountid(4242);
  world.login.Queue("GenerateNewUserTokenReq", created);
  int done = 0;
  std::vector<int32_t> refused;
  GameAccount::ReqCreateNewPlayerGameToken(3, "player-1", {9, "lt-c"}, [&] { ++done; },
                                           [&](int32_t code) { refused.push_back(code); }, nullptr);
  // Checked before any frame has run, so the id cannot come from the reply.
  EXPECT_EQ(GameAccount::ServerSID, 9) << "set before sending";
  ASSERT_TRUE(world.StepUntil([&] { return done > 0; }));
  EXPECT_EQ(GameAccount::gameToken, "game-1");
  EXPECT_EQ(GameAccount::AccountID, 4242);
  EXPECT_TRUE(GameAccount::IsNewPlayer);
  EXPECT_EQ(LastLoginPost<loginpb::GenerateNewUserTokenReq>()->token(), "lt-c");

  auto refusal = std::make_shared<loginpb::GenerateNewUserTokenRep>();
  refusal->set_err(loginpb::TokenQueue_QueryInCdTime);
  // The refusal carries a token too, so the check for null below shows that it was not taken.
  refusal->set_token("ignored");
  world.login.Queue("GenerateNewUserTokenReq", refusal);
  GameAccount::ReqCreateNewPlayerGameToken(3, "player-1", {9, "lt-c"}, [&] { ++done; },
                                           [&](int32_t code) { refused.push_back(code); }, nullptr);
  ASSERT_TRUE(world.StepUntil([&] { return !refused.empty(); }));
  EXPECT_EQ(refused, std::vector<int32_t>{loginpb::TokenQueue_QueryInCdTime});
  // The first call had left "game-1", 4242 and true. A refusal wipes all three, so no leftover
  // token can be used for the next step.
  EXPECT_EQ(GameAccount::gameToken, nullptr);
  EXPECT_EQ(GameAccount::AccountID, 0);
  EXPECT_FALSE(GameAccount::IsNewPlayer);

  auto login = std::make_shared<loginpb::GenerateLoginUserTokenRep>();
  login->set_token("game-2");
  world.login.Queue("GenerateLoginUserTokenReq", login);
  // One value the login has to change and one it has to leave alone, each set to something that
  // shows the difference.
  GameAccount::IsNewPlayer = true;
  GameAccount::AccountID = 77;
  GameAccount::ReqLoginTokenByAccount(3, "player-1", {5, "lt-e"}, [&] { ++done; }, nullptr, nullptr);
  // The first creation raised the counter to 1 and the refusal did not touch it, so 2 means this
  // login.
  ASSERT_TRUE(world.StepUntil([&] { return done > 1; }));
  EXPECT_EQ(GameAccount::gameToken, "game-2");
  EXPECT_EQ(GameAccount::ServerSID, 5);
  EXPECT_FALSE(GameAccount::IsNewPlayer);
  EXPECT_EQ(GameAccount::AccountID, 77) << "the login token leaves the account id";

  auto loginRefusal = std::make_shared<loginpb::GenerateLoginUserTokenRep>();
  loginRefusal->set_err(loginpb::ServerMaintainAccount_NoExist);
  world.login.Queue("GenerateLoginUserTokenReq", loginRefusal);
  GameAccount::ReqLoginTokenByAccount(3, "player-1", {6, "lt-e"}, [&] { ++done; },
                                      [&](int32_t code) { refused.push_back(code); }, nullptr);
  // The first entry is the refused creation's, so the second one belongs to this request.
  ASSERT_TRUE(world.StepUntil([&] { return refused.size() == 2; }));
  EXPECT_EQ(refused.back(), loginpb::ServerMaintainAccount_NoExist);
  // Unlike a refused creation, a refused login keeps the token of the one before. The server id
  // stays 5 and does not become 6, so here it is not set before sending as it is for a new player.
  EXPECT_EQ(GameAccount::gameToken, "game-2");
  EXPECT_EQ(GameAccount::ServerSID, 5);

  GameAccount::ClearAccount();
  EXPECT_EQ(GameAccount::gameToken, nullptr);
  EXPECT_EQ(GameAccount::AccountID, 0);
}

TEST_F(GameAccountLoginTest, WithoutALoginServerOrWhenItFailsTheErrorCallbacksRun) {
  struct Row {
    const char* what;
    bool listed;  // false: the directory list names no login server
  };
  for (const Row& r : {Row{"not listed", false}, Row{"refused", true}}) {
    SCOPED_TRACE(r.what);
    const auto refused = AccountTestWorld::Refused();
    // The list is parsed anew in each pass: first without any login server, then with an address
    // that refuses connections. The fixture's own login server is in neither, which is why its
    // post count must be 0 at the end.
    ServerData::Instance().ParseServerDirListStr(AccountTesting::ServerDirListJson(
        {world.DirEndpoint()}, r.listed ? std::vector<AccountTesting::DirectoryEndpoint>{refused}
                                        : std::vector<AccountTesting::DirectoryEndpoint>{}));
    logs.Clear();
    int errors = 0;
    const auto error = [&errors] { ++errors; };
    GameAccount::ReqCreatePlayerLineUpToken(1, "p", "t", 9, nullptr, error);
    GameAccount::ReqEnterGameLineUpToken(1, "p", "t", 9, nullptr, error);
    GameAccount::ReqCreateNewPlayerGameToken(1, "p", {9, "lt"}, nullptr, nullptr, error);
    GameAccount::ReqLoginTokenByAccount(1, "p", {9, "lt"}, nullptr, nullptr, error);
    GameAccount::RequestLoginUserToken(1, "p", {9, "lt"}, nullptr, nullptr, error);
    // This callback raises the same counter as the error callbacks. If the status request reported
    // anything, the count would go past the 5 that the requests above account for.
    GameAccount::RequestLineUpStatus(1, "p", "t", 1, 9, [&](bool, int32_t, int32_t) { ++errors; });
    GameAccount::RequestLeaveLineUp(1, "p", "t", 1, 9);
    GameAccount::RequestAddictionAuth("u");
    if (!r.listed) {
      // No frame has run since the calls, so with no server listed the error callbacks must run
      // inside the calls themselves.
      EXPECT_EQ(errors, 5) << "at once";
      for (const char* op : {"ReqCreatePlayerLineUpToken", "RequestLineUpStatus", "RequestLeaveLineUp",
                             "RequestAddictionAuth"})
        EXPECT_TRUE(NetTestSupport::Logged(logs, std::string(op) + "  no login server in the directory list")) << op;
    } else {
      ASSERT_TRUE(world.StepUntil([&] { return errors == 5; }));
      // Five errors end the wait; the extra frames would bring out a sixth, from the status
      // request.
      world.Step(10);
      EXPECT_EQ(errors, 5) << "the status request reports nothing";
    }
    EXPECT_EQ(world.login.PostCount(), 0u);
  }
}

TEST_F(GameAccountLoginTest, AWholeLoginWritesNoTokenToTheLog) {
  world.sdk->channelType = 2;
  world.sdk->needRealUser = true;
  // Token and waiting time come together here. The enter queue then stores the token and still
  // reports waiting, so the status request below has one to send.
  world.login.Queue("EnterTokenQueueReq", QueueRep<loginpb::EnterTokenQueueRep>(0, "line-TOKEN-1", 0, 30));
  world.login.Queue("TokenQueueStatusReq", QueueRep<loginpb::TokenQueueStatusRep>(0, "line-TOKEN-2", 0, 0));
  auto game = std::make_shared<loginpb::GenerateLoginUserTokenRep>();
  game->set_token("game-TOKEN-3");
  world.login.Queue("GenerateLoginUserTokenReq", game);
  // The replies queued above cover three of the four requests expected below. The real-name record
  // has none queued and gets its answer from here.
  world.login.SetResponder([](const google::protobuf::Message&) { return std::make_shared<loginpb::AddictionAuthRep>(); });

  ASSERT_EQ(Login(2, LoginRep({{3, 77, 7, "hero"}})), dirpb::NoError);
  ASSERT_TRUE(GameAccount::SetServerExistActor(3));
  bool waiting = false;
  GameAccount::ReqEnterGameLineUpToken(2, "player-1", GameAccount::accountToken.str(), 3,
                                       [&](int32_t, bool ready, int32_t, int32_t) { waiting = !ready; }, nullptr);
  ASSERT_TRUE(world.StepUntil([&] { return waiting; }));
  bool ready = false;
  // Each step uses what the one before has stored: the line-up reply's token is sent here, and the
  // list is read again for the game token once the turn has come. Running the steps in another
  // order would make at(3) throw.
  GameAccount::RequestLineUpStatus(2, "player-1", GameAccount::allEnterGameLineUpTokens.at(3).lineUpToken, 1, 3,
                                   [&](bool r, int32_t, int32_t) { ready = r; });
  ASSERT_TRUE(world.StepUntil([&] { return ready; }));
  bool token = false;
  GameAccount::ReqLoginTokenByAccount(2, "player-1", GameAccount::allEnterGameLineUpTokens.at(3), [&] { token = true; },
                                      nullptr, nullptr);
  ASSERT_TRUE(world.StepUntil([&] { return token; }));
  EXPECT_EQ(GameAccount::gameToken, "game-TOKEN-3");
  // Leaves time for late replies and their log lines, so that the search below covers them too.
  world.Step(5);

  // These two lines show that the capture saw the login. Without them an empty log would pass the
  // search for tokens.
  EXPECT_TRUE(NetTestSupport::Logged(logs, "ReqLogin  channelType = 2 accountNameStr = player-1"));
  EXPECT_TRUE(NetTestSupport::Logged(logs, "ReqLogin  sid = 3 account = 77"));
  EXPECT_FALSE(NetTestSupport::Logged(logs, "TOKEN"));
  EXPECT_EQ(world.login.PostCount(), 4u) << "the real-name record, the line-up, its status and the token";
}

}  // namespace

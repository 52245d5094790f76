// The account's script surface: scripts read the login state and the
// directory's lookups, set fields, and hand records and views back.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "account/account_lua_types.h"
#include "account/game_account.h"
#include "account/server_data.h"
#include "account/testing/loopback_directory_server.h"
#include "net/net_lua_types.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_type_registry.h"
#include "protocol/dirpb/directory.pb.h"

namespace {

// The Lua state is new for each test, but GameAccount and ServerData are class-wide, so they are
// reset on both sides of a test to keep one test's logins out of the next.
class AccountLuaTypesTest : public ::testing::Test {
 protected:
  AccountLuaTypesTest() : mState([](const std::string&) { return std::nullopt; }) {
    Reset();
    Platform::Lua::LuaTypeRegistry registry;
    RegisterNetLuaTypes(registry);
    RegisterAccountLuaTypes(registry);
    registry.RegisterAll(mState.State());
  }
  // A destructor's body runs before the members are destroyed, so a script callback dropped by
  // this reset is released while mState still exists.
  ~AccountLuaTypesTest() override { Reset(); }

  static void Reset() {
    GameAccount::ResetForTests();
    DataCenter::ServerData::Destroy();
  }
  // Turns an expression into a chunk that returns it and gives the first result as text, so
  // numbers, booleans and strings can share one table of expected strings.
  std::string Eval(const std::string& expression) {
    return mState.ToText(mState.DoString("return " + expression, "account").at(0));
  }

  Platform::Lua::AppLuaState mState;
};

TEST_F(AccountLuaTypesTest, ScriptsReachTheLoginStateAndTheDirectory) {
  auto account = std::make_shared<dirpb::AccountInfo>();
  account->mutable_userinfo()->set_sid(3);
  account->mutable_userinfo()->set_playerid(77);
  account->mutable_userinfo()->set_username("hero");
  GameAccount::allAccountUsers[3] = account;
  GameAccount::allEnterGameLineUpTokens[3] = {3, "lt"};
  // Servers 3 and 5 are both in class 1, with 5 listed last; the rows below rely on that order.
  ASSERT_TRUE(DataCenter::ServerData::Instance().ParseServerListStr(
      AccountTesting::ServerListJson({{3, 1, "three", "First", "h", 1}, {5, 1, "five", "First", "h", 1}})));

  // Server 4 has no account, so its player id reads 0 and its user name nil. Server 9 is not in
  // the list: its name is "Null" and its default falls to 5, which is also the first entry of
  // group 1. Script lists count from 1.
  const struct {
    const char* expression;
    const char* expected;
  } rows[] = {
      {"Game.DataCenter.GameAccount.GetPlayerIdInServer(3)", "77"},
      {"Game.DataCenter.GameAccount.GetPlayerIdInServer(4)", "0"},
      {"Game.DataCenter.GameAccount.GetUserNameInServer(4) == nil", "true"},
      {"Game.DataCenter.GameAccount.GetUserInfoInServer(3).userName", "hero"},
      {"Game.DataCenter.GameAccount.allAccountUsers[3].userInfo.playerId", "77"},
      {"Game.DataCenter.GameAccount.allEnterGameLineUpTokens[3].lineUpToken", "lt"},
      {"Game.DataCenter.ServerData.Instance:GetServerName(3)", "three"},
      {"Game.DataCenter.ServerData.Instance:GetServerName(9)", "Null"},
      {"Game.DataCenter.ServerData.Instance.allGroupServers[1][1]", "5"},
      {"Game.DataCenter.ServerData.Instance:GetDefaultServerInfo(9).sid", "5"},
      {"Game.DataCenter.ServerData.Instance:ServerIsOpen(3)", "false"},
      {"Game.DataCenter.GameAccount.HadUnRead", "false"},
      {"Game.DataCenter.GameAccount.gameToken == nil", "true"},
  };
  for (const auto& r : rows) EXPECT_EQ(Eval(r.expression), r.expected) << r.expression;

  mState.DoString(
      "local G = Game.DataCenter.GameAccount\n"
      "G.SessionID = 'sess'\n"
      "G.GameNoticeCommonTitle = 'news'\n"
      "assert(G.SetServerExistActor(3))\n"
      "local n = gamepb.AnnounceInfo.New()\n"
      "n.id = 12\n"
      "G.AddGameNotice(n)\n"
      "Game.DataCenter.ServerData.Instance.allGroupServers = {[2] = {8, 6}}\n",
      "account");
  EXPECT_EQ(GameAccount::SessionID, "sess");
  EXPECT_EQ(GameAccount::GameNoticeCommonTitle, "news");
  // The script does not assign PlayerID; 77 is the id stored for server 3 above, taken over by
  // SetServerExistActor(3).
  EXPECT_EQ(GameAccount::PlayerID, 77);
  ASSERT_EQ(GameAccount::AllGameNotices.size(), 1u);
  EXPECT_EQ(GameAccount::AllGameNotices[0]->id, 12);
  EXPECT_EQ(Eval("Game.DataCenter.GameAccount.AllGameNotices[1].id"), "12");
  EXPECT_EQ(Eval("Game.DataCenter.GameAccount.UnReadGameNoticeIds[1]"), "12");
  // The order 8, 6 is kept as the script wrote it. Assigning the table replaces the whole map, so
  // group 1 from the parsed list is gone and its lookup gives null.
  EXPECT_EQ(*DataCenter::ServerData::Instance().GetGroupServers(2), (std::vector<int32_t>{8, 6}));
  EXPECT_EQ(DataCenter::ServerData::Instance().GetGroupServers(1), nullptr);
}

TEST_F(AccountLuaTypesTest, ScriptsResolveAServerAndHoldTheEntryListener) {
  auto address = std::make_shared<DataCenter::ClientServerAddress>();
  address->gameAddress = {"10.0.0.7", 4100};
  // With the address of server 7 already present, SetGameIP can resolve it without a directory
  // request. The callback has to run before DoString returns, since no frame is stepped before
  // Resolved is read.
  DataCenter::ServerData::Instance().allServerAddress[7] = address;
  mState.DoString(
      "local G = Game.DataCenter.GameAccount\n"
      "G.SetGameIP(7, function() Resolved = G.serverAddress.gameAddress.port end)\n"
      "G.AddListener(function() Failed = true end)\n",
      "account");
  EXPECT_EQ(Eval("Resolved"), "4100");
  EXPECT_EQ(GameAccount::ServerID, 7);
  // Stops the test here if no listener was stored, as the next line calls the handler directly.
  ASSERT_TRUE(GameAccount::OnEnterGameFailedHandler != nullptr);
  // Called from C++, the handler runs the Lua closure, which sets the global that Eval reads next.
  GameAccount::OnEnterGameFailedHandler();
  EXPECT_EQ(Eval("Failed"), "true");
  mState.DoString("Game.DataCenter.GameAccount.RemoveListener()", "account");
  EXPECT_TRUE(GameAccount::OnEnterGameFailedHandler == nullptr);
}

}  // namespace

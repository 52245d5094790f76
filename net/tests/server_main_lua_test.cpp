// The connection facade as scripts see it, over a loopback game server:
// a script send whose reply arrives by name, a persistent script catch,
// release by function, the ping that keeps no handler, NetError from
// scripts; the login form's script told about automatic login; and the
// connection helper's script hooks called by its routes.

#include <atomic>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "frame/coroutine_mgr.h"
#include "frame/frame_components.h"
#include "frame/lua_env_manager.h"
#include "frame/lua_script.h"
#include "frame/ports/lua_asset_loader.h"
#include "frame/ports/net_neighbour_port.h"
#include "game_utils/loom.h"
#include "net/engine_network.h"
#include "net/net_error.h"
#include "net/net_helper.h"
#include "net/net_lua_types.h"
#include "net/server_main.h"
#include "net/testing/loopback_game_server.h"
#include "net/tests/support/facade_test_world.h"
#include "platform/engine/runtime.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/lua_type_registry.h"
#include "platform/tests/support/lua_hear.h"
#include "protocol/gamepb/activity_gm_announce.pb.h"
#include "protocol/gamepb/user_enter_game.pb.h"

namespace {

using NetTesting::LoopbackGameServer;

// Runs Lua chunks against the connection facade and compares what the scripts recorded with what
// the C++ side holds. The fixture binds the network types into a Lua state beside a
// FacadeTestWorld; Run changes that state and Eval reads it back as text. Replies and pushes start
// on the loopback server and reach the scripts on stepped frames, so checks that depend on them
// wait with StepUntil. Results are kept in Lua globals, which carry them from one chunk to the
// next. The login form test reads its result from a LuaEnvManager of its own instead.
constexpr float kFacadeLuaFrame = FacadeTestWorld::kFrame;

class ServerMainLuaTest : public ::testing::Test {
 protected:
  ServerMainLuaTest() {
    Platform::Lua::LuaTypeRegistry registry;
    RegisterNetLuaTypes(registry);
    registry.RegisterAll(state.State());
  }

  // Puts "return " in front, so it takes an expression and not a statement, and keeps only the
  // first result. Compare with text: Eval("#Log") gives "1" for one entry, and a missing global
  // gives "nil".
  std::string Eval(const std::string& expression) {
    return state.ToText(state.DoString("return " + expression, "facade").at(0));
  }
  void Run(const std::string& chunk) { state.DoString(chunk, "facade"); }
  bool StepUntil(const std::function<bool()>& done) { return world.StepUntil(done); }

  // Must stay the first member: the initializers of loopback, server and runtime read from it, and
  // members are built in the order they are declared.
  FacadeTestWorld world;
  LoopbackGameServer& loopback = world.loopback;
  ServerMain* server = world.server;
  Platform::Engine::Runtime* runtime = world.runtime.get();
  Platform::Lua::AppLuaState state{[](const std::string&) { return std::optional<std::string>(); }};
};

TEST_F(ServerMainLuaTest, ScriptsSendCatchAndReleaseByNameAndByFunction) {
  gamepb::AdminCmdRep answer;
  answer.set_success(true);
  answer.set_errstr("Succes");
  loopback.OnRequest(LoopbackGameServer::IdOf(gamepb::AdminCmdReq()), answer);
  std::atomic<bool> connected{false};  // answered on the reader thread
  server->NewGameClient("127.0.0.1", loopback.Port(), [&](bool ok, int) { connected = ok; });
  // Both conditions matter: the callback's answer comes from another thread, and a request sent
  // without a connection is dropped.
  ASSERT_TRUE(StepUntil([&] { return connected && ServerMain::Connecting(); }));

  // OnToken and Entry are globals because later chunks release by that same function value and by
  // that entry. An inline function, like the one for KickPlayerS2C, could not be named again.
  Run(R"(
Log = {}
local req = gamepb.AdminCmdReq()
req.cmd = 'setPF 1'
ServerMain.SendByLua(req, 'gamepb.AdminCmdRep', function(rep)
  Log[#Log + 1] = 'reply ' .. rep.errStr .. ' ' .. tostring(rep.success)
  return true
end)
function OnToken(m) Log[#Log + 1] = 'token ' .. m.token; return false end
Entry = ServerMain.CatchByLua('gamepb.TokenUpdateS2C', OnToken)
ServerMain.CatchByLua('gamepb.KickPlayerS2C', function(m) Log[#Log + 1] = 'kick'; return false end)
Unknown = ServerMain.CatchByLua('gamepb.NoSuchS2C', OnToken)
)");
  EXPECT_EQ(Eval("Entry.IsCatch and Entry.type"), "gamepb.TokenUpdateS2C");
  EXPECT_EQ(Eval("Unknown"), "nil") << "an unknown name registers nothing";
  ASSERT_TRUE(StepUntil([&] { return Eval("#Log") == "1"; }));
  EXPECT_EQ(Eval("Log[1]"), "reply Succes true");
  ASSERT_TRUE(loopback.WaitReceivedType("gamepb.AdminCmdReq"));
  gamepb::AdminCmdReq sent;
  // Takes the body of the last frame received, so this holds only while the script has sent
  // nothing after its request.
  ASSERT_TRUE(sent.ParseFromString(loopback.Received().back().body));
  EXPECT_EQ(sent.cmd(), "setPF 1");

  // The catch stays for every push of its type.
  gamepb::TokenUpdateS2C token;
  for (const char* t : {"a", "b"}) {
    token.set_token(t);
    ASSERT_TRUE(loopback.Push(token));
  }
  // One reply and two pushes make three entries; a handler dropped after its first call would
  // leave the log at two.
  ASSERT_TRUE(StepUntil([&] { return Eval("#Log") == "3"; }));
  EXPECT_EQ(Eval("Log[2] .. ',' .. Log[3]"), "token a,token b");

  // Released by its function (another function of the type stays), then
  // the entry form, which is gone already.
  Run("ServerMain.CatchByLua('gamepb.TokenUpdateS2C', function(m) Log[#Log + 1] = 'other'; return "
      "false end)");
  // The three are OnToken, the kick catch and the new function. The answered send no longer
  // counts, though a pending one would.
  ASSERT_EQ(server->Game().CallCount(), 3u);
  // Type and function must both match, so the count falls by one: the kick catch and the other
  // token function remain.
  Run("ServerMain.ReleaseByLua('gamepb.TokenUpdateS2C', OnToken)");
  EXPECT_EQ(server->Game().CallCount(), 2u);
  Run("ServerMain.ReleaseByLua(Entry)");
  EXPECT_EQ(server->Game().CallCount(), 2u);
  token.set_token("c");
  ASSERT_TRUE(loopback.Push(token));
  ASSERT_TRUE(StepUntil([&] { return Eval("#Log") == "4"; }));
  // If OnToken were still registered and ran first, this entry would read "token c".
  EXPECT_EQ(Eval("Log[4]"), "other");

  // A script ping keeps no reply handler; the ping callback is stored once.
  Run("ServerMain.SendPing(gamepb.PingReq()); ServerMain.RegistPing(OnToken)");
  ASSERT_TRUE(loopback.WaitReceivedType("gamepb.PingReq"));
  EXPECT_EQ(server->Game().RepCallbackCount(), 0u);
  EXPECT_TRUE(static_cast<bool>(server->Game().PingCallback));
  EXPECT_EQ(Eval("ServerMain.ClientBlock"), "false");
}

// The connect failure text is reported as code 1, giving A1B1: registering A twice does not make
// it run twice. With B removed, code 2 reaches A alone and adds A2.
TEST_F(ServerMainLuaTest, ScriptsRegisterNetErrorCallbacksByFunction) {
  NetError::Instance().Clear();
  Run(R"(
Heard = ''
function A(code) Heard = Heard .. 'A' .. code end
function B(code) Heard = Heard .. 'B' .. code end
NetError.Regist(A); NetError.Regist(B); NetError.Regist(A)
NetError.ShowError('x: Cannot connect to destination host')
NetError.UnRegist(B)
NetError.ShowError(2)
)");
  EXPECT_EQ(Eval("Heard"), "A1B1A2");
  // The callbacks are functions of this test's Lua state, which ends with the fixture, while the
  // NetError instance lives on.
  NetError::Instance().Clear();
}

// A login form's script, served from memory.
class FacadeLuaFormLoader final : public ILuaAssetLoader {
 public:
  // Matches on the ending alone, so whatever folder stands before LoginForm does not matter.
  bool IsExist(std::string_view path) override { return path.ends_with("LoginForm"); }
  std::optional<std::string> LoadText(std::string_view path) override {
    if (!IsExist(path)) return std::nullopt;
    // Writes through _G so that the test can read FormLog from outside the form. Each call appends
    // without a separator, hence "refresh truerefresh false" after two openings.
    return std::string(
        "function Refresh() _G.FormLog = (_G.FormLog or '') .. 'refresh ' .. tostring(AutoLogin) "
        "end");
  }
  void Destroy() override {}
};

// Calls back inside ShowForm with the one form it was given, whatever name is asked for, so both
// returns to login reach the same script. It does not own the form, which must outlive its use
// here.
class FacadeLuaFormPort final : public INetNeighbourPort {
 public:
  explicit FacadeLuaFormPort(LuaScript* form) : mForm(form) {}
  void ShowForm(const std::string&, bool, std::function<void(LuaScript*)> callback) override {
    callback(mForm);
  }

 private:
  LuaScript* mForm;
};

TEST_F(ServerMainLuaTest, TheOpenedLoginFormHearsWhetherToLogInByItself) {
  LuaEnvManager manager(std::make_unique<FacadeLuaFormLoader>());
  LuaScript::SetLuaEnvManager(&manager);
  auto formObject = runtime->CreateObject("UI_LoginPanelNew");
  LuaScript* form = LuaScript::BindingLuaScript(*formObject, "UI/LoginForm");
  NetNeighbourPort::Install(std::make_shared<FacadeLuaFormPort>(form));
  NetHelper::Instance().BackToLoginAndAutoLogin(nullptr);
  // Eight frames are 0.25 s, time for the first return to login to refresh the form before the
  // second one starts.
  for (int i = 0; i < 8; ++i) runtime->Step(kFacadeLuaFrame);
  NetHelper::Instance().BackToLogin();
  for (int i = 0; i < 8; ++i) runtime->Step(kFacadeLuaFrame);
  // Read through the manager's environment, because the fixture's Eval looks into a different Lua
  // state.
  EXPECT_EQ(manager.LuaEnv().ToText(manager.DoString("return FormLog").at(0)),
            "refresh truerefresh false");
  // The port points to a form, and the static setting to a manager, that are both local to this
  // test; neither may stay installed after it.
  NetNeighbourPort::Reset();
  LuaScript::SetLuaEnvManager(nullptr);
}

TEST_F(ServerMainLuaTest, TheHelpersRoutesCallTheScriptsHooks) {
  Run(Platform::Lua::Testing::kLuaHearScript);
  struct Row {
    // Serves only as the trace label; the chunk in install is what sets the handler.
    const char* hook;
    const char* install;
    NetStateEnum state;  // what the connection reports
    const char* heard;
    NetHelper::NetState after;
  };
  const Row rows[] = {
      {"ToReConnectHandler: a lost connection, once the connection is closed and blocked",
       "NetHelper.ToReConnectHandler = function() Hear('reconnect', tostring(ServerMain.ClientBlock), "
       "tostring(NetHelper.netState == NetHelper.NetState.ReConnect)) return true end",
       NetStateEnum::CONNECT_LOST, "reconnect true true", NetHelper::NetState::ReConnect},
      {"ToBackLoginHandler: a stopped connection, at the start of the return to login",
       "NetHelper.ToBackLoginHandler = function() Hear('back', tostring(NetHelper.isToLoginView)) end",
       NetStateEnum::CONNECT_STOP, "back false", NetHelper::NetState::Block},
  };
  NetHelper& helper = NetHelper::Instance();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.hook);
    Run(row.install);
    // Brings each row to the same start: the first row's hook runs with ClientBlock true and the
    // state at ReConnect, which would otherwise carry over into the second.
    ServerMain::ClientBlock = false;
    helper.ToSuccess();
    helper.InvokeNetStateChanged(row.state);
    EXPECT_TRUE(StepUntil([&] { return Eval("#heard") != "0"; }));
    // Joins all the entries, so a hook called twice would show as "back false | back false" and
    // fail.
    EXPECT_EQ(Eval("table.concat(heard, ' | ')"), row.heard);
    EXPECT_EQ(helper.netState.load(), row.after);
    Run("heard = {}");
  }
}

TEST_F(ServerMainLuaTest, TheConnectionNoticesReachTheScriptsDelegatesOnTheFrameInTheirOrder) {
  // select('#', ...) counts the arguments passed, so "connected 0" also proves that the delegate
  // is called with none.
  Run(R"(
Notices = {}
Engine.Network.OnConnected = function(...) Notices[#Notices + 1] = 'connected ' .. select('#', ...) end
Engine.Network.OnDisconnected = function() Notices[#Notices + 1] = 'disconnected' end
Engine.Network.OnConnectFailed = function() Notices[#Notices + 1] = 'failed' end
)");
  struct Row {
    const char* notice;
    // Returns void, as ASSERT_TRUE requires. A failed assertion leaves only this function, and the
    // test goes on to the wait below.
    std::function<void()> drive;  // the game connection's native path
    const char* expected;         // the scripts' record once the frame has run
  };
  // The order of the rows matters: the second ends the connection that the first opened, and each
  // expected text holds the whole record so far, which shows repeated or misplaced notices too.
  const std::vector<Row> rows = {
      {"OnConnected", [&] { server->NewGameClient("127.0.0.1", loopback.Port(), [](bool, int) {}); },
       "connected 0"},
      // The client hears its connect before the server's accept may have run.
      {"OnDisconnected", [&] { ASSERT_TRUE(loopback.WaitConnections(1) && loopback.Fin()); },
       "connected 0,disconnected"},
      {"OnConnectFailed",
       [&] { server->NewGameClient("127.0.0.1", LoopbackGameServer::RefusedPort(), [](bool, int) {}); },
       "connected 0,disconnected,failed"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.notice);
    row.drive();
    EXPECT_TRUE(StepUntil([&] { return Eval("table.concat(Notices, ',')") == row.expected; }))
        << Eval("table.concat(Notices, ',')");
  }
  // Nothing is called off the frame: a notice waits for ServerMain's update.
  ::Engine::Network::Post(::Engine::Network::Notice::ConnectFailed);
  // No frame runs between Post and these two checks, so the notice is still queued and the count
  // is still the three from the rows.
  EXPECT_EQ(::Engine::Network::Queued(), 1u);
  EXPECT_EQ(Eval("#Notices"), "3");
  runtime->Step(kFacadeLuaFrame);
  EXPECT_EQ(Eval("#Notices"), "4");
  // Nil restores the default: nothing is queued or called.
  Run("Engine.Network.OnConnected = nil; Engine.Network.OnDisconnected = nil; Engine.Network.OnConnectFailed = nil");
  ::Engine::Network::Post(::Engine::Network::Notice::Connected);
  // Checked without a step: with no delegate set, Post itself leaves the queue empty.
  EXPECT_EQ(::Engine::Network::Queued(), 0u);
}

}  // namespace

/*
 * Takes an account through the whole login against a directory and game server, either run in this
 * process or outside it, and records each step with its frame number. Each request sets a shared
 * flag from its callback while the road steps the engine until the flag changes, so asynchronous
 * answers read as one straight sequence. The order is fixed: directory and server lists, account
 * login, server choice, line-up token, game token, connection, entry, data load. LoginRoad::Scope
 * holds the process-wide changes and undoes them at the end, and Finish then counts tokens in the
 * captured log.
 */
#include "app/start/login_road.h"
#include "app/start/login_road_servers.h"

#include <fmt/format.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "account/account_components.h"
#include "account/account_port_adapter.h"
#include "account/ports/chat_login_port.h"
#include "account/ports/player_mails_port.h"
#include "account/data_main.h"
#include "account/data_main_port_adapter.h"
#include "account/game_account.h"
#include "account/server_data.h"
#include "account/testing/loopback_directory_server.h"
#include "frame/coroutine_mgr.h"
#include "frame/frame_components.h"
#include "frame/game_all_to_oneself_manager.h"
#include "frame/game_app.h"
#include "frame/game_event_manager.h"
#include "frame/game_setting.h"
#include "frame/ports/account_port.h"
#include "frame/ports/chat_port.h"
#include "frame/ports/data_main_port.h"
#include "frame/ports/net_neighbour_port.h"
#include "game_utils/fun.h"
#include "game_utils/loom.h"
#include "game_utils/time_helper.h"
#include "chat/client/chat_client_ports.h"
#include "chat/mail/player_mails_port_impl.h"
#include "chat/mail/write_mail_panel.h"
#include "ui/ports/ui_screen_ports.h"
#include "im/core/im_sdk_center.h"
#include "net/server_main.h"
#include "net/server_main_http.h"
#include "net/testing/loopback_game_server.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "protocol/dirpb/directory.pb.h"
#include "protocol/gamepb/user_enter_game.pb.h"
#include "protocol/loginpb/login_queue.pb.h"

namespace tolvane {
namespace Engine = Platform::Engine;

namespace {

// A power of two is exact in binary, so frame times add up without rounding: 32 frames make
// exactly one second.
constexpr float kRoadFrame = 1.0f / 32;
constexpr const char* kRoadCountry = LoginRoadDemo::kCountry;
// The demo's secrets: they must never reach a log line.
constexpr const char* kRoadDirToken = LoginRoadDemo::kDirToken;
constexpr const char* kRoadLineUpToken = LoginRoadDemo::kLineUpToken;
constexpr const char* kRoadGameToken = LoginRoadDemo::kGameToken;
constexpr const char* kRoadPushedToken = LoginRoadDemo::kPushedToken;
// Given to the in-process game server as the player's id when the account has none on the chosen
// server yet.
constexpr int64_t kRoadNewPlayerId = LoginRoadDemo::kNewPlayerId;
// The demo server's clock runs one hour ahead of this device.
constexpr int64_t kRoadServerAheadMs = 3'600'000;
// The script layer's data parts that the load waits for, one per frame.
constexpr int32_t kRoadScriptParts = 4;

}  // namespace

namespace {

// Records lines and waits for answers. The frame bound counts from this object's construction, not
// from each wait, so all the waits in Enter share one budget: if the directory list takes 10
// frames, 10 fewer are left for everything after it. It keeps references only, so the runtime and
// the result must outlive it.
class RoadRun {
 public:
  RoadRun(Engine::Runtime& runtime, LoginRoadResult& result) : mRuntime(runtime), mResult(result) {}

  void Line(std::string step, std::string text) {
    mResult.lines.push_back({mRuntime.FrameCount(), std::move(step), std::move(text)});
  }
  // Steps frames until `done`; throws naming `step` past the bound.
  void Await(const char* step, const std::function<bool()>& done) {
    // The condition is tested before the bound, so a step that is already met costs no frame and
    // an answer brought by the last allowed frame still counts.
    while (!done()) {
      if (mRuntime.FrameCount() - mStart > kMaxLoginFrames)
        throw std::runtime_error(fmt::format("login road: {} did not come within {} frames", step, kMaxLoginFrames));
      // Tested before each step: a stopped engine ends the wait at once with the step's name,
      // instead of running on to the frame bound.
      if (!mRuntime.IsPlaying()) throw std::runtime_error(fmt::format("login road: the engine stopped during {}", step));
      mRuntime.Step(kRoadFrame);
      // The servers and the socket answer on their own threads.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  // Awaits a callback that hands over a flag.
  void Expect(const char* step, const std::shared_ptr<int>& outcome) {
    // The flag's contract is 0 for no answer yet, above 0 for success and below 0 for failure. Any
    // positive value passes, which lets the line-up use 2 for \"wait in line\" without failing
    // here.
    Await(step, [&] { return *outcome != 0; });
    if (*outcome < 0) throw std::runtime_error(fmt::format("login road: {} failed", step));
  }

 private:
  Engine::Runtime& mRuntime;
  LoginRoadResult& mResult;
  int64_t mStart = mRuntime.FrameCount();
};

// Shared, because the callbacks keep a copy: an answer that comes after a wait has thrown still
// writes to a live integer.
std::shared_ptr<int> RoadFlag() { return std::make_shared<int>(0); }

// Fills in what the scene lacks, so the road works both in a bare scene and in one that already
// has these components. The CoroutineMgr is the one thing that must exist beforehand, since its
// scene object receives the others.
void RoadEnsureComponents(Engine::Runtime& runtime) {
  CoroutineMgr* routines = CoroutineMgr::Instance();
  if (routines == nullptr) throw std::runtime_error("login road: the scene has no CoroutineMgr");
  Engine::SceneObject& root = routines->GetSceneObject();
  // Types are looked up by name first, so one that the host has already registered is not
  // registered again. This comes before the components are added below.
  if (runtime.Registry().Find("ServerMain") == nullptr) ServerMain::RegisterType(runtime.Registry());
  if (runtime.Registry().Find("DataMain") == nullptr) RegisterAccountComponents(runtime.Registry());
  if (GameEventManager::Instance() == nullptr) root.AddComponent("GameEventManager");
  if (ServerMain::Instance() == nullptr) root.AddComponent<ServerMain>();
  if (DataMain::Instance == nullptr) root.AddComponent("DataMain");
  // Checked again after adding, so a component that did not come up fails here with a clear
  // message and not at the first request.
  if (ServerMain::Instance() == nullptr || DataMain::Instance == nullptr)
    throw std::runtime_error("login road: ServerMain or DataMain could not be added");
  // Let the new components start.
  runtime.Step(kRoadFrame);
}

}  // namespace

// Making one takes the snapshot: the member initialisers read the installed ports. It holds
// shares, so the earlier ports stay alive while others stand in their place.
struct GameAccountPorts::Saved {
  std::shared_ptr<IAccountPort> account = AccountPort::Get();
  std::shared_ptr<IDataMainPort> dataMain = DataMainPort::Get();
  std::shared_ptr<INetNeighbourPort> neighbour = NetNeighbourPort::Get();
  std::shared_ptr<IChatPort> chat = ChatPort::Get();
  std::shared_ptr<IChatLoginPort> chatLogin = ChatLoginPort::Get();
  std::shared_ptr<IPlayerMailsPort> mails = PlayerMailsPort::Get();
  std::shared_ptr<IUIWriteMailPort> writeMail = UIWriteMailPort::Get();
};

// The snapshot is taken in the initialiser list, before the body installs anything; taken later it
// would save the new ports and the destructor would put those back.
GameAccountPorts::GameAccountPorts() : mSaved(std::make_unique<Saved>()) {
  AccountPort::Install(MakeGameAccountPort());
  DataMainPort::Install(MakeDataMainPort());
  // The neighbour port gets the chat centre's leave call as a callback.
  NetNeighbourPort::Install(MakeAccountNetNeighbourPort([] { IMSDKCenter::Outer(); }));
  MakeChatClientPorts();
  PlayerMailsPort::Install(MakePlayerMailsPort());
  InstallWriteMailPort();
}

// Puts back exactly what the snapshot held, so a port that was empty before is empty again.
GameAccountPorts::~GameAccountPorts() {
  AccountPort::Install(mSaved->account);
  DataMainPort::Install(mSaved->dataMain);
  NetNeighbourPort::Install(mSaved->neighbour);
  ChatPort::Install(mSaved->chat);
  ChatLoginPort::Install(mSaved->chatLogin);
  PlayerMailsPort::Install(mSaved->mails);
  UIWriteMailPort::Install(mSaved->writeMail);
}

// What the road changes of the process, put back as it found them when
// it ends: the account's ports to the frame, the player data's mail and
// chat ports, the login state, the server clock, the pop-up queue and
// the log's notice level.
class LoginRoad::Scope {
 public:
  // The notice level is read in the initialiser list, before the body raises it, so the destructor
  // and EndLoginLines can return to the level that was found.
  Scope() : mNotice(Fun::NoticeLv.load()) {
    // Leftover login state and server data go before the ports are installed, so the road starts
    // from an empty account.
    GameAccount::ResetForTests();
    DataCenter::ServerData::Destroy();
    // Created here and not in the initialiser list, so it follows the two resets above; being
    // optional, it can also be dropped midway through the destructor.
    mPorts.emplace();
    Fun::NoticeLv = 1;  // every login line reaches the log, to be checked
  }
  ~Scope() {
    // Enter sets these two hooks for the data load; cleared here, they no longer answer for a
    // later load.
    DataMain::FuncLuaDataTotalLoadCount = nullptr;
    DataMain::FuncLuaDataLoadProgress = nullptr;
    Fun::NoticeLv = mNotice;
    // The connection closes while the road's own ports are still installed; only after that do the
    // earlier ports come back and the account state go.
    ServerMain::CloseNet();
    mPorts.reset();
    DataCenter::ServerData::Destroy();
    GameAccount::ResetForTests();
    // The game is left with the road: the clock the entry set and the
    // pop-ups the entered game queued (the server's level-ups) go.
    TimeHelper::ClearServerTime();
    GameAllToOneselfManager::Instance()->Stop();
  }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

  // Once in the game, the game's lines go at the notice level the road
  // found, as on a player's device; the road's own lines were the ones to
  // check for tokens.
  void EndLoginLines() { Fun::NoticeLv = mNotice; }

  // Declared first, so it is built before the constructor's body runs and destroyed after the
  // destructor's: the lines of set-up and teardown fall within its lifetime too.
  Engine::LogCapture logs;

 private:
  int32_t mNotice;
  std::optional<GameAccountPorts> mPorts;
};

LoginRoad::LoginRoad(Engine::Runtime& runtime, LoginRoadOptions options)
    : mRuntime(runtime), mOptions(std::move(options)) {
  // Comes before the scope, so the frame that starts newly added components runs with the ports
  // and notice level the host had.
  RoadEnsureComponents(runtime);
  const std::string version = GameApp::Instance() != nullptr ? GameApp::Instance()->MainGameAppVersion : std::string();
  // Port 0 asks for servers inside this process; any other port names an outside directory, and
  // mServers then stays null.
  if (mOptions.directoryPort == 0) mServers = std::make_unique<LoginRoadServers>(version, mOptions);
  mScope = std::make_unique<Scope>();
}

LoginRoad::~LoginRoad() {
  // The connection closes before its server goes.
  mScope.reset();
  mServers.reset();
}

// Null when the directory is outside this process, so callers have to test it before they script
// or push anything.
NetTesting::LoopbackGameServer* LoginRoad::Game() const noexcept { return mServers != nullptr ? mServers->game : nullptr; }

// Runs the login once. The mark is set before the first step, so a second call returns the stored
// result, and after a call that threw it returns the steps reached so far without trying again.
// Any step that fails or exceeds the frame bound leaves by exception.
const LoginRoadResult& LoginRoad::Enter() {
  if (mEntered) return mResult;
  mEntered = true;
  LoginRoadResult& result = mResult;
  const LoginRoadOptions& options = mOptions;
  NetTesting::LoopbackGameServer* const game = Game();
  RoadRun road(mRuntime, result);
  // The address is written before any request is made, since the directory requests below carry no
  // host or port of their own.
  GameSetting::IP = mServers != nullptr ? std::string("127.0.0.1") : options.directoryHost;
  GameSetting::Post = mServers != nullptr ? mServers->dir.Port() : options.directoryPort;
  GameSetting::Country = kRoadCountry;
  GameSetting::UseHttps = false;
  DataCenter::ServerData& directory = DataCenter::ServerData::Instance();
  road.Line("directory", "server list " + DataCenter::ServerData::ServerListURL);

  auto dirList = RoadFlag();
  directory.RequestServerDirList([dirList](bool ok) { *dirList = ok ? 1 : -1; });
  road.Expect("the directory list", dirList);
  road.Line("directory", fmt::format("{} directory servers, {} login server(s); login URL {}",
                                     directory.allLoginAddress.size(), directory.allLoginGameServerAddress.size(),
                                     directory.GetGameServerLoginUrl().str()));
  auto serverList = RoadFlag();
  directory.RequestAllServerList([serverList](bool ok) {
    // Only a true answer sets the flag; a false one leaves the wait running up to the frame bound.
    if (ok) *serverList = 1;
  });
  road.Expect("the server list", serverList);
  // Writes one line a class, with its servers joined by commas: servers 2 and 3 named A and B give
  // \"2 A, 3 B\".
  for (const int32_t classId : directory.AllClassId()) {
    std::string names;
    for (const int32_t sid : *directory.GetGroupServers(classId))
      names += fmt::format("{}{} {}", names.empty() ? "" : ", ", sid, directory.GetServerName(sid));
    road.Line("directory", fmt::format("class {} \"{}\": {}", classId, directory.GetClassName(classId).str(), names));
  }
  auto status = RoadFlag();
  directory.ReqServerListState([status] { *status = 1; }, [status] { *status = -1; });
  road.Expect("the server status", status);
  road.Line("directory", fmt::format("status via {}: server 2 open {}, server 3 open {}, full {}", directory.LoginAddress().str(),
                                     directory.ServerIsOpen(2), directory.ServerIsOpen(3), directory.ServerIsFull(3)));

  auto login = RoadFlag();
  GameAccount::ReqLogin(1, options.account, std::string(), [login](int32_t err) { *login = err == 0 ? 1 : -1; },
                        [login] { *login = -1; });
  road.Expect("the directory login", login);
  road.Line("login", fmt::format("account \"{}\" logged in; players on {} server(s)", GameAccount::accountStr.str(),
                                 GameAccount::allAccountUsers.size()));
  auto notices = RoadFlag();
  GameAccount::RequestGameNoticeASync(1, options.account, [notices] { *notices = 1; }, [notices] { *notices = -1; });
  road.Expect("the notices", notices);
  result.notices = static_cast<int32_t>(GameAccount::AllGameNotices.size());
  result.unread = static_cast<int32_t>(GameAccount::UnReadGameNoticeIds.size());
  std::string order;
  for (const GameNoticeDataPtr& notice : GameAccount::AllGameNotices)
    order += fmt::format("{}{}", order.empty() ? "" : ", ", notice->id);
  road.Line("notices", fmt::format("{} notices ({} unread), in order {}", result.notices, result.unread, order));

  int32_t sid = options.server;
  // Server 0 means \"choose for me\" and takes the last entry of the list: with servers 2 and 3 in
  // rising order that is 3. An empty list leaves 0, which then has to pass the address check below
  // like any other number.
  if (sid == 0 && !directory.allServers.empty()) sid = directory.allServers.rbegin()->first;
  if (directory.GetServerListURL(sid).IsNull()) throw std::runtime_error(fmt::format("login road: no server {} in the list", sid));
  result.server = sid;
  // The answer splits the rest of the road: an account with a player here asks for enter tokens
  // and connects, one without asks for create tokens and makes a player.
  const bool exists = GameAccount::SetServerExistActor(sid);
  road.Line("server", fmt::format("server {} \"{}\": {}", sid, directory.GetServerName(sid),
                                  exists ? fmt::format("player {}", GameAccount::PlayerID) : std::string("no player yet")));
  // Tells the status request which line is meant: 1 for entering with a player, 0 for creating
  // one.
  const int32_t lineUpType = exists ? 1 : 0;
  auto lineUp = RoadFlag();
  int32_t waitSeconds = 0;
  // Being told to wait is an answer and not a failure, so it sets 2, and the announced seconds are
  // kept for the line written below.
  const auto onLineUp = [lineUp, &waitSeconds](int32_t, bool ready, int32_t, int32_t wait) {
    waitSeconds = wait;
    *lineUp = ready ? 1 : 2;
  };
  const std::string accountToken = GameAccount::accountToken.str();
  if (exists)
    GameAccount::ReqEnterGameLineUpToken(1, options.account, accountToken, sid, onLineUp, [lineUp] { *lineUp = -1; });
  else
    GameAccount::ReqCreatePlayerLineUpToken(1, options.account, accountToken, sid, onLineUp, [lineUp] { *lineUp = -1; });
  road.Expect("the line-up", lineUp);
  if (*lineUp == 2) {
    road.Line("line-up", fmt::format("waiting in line, {} s announced", waitSeconds));
    // Asks once for the turn; a reply that is still not ready counts as a failure of the road.
    auto turn = RoadFlag();
    GameAccount::RequestLineUpStatus(1, options.account, accountToken, lineUpType, sid,
                                     [turn](bool ready, int32_t, int32_t) { *turn = ready ? 1 : -1; });
    road.Expect("the line-up status", turn);
  }
  // Enter and create tokens are kept in separate tables by server id, so this choice has to match
  // the kind of request made above.
  const auto& tokens = exists ? GameAccount::allEnterGameLineUpTokens : GameAccount::allCreateNewPlayerLineUpTokens;
  road.Line("line-up", fmt::format("our turn on server {}", sid));

  auto token = RoadFlag();
  if (exists)
    GameAccount::ReqLoginTokenByAccount(1, options.account, tokens.at(sid), [token] { *token = 1; },
                                        [token](int32_t) { *token = -1; }, [token] { *token = -1; });
  else
    GameAccount::ReqCreateNewPlayerGameToken(1, options.account, tokens.at(sid), [token] { *token = 1; },
                                             [token](int32_t) { *token = -1; }, [token] { *token = -1; });
  road.Expect("the game token", token);
  road.Line("token", fmt::format("game token for server {} ({}), account {}", GameAccount::ServerSID,
                                 GameAccount::IsNewPlayer ? "new player" : "existing player", GameAccount::AccountID));

  // The server's clock is set on purpose to differ from the device's: a device time of 1,000,000
  // ms gives 4,600,000 ms. The offset reported after the entry can then be told apart from no
  // offset at all.
  const int64_t serverTime = TimeHelper::NowUnixStamp() + kRoadServerAheadMs;
  // Has to come before the connection, so the in-process server already knows the player and the
  // time when the client arrives. An outside server is left as it is.
  if (mServers != nullptr) mServers->ScriptGame(exists ? GameAccount::PlayerID : kRoadNewPlayerId, serverTime);
  auto connected = RoadFlag();
  if (exists) {
    GameAccount::ReqConnectServer(sid, [connected](bool ok, int32_t) { *connected = ok ? 1 : -1; });
    road.Expect("the connection", connected);
  } else {
    // A new player has no separate connect request here: the creation call is awaited in its
    // place, and each of its two failure callbacks ends the wait.
    GameAccount::RequestCreateNewPlayer([connected] { *connected = 1; }, [connected] { *connected = -1; },
                                        [connected] { *connected = -1; });
    road.Expect("the player's creation", connected);
    result.created = true;
    road.Line("create", fmt::format("player {} created", GameAccount::PlayerID));
  }
  road.Line("connect", fmt::format("connected to {}:{}{}", GameAccount::serverAddress->gameAddress.ip,
                                   GameAccount::serverAddress->gameAddress.port,
                                   game != nullptr ? "" : " (outside this process)"));

  auto entered = RoadFlag();
  // `options.onEntry` is copied into the callback and runs inside it, so it comes with the entry
  // itself, whereas `options.entered` in RunLoginRoad waits for the data load as well.
  GameAccount::RequestEnterGame([entered, onEntry = options.onEntry](const GameAccount::EnterGameRep&) {
    *entered = 1;
    if (onEntry) onEntry();
  });
  road.Expect("the entry", entered);
  result.entered = true;
  result.playerId = DataMain::userID;
  result.clockOffsetMs = TimeHelper::ServerTimeOffset();
  road.Line("enter", fmt::format("player {} entered; server clock {} ms ahead of this device", result.playerId,
                                 result.clockOffsetMs));
  if (game != nullptr) {
    // The server hands out a fresh token on the open connection.
    gamepb::TokenUpdateS2C push;
    push.set_token(kRoadPushedToken);
    game->Push(push);
    // A push has no callback to set a flag, so the wait polls the stored token until it equals the
    // pushed one.
    road.Await("the token push", [] { return GameAccount::gameToken.str() == kRoadPushedToken; });
    road.Line("enter", "the server replaced the game token");
  }

  // The script layer's data parts: one more loaded each frame.
  auto loaded = std::make_shared<int32_t>(0);
  DataMain::FuncLuaDataTotalLoadCount = [] { return kRoadScriptParts; };
  // Returns the count before adding to it, so successive calls give 0, 1, 2, 3, 4 and the fifth
  // reaches the total of 4. The count is shared because the hook stays installed after Enter
  // returns, until the scope ends.
  DataMain::FuncLuaDataLoadProgress = [loaded] { return (*loaded)++; };
  DataMain* data = DataMain::Instance;
  road.Await("the enter-game load", [&] {
    // The condition does work of its own: each test advances the load once, and the wait steps one
    // frame between tests.
    data->LoadUpdate();
    // Keeps a value only when it differs from the last one: readings of 0, 0, 25, 25, 50 are
    // stored as 0, 25, 50.
    if (result.progress.empty() || result.progress.back() != data->Progress()) result.progress.push_back(data->Progress());
    return data->IsFinished();
  });
  std::string progress;
  for (const int32_t p : result.progress) progress += fmt::format("{}{}", progress.empty() ? "" : " ", p);
  road.Line("load", "progress " + progress);
  mScope->EndLoginLines();
  return result;
}

const LoginRoadResult& LoginRoad::Finish() {
  // Started from zero so that a second call counts afresh and does not add to the first count.
  mResult.tokenLines = 0;
  // Reads the whole capture, which also holds what was logged after Enter returned; call this last
  // to have those lines counted.
  const std::vector<std::string> lines = mScope->logs.Lines();
  for (const std::string& line : lines)
    for (const char* secret : {kRoadDirToken, kRoadLineUpToken, kRoadGameToken, kRoadPushedToken})
      if (line.find(secret) != std::string::npos) ++mResult.tokenLines;
  // A short-lived RoadRun is enough here, as the line needs only the current frame number and no
  // waiting.
  RoadRun(mRuntime, mResult)
      .Line("log", fmt::format("{} log lines written, {} with a token", lines.size(), mResult.tokenLines));
  return mResult;
}

// The caller's hook runs between the login and the count, with the connection still open and the
// road's ports installed; its game pointer is null for an outside directory. If a step throws, the
// road's destructor still puts the process back.
LoginRoadResult RunLoginRoad(Engine::Runtime& runtime, const LoginRoadOptions& options) {
  LoginRoad road(runtime, options);
  road.Enter();
  if (options.entered) options.entered(runtime, road.Game());
  return road.Finish();
}

// Makes the scene the road expects in an empty runtime. Types are registered before the object is
// built, because DataMain is added by name, and the closing step gives the components a frame to
// start. The CoroutineMgr matters most: RoadEnsureComponents throws without it.
void ReadyLoginEngine(Engine::Runtime& runtime) {
  RegisterFrameComponents(runtime.Registry());
  ServerMain::RegisterType(runtime.Registry());
  RegisterAccountComponents(runtime.Registry());
  Loom::Initialize();
  const Engine::Handle<Engine::SceneObject> root = runtime.CreateObject("GameRoot");
  root->AddComponent<CoroutineMgr>();
  root->AddComponent<GameEventManager>();
  root->AddComponent<ServerMain>();
  root->AddComponent("DataMain");
  runtime.Step(kRoadFrame);
}

LoginRoadResult RunLoginDemo(const LoginRoadOptions& options) {
  Engine::Runtime runtime;
  ReadyLoginEngine(runtime);
  // The road lives inside this call and the runtime outside it, so the scope is undone while the
  // engine still exists; the result is returned by value.
  return RunLoginRoad(runtime, options);
}

// Keeps the steps in the order they were recorded. The token count is set by Finish, so convert
// the result after that call.
nlohmann::json LoginRoadResult::Json() const {
  nlohmann::json out;
  nlohmann::json steps = nlohmann::json::array();
  for (const LoginRoadLine& line : lines) steps.push_back({{"frame", line.frame}, {"step", line.step}, {"text", line.text}});
  out["steps"] = std::move(steps);
  out["entered"] = entered;
  out["created"] = created;
  out["server"] = server;
  out["player_id"] = playerId;
  out["clock_offset_ms"] = clockOffsetMs;
  out["progress"] = progress;
  out["notices"] = notices;
  out["unread"] = unread;
  out["token_lines"] = tokenLines;
  return out;
}

}  // namespace tolvane

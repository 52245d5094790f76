#include "app/cli/net_command.h"

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

#include "account/data_main.h"
#include "app/cli/map_command.h"
#include "app/cli/map_frame_run.h"
#include "app/cli/serve_command.h"
#include "app/start/login_road.h"
#include "frame/coroutine_mgr.h"
#include "frame/frame_components.h"
#include "frame/game_app.h"
#include "frame/game_event_manager.h"
#include "frame/game_re_loading.h"
#include "frame/loading_comp.h"
#include "frame/ports/map_port.h"
#include "frame/ports/net_port.h"
#include "frame/ports/ui_tools_port.h"
#include "frame/all_to_oneself_tasks.h"
#include "game_utils/loom.h"
#include "game_utils/time_helper.h"
#include "net/net_helper.h"
#include "net/server_main.h"
#include "net/server_main_http.h"
#include "net/testing/loopback_game_server.h"
#include "net/testing/loopback_http_server.h"
#include "netlib/http_web_socket.h"
#include "netlib/web_client.h"
#include "map/frame/game_module_map.h"
#include "map/frame/map_main.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/wall_clock.h"
#include "ui/manager/ui_tools.h"
#include "protocol/dirpb/directory.pb.h"
#include "protocol/dirpb/pb_type.pb.h"
#include "protocol/gamepb/activity_gm_announce.pb.h"
#include "protocol/gamepb/user_enter_game.pb.h"

namespace tolvane {
namespace {

namespace Engine = Platform::Engine;

constexpr float kNetRunFrame = 1.0f / 32;
constexpr auto kNetRunWallLimit = std::chrono::seconds(20);

// The timeline, filled from the main thread and, through Post, from the
// socket's thread (drained on the main thread each frame).
class NetRunTimeline {
 public:
  // The runtime whose frames and time stamp the entries (null: the last
  // ones seen).
  void SetRuntime(const Engine::Runtime* runtime) { mRuntime = runtime; }
  // What was posted before goes first: a state the socket's thread raised
  // precedes the answer the main thread handles after it, also when both
  // land within one frame (a slow or loaded machine).
  void Add(std::string event, std::string detail) {
    Drain();
    Push(std::move(event), std::move(detail));
  }
  void Post(std::string event, std::string detail) {
    const std::lock_guard guard(mLock);
    mPosted.emplace_back(std::move(event), std::move(detail));
  }
  void Drain() {
    std::vector<std::pair<std::string, std::string>> posted;
    {
      const std::lock_guard guard(mLock);
      posted.swap(mPosted);
    }
    for (auto& [event, detail] : posted) Push(std::move(event), std::move(detail));
  }
  std::vector<NetTimelineEntry> Take() { return std::move(mEntries); }
  const NetTimelineEntry* Last() const { return mEntries.empty() ? nullptr : &mEntries.back(); }

 private:
  void Push(std::string event, std::string detail) {
    if (mRuntime != nullptr) {
      mFrame = mRuntime->FrameCount();
      mTime = mRuntime->Time();
    }
    mEntries.push_back({mFrame, mTime, std::move(event), std::move(detail)});
  }

  const Engine::Runtime* mRuntime = nullptr;
  int64_t mFrame = 0;
  double mTime = 0;
  std::mutex mLock;
  std::vector<std::pair<std::string, std::string>> mPosted;
  std::vector<NetTimelineEntry> mEntries;
};

// What the run installs in the process, put back however it ends.
class NetRunScope {
 public:
  NetRunScope() = default;
  ~NetRunScope() {
    GameReLoading::Destroy();
    GameEventManager::UnRegistByTag("NetRun");
    DataMain::SetEnterGameRepToLua = nullptr;
    NetHelper::ToReConnectHandler = nullptr;
    NetPort::Reset();
    ServerMain::SetNetStateChangedDelegate(nullptr);
    ServerMain::ClientBlock = false;
    GameApp::InGame = false;
  }
  NetRunScope(const NetRunScope&) = delete;
  NetRunScope& operator=(const NetRunScope&) = delete;
};

// The script layer's level-up panel, played by the command: the level
// push queues its pop-up, which shows on the timeline and closes at once
// (the run draws no main screen).
class NetRunUpgradePanel {
 public:
  explicit NetRunUpgradePanel(NetRunTimeline& timeline) : mSaved(UIToolsPort::Get()) {
    UIToolsPort::Install(UITools::NewPort());
    UITools::ShowUpgradePanel = [&timeline](std::shared_ptr<AGameUpgradeParam> param) {
      timeline.Add("popup", "level-up panel " + (param->type.IsNull() ? std::string() : param->type.str()) +
                                ": shown and closed");
      param->PlayFinish();
    };
  }
  ~NetRunUpgradePanel() {
    UITools::ShowUpgradePanel = nullptr;
    UIToolsPort::Install(mSaved);
  }
  NetRunUpgradePanel(const NetRunUpgradePanel&) = delete;
  NetRunUpgradePanel& operator=(const NetRunUpgradePanel&) = delete;

 private:
  std::shared_ptr<IUIToolsPort> mSaved;
};

}  // namespace

NetRunResult RunNet(const NetCommandOptions& options) {
  if (options.port < 0 || options.port > 65535)
    throw std::invalid_argument("--port must be 0..65535");
  if (!(options.scale >= 1.0f && options.scale <= 64.0f))
    throw std::invalid_argument("--scale must be 1..64");

  std::optional<DemoGameServer> local;
  if (options.port == 0) local.emplace();
  const int32_t port = options.port != 0 ? options.port : local->Port();

  const NetRunScope scope;
  NetRunResult result;
  // The last state raised, and the one that ended the run early: raised on
  // the socket's thread too.
  std::atomic<int32_t> lastState{0};
  std::atomic<int32_t> endState{0};
  NetRunTimeline timeline;
  const NetRunUpgradePanel upgradePanel(timeline);
  // The maps the reload leaves and enters again: the game's, over the
  // bundled resources, their entries and leaves on the timeline.
  const std::filesystem::path folder = MapResourceFolder("");
  const MapResourceScope resources(folder);
  const MapFrameInstall maps([&timeline](const std::string& text) { timeline.Add("map", text); });
  const MapFrameLua lua(folder);
  Engine::Runtime runtime;
  ServerMain::RegisterType(runtime.Registry());
  Loom::Initialize();
  timeline.SetRuntime(&runtime);
  // The first scene: the application's keyed routines, the modules with
  // their maps, the loading tasks and the connection.
  const MapFrameBoot boot = BootMapFrame(runtime, maps.Maps());
  Engine::WallClock::UseReal();  // the connection's waits run on the real clock
  Engine::SceneObject& root = CoroutineMgr::Instance()->GetSceneObject();
  GameApp::SetLoadingComp(root.AddComponent<LoadingComp>().Get());
  ServerMain* server = root.AddComponent<ServerMain>().Get();
  // The composition root hands the frame the real connection.
  NetPort::Install(ServerMain::MakeNetPort());
  runtime.AddFrameTicker([&timeline] { timeline.Drain(); });
  ServerMain::SetNetStateChangedDelegate([&timeline, &runtime, &result, &lastState, &endState](NetStateEnum state) {
    lastState = static_cast<int32_t>(state);
    // The route back to the login panel: nothing of this run comes after it.
    if (state == NetStateEnum::CONNECT_STOP || state == NetStateEnum::SOCKET_CONNECT_ERROR) {
      int32_t none = 0;
      endState.compare_exchange_strong(none, static_cast<int32_t>(state));
    }
    if (runtime.IsMainThread()) {
      // The heartbeat raises its loss with the ping that found no answer.
      if (state == NetStateEnum::CONNECT_LOST && result.pings == 3) {
        ++result.pings;
        timeline.Add("ping", "PingReq 4 unanswered: the connection is lost");
      }
      timeline.Add("state", NetStateName(state));
    } else {
      timeline.Post("state", NetStateName(state));
    }
    NetHelper::Instance().InvokeNetStateChanged(state);
  });
  runtime.Step(kNetRunFrame);

  bool done = false;
  int32_t pushes = 0;
  const auto sendGm = [&] {
    gamepb::AdminCmdReq req;
    req.set_cmd("setPF 1");
    const bool sent = NetPort::Send<gamepb::AdminCmdRep>(req, [&](const gamepb::AdminCmdRep& rep) {
      result.gm = rep.errstr();
      timeline.Add("gm", fmt::format("AdminCmdRep success {} \"{}\"", rep.success(), rep.errstr()));
      done = true;
      return true;
    });
    timeline.Add("gm",
                 sent ? "AdminCmdReq \"setPF 1\" sent" : "AdminCmdReq dropped: no connection");
    if (!sent) done = true;
  };
  // The account enters through the login road, as the login panel's
  // scripts lead it; the scripts catch the server's pushes once in.
  LoginRoadOptions login;
  login.server = 2;
  login.refusedDirectory = false;
  if (local) login.game = &local->Server();
  else login.gamePort = port;
  login.onEntry = [&] {
    timeline.Add("enter", fmt::format("EnterQXGameRep err 0, server time {}",
                                      TimeHelper::ServerTimeOffset() != 0 ? "set" : "unset"));
  };
  // The player data takes the server's level push (a gzip body) and tells
  // the game; the first one is the timeline's.
  GameEventManager::RegistEvent("PlayerLevelUpdate", "NetRun", [&](const std::string&, const GameEventManager::EventArgs&) {
    if (pushes++ == 0)
      timeline.Add("push", fmt::format("PlayerLevelS2C (gzip body, decoded): the player's level is {}",
                                       DataMain::userInfo != nullptr ? DataMain::userInfo->level() : 0));
  });
  // After a loss the script layer's reconnect hook starts the reload, which
  // enters again through the account, reloads the player data and ends
  // with "ClientEnterGame".
  DataMain::SetEnterGameRepToLua = [&timeline](std::shared_ptr<const gamepb::EnterQXGameRep> rep) {
    if (rep) timeline.Add("enter", fmt::format("EnterQXGameRep err {} (the reload's re-entry)", static_cast<int>(rep->err())));
  };
  NetHelper::ToReConnectHandler = [&] {
    result.reconnected = true;
    timeline.Add("reconnect", "hook: the reload starts");
    GameReLoading::Instance()->Start();
    return true;
  };
  GameEventManager::RegistEvent("ResetGameData", "NetRun", [&](const std::string& key, const GameEventManager::EventArgs&) {
    timeline.Add("reload", key + ": the player data reloads");
  });
  GameEventManager::RegistEvent("ClientEnterGame", "NetRun",
                                [&](const std::string& key, const GameEventManager::EventArgs&) {
                                  result.reloaded = true;
                                  timeline.Add("reload", key);
                                  sendGm();
                                });

  timeline.Add("connect", fmt::format("127.0.0.1:{} through the login road", port));
  LoginRoad road(runtime, login);
  const LoginRoadResult& entered = road.Enter();
  timeline.Add("login", fmt::format("server {}, player {}: the enter-game load at {}", entered.server,
                                    entered.playerId, entered.progress.empty() ? 0 : entered.progress.back()));
  // As the scripts go on once in: the script layer's five data parts
  // (all loaded at once from here on), the home map in front.
  DataMain::FuncLuaDataTotalLoadCount = [] { return 5; };
  DataMain::FuncLuaDataLoadProgress = [] { return 5; };
  GameApp::InGame = true;
  bool home = false;
  boot.module->StartEnterHomeMap([&home] { home = true; }, true);
  MapFrameStepUntil(runtime, [&home] { return home; }, "the home map was not entered");
  // The scripts say which map is on screen.
  if (MapMain* frame = MapMain::Instance()) frame->CurrentShowMap = MapTypeEnum::PlayerHome;
  timeline.Add("map", "home map entered, on screen");
  // Engine time runs faster from here on: the heartbeat's waits pass quickly.
  runtime.SetTimeScale(options.scale);

  // Pings as the game bridge keeps them: the first sets reqP, the next two
  // count up, the fourth raises the loss.
  bool lastReqP = false;
  int lastTry = 0;
  const auto end = std::chrono::steady_clock::now() + kNetRunWallLimit;
  while (!done && endState.load() == 0) {
    if (std::chrono::steady_clock::now() > end) {
      const char* state = NetStateName(static_cast<NetStateEnum>(lastState.load()));
      const NetTimelineEntry* last = timeline.Last();
      throw std::runtime_error(fmt::format("the connection run did not finish within {} s (frame {}, {}{})",
                                           kNetRunWallLimit.count(), runtime.FrameCount(),
                                           *state != '\0' ? fmt::format("last state {}", state) : "no state raised",
                                           last != nullptr ? "; last " + last->event + " " + last->detail : ""));
    }
    runtime.Step(kNetRunFrame);
    const bool reqP = server->Game().reqP.load();
    const int tries = server->Game().heartTryCount.load();
    if ((reqP && !lastReqP) || tries > lastTry) {
      ++result.pings;
      timeline.Add("ping", fmt::format("PingReq {} unanswered", result.pings));
    }
    lastReqP = reqP;
    lastTry = tries;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  timeline.Drain();
  result.lastState = NetStateName(static_cast<NetStateEnum>(lastState.load()));
  result.endState = NetStateName(static_cast<NetStateEnum>(endState.load()));
  ServerMain::CloseNet();
  timeline.Add("close", "ServerMain CloseNet");
  result.connections = local ? local->Connections() : server->ConnectAttempts();
  // What the engine tells while it goes away is past the run.
  timeline.SetRuntime(nullptr);
  result.timeline = timeline.Take();
  return result;
}

namespace {

constexpr const char* kNetRunPage =
    "<html><head><title>Tolvane servers</title></head><body><ul><li>server 1 open</li>"
    "<li>server 2 full</li></ul></body></html>";

// A response sending `body` in chunks of 16 bytes.
std::string NetRunChunked(const std::string& body, bool gzip) {
  std::string out = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nTransfer-Encoding: chunked\r\n";
  if (gzip) out += "Content-Encoding: gzip\r\n";
  out += "\r\n";
  for (size_t at = 0; at < body.size(); at += 16) {
    const std::string piece = body.substr(at, 16);
    out += fmt::format("{:x}\r\n", piece.size()) + piece + "\r\n";
  }
  return out + "0\r\n\r\n";
}

std::string NetRunTitle(std::string_view page) {
  const size_t open = page.find("<title>");
  const size_t close = page.find("</title>");
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return {};
  return std::string(page.substr(open + 7, close - open - 7));
}

void NetRunFetchPages(NetHttpResult& result) {
  {
    NetTesting::LoopbackHttpServer server;
    server.Canned(NetRunChunked(kNetRunPage, false));
    NetHttpResult::Page page;
    page.client = "WebClient";
    page.url = server.Url("/servers.html");
    try {
      const std::vector<uint8_t> body = CommonNetWork::WebClient::Get(page.url);
      page.bytes = body.size();
      page.title = NetRunTitle(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
    } catch (const std::exception& e) {
      page.error = e.what();
    }
    result.pages.push_back(std::move(page));
  }
  {
    NetTesting::LoopbackHttpServer server;
    server.Canned(NetRunChunked(NetTesting::LoopbackGameServer::Gzip(kNetRunPage), true));
    NetHttpResult::Page page;
    page.client = "HttpWebSocket";
    page.url = server.Url("/servers.html");
    CommonNetWork::HttpWebSocket client;
    const std::string text = client.GetHtmlUseSocket(page.url, "");
    page.title = NetRunTitle(text);
    if (page.title.empty())
      page.error = text;
    else
      page.bytes = text.size();
    result.pages.push_back(std::move(page));
  }
}

}  // namespace

NetHttpResult RunNetHttp() {
  NetTesting::LoopbackHttpServer http;
  dirpb::ServerListRep answer;
  auto* first = answer.add_serverinfo();
  first->set_sid(1);
  first->set_serverstatus(dirpb::Status_Normal);
  first->set_open(true);
  auto* second = answer.add_serverinfo();
  second->set_sid(2);
  second->set_serverstatus(dirpb::Status_Full);
  http.Reply(static_cast<uint32_t>(dirpb::PbType_TypeEnum_ServerListRep), answer);

  const NetRunScope scope;
  NetHttpResult result;
  result.url = http.Url("/serverlist");
  Engine::Runtime runtime;
  RegisterFrameComponents(runtime.Registry());
  ServerMain::RegisterType(runtime.Registry());
  const auto root = runtime.CreateObject("GameRoot");
  root->AddComponent<CoroutineMgr>();
  root->AddComponent<ServerMain>();
  runtime.Step(kNetRunFrame);

  bool done = false;
  ServerMain::Http::HttpPostRequestAsync<dirpb::ServerListRep>(
      result.url, "dirpb", dirpb::ServerListReq(),
      [&](const dirpb::ServerListRep& rep) {
        result.answered = true;
        result.err = static_cast<int32_t>(rep.err());
        for (const dirpb::ServerData& s : rep.serverinfo())
          result.servers.push_back({s.sid(), dirpb::ServerStatus_Name(s.serverstatus()), s.open()});
        done = true;
      },
      [&] { done = true; }, 1);
  const auto end = std::chrono::steady_clock::now() + kNetRunWallLimit;
  while (!done) {
    if (std::chrono::steady_clock::now() > end)
      throw std::runtime_error("the server-list post did not settle in time");
    runtime.Step(kNetRunFrame);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (const auto requests = http.Requests(); !requests.empty()) {
    result.requestId = static_cast<int32_t>(requests[0].id);
    result.requestBytes = static_cast<int32_t>(requests[0].body.size());
  }
  NetRunFetchPages(result);
  return result;
}

namespace {

int32_t RunNetHttpCommand(const NetCommandOptions& options, CommandOutput& out) {
  if (options.port != 0) throw std::invalid_argument("--port is not read with --http");
  const NetHttpResult r = RunNetHttp();
  nlohmann::json& json = out.Json();
  json["request"] = {
      {"type", "dirpb.ServerListReq"}, {"id", r.requestId}, {"bytes", r.requestBytes}};
  out.Line(fmt::format("POST {}  dirpb.ServerListReq (id {}, {} bytes)", r.url, r.requestId,
                       r.requestBytes));
  json["answered"] = r.answered;
  nlohmann::json& list = json["servers"] = nlohmann::json::array();
  if (r.answered) {
    json["err"] = r.err;
    out.Line(fmt::format("dirpb.ServerListRep err {}, {} server(s)", r.err, r.servers.size()));
  }
  for (const NetHttpServer& s : r.servers) {
    list.push_back({{"sid", s.sid}, {"status", s.status}, {"open", s.open}});
    out.Line(fmt::format("  server {}  {}{}", s.sid, s.status, s.open ? "  open" : ""));
  }
  nlohmann::json& pages = json["pages"] = nlohmann::json::array();
  bool pagesRead = true;
  for (const NetHttpResult::Page& page : r.pages) {
    pages.push_back({{"client", page.client}, {"url", page.url}, {"bytes", page.bytes}, {"title", page.title},
                     {"error", page.error}});
    out.Line(page.error.empty()
                 ? fmt::format("GET {}  {}: {} bytes, title \"{}\"", page.url, page.client, page.bytes, page.title)
                 : fmt::format("GET {}  {}: failed: {}", page.url, page.client, page.error));
    pagesRead = pagesRead && page.error.empty();
  }
  if (r.answered && r.servers.size() == 2 && pagesRead) return 0;
  out.Fail(!r.answered              ? "the server-list post failed"
           : r.servers.size() != 2  ? "the server list did not hold two servers"
                                    : "a page was not read");
  return 1;
}

}  // namespace

int32_t RunNetCommand(const NetCommandOptions& options, CommandOutput& out) {
  if (options.http) return RunNetHttpCommand(options, out);
  const NetRunResult r = RunNet(options);
  nlohmann::json& json = out.Json();
  json["server"] =
      options.port == 0 ? std::string("in process") : fmt::format("127.0.0.1:{}", options.port);
  json["scale"] = options.scale;
  nlohmann::json& list = json["timeline"] = nlohmann::json::array();
  for (const NetTimelineEntry& e : r.timeline) {
    list.push_back(
        {{"frame", e.frame}, {"time", e.time}, {"event", e.event}, {"detail", e.detail}});
    out.Line(fmt::format("{:>5} {:>7.2f}s  {:<9} {}", e.frame, e.time, e.event, e.detail));
  }
  json["pings"] = r.pings;
  json["connections"] = r.connections;
  json["reconnected"] = r.reconnected;
  json["reloaded"] = r.reloaded;
  json["gm"] = r.gm;
  out.Line(fmt::format("{} pings, {} connection(s), reconnected {}, reloaded {}, GM answer \"{}\"",
                       r.pings, r.connections, r.reconnected, r.reloaded, r.gm));
  if (r.gm == "Succes" && r.reconnected && r.reloaded) return 0;
  // A failed run says where the connection stood.
  json["state"] = r.lastState;
  if (!r.endState.empty()) json["ended"] = r.endState;
  const std::string state = r.lastState.empty() ? std::string() : fmt::format(" (last state {})", r.lastState);
  out.Fail(!r.endState.empty() ? fmt::format("the connection was lost and not restored: it ended in {} after {} connection(s)",
                                             r.endState, r.connections)
           : !r.reconnected    ? "the connection was not restored" + state
           : !r.reloaded       ? "the reload did not reach \"ClientEnterGame\"" + state
                               : "the GM command got no \"Succes\"" + state);
  return 1;
}

}  // namespace tolvane

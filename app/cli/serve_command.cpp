/*
 * Runs loopback servers for a set number of seconds, then reports what reached them. In
 * RunServeCommand the handlers of DemoGameServer answer requests, while its watcher thread polls
 * the logged frames, keeps the counts and pushes a level after an entry. RunServeAllCommand does
 * the same kind of timed run over PlayServers. Both announce the port first and then sleep on the
 * calling thread, reading the counts while the servers still exist.
 */
#include "app/cli/serve_command.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/cli/chat_scenario_server.h"
#include "app/play/play_servers.h"
#include "game_utils/time_helper.h"
#include "net/testing/loopback_game_server.h"
#include "protocol/gamepb/activity_gm_announce.pb.h"
#include "protocol/gamepb/user_enter_game.pb.h"

namespace tolvane {
namespace {

using NetTesting::LoopbackGameServer;

constexpr auto kServeWatchPoll = std::chrono::milliseconds(2);

// Written as !(seconds > 0) so that a NaN is refused too; it would pass a test for seconds <= 0.
void ServeCheckSeconds(double seconds) {
  if (!(seconds > 0) || seconds > kMaxServeSeconds)
    throw std::invalid_argument(fmt::format("--seconds must be above 0 and at most {}", kMaxServeSeconds));
}

// The port goes out at once, so that a client started next can read it;
// with --json as a JSON line of its own, before the result's.
void ServeAnnounce(int port, double seconds, const CommandOutput& out) {
  if (out.IsJson()) {
    const nlohmann::json listening = {{"host", "127.0.0.1"}, {"listening", true}, {"port", port}, {"seconds", seconds}};
    std::printf("%s\n", listening.dump().c_str());
  } else {
    std::printf("listening 127.0.0.1:%d for %g s\n", port, seconds);
  }
  // Output to a pipe or file is normally held in a buffer, so without the flush a waiting client
  // would not see the port until much later.
  std::fflush(stdout);
}

int ServeCount(const std::vector<LoopbackGameServer::Frame>& frames, const char* type) {
  int n = 0;
  for (const auto& f : frames) n += f.type == type ? 1 : 0;
  return n;
}

}  // namespace

DemoGameServer::DemoGameServer(int port) : mServer(std::make_unique<LoopbackGameServer>(port)) {
  // The entry is answered with the server's time and the entering
  // player's base info.
  mServer->OnRequestFn(LoopbackGameServer::IdOf(gamepb::EnterQXGameReq()), [](const LoopbackGameServer::Frame& frame) {
    gamepb::EnterQXGameReq request;
    gamepb::EnterQXGameRep entered;
    entered.set_curtime(TimeHelper::NowUnixStamp());
    // A request that does not parse still gets a reply with the time, only without the base info.
    if (request.ParseFromString(frame.body)) entered.mutable_baseinfo()->set_userid(request.playerid());
    return std::vector<std::string>{
        LoopbackGameServer::EncodeFrame(LoopbackGameServer::IdOf(entered), entered.SerializeAsString())};
  });
  gamepb::AdminCmdRep done;
  done.set_success(true);
  done.set_errstr("Succes");
  mServer->OnRequest(LoopbackGameServer::IdOf(gamepb::AdminCmdReq()), done);
  mServer->SetPingPolicy(LoopbackGameServer::PingPolicy::Ignore);
  // Started last, once the handlers and the ping policy are in place; it runs in the constructor's
  // body, when all members are already built.
  mWatcher = std::thread([this] { Watch(); });
}

// The order matters: the flag ends the loop, the join waits for its last pass, and only then is
// the server stopped, since Watch uses it up to the end.
DemoGameServer::~DemoGameServer() {
  mStop = true;
  if (mWatcher.joinable()) mWatcher.join();
  mServer->Stop();
}

int DemoGameServer::Port() const {
  return mServer->Port();
}
int DemoGameServer::Connections() const {
  return mServer->ConnectionCount();
}

// The watcher is already running here. Setting the flag as well as the policy is needed because
// Watch sets the policy anew after the first entry and would otherwise turn the answers off again.
// The scenario is moved last, as Attach still needs the pointer.
void DemoGameServer::AttachChat(std::shared_ptr<ChatScenarioServer> scenario) {
  mAnswerPings = true;
  mServer->SetPingPolicy(LoopbackGameServer::PingPolicy::Answer);
  scenario->Attach(*mServer);
  mChat = std::move(scenario);
}

// Each pass counts the complete logs again, so the figures are totals and nothing is added twice.
void DemoGameServer::Watch() {
  int pushedUpTo = 0;  // connections whose entry got its push
  while (!mStop) {
    const int connections = mServer->ConnectionCount();
    int entries = 0;
    int commands = 0;
    for (int i = 0; i < connections; ++i) {
      const auto frames = mServer->Received(i);
      entries += ServeCount(frames, "gamepb.EnterQXGameReq");
      commands += ServeCount(frames, "gamepb.AdminCmdReq");
    }
    // Stored only after the sum over all connections is complete, so a reader on another thread
    // does not see a partial total.
    mEntries = entries;
    mCommands = commands;
    // The entry stays in the log, so its count stays above 0 on later passes; `pushedUpTo` is what
    // keeps the push from being repeated.
    if (connections > pushedUpTo &&
        ServeCount(mServer->Received(connections - 1), "gamepb.EnterQXGameReq") > 0) {
      // The reply has gone out by now or goes first: the reader writes it
      // before it logs the next frame, and the push follows it.
      std::this_thread::sleep_for(kServeWatchPoll);
      gamepb::PlayerLevelS2C level;
      // The level tells connections apart: the first gets 31 + 1 - 1 = 31, the second 32.
      level.set_userlevel(31 + connections - 1);
      mServer->Push(level, true);
      pushedUpTo = connections;
      // From the second connection on, pings are answered.
      mServer->SetPingPolicy(connections == 1 && !mAnswerPings ? LoopbackGameServer::PingPolicy::Ignore
                                                                : LoopbackGameServer::PingPolicy::Answer);
    }
    std::this_thread::sleep_for(kServeWatchPoll);
  }
}

void RunServeCommand(const ServeCommandOptions& options, CommandOutput& out) {
  ServeCheckSeconds(options.seconds);
  // Checked before the server is made, so a bad option opens no port. 0 is accepted, and the port
  // announced and reported is the one the server gives, not the option.
  if (options.port < 0 || options.port > 65535) throw std::invalid_argument("--port must be 0..65535");
  DemoGameServer server(options.port);
  // Attached before the port is announced, so a client that connects on reading it finds the
  // scenario in place.
  if (!options.chat.empty()) server.AttachChat(ChatScenarioServer::FromFile(options.chat));
  ServeAnnounce(server.Port(), options.seconds, out);
  std::this_thread::sleep_for(std::chrono::duration<double>(options.seconds));
  nlohmann::json& json = out.Json();
  json["host"] = "127.0.0.1";
  json["port"] = server.Port();
  json["seconds"] = options.seconds;
  // The entry and command counts date from the watcher's last finished pass, so a frame that came
  // in just before may not be in them.
  json["connections"] = server.Connections();
  json["entries"] = server.Entries();
  json["commands"] = server.Commands();
  out.Line(fmt::format("served {} connection(s), {} entr{}, {} command(s); stopped",
                       server.Connections(), server.Entries(), server.Entries() == 1 ? "y" : "ies",
                       server.Commands()));
}

// Only the seconds are taken from the options here; the port and chat options are not read, and
// the port announced is that of the directory.
void RunServeAllCommand(const ServeCommandOptions& options, CommandOutput& out) {
  ServeCheckSeconds(options.seconds);
  const PlayServers servers;
  ServeAnnounce(servers.DirectoryPort(), options.seconds, out);
  std::this_thread::sleep_for(std::chrono::duration<double>(options.seconds));
  nlohmann::json& json = out.Json();
  json["host"] = "127.0.0.1";
  json["port"] = servers.DirectoryPort();
  json["seconds"] = options.seconds;
  json["connections"] = servers.Connections();
  json["closed_connections"] = servers.ClosedConnections();
  out.Line(fmt::format("served {} game connection(s), {} closed by the client; stopped", servers.Connections(),
                       servers.ClosedConnections()));
}

}  // namespace tolvane

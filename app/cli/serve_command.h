#pragma once

// `tolvane serve game [--port N] [--seconds S]`: a loopback game server
// for `tolvane net --port N`, on 127.0.0.1 only, that stops by itself
// after S seconds (wall clock). It plays the demo's server side: it
// answers EnterQXGameReq (EnterQXGameRep, err 0, with the server time and
// the entering player's id in the base info) and
// AdminCmdReq (AdminCmdRep "Succes"); after each entry it pushes a
// gzip-compressed PlayerLevelS2C; on the first connection it leaves pings
// unanswered (the client's heartbeat loses it), on later ones it answers
// them. With --chat FILE it also plays that chat scenario's server side
// (`tolvane chat login --server`) and answers every ping.
//
// The port is printed as soon as the server listens, so a client can take
// an ephemeral one (--port 0): "listening 127.0.0.1:PORT for S s", with
// --json a first JSON line {"host", "listening": true, "port", "seconds"};
// the result (connections, entries, commands) follows when it stops.
//
// `tolvane serve all [--seconds S]`: every server of the whole road
// (app/play/play_servers.h) on 127.0.0.1, for `tolvane play --server
// 127.0.0.1:PORT` in another process; PORT is the directory host's,
// printed as `serve game` prints its own. The result counts the game
// connections and those the clients closed.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "app/cli/command_output.h"

namespace NetTesting {
class LoopbackGameServer;
}

namespace tolvane {

class ChatScenarioServer;

// The demo's server side on a loopback server; its watcher thread ends
// with the object.
class DemoGameServer {
 public:
  // On 127.0.0.1:`port` (0: an ephemeral one).
  explicit DemoGameServer(int port = 0);
  ~DemoGameServer();
  DemoGameServer(const DemoGameServer&) = delete;
  DemoGameServer& operator=(const DemoGameServer&) = delete;

  int Port() const;
  int Connections() const;
  int Entries() const { return mEntries.load(); }
  int Commands() const { return mCommands.load(); }
  // Plays `scenario`'s chat server side from now on; pings are then always
  // answered, so a chat run keeps its connection.
  void AttachChat(std::shared_ptr<ChatScenarioServer> scenario);
  // The loopback server itself, for a command that adds answers of its own.
  NetTesting::LoopbackGameServer& Server() { return *mServer; }

 private:
  void Watch();

  std::shared_ptr<ChatScenarioServer> mChat;
  std::atomic<bool> mAnswerPings{false};
  std::unique_ptr<NetTesting::LoopbackGameServer> mServer;
  std::atomic<bool> mStop{false};
  std::atomic<int> mEntries{0};
  std::atomic<int> mCommands{0};
  std::thread mWatcher;
};

struct ServeCommandOptions {
  int32_t port = 0;       // 0: an ephemeral port, printed
  double seconds = 10.0;  // wall-clock seconds before it stops
  std::string chat;       // a chat scenario to play as well; empty: none
};

inline constexpr double kMaxServeSeconds = 3600.0;

// Throws std::invalid_argument for seconds outside (0, kMaxServeSeconds]
// and for a port outside 0..65535, std::runtime_error when the port is
// taken.
void RunServeCommand(const ServeCommandOptions& options, CommandOutput& out);
// `serve all`: reads `seconds` only. Throws as RunServeCommand does.
void RunServeAllCommand(const ServeCommandOptions& options, CommandOutput& out);

}  // namespace tolvane

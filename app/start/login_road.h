#pragma once

// The login road, headless, against real servers on 127.0.0.1: an HTTP
// server in this process with the directory files (server list, directory
// list, each server's address file) and the directory and login servers'
// posts, and a game server (one of this process, or one outside it). The
// road does what the login panel's scripts do, step by step, through the
// account layer (GameAccount, DataCenter::ServerData, DataMain):
// directory list, server list and live status, directory login, notices,
// the line-up for the chosen server (waiting in line once), the game
// token (a new player's when the account has none there), the server's
// address, the connection, player creation when needed, the entry with
// the server clock set, and the staged enter-game load to 100 %, where
// the road reports the script layer's data parts itself, one a frame.
//
// A LoginRoad holds the servers and what it sets in the process (the
// account's ports and login state) from its construction to its end, so
// whatever follows the entry runs in the entered game; the end closes the
// game connection and puts the ports back. RunLoginRoad runs a road in a
// running engine whose first scene holds the routine manager (it adds
// the event bus, ServerMain and DataMain when missing); RunLoginDemo makes
// its own engine.
//
// Threading: main thread; one road at a time per process.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Platform::Engine {
class Runtime;
}
namespace NetTesting {
class LoopbackGameServer;
}

namespace tolvane {

struct LoginRoadOptions {
  // The server to enter; 0: the newest of the list (3, where the account
  // has no player yet); 2 holds the account's player.
  int32_t server = 0;
  std::string account = "demo-player";
  // The account's player on server 2; 0: the road's own (920001).
  int64_t playerId = 0;
  // The directory list names a refused directory server first, so the
  // posts fail over to the second (each failed attempt logs an error).
  // Off for the commands' default runs, which log no error.
  bool refusedDirectory = false;
  // The game server. One of this process: the road scripts its answers to
  // the player's creation and entry and pushes a fresh token. Without one
  // the road starts its own, unless `gamePort` names one outside the
  // process at `gameHost`, which answers the entry itself.
  NetTesting::LoopbackGameServer* game = nullptr;
  std::string gameHost = "127.0.0.1";
  int32_t gamePort = 0;
  // The battle report server the address file names; 0: the login
  // server's host.
  int32_t reportPort = 0;
  // Every server outside the process: the directory host at
  // `directoryHost`:`directoryPort` (when not 0) names the others, and the
  // road starts none of its own.
  std::string directoryHost = "127.0.0.1";
  int32_t directoryPort = 0;
  // Runs with the entry's reply, before any message that follows it is
  // handed on (where the scripts catch the pushes of the entered game).
  std::function<void()> onEntry;
  // RunLoginRoad only: runs after the load, while the servers and the
  // connection still live; `game` is null for a server outside the
  // process.
  std::function<void(Platform::Engine::Runtime& runtime, NetTesting::LoopbackGameServer* game)> entered;
};

struct LoginRoadLine {
  int64_t frame = 0;
  std::string step;
  std::string text;
};

struct LoginRoadResult {
  std::vector<LoginRoadLine> lines;
  bool entered = false;
  bool created = false;          // a player was created on the way
  int32_t server = 0;
  int64_t playerId = 0;
  int64_t clockOffsetMs = 0;     // server clock minus device clock after the entry
  std::vector<int32_t> progress;  // each value the load reported, in order
  int32_t notices = 0;
  int32_t unread = 0;
  // Log lines written during the road that carried a token (must be none).
  int32_t tokenLines = 0;
  nlohmann::json Json() const;
};

// Frames of 1/32 s the whole road may take.
inline constexpr int32_t kMaxLoginFrames = 4000;

class LoginRoadServers;

// The account layer's ports to the frame (account, player data,
// neighbours) and the player data's chat and mail ports, installed while
// it lives; the ports it found come back when it ends. The login road
// holds one; so does a start whose own panels lead into the game, where
// the reload after a lost connection reaches the account through them.
class GameAccountPorts {
 public:
  GameAccountPorts();
  ~GameAccountPorts();
  GameAccountPorts(const GameAccountPorts&) = delete;
  GameAccountPorts& operator=(const GameAccountPorts&) = delete;

 private:
  struct Saved;
  std::unique_ptr<Saved> mSaved;
};

class LoginRoad {
 public:
  // Starts the servers and readies the process for the road; `runtime`
  // gets the event bus, ServerMain and DataMain when its routine
  // manager's object lacks them. Throws std::runtime_error when the scene
  // has no routine manager.
  LoginRoad(Platform::Engine::Runtime& runtime, LoginRoadOptions options);
  // Closes the game connection and puts the account's ports and state back.
  ~LoginRoad();
  LoginRoad(const LoginRoad&) = delete;
  LoginRoad& operator=(const LoginRoad&) = delete;

  // Runs the road into the game, once. Throws std::runtime_error naming
  // the step that failed or did not come within its bound.
  const LoginRoadResult& Enter();
  // Counts the log lines written since the road began that carry a token
  // into the result, and notes the count as its last line.
  const LoginRoadResult& Finish();

  const LoginRoadResult& Result() const noexcept { return mResult; }
  // The game server of this process; null for one outside it.
  NetTesting::LoopbackGameServer* Game() const noexcept;
  // The servers of this process; null when they are all outside it.
  LoginRoadServers* Servers() const noexcept { return mServers.get(); }

 private:
  class Scope;

  Platform::Engine::Runtime& mRuntime;
  LoginRoadOptions mOptions;
  LoginRoadResult mResult;
  std::unique_ptr<LoginRoadServers> mServers;
  std::unique_ptr<Scope> mScope;
  bool mEntered = false;
};

// The road in `runtime`, then `options.entered`, then the log check.
// Throws as LoginRoad::Enter.
LoginRoadResult RunLoginRoad(Platform::Engine::Runtime& runtime, const LoginRoadOptions& options);
// Readies `runtime` for the road: the frame and account components, the
// main-thread dispatcher and a root with the routine manager, the event
// bus, ServerMain and DataMain, started.
void ReadyLoginEngine(Platform::Engine::Runtime& runtime);
// The road in an engine of its own; once per process (the main-thread
// dispatcher serves the first engine).
LoginRoadResult RunLoginDemo(const LoginRoadOptions& options);

}  // namespace tolvane

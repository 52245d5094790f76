#pragma once

// The login road, headless, against real servers on 127.0.0.1 in this
// process: an HTTP server with the directory files (server list,
// directory list, each server's address file) and the directory and login
// servers' posts, and the loopback game server. The road does what the
// login panel's scripts do, step by step: directory list, server list and
// live status, directory login, notices, the line-up for the chosen server
// (waiting in line once), the game token (a new player's when the account
// has none there), the server's address, the connection, player creation
// when needed, the entry with the server clock set, and the staged
// enter-game load to 100 % with stand-ins for the script layer's counts.
//
// RunLoginRoad runs in a running engine whose first scene holds the
// routine manager (it adds the event bus, ServerMain and DataMain when
// missing); RunLoginDemo makes its own engine.
//
// Threading: main thread; one road at a time per process (it sets the
// process-wide login state and settings and puts the ports back).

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
  // The server to enter; 0: the newest of the list.
  int32_t server = 0;
  std::string account = "demo-player";
  // The directory list names a refused directory server first, so the
  // posts fail over to the second (each failed attempt logs an error).
  bool refusedDirectory = true;
  // Runs after the load, while the servers and the connection still live
  // (a later road goes on from the entered game); the road's result is
  // complete but for the log check.
  std::function<void(Platform::Engine::Runtime& runtime, NetTesting::LoopbackGameServer& game)> entered;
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

// The road in `runtime`. Throws std::runtime_error naming the step that
// failed or did not come within its bound.
LoginRoadResult RunLoginRoad(Platform::Engine::Runtime& runtime, const LoginRoadOptions& options);
// Readies `runtime` for the road: the frame and account components, the
// main-thread dispatcher and a root with the routine manager, the event
// bus, ServerMain and DataMain, started.
void ReadyLoginEngine(Platform::Engine::Runtime& runtime);
// The road in an engine of its own; once per process (the main-thread
// dispatcher serves the first engine).
LoginRoadResult RunLoginDemo(const LoginRoadOptions& options);

}  // namespace tolvane

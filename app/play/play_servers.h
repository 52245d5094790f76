#pragma once

// PlayServers: every server of the whole road, real servers on 127.0.0.1:
// the directory host (the directory files, the directory server's posts,
// and the resource server's tree for the hot update), the login server
// (line-up and game tokens), the battle report server and the game server
// (the entry, the home, the stage, the battle and its verification, chat
// over the game connection and the mails). `tolvane play` starts them in
// its own process; `tolvane serve all` starts them alone, and the road
// reaches them over TCP through the directory host's address.
//
// What the servers saw is kept in arrival order per server; the directory
// host also serves it as "/play/seen" (one JSON object, refreshed as
// requests come), so a road outside the process can read it.
//
// Threading: made and dropped on one thread; the servers answer on their
// own threads, and Seen may be called from any thread.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace AccountTesting {
class LoopbackDirectoryServer;
}

namespace tolvane {

class LoginRoadServers;
class PlayGameServer;

// The faults a road can meet on its way (the faults table test).
struct PlayFaults {
  bool dropInHome = false;      // the game server ends the connection while the player is home
  bool lateAfterDrop = false;   // with dropInHome: the player comes back to the stage long after the reload
  bool corruptBundle = false;   // the first download of the changed bundle is corrupt
  bool slowChat = false;        // chat answers come late
  bool unknownBattle = false;   // a verification request for a battle the client never fought
};

// Where the directory host serves the resource server's tree.
inline constexpr std::string_view kPlayResourcePath = "/cdn/";

struct PlayServerOptions {
  PlayFaults faults;
};

class PlayServers {
 public:
  // Throws std::runtime_error when a server cannot listen.
  explicit PlayServers(const PlayServerOptions& options = {});
  ~PlayServers();
  PlayServers(const PlayServers&) = delete;
  PlayServers& operator=(const PlayServers&) = delete;

  int32_t DirectoryPort() const;
  // What each server saw so far, in arrival order: "dir-get" (the files
  // asked of the directory host), "dir" (its posts), "login-get",
  // "login", "report", "game" (frames of the game connections, pings
  // left out, "#N" marking the N-th connection).
  std::map<std::string, std::vector<std::string>> Seen() const;
  // The game server's view of its connections: how many there were and
  // how many the client has closed.
  int32_t Connections() const;
  int32_t ClosedConnections() const;

  PlayGameServer& Game() const noexcept { return *mGame; }
  AccountTesting::LoopbackDirectoryServer& Report() const noexcept { return *mReport; }
  LoginRoadServers& Login() const noexcept { return *mLogin; }

 private:
  void ServeResources();
  void Watch();

  PlayFaults mFaults;
  std::unique_ptr<PlayGameServer> mGame;
  std::unique_ptr<AccountTesting::LoopbackDirectoryServer> mReport;
  std::unique_ptr<LoginRoadServers> mLogin;
  std::atomic<bool> mStop{false};
  std::thread mWatcher;
};

// "HOST:PORT" read into its parts; throws std::invalid_argument naming
// the text for anything else.
void ParsePlayServerAddress(const std::string& text, std::string& host, int32_t& port);

}  // namespace tolvane

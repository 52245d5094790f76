#pragma once

// The login road's servers, real servers on 127.0.0.1: a directory host
// that also plays the directory server (the directory files and dirpb
// posts), a login server (loginpb posts and the address file of one game
// server) and the game server, the road's own unless the options name
// one. The address file names the battle report server of the options,
// else the login server's host.
//
// The demo's values (LoginRoadDemo) are the servers' answers: the tokens
// must never reach a log line.
//
// Threading: made and dropped on one thread; the servers answer on their
// own threads.

#include <cstdint>
#include <memory>
#include <string>

#include "account/testing/loopback_directory_server.h"

namespace google::protobuf {
class Message;
}
namespace NetTesting {
class LoopbackGameServer;
}

namespace tolvane {

struct LoginRoadOptions;

namespace LoginRoadDemo {
inline constexpr const char* kCountry = "cn";
inline constexpr const char* kDirToken = "dir-token-4be1";
inline constexpr const char* kLineUpToken = "line-token-90ac";
inline constexpr const char* kGameToken = "game-token-13f7";
inline constexpr const char* kPushedToken = "game-token-pushed-77d0";
inline constexpr int64_t kAccountId = 810001;
inline constexpr int64_t kOldPlayerId = 920001;
inline constexpr int64_t kNewPlayerId = 920077;
}  // namespace LoginRoadDemo

class LoginRoadServers {
 public:
  // `version` is the client's resource version, under which the server
  // lists lie ("/cn/<version>/..."; none when empty).
  LoginRoadServers(const std::string& version, const LoginRoadOptions& options);
  ~LoginRoadServers();
  LoginRoadServers(const LoginRoadServers&) = delete;
  LoginRoadServers& operator=(const LoginRoadServers&) = delete;

  // The game server's answers once the player is known (a server outside
  // the process gives its own): the creation's, and the entry's with
  // `serverTime`.
  void ScriptGame(int64_t player, int64_t serverTime);

  AccountTesting::LoopbackDirectoryServer dir;
  AccountTesting::LoopbackDirectoryServer login;
  NetTesting::LoopbackGameServer* game = nullptr;  // null: outside the process
  const int64_t playerId;

 private:
  std::shared_ptr<google::protobuf::Message> DirectoryReply(const google::protobuf::Message& request) const;
  std::shared_ptr<google::protobuf::Message> LoginReply(const google::protobuf::Message& request);

  std::unique_ptr<NetTesting::LoopbackGameServer> mOwnGame;
};

}  // namespace tolvane

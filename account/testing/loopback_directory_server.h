#pragma once

// LoopbackDirectoryServer: a real HTTP/1.1 server on 127.0.0.1 (ephemeral
// port) that plays a directory host, a directory server or a login server
// for tests and the demo.
//
// - GET serves files from memory, path -> body ("/cn/server_list_all.json");
//   a path without a file is 404. Per path it can instead answer 404 or an
//   empty 200.
// - POST takes the HTTP message channel's body (u32 little-endian message
//   id, then the message) of the server's namespace ("dirpb" or "loginpb"),
//   decodes it with the protocol's classes and records it. The answer is
//   the next reply queued for the request's class, else what the responder
//   gives; a reply is sent in its own namespace's form, so a reply of
//   another class can be scripted. No reply (or a body that does not
//   decode) answers 500.
//
// Every request is recorded before it is answered. One request per
// connection.
//
// Threads: the server's own. Every member is safe to call from the test
// thread; the responder runs on a server thread under the server's lock,
// so it must not touch state the test thread writes meanwhile.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace google::protobuf {
class Message;
}

namespace AccountTesting {

class LoopbackDirectoryServer {
 public:
  using Ms = std::chrono::milliseconds;
  using MessagePtr = std::shared_ptr<google::protobuf::Message>;
  using Responder = std::function<MessagePtr(const google::protobuf::Message& request)>;
  static constexpr Ms kWait{5000};

  struct Post {
    std::string path;
    uint32_t id = 0;
    MessagePtr request;  // null when the body did not decode
  };

  // Listens on an ephemeral port; posts are read in `nameSpace`. Throws
  // std::runtime_error when it cannot listen.
  explicit LoopbackDirectoryServer(std::string nameSpace = "dirpb");
  ~LoopbackDirectoryServer();
  LoopbackDirectoryServer(const LoopbackDirectoryServer&) = delete;
  LoopbackDirectoryServer& operator=(const LoopbackDirectoryServer&) = delete;

  int Port() const noexcept;
  // "http://127.0.0.1:<port>" + `path`.
  std::string Url(std::string_view path = "/") const;

  // --- files ---
  void SetFile(const std::string& path, std::string body);
  // Serves `body` to the next request of `path` only; later requests get
  // what SetFile and the others set. Several queue in order.
  void SetFileOnce(const std::string& path, std::string body);
  void SetNotFound(const std::string& path);
  void SetEmpty(const std::string& path);
  // The GET paths requested so far, in arrival order.
  std::vector<std::string> RequestedPaths() const;
  size_t RequestCount(std::string_view path) const;

  // --- posts ---
  // Queues `reply` for the next request of class `requestName` (the class
  // name without namespace, "UserLoginReq"); queues are served in order.
  void Queue(const std::string& requestName, MessagePtr reply);
  void SetResponder(Responder responder);
  std::vector<Post> Posts() const;
  size_t PostCount() const;
  // Waits until at least `count` posts have arrived; false on time-out.
  bool WaitForPosts(size_t count, Ms timeout = kWait) const;
  // Requests of either kind whose answer has been written in full.
  size_t AnsweredCount() const;

  void Stop();

  // A loopback port nothing listens on, for refused connections.
  static int RefusedPort();

 private:
  struct State;
  std::shared_ptr<State> mState;
};

// --- the directory files ---

struct DirectoryEndpoint {
  std::string ip = "127.0.0.1";
  int32_t port = 0;
};

struct DirectoryServerEntry {
  int32_t sid = 0;
  int32_t classId = 0;
  std::string name;
  std::string className;
  std::string ip = "127.0.0.1";
  std::optional<int32_t> port;  // none: the member is left out
};

// "server_list_all.json": {"server_list": [...]}, in the order given.
std::string ServerListJson(const std::vector<DirectoryServerEntry>& servers);
// "server_dir_list.json": {"dir_list": [...], "login_list": [...]}.
std::string ServerDirListJson(const std::vector<DirectoryEndpoint>& dirs,
                              const std::vector<DirectoryEndpoint>& logins);
// "server_list.json": {"gateway_server": [game], "battle_report_server": [report]}.
std::string ServerAddressJson(const DirectoryEndpoint& game, const DirectoryEndpoint& report);

}  // namespace AccountTesting

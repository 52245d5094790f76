#pragma once

// LoopbackResourceServer: a real HTTP/1.1 resource server on 127.0.0.1
// (ephemeral port) for tests and the demo. It answers GET with the files
// of a folder tree ("/1.0.0/android/version/Version.dat" reads
// <root>/1.0.0/android/version/Version.dat); names that would leave the
// folder and missing files are 404. Per path it can instead
//   - answer 404 (SetNotFound);
//   - wait before answering (SetDelay; the wait ends early on Stop);
//   - declare the file's whole length but send only its first bytes, then
//     close (SetTruncated);
//   - close the connection without any answer (SetDropped).
// Every request's path is recorded, in arrival order, before it is
// answered. One request per connection.
//
// Threads: the server's own; every member is safe to call from the test
// thread. Stop (or the destructor) ends the delays, closes the port and
// waits for the server's threads.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ResTesting {

class LoopbackResourceServer {
 public:
  using Ms = std::chrono::milliseconds;
  static constexpr Ms kWait{5000};

  // Serves `root`. Throws std::runtime_error when it cannot listen.
  explicit LoopbackResourceServer(std::filesystem::path root);
  ~LoopbackResourceServer();
  LoopbackResourceServer(const LoopbackResourceServer&) = delete;
  LoopbackResourceServer& operator=(const LoopbackResourceServer&) = delete;

  int Port() const noexcept;
  const std::filesystem::path& Root() const noexcept;
  // "http://127.0.0.1:<port>" + `path` (a path starting with '/').
  std::string Url(std::string_view path = "/") const;

  // Overrides for one request path (as sent, starting with '/'); a later
  // override of the same path replaces the earlier one.
  void SetNotFound(const std::string& path);
  void SetDelay(const std::string& path, Ms delay);
  void SetTruncated(const std::string& path, size_t sentBytes);
  void SetDropped(const std::string& path);
  void ClearOverride(const std::string& path);

  // The paths requested so far, in arrival order.
  std::vector<std::string> RequestedPaths() const;
  size_t RequestCount() const;
  size_t RequestCount(std::string_view path) const;
  // Waits until at least `count` requests have arrived; false on time-out.
  bool WaitForRequests(size_t count, Ms timeout = kWait) const;

  // Stops serving (idempotent).
  void Stop();

  // A loopback port nothing listens on, for refused connections.
  static int RefusedPort();
  // "http://127.0.0.1:<RefusedPort()>" + `path`.
  static std::string RefusedUrl(std::string_view path = "/");

 private:
  struct State;
  std::shared_ptr<State> mState;
};

}  // namespace ResTesting

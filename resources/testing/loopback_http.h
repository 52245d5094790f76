#pragma once

// LoopbackHttpServer: the HTTP/1.1 server under the loopback test servers,
// on an ephemeral port of 127.0.0.1: one request per connection, 1 s read
// and write time-outs, its own worker threads. Its engine is a module
// opened when the first server of the process starts (a program that
// starts none does not map it); a missing module fails the start, naming
// it.
//
// Threads: handlers run on the server's workers; Stop (or the destructor)
// returns once none runs any more.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace ResTesting {

struct LoopbackHttpRequest {
  std::string_view path;
  std::string_view body;
  int localPort = 0;
  int remotePort = 0;
};

struct LoopbackHttpAnswer {
  static constexpr size_t kWhole = static_cast<size_t>(-1);

  // Answers `status` with `body` of `type`.
  void Content(int answerStatus, std::string answerBody, std::string type) {
    status = answerStatus;
    content = true;
    body = std::move(answerBody);
    contentType = std::move(type);
  }

  int status = -1;  // -1: the server's own, 200 once a handler ran
  bool content = false;
  std::string body;
  std::string contentType;
  // With content: the body's whole length is declared, only this many
  // bytes are sent, then the connection closes.
  size_t sendOnly = kWhole;
};

class LoopbackHttpServer {
 public:
  using Handler = std::function<void(const LoopbackHttpRequest&, LoopbackHttpAnswer&)>;
  struct Routes {
    Handler get;                     // empty: GET is not served
    Handler post;                    // empty: POST is not served
    std::function<void()> answered;  // after each answer is written
  };

  // Throws std::runtime_error naming `what` when it cannot listen or its
  // engine cannot be loaded.
  LoopbackHttpServer(const std::string& what, size_t threads, Routes routes,
                     std::chrono::milliseconds startWait);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int Port() const noexcept { return mPort; }
  // Stops serving (idempotent).
  void Stop();

 private:
  Routes mRoutes;
  void* mServer = nullptr;
  int mPort = 0;
};

}  // namespace ResTesting

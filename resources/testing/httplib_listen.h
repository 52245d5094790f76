#pragma once

// Starts a cpp-httplib server of a loopback test server: binds an
// ephemeral port on 127.0.0.1, runs the accept loop on `listener` and
// returns once the loop runs (a stop before it would be lost, and the
// join would wait). Throws std::runtime_error naming `what` when it cannot
// listen or the loop does not start within `wait`.

#include <httplib.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace ResTesting {

inline int ListenOnLoopback(httplib::Server& server, std::thread& listener, const std::string& what,
                            std::chrono::milliseconds wait) {
  const int port = server.bind_to_any_port("127.0.0.1");
  if (port <= 0) throw std::runtime_error(what + ": cannot listen on 127.0.0.1");
  listener = std::thread([&server] { server.listen_after_bind(); });
  const auto end = std::chrono::steady_clock::now() + wait;
  while (!server.is_running() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (!server.is_running()) {
    server.stop();
    listener.join();
    throw std::runtime_error(what + ": the server did not start");
  }
  return port;
}

}  // namespace ResTesting

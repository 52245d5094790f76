// The loopback servers' HTTP engine on cpp-httplib. Built as a module so
// that the library, its TLS and compression libraries and the shared C++
// runtime are mapped only by a process that starts a loopback server.

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <thread>

#include "resources/testing/loopback_http_abi.h"

namespace {

// The object behind the opaque pointer that start returns. The listener thread uses `server` by
// reference, so it has to be joined before this is deleted.
struct LhServer {
  httplib::Server server;
  std::thread listener;
};

// Lives on the stack of one route call, so the reply pointer is valid only until the handler
// returns.
struct LhReply {
  httplib::Response* response;
};

void LhAnswer(void* reply, const TvLoopbackHttpAnswer* answer) {
  httplib::Response& response = *static_cast<LhReply*>(reply)->response;
  // A failure outranks the rest: status and body are ignored, and the text travels in a header.
  if (answer->failure != nullptr) {
    response.status = 500;
    response.set_header("EXCEPTION_WHAT", answer->failure);
    return;
  }
  response.status = answer->status;
  if (answer->content == 0) return;
  const std::string type = answer->contentType != nullptr ? answer->contentType : "";
  // With a body of 10 bytes, sendOnly 10 or more sends it in the ordinary way, while 4 takes the
  // provider below.
  if (answer->sendOnly >= answer->bodySize) {
    response.set_content(answer->body, answer->bodySize, type.c_str());
    return;
  }
  // The provider runs after this function has returned, when the caller's buffer may be gone, so
  // it shares ownership of a copy.
  auto body = std::make_shared<std::string>(answer->body, answer->bodySize);
  const size_t sent = answer->sendOnly;
  // The full length is declared. For 10 bytes with sendOnly 4, the call at offset 0 writes min(10,
  // 4) = 4 bytes and the call at offset 4 returns false.
  response.set_content_provider(
      body->size(), type.c_str(),
      [body, sent](size_t offset, size_t length, httplib::DataSink& sink) {
        if (offset >= sent) return false;  // ends the connection mid-body
        sink.write(body->data() + offset, std::min(length, sent - offset));
        return true;
      });
}

httplib::Server::Handler LhRoute(const TvLoopbackHttpSpec& spec, TvLoopbackHttpHandler handler) {
  // User and handler are captured by value, because the spec belongs to the caller and is needed
  // only during start.
  void* user = spec.user;
  return [user, handler](const httplib::Request& request, httplib::Response& response) {
    const TvLoopbackHttpRequest r{request.path.data(), request.path.size(), request.body.data(),
                                  request.body.size(), request.local_port,  request.remote_port};
    LhReply reply{&response};
    handler(user, &r, &reply, &LhAnswer);
  };
}

void LhError(char* error, size_t size, const char* text) {
  if (size == 0) return;
  // strncpy leaves no terminator when the text fills the space, hence the explicit one.
  std::strncpy(error, text, size - 1);
  error[size - 1] = '\0';
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void* tolvane_loopback_http_start(
    const TvLoopbackHttpSpec* spec, int* port, char* error, size_t errorSize) {
  // No exception may cross the C interface, so each becomes error text and a null result.
  try {
    auto s = std::make_unique<LhServer>();
    const size_t threads = spec->threads;
    // The library takes ownership of the pool and deletes it.
    s->server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    s->server.set_keep_alive_max_count(1);
    s->server.set_read_timeout(1, 0);
    s->server.set_write_timeout(1, 0);
    if (spec->get != nullptr) s->server.Get(".*", LhRoute(*spec, spec->get));
    if (spec->post != nullptr) s->server.Post(".*", LhRoute(*spec, spec->post));
    if (spec->answered != nullptr) {
      void* user = spec->user;
      auto answered = spec->answered;
      s->server.set_logger(
          [user, answered](const httplib::Request&, const httplib::Response&) { answered(user); });
    }
    // The loop must run before the caller may stop it: a stop before it
    // would be lost, and the join would wait.
    *port = s->server.bind_to_any_port("127.0.0.1");
    if (*port <= 0) {
      LhError(error, errorSize, "cannot listen on 127.0.0.1");
      return nullptr;
    }
    httplib::Server& server = s->server;
    // listen_after_bind blocks until the server is stopped, so it needs its own thread.
    s->listener = std::thread([&server] { server.listen_after_bind(); });
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(spec->startWaitMs);
    while (!server.is_running() && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!server.is_running()) {
      server.stop();
      s->listener.join();
      LhError(error, errorSize, "the server did not start");
      return nullptr;
    }
    // From here the caller owns the server and must hand it to the stop function.
    return s.release();
  } catch (const std::exception& e) {
    LhError(error, errorSize, e.what());
    return nullptr;
  }
}

extern "C" __attribute__((visibility("default"))) void tolvane_loopback_http_stop(void* server) {
  auto* s = static_cast<LhServer*>(server);
  s->server.stop();
  if (s->listener.joinable()) s->listener.join();
  delete s;
}

#pragma once

// The C interface between the loopback servers and their HTTP engine, a
// module of its own (http_module/) opened when the first server starts.
// Plain C types only: the module runs on the shared C++ runtime, the
// program on its own copy.

#include <cstddef>

extern "C" {

struct TvLoopbackHttpRequest {
  const char* path;
  size_t pathSize;
  const char* body;
  size_t bodySize;
  int localPort;
  int remotePort;
};

// status -1 leaves the engine's own (200 once a handler ran). With
// content, the body is declared whole and sendOnly (when below bodySize)
// bytes of it are sent before the connection closes. failure, when not
// null, is the text of a handler that threw.
struct TvLoopbackHttpAnswer {
  int status;
  int content;
  const char* body;
  size_t bodySize;
  const char* contentType;
  size_t sendOnly;
  const char* failure;
};

// Calls `answer(reply, ...)` at most once before it returns; `answer`
// copies what it needs.
typedef void (*TvLoopbackHttpHandler)(void* user, const TvLoopbackHttpRequest* request, void* reply,
                                      void (*answer)(void* reply,
                                                     const TvLoopbackHttpAnswer* answer));

struct TvLoopbackHttpSpec {
  size_t threads;
  int startWaitMs;
  void* user;
  TvLoopbackHttpHandler get;     // null: GET is not served
  TvLoopbackHttpHandler post;    // null: POST is not served
  void (*answered)(void* user);  // after each answer is written; may be null
};

// Listens on an ephemeral port of 127.0.0.1 and returns once the accept
// loop runs; null with `error` filled when it cannot.
typedef void* (*TvLoopbackHttpStart)(const TvLoopbackHttpSpec* spec, int* port, char* error,
                                     size_t errorSize);
// Stops the server, waits for its threads and frees it.
typedef void (*TvLoopbackHttpStop)(void* server);
}

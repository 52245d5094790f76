/*
 * Runs a loopback HTTP server by way of an engine in a shared library, reached through plain C
 * types. The constructor loads the engine, fills a spec whose user pointer is the server object,
 * and starts it. For each request the engine's worker calls a lambda without captures, which finds
 * the route through that pointer; LhHandle then converts the request, runs the route and passes
 * the answer back.
 */
#include "resources/testing/loopback_http.h"

#include <dlfcn.h>

#include <exception>
#include <stdexcept>
#include <utility>

#include "resources/testing/loopback_http_abi.h"

namespace ResTesting {

// The engine module's path in this build (generated).
const char* LoopbackHttpModulePath();

namespace {

constexpr const char* kLhModuleName = "libtolvane_loopback_http.so";

struct LhEngine {
  TvLoopbackHttpStart start = nullptr;
  TvLoopbackHttpStop stop = nullptr;
};

// Opens the module once, from the build's path or else by name (so
// LD_LIBRARY_PATH may point at a moved one). Throws naming it.
const LhEngine& LhLoad() {
  // A local static is initialised once even if several threads get here together, and a throw
  // leaves it uninitialised, so the next call tries again. The handle is not closed, which keeps
  // the function pointers valid.
  static const LhEngine engine = [] {
    // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a request; RTLD_LOCAL
    // keeps the module's symbols from serving libraries loaded later.
    void* handle = ::dlopen(LoopbackHttpModulePath(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) handle = ::dlopen(kLhModuleName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* detail = ::dlerror();
      throw std::runtime_error(std::string(kLhModuleName) +
                               " cannot be loaded: " + (detail ? detail : "not found"));
    }
    LhEngine e;
    e.start = reinterpret_cast<TvLoopbackHttpStart>(::dlsym(handle, "tolvane_loopback_http_start"));
    e.stop = reinterpret_cast<TvLoopbackHttpStop>(::dlsym(handle, "tolvane_loopback_http_stop"));
    if (e.start == nullptr || e.stop == nullptr)
      throw std::runtime_error(std::string(kLhModuleName) + " is not the loopback HTTP engine");
    return e;
  }();
  return engine;
}

// A handler's exception answers 500 with its text, as the engine would
// for a handler of its own; none crosses into the engine.
void LhHandle(const LoopbackHttpServer::Handler& handler, const TvLoopbackHttpRequest* request,
              void* reply, void (*answer)(void*, const TvLoopbackHttpAnswer*)) {
  // Views into the engine's memory: a handler that wants to keep the path or body must copy it.
  const LoopbackHttpRequest r{std::string_view(request->path, request->pathSize),
                              std::string_view(request->body, request->bodySize),
                              request->localPort, request->remotePort};
  LoopbackHttpAnswer a;
  std::string failure;
  try {
    handler(r, a);
  } catch (const std::exception& e) {
    failure = e.what();
  } catch (...) {
    failure = "UNKNOWN";
  }
  // Points into `a` and `failure`, which live until the end of this function; that is enough
  // because `answer` copies before it returns.
  TvLoopbackHttpAnswer out{a.status,      a.content ? 1 : 0,     a.body.data(),
                           a.body.size(), a.contentType.c_str(), a.sendOnly,
                           nullptr};
  if (!failure.empty()) out.failure = failure.c_str();
  answer(reply, &out);
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(const std::string& what, size_t threads, Routes routes,
                                       std::chrono::milliseconds startWait)
    : mRoutes(std::move(routes)) {
  const LhEngine* engine = nullptr;
  try {
    engine = &LhLoad();
  } catch (const std::exception& e) {
    throw std::runtime_error(what + ": " + e.what());
  }
  TvLoopbackHttpSpec spec{};
  spec.threads = threads;
  spec.startWaitMs = static_cast<int>(startWait.count());
  // The engine keeps this address, so the object must stay where it is. Requests can arrive before
  // the constructor ends, which is why mRoutes is filled first.
  spec.user = this;
  // An empty route leaves the pointer null from the spec's initialisation, and the method is not
  // served.
  if (mRoutes.get)
    spec.get = [](void* user, const TvLoopbackHttpRequest* request, void* reply,
                  void (*answer)(void*, const TvLoopbackHttpAnswer*)) {
      LhHandle(static_cast<LoopbackHttpServer*>(user)->mRoutes.get, request, reply, answer);
    };
  if (mRoutes.post)
    spec.post = [](void* user, const TvLoopbackHttpRequest* request, void* reply,
                   void (*answer)(void*, const TvLoopbackHttpAnswer*)) {
      LhHandle(static_cast<LoopbackHttpServer*>(user)->mRoutes.post, request, reply, answer);
    };
  if (mRoutes.answered)
    spec.answered = [](void* user) { static_cast<LoopbackHttpServer*>(user)->mRoutes.answered(); };
  char error[256] = {};
  mServer = engine->start(&spec, &mPort, error, sizeof(error));
  if (mServer == nullptr) throw std::runtime_error(what + ": " + error);
}

LoopbackHttpServer::~LoopbackHttpServer() {
  Stop();
}

void LoopbackHttpServer::Stop() {
  if (mServer == nullptr) return;
  // A non-null mServer means the engine was loaded, so this just fetches it and cannot fail in the
  // destructor.
  LhLoad().stop(mServer);
  mServer = nullptr;
}

}  // namespace ResTesting

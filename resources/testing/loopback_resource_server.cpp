/*
 * Serves the files of one folder over loopback HTTP and can be told to fail, delay or cut off the
 * answer for chosen paths. A worker thread enters State::Answer, which records the path, copies
 * its override and then answers, drops the connection or waits. Other threads set overrides and
 * read the record through the public methods. One mutex guards the overrides, the record and the
 * stop flag, and one condition variable wakes both delayed answers and WaitForRequests.
 */
#include "resources/testing/loopback_resource_server.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

#include "base/files/confined_folder.h"
#include "netlib/testing/loopback_listen.h"
#include "resources/testing/loopback_http.h"

namespace ResTesting {

namespace {

constexpr const char* kResHost = "127.0.0.1";
constexpr size_t kResServerThreads = 8;

enum class ResOverrideKind { NotFound, Delay, Truncated, Dropped };

// Only Delay reads `delay` and only Truncated reads `sentBytes`; the other kinds leave them at
// zero.
struct ResOverride {
  ResOverrideKind kind = ResOverrideKind::NotFound;
  LoopbackResourceServer::Ms delay{0};
  size_t sentBytes = 0;
};

// The port a connected socket's end is bound to; 0 when `fd` is none.
int ResSocketPort(int fd, bool peer) {
  sockaddr_in address{};
  socklen_t length = sizeof(address);
  auto* raw = reinterpret_cast<sockaddr*>(&address);
  const int rc = peer ? ::getpeername(fd, raw, &length) : ::getsockname(fd, raw, &length);
  // Files, pipes and unconnected sockets end up here as well, since the caller tries every
  // descriptor of the process.
  if (rc != 0 || address.sin_family != AF_INET) return 0;
  return ntohs(address.sin_port);
}

// Shuts the server's socket of the connection between `localPort` and
// `peerPort` down, so its peer sees the close without an answer. The
// socket itself stays open for the server to close.
bool ResShutDownConnection(int localPort, int peerPort) {
  // On Linux this folder has one entry for each open descriptor, named by its number.
  DIR* fds = ::opendir("/proc/self/fd");
  if (fds == nullptr) return false;
  bool found = false;
  while (dirent* entry = ::readdir(fds)) {
    char* end = nullptr;
    const long fd = std::strtol(entry->d_name, &end, 10);
    // Skips "." and "..", which are not numbers, and the descriptor of this listing itself.
    if (end == entry->d_name || *end != '\0' || fd == ::dirfd(fds)) continue;
    const int socket = static_cast<int>(fd);
    // Both ports must match in this direction. If the server has port 40000 and the client 51000,
    // the server's socket reads 40000 and 51000; a client in the same process reads 51000 and
    // 40000 and is left alone.
    if (ResSocketPort(socket, false) == localPort && ResSocketPort(socket, true) == peerPort) {
      ::shutdown(socket, SHUT_RDWR);
      found = true;
      break;
    }
  }
  ::closedir(fds);
  return found;
}

}  // namespace

struct LoopbackResourceServer::State {
  // `folder` is declared before `root` and so is built first, while the parameter still holds the
  // path. Swapping the two members would give it a path already moved from.
  explicit State(std::filesystem::path root) : folder(root, "the served folder", "request path"), root(std::move(root)) {}

  void Answer(const LoopbackHttpRequest& request, LoopbackHttpAnswer& answer);
  // Waits `delay` unless the server stops first.
  void Wait(Ms delay);

  CommonLang::ConfinedFolder folder;
  std::filesystem::path root;
  // The members below, which the handlers use, are destroyed before this one, so the server has to
  // be stopped before the state goes away.
  std::unique_ptr<LoopbackHttpServer> server;
  int port = 0;

  mutable std::mutex lock;
  mutable std::condition_variable changed;
  // The transparent comparison allows a lookup by string_view without building a string.
  std::map<std::string, ResOverride, std::less<>> overrides;
  std::vector<std::string> requested;
  bool stopped = false;
};

void LoopbackResourceServer::State::Wait(Ms delay) {
  std::unique_lock guard(lock);
  // Every new request also notifies `changed`; the predicate sends a delayed answer back to sleep
  // for the rest of its time unless the server has stopped.
  changed.wait_for(guard, delay, [this] { return stopped; });
}

void LoopbackResourceServer::State::Answer(const LoopbackHttpRequest& request, LoopbackHttpAnswer& answer) {
  // A copy, so that the lock is not held while waiting or reading the file. An override changed
  // after this point affects later requests only.
  std::optional<ResOverride> special;
  {
    const std::lock_guard guard(lock);
    // Recorded before it is answered: a count that has been reached says that the request arrived,
    // not that its answer was sent.
    requested.emplace_back(request.path);
    if (const auto it = overrides.find(request.path); it != overrides.end()) special = it->second;
  }
  changed.notify_all();

  const auto notFound = [&answer] { answer.Content(404, "Not Found", "text/plain"); };
  if (special && special->kind == ResOverrideKind::NotFound) return notFound();
  if (special && special->kind == ResOverrideKind::Dropped) {
    // When the connection is not found, a 500 still lets the client see a failure.
    if (!ResShutDownConnection(request.localPort, request.remotePort)) answer.status = 500;
    return;
  }
  // A delayed request then goes on like an ordinary one and gets the file.
  if (special && special->kind == ResOverrideKind::Delay) Wait(special->delay);

  std::optional<std::vector<uint8_t>> bytes;
  try {
    // Drops the leading slash, so "/a/b.json" reads "a/b.json". A bare "/" names no file and gets
    // the 404.
    if (request.path.size() > 1) bytes = folder.ReadFile(request.path.substr(1));
  } catch (const std::exception&) {
    bytes.reset();  // refused or unreadable names are simply not there
  }
  if (!bytes) return notFound();

  answer.Content(200, std::string(bytes->begin(), bytes->end()), "application/octet-stream");
  // For a file of 100 bytes, sentBytes 40 sends 40 of the 100 declared; 500 is capped to 100, and
  // the body arrives whole.
  if (special && special->kind == ResOverrideKind::Truncated)
    answer.sendOnly = std::min(special->sentBytes, answer.body.size());  // ends the connection mid-body
}

LoopbackResourceServer::LoopbackResourceServer(std::filesystem::path root)
    : mState(std::make_shared<State>(std::move(root))) {
  // A client that gives up mid-answer must not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  // The route holds a raw pointer, since a shared one would sit in the server that the state owns
  // and keep both alive. The destructor's Stop ends the handlers before the state is released.
  State* state = mState.get();
  LoopbackHttpServer::Routes routes;
  routes.get = [state](const LoopbackHttpRequest& request, LoopbackHttpAnswer& answer) {
    state->Answer(request, answer);
  };
  state->server =
      std::make_unique<LoopbackHttpServer>("loopback resource server", kResServerThreads, std::move(routes), kWait);
  state->port = state->server->Port();
}

LoopbackResourceServer::~LoopbackResourceServer() { Stop(); }

void LoopbackResourceServer::Stop() {
  {
    // Setting the flag under the lock means a handler cannot miss it between testing the predicate
    // and going to sleep.
    const std::lock_guard guard(mState->lock);
    mState->stopped = true;
  }
  mState->changed.notify_all();
  // Called without the lock and after the wake-up: it waits for running handlers, and these need
  // the lock to finish.
  mState->server->Stop();
}

int LoopbackResourceServer::Port() const noexcept { return mState->port; }

const std::filesystem::path& LoopbackResourceServer::Root() const noexcept { return mState->root; }

std::string LoopbackResourceServer::Url(std::string_view path) const {
  // The path is appended as it stands, so the caller supplies the leading slash.
  return "http://" + std::string(kResHost) + ":" + std::to_string(mState->port) + std::string(path);
}

void LoopbackResourceServer::SetNotFound(const std::string& path) {
  const std::lock_guard guard(mState->lock);
  // The key is the request path with its slash, compared exactly. A path has one override at a
  // time, and a later setter replaces it.
  mState->overrides[path] = ResOverride{ResOverrideKind::NotFound, Ms{0}, 0};
}

void LoopbackResourceServer::SetDelay(const std::string& path, Ms delay) {
  const std::lock_guard guard(mState->lock);
  mState->overrides[path] = ResOverride{ResOverrideKind::Delay, delay, 0};
}

void LoopbackResourceServer::SetTruncated(const std::string& path, size_t sentBytes) {
  const std::lock_guard guard(mState->lock);
  mState->overrides[path] = ResOverride{ResOverrideKind::Truncated, Ms{0}, sentBytes};
}

void LoopbackResourceServer::SetDropped(const std::string& path) {
  const std::lock_guard guard(mState->lock);
  mState->overrides[path] = ResOverride{ResOverrideKind::Dropped, Ms{0}, 0};
}

void LoopbackResourceServer::ClearOverride(const std::string& path) {
  const std::lock_guard guard(mState->lock);
  // Does nothing for a path without an override.
  mState->overrides.erase(path);
}

std::vector<std::string> LoopbackResourceServer::RequestedPaths() const {
  const std::lock_guard guard(mState->lock);
  // Returns a copy in order of arrival, with repeated paths kept.
  return mState->requested;
}

size_t LoopbackResourceServer::RequestCount() const {
  const std::lock_guard guard(mState->lock);
  return mState->requested.size();
}

size_t LoopbackResourceServer::RequestCount(std::string_view path) const {
  const std::lock_guard guard(mState->lock);
  return static_cast<size_t>(std::count(mState->requested.begin(), mState->requested.end(), path));
}

bool LoopbackResourceServer::WaitForRequests(size_t count, Ms timeout) const {
  std::unique_lock guard(mState->lock);
  // Counts from the server's start, not from this call: after 2 earlier requests, a count of 3
  // waits for one more and a count of 2 returns true at once. A time-out gives false.
  return mState->changed.wait_for(guard, timeout, [&] { return mState->requested.size() >= count; });
}

int LoopbackResourceServer::RefusedPort() { return CommonNetWork::Testing::RefusedLoopbackPort(); }

std::string LoopbackResourceServer::RefusedUrl(std::string_view path) {
  // Each call asks for a port anew, so two URLs need not share one.
  return "http://" + std::string(kResHost) + ":" + std::to_string(RefusedPort()) + std::string(path);
}

}  // namespace ResTesting

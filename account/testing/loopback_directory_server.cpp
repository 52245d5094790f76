/*
 * Runs an HTTP server that answers GET from scripted files and POST from scripted protobuf
 * replies, and keeps a record of both for the test to read. The constructor builds one State and
 * gives the HTTP server callbacks into it; AnswerGet and AnswerPost then use its containers while
 * the public setters and readers use them from the test's side. One mutex guards those containers,
 * and one condition variable is notified after a request is recorded or an answer has been
 * written. A request is recorded in the same locked section that picks its answer, so whoever sees
 * the record knows the script entry is already used up. The free functions at the end build JSON
 * texts that SetFile can serve.
 */
#include "account/testing/loopback_directory_server.h"

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <nlohmann/json.hpp>

#include "netlib/testing/loopback_listen.h"
#include "protocol/pb_registry.h"
#include "resources/testing/loopback_http.h"

namespace AccountTesting {

namespace {

constexpr const char* kDirHost = "127.0.0.1";
constexpr size_t kDirServerThreads = 8;

// NotFound is stored even though an unknown path also gives 404: it is how a file set earlier is
// taken away again, as entries are replaced and not erased.
enum class DirFileKind { Body, NotFound, Empty };

struct DirFile {
  DirFileKind kind = DirFileKind::Body;
  std::string body;
};

// Needs at least four bytes; the caller checks. The lowest byte comes first: 2C 01 00 00 gives 44
// + 1 * 256 = 300. The inner cast to uint8_t matters where char is signed, as a byte of 0x80 or
// more would otherwise spread ones over the higher bits.
uint32_t DirReadU32(std::string_view bytes) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << (8 * i);
  return value;
}

// The channel's form of `reply`: its id in its own namespace, then the
// message; empty when the class has no id.
std::string DirEncode(const google::protobuf::Message& reply) {
  const PbRegistry* table = PbRegistry::ForNamespaceName(reply.GetDescriptor()->file()->package());
  if (table == nullptr) return {};
  const int32_t id = table->IdOf(*reply.GetDescriptor());
  if (id == 0) return {};
  std::string body(4, '\0');
  for (size_t i = 0; i < 4; ++i) body[i] = static_cast<char>((static_cast<uint32_t>(id) >> (8 * i)) & 0xFF);
  // Appending keeps the four id bytes in front. A message that serializes to nothing still leaves
  // a body of length 4, so AnswerPost does not take it for a missing reply.
  reply.AppendToString(&body);
  return body;
}

nlohmann::json DirEndpointJson(const DirectoryEndpoint& endpoint) {
  return {{"ip", endpoint.ip}, {"port", endpoint.port}};
}

nlohmann::json DirEndpointsJson(const std::vector<DirectoryEndpoint>& endpoints) {
  // Starting from array() makes an empty input dump as [] and not as null.
  nlohmann::json list = nlohmann::json::array();
  for (const DirectoryEndpoint& e : endpoints) list.push_back(DirEndpointJson(e));
  return list;
}

}  // namespace

struct LoopbackDirectoryServer::State {
  void AnswerGet(const ResTesting::LoopbackHttpRequest& request, ResTesting::LoopbackHttpAnswer& answer);
  void AnswerPost(const ResTesting::LoopbackHttpRequest& request, ResTesting::LoopbackHttpAnswer& answer);

  std::string nameSpace;
  std::unique_ptr<ResTesting::LoopbackHttpServer> server;
  int port = 0;

  // Guards the members below it. Those above are set in the constructor and only read later, so
  // they are used without it.
  mutable std::mutex lock;
  mutable std::condition_variable changed;
  std::map<std::string, DirFile, std::less<>> files;
  std::map<std::string, std::deque<std::string>, std::less<>> onceFiles;
  std::vector<std::string> requested;
  std::map<std::string, std::deque<MessagePtr>, std::less<>> queued;
  Responder responder;
  std::vector<Post> posts;
  size_t answered = 0;
};

void LoopbackDirectoryServer::State::AnswerGet(const ResTesting::LoopbackHttpRequest& request,
                                               ResTesting::LoopbackHttpAnswer& answer) {
  std::optional<DirFile> file;
  {
    const std::lock_guard guard(lock);
    requested.emplace_back(request.path);
    // One-time bodies win over the lasting entry: with "A" from SetFile and "B" from SetFileOnce,
    // the first GET gets B and the next gets A. A used-up deque stays in the map, hence the test
    // for empty.
    if (const auto once = onceFiles.find(request.path); once != onceFiles.end() && !once->second.empty()) {
      file = DirFile{DirFileKind::Body, std::move(once->second.front())};
      once->second.pop_front();
    } else if (const auto it = files.find(request.path); it != files.end()) {
      // Copied, not moved, because the entry serves later requests too, and a setter may replace
      // it once the lock is released.
      file = it->second;
    }
  }
  changed.notify_all();
  if (!file || file->kind == DirFileKind::NotFound) {
    answer.Content(404, "Not Found", "text/plain");
    return;
  }
  answer.Content(200, file->kind == DirFileKind::Empty ? std::string() : file->body, "application/json");
}

void LoopbackDirectoryServer::State::AnswerPost(const ResTesting::LoopbackHttpRequest& request,
                                                ResTesting::LoopbackHttpAnswer& answer) {
  Post post;
  post.path = std::string(request.path);
  const PbRegistry* table = PbRegistry::ForNamespaceName(nameSpace);
  // A body too short for an id is still recorded, with id 0 and a null request, and ends in the
  // 500 below. Exactly four bytes are enough: the message part is then empty.
  if (table != nullptr && request.body.size() >= 4) {
    post.id = DirReadU32(request.body);
    std::unique_ptr<google::protobuf::Message> decoded =
        table->Decode(static_cast<int32_t>(post.id), request.body.substr(4));
    post.request = MessagePtr(std::move(decoded));
  }
  std::string body;
  {
    const std::lock_guard guard(lock);
    posts.push_back(post);
    if (post.request != nullptr) {
      MessagePtr reply;
      // A queued reply goes before the responder, even when it is null: the null entry is used up,
      // the responder is not asked and the answer is 500.
      if (auto it = queued.find(post.request->GetDescriptor()->name()); it != queued.end() && !it->second.empty()) {
        reply = std::move(it->second.front());
        it->second.pop_front();
      } else if (responder) {
        // The lock is held here and std::mutex is not recursive, so a responder must not call
        // Queue, Posts or other locking members of this server.
        reply = responder(*post.request);
      }
      if (reply != nullptr) body = DirEncode(*reply);
    }
  }
  changed.notify_all();
  // An empty body stands for each way of having no answer: the request did not decode, nothing was
  // scripted, or DirEncode found no id for the reply's class.
  if (body.empty()) {
    answer.status = 500;
    return;
  }
  answer.Content(200, std::move(body), "application/octet-stream");
}

LoopbackDirectoryServer::LoopbackDirectoryServer(std::string nameSpace) : mState(std::make_shared<State>()) {
  // A client that gives up mid-answer must not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  // The callbacks hold a plain pointer on purpose: State owns the server, which is given the
  // callbacks, so a shared_ptr in them would form a cycle and keep State alive for good.
  State* state = mState.get();
  state->nameSpace = std::move(nameSpace);
  ResTesting::LoopbackHttpServer::Routes routes;
  routes.get = [state](const ResTesting::LoopbackHttpRequest& request, ResTesting::LoopbackHttpAnswer& answer) {
    state->AnswerGet(request, answer);
  };
  routes.post = [state](const ResTesting::LoopbackHttpRequest& request, ResTesting::LoopbackHttpAnswer& answer) {
    state->AnswerPost(request, answer);
  };
  // Called once an answer has been written.
  routes.answered = [state] {
    {
      const std::lock_guard guard(state->lock);
      ++state->answered;
    }
    state->changed.notify_all();
  };
  state->server = std::make_unique<ResTesting::LoopbackHttpServer>("loopback directory server", kDirServerThreads,
                                                                   std::move(routes), kWait);
  state->port = state->server->Port();
}

LoopbackDirectoryServer::~LoopbackDirectoryServer() { Stop(); }

void LoopbackDirectoryServer::Stop() {
  // Only the HTTP server is stopped. State stays, so the recorded paths and posts can still be
  // read; the destructor calls this again after an explicit Stop.
  mState->server->Stop();
}

int LoopbackDirectoryServer::Port() const noexcept { return mState->port; }

std::string LoopbackDirectoryServer::Url(std::string_view path) const {
  return "http://" + std::string(kDirHost) + ":" + std::to_string(mState->port) + std::string(path);
}

void LoopbackDirectoryServer::SetFile(const std::string& path, std::string body) {
  const std::lock_guard guard(mState->lock);
  mState->files[path] = DirFile{DirFileKind::Body, std::move(body)};
}

void LoopbackDirectoryServer::SetFileOnce(const std::string& path, std::string body) {
  const std::lock_guard guard(mState->lock);
  mState->onceFiles[path].push_back(std::move(body));
}

void LoopbackDirectoryServer::SetNotFound(const std::string& path) {
  const std::lock_guard guard(mState->lock);
  // Replaces the lasting entry only; bodies queued by SetFileOnce for the path are still served
  // first.
  mState->files[path] = DirFile{DirFileKind::NotFound, {}};
}

void LoopbackDirectoryServer::SetEmpty(const std::string& path) {
  const std::lock_guard guard(mState->lock);
  mState->files[path] = DirFile{DirFileKind::Empty, {}};
}

std::vector<std::string> LoopbackDirectoryServer::RequestedPaths() const {
  const std::lock_guard guard(mState->lock);
  return mState->requested;
}

size_t LoopbackDirectoryServer::RequestCount(std::string_view path) const {
  const std::lock_guard guard(mState->lock);
  return static_cast<size_t>(std::count(mState->requested.begin(), mState->requested.end(), path));
}

void LoopbackDirectoryServer::Queue(const std::string& requestName, MessagePtr reply) {
  const std::lock_guard guard(mState->lock);
  // The name is not checked against the protocol, so a reply under a misspelt class name just
  // stays queued.
  mState->queued[requestName].push_back(std::move(reply));
}

void LoopbackDirectoryServer::SetResponder(Responder responder) {
  const std::lock_guard guard(mState->lock);
  mState->responder = std::move(responder);
}

std::vector<LoopbackDirectoryServer::Post> LoopbackDirectoryServer::Posts() const {
  const std::lock_guard guard(mState->lock);
  // The list is a copy, but its entries share their decoded messages with the server's record.
  return mState->posts;
}

size_t LoopbackDirectoryServer::PostCount() const {
  const std::lock_guard guard(mState->lock);
  return mState->posts.size();
}

bool LoopbackDirectoryServer::WaitForPosts(size_t count, Ms timeout) const {
  std::unique_lock guard(mState->lock);
  // The count runs from construction, not from this call: after two posts, waiting for the next
  // one takes a count of 3. The predicate is needed because GETs and finished answers wake this
  // wait as well.
  return mState->changed.wait_for(guard, timeout, [&] { return mState->posts.size() >= count; });
}

size_t LoopbackDirectoryServer::AnsweredCount() const {
  const std::lock_guard guard(mState->lock);
  return mState->answered;
}

int LoopbackDirectoryServer::RefusedPort() { return CommonNetWork::Testing::RefusedLoopbackPort(); }

std::string ServerListJson(const std::vector<DirectoryServerEntry>& servers) {
  nlohmann::json list = nlohmann::json::array();
  for (const DirectoryServerEntry& s : servers) {
    nlohmann::json entry = {{"sid", s.sid},   {"class", s.classId}, {"name", s.name},
                            {"className", s.className}, {"ip", s.ip}};
    // Without a value the key is absent from the entry, which a reader can tell apart from a port
    // of 0.
    if (s.port) entry["port"] = *s.port;
    list.push_back(std::move(entry));
  }
  return nlohmann::json{{"server_list", std::move(list)}}.dump();
}

std::string ServerDirListJson(const std::vector<DirectoryEndpoint>& dirs,
                              const std::vector<DirectoryEndpoint>& logins) {
  return nlohmann::json{{"dir_list", DirEndpointsJson(dirs)}, {"login_list", DirEndpointsJson(logins)}}.dump();
}

std::string ServerAddressJson(const DirectoryEndpoint& game, const DirectoryEndpoint& report) {
  return nlohmann::json{{"gateway_server", nlohmann::json::array({DirEndpointJson(game)})},
                        {"battle_report_server", nlohmann::json::array({DirEndpointJson(report)})}}
      .dump();
}

}  // namespace AccountTesting

/*
 * A small TCP server on loopback that plays the game server for a test. One thread accepts
 * clients, and each connection has a reader thread that decodes incoming frames, logs them and
 * answers by the ping policy, a responder or a fixed rule. The test's thread meanwhile pushes
 * frames, ends the connection or waits on mChanged for news. mLock guards the connection list, the
 * logs and the answer settings; each connection's writeLock keeps two senders from mixing their
 * bytes. Stop joins the accept thread before the readers, so no connection can appear while it
 * shuts them down.
 */
#include "net/testing/loopback_game_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "base/io/gzip_stream.h"
#include "base/io/memory_stream.h"
#include "net/game_frame.h"
#include "netlib/testing/loopback_listen.h"
#include "protocol/pb_registry.h"

namespace NetTesting {

using CommonNetWork::Testing::ListenOnLoopback;
using CommonNetWork::Testing::RefusedLoopbackPort;

namespace {

constexpr uint32_t kLoopbackPingReq = 990000;
constexpr uint32_t kLoopbackPingRep = 990001;

// Reads exactly `count` bytes; false when the peer ended first.
bool LoopbackReadExact(int fd, char* out, size_t count) {
  // TCP keeps no message borders, so one recv may give less than asked: 12 bytes can come as 5 and
  // then 7. An interrupted call is retried; another error gives false.
  size_t done = 0;
  while (done < count) {
    const ssize_t got = ::recv(fd, out + done, count - done, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

std::string LoopbackTypeOf(uint32_t id) {
  for (const PbNamespace ns : {PbNamespace::gamepb, PbNamespace::impb}) {
    if (const google::protobuf::Descriptor* type = PbRegistry::Get(ns).DescriptorOf(static_cast<int32_t>(id)))
      return type->full_name();
  }
  return {};
}

}  // namespace

// Shared by the server's list and the reader's lambda. `ended` means this side ended the socket,
// in Stop or Rst, and its exchange lets just one of them do so. clientClosed means the reader has
// stopped, which an overlong header causes as well.
struct LoopbackGameServer::Connection {
  int fd = -1;
  std::thread reader;
  std::mutex writeLock;
  std::vector<Frame> frames;  // guarded by the server's lock
  bool clientClosed = false;  // guarded by the server's lock
  std::atomic<bool> ended{false};

  ~Connection() {
    // Rst closes the descriptor itself and leaves -1, so this does not close a number the system
    // may have given to another file.
    if (fd >= 0) ::close(fd);
  }
};

LoopbackGameServer::LoopbackGameServer(int port) {
  if (port < 0 || port > 65535) throw std::invalid_argument("loopback server: port " + std::to_string(port));
  mListenFd = ListenOnLoopback(mPort, port, 8, "loopback server");
  mAcceptThread = std::thread([this] { AcceptLoop(); });
}

LoopbackGameServer::~LoopbackGameServer() { Stop(); }

void LoopbackGameServer::Stop() {
  if (mStopping.exchange(true)) return;
  // Wakes the accept loop's poll now rather than at its next time-out.
  ::shutdown(mListenFd, SHUT_RDWR);
  if (mAcceptThread.joinable()) mAcceptThread.join();
  ::close(mListenFd);
  std::vector<std::shared_ptr<Connection>> connections;
  {
    const std::lock_guard guard(mLock);
    // Copied so that the joins below run without mLock: a reader takes that lock on its way out,
    // and joining it with the lock held would never end.
    connections = mConnections;
  }
  for (const auto& connection : connections) {
    if (!connection->ended.exchange(true)) ::shutdown(connection->fd, SHUT_RDWR);
    if (connection->reader.joinable()) connection->reader.join();
  }
}

void LoopbackGameServer::AcceptLoop() {
  while (!mStopping) {
    pollfd wait{mListenFd, POLLIN, 0};
    if (::poll(&wait, 1, 50) <= 0) continue;
    const int fd = ::accept4(mListenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // Without TCP_NODELAY the kernel may hold small writes back and join them, which would undo
    // the pieces that Write sends apart.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    auto connection = std::make_shared<Connection>();
    connection->fd = fd;
    {
      // Started under the lock, so whoever finds the connection finds its reader.
      const std::lock_guard guard(mLock);
      connection->reader = std::thread([this, connection] { ReadLoop(connection); });
      mConnections.push_back(connection);
    }
    mChanged.notify_all();
  }
}

void LoopbackGameServer::ReadLoop(const std::shared_ptr<Connection>& connection) {
  for (;;) {
    char head[GameFrame::kHeaderSize];
    if (!LoopbackReadExact(connection->fd, head, sizeof head)) break;
    const GameFrame::Header header = GameFrame::DecodeHeader(std::string_view(head, sizeof head));
    if (header.compressed) mBit31 = true;
    if (header.length > GameFrame::kMaxBodyLength) break;
    Frame frame;
    // The compressed bit goes back into the logged id, while the lookups for type, rule and
    // responder use the id without it. The body is kept as received, not unpacked.
    frame.id = header.id | (header.compressed ? GameFrame::kCompressedBit : 0);
    frame.size = header.length;
    frame.body.resize(header.length);
    if (!LoopbackReadExact(connection->fd, frame.body.data(), header.length)) break;
    frame.type = LoopbackTypeOf(header.id);

    PingPolicy policy;
    std::optional<ReplyRule> rule;
    Responder responder;
    {
      // The settings are copied out so that the answer, with its delay or responder, runs without
      // mLock; a responder may then call SetPingPolicy or OnRequest itself.
      const std::lock_guard guard(mLock);
      policy = mPingPolicy;
      if (const auto at = mRules.find(header.id); at != mRules.end()) rule = at->second;
      if (const auto at = mResponders.find(header.id); at != mResponders.end()) responder = at->second;
      // Logging moves the frame away, so it waits when a responder has yet to read it.
      if (!responder) connection->frames.push_back(std::move(frame));
    }
    mChanged.notify_all();
    if (policy == PingPolicy::Silent) continue;
    if (header.id == kLoopbackPingReq) {
      if (policy == PingPolicy::Answer) Write(connection, EncodeFrame(kLoopbackPingRep, {}), {});
      continue;
    }
    if (responder) {
      // Logged once answered, so a test that sees the request knows its
      // answers are on the wire.
      for (const std::string& reply : responder(frame)) Write(connection, reply, {});
      {
        const std::lock_guard guard(mLock);
        connection->frames.push_back(std::move(frame));
      }
      mChanged.notify_all();
    } else if (rule) {
      // The sleep holds up this connection's reader, so delays add: two requests sent together
      // under a 100 ms rule are answered after about 100 and 200 ms.
      if (rule->delay.count() > 0) std::this_thread::sleep_for(rule->delay);
      Write(connection, EncodeFrame(rule->id, rule->body, rule->gzip), {});
    }
  }
  {
    const std::lock_guard guard(mLock);
    connection->clientClosed = true;
  }
  mChanged.notify_all();
}

// A negative index means the newest connection. With two connections, 1 gives the second and 2
// gives null.
std::shared_ptr<LoopbackGameServer::Connection> LoopbackGameServer::At(int index) const {
  const std::lock_guard guard(mLock);
  if (mConnections.empty()) return nullptr;
  if (index < 0) return mConnections.back();
  return static_cast<size_t>(index) < mConnections.size() ? mConnections[static_cast<size_t>(index)] : nullptr;
}

// A client hears its connect once the kernel has queued it, which can be
// before the accept thread has recorded it.
std::shared_ptr<LoopbackGameServer::Connection> LoopbackGameServer::Current() const {
  WaitConnections(1);
  return At(-1);
}

// `done` runs with mLock held, so it must read the members directly; calling At or ConnectionCount
// from it would lock the same mutex twice.
bool LoopbackGameServer::WaitUntil(Ms timeout, const std::function<bool()>& done) const {
  std::unique_lock guard(mLock);
  return mChanged.wait_for(guard, timeout, done);
}

int LoopbackGameServer::ConnectionCount() const {
  const std::lock_guard guard(mLock);
  return static_cast<int>(mConnections.size());
}

bool LoopbackGameServer::WaitConnections(int count, Ms timeout) const {
  return WaitUntil(timeout, [&] { return static_cast<int>(mConnections.size()) >= count; });
}

bool LoopbackGameServer::WaitClientClosed(int index, Ms timeout) const {
  const std::shared_ptr<Connection> connection = At(index);
  if (connection == nullptr) return false;
  return WaitUntil(timeout, [&] { return connection->clientClosed; });
}

std::vector<LoopbackGameServer::Frame> LoopbackGameServer::Received(int index) const {
  const std::shared_ptr<Connection> connection = At(index);
  if (connection == nullptr) return {};
  const std::lock_guard guard(mLock);
  return connection->frames;
}

bool LoopbackGameServer::WaitReceived(size_t count, int index, Ms timeout) const {
  // Index 2 needs three connections, hence the + 1. Both waits get the full time-out, so a call
  // can last nearly twice as long.
  if (!WaitConnections(index < 0 ? 1 : index + 1, timeout)) return false;
  const std::shared_ptr<Connection> connection = At(index);
  return WaitUntil(timeout, [&] { return connection->frames.size() >= count; });
}

bool LoopbackGameServer::WaitReceivedType(std::string_view type, int index, Ms timeout) const {
  if (!WaitConnections(index < 0 ? 1 : index + 1, timeout)) return false;
  const std::shared_ptr<Connection> connection = At(index);
  return WaitUntil(timeout, [&] {
    for (const Frame& frame : connection->frames)
      if (frame.type == type) return true;
    return false;
  });
}

void LoopbackGameServer::SetPingPolicy(PingPolicy policy) {
  const std::lock_guard guard(mLock);
  mPingPolicy = policy;
}

void LoopbackGameServer::OnRequest(uint32_t requestId, const google::protobuf::Message& reply, bool gzip,
                                   Ms delay) {
  // The reply is serialised now, so changing the message later does not alter the rule.
  ReplyRule rule{IdOf(reply), reply.SerializeAsString(), gzip, delay};
  const std::lock_guard guard(mLock);
  mRules[requestId] = std::move(rule);
}

void LoopbackGameServer::OnRequestFn(uint32_t requestId, Responder responder) {
  const std::lock_guard guard(mLock);
  // An empty responder removes the entry, after which a rule for the same id applies again, since
  // ReadLoop prefers a responder.
  if (responder)
    mResponders[requestId] = std::move(responder);
  else
    mResponders.erase(requestId);
}

bool LoopbackGameServer::Write(const std::shared_ptr<Connection>& connection, std::string_view bytes,
                               const Chunks& chunks) {
  if (connection == nullptr || connection->ended) return false;
  const std::lock_guard guard(connection->writeLock);
  size_t at = 0;
  size_t chunk = 0;
  while (at < bytes.size()) {
    // Past the end of the list a piece is all that is left: 10 bytes with chunks {3, 4} go out as
    // 3, 4 and 3, with a 2 ms pause before the second and third.
    const size_t size = chunk < chunks.size() ? std::min(chunks[chunk], bytes.size() - at) : bytes.size() - at;
    if (chunk > 0) std::this_thread::sleep_for(Ms{2});
    size_t sent = 0;
    while (sent < size) {
      // send may take only part, hence the loop. MSG_NOSIGNAL makes a write to a closed peer
      // return an error instead of raising SIGPIPE, which would end the test process.
      const ssize_t n = ::send(connection->fd, bytes.data() + at + sent, size - sent, MSG_NOSIGNAL);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    at += size;
    ++chunk;
  }
  return true;
}

bool LoopbackGameServer::Push(const google::protobuf::Message& message, bool gzip, const Chunks& chunks) {
  return SendFrame(IdOf(message), message.SerializeAsString(), gzip, chunks);
}

bool LoopbackGameServer::SendFrame(uint32_t id, std::string_view body, bool gzip, const Chunks& chunks) {
  return Write(Current(), EncodeFrame(id, body, gzip), chunks);
}

bool LoopbackGameServer::SendRaw(std::string_view bytes, const Chunks& chunks) {
  return Write(Current(), bytes, chunks);
}

bool LoopbackGameServer::Fin() {
  const std::shared_ptr<Connection> connection = Current();
  if (connection == nullptr || connection->ended) return false;
  // Just the sending side is shut, so the client sees the end of the stream while the reader still
  // receives what it sends.
  return ::shutdown(connection->fd, SHUT_WR) == 0;
}

bool LoopbackGameServer::Rst() {
  const std::shared_ptr<Connection> connection = Current();
  if (connection == nullptr || connection->ended.exchange(true)) return false;
  const linger hard{1, 0};
  ::setsockopt(connection->fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  // Closing with a zero linger sends the reset; the reader thread wakes on
  // shutdown first, and the descriptor is closed when it has left.
  ::shutdown(connection->fd, SHUT_RD);
  // A responder that calls Rst runs on the reader thread, and a thread cannot join itself.
  if (connection->reader.joinable() && connection->reader.get_id() != std::this_thread::get_id())
    connection->reader.join();
  ::close(connection->fd);
  connection->fd = -1;
  return true;
}

uint32_t LoopbackGameServer::IdOf(const google::protobuf::Message& message) {
  const google::protobuf::Descriptor* type = message.GetDescriptor();
  const PbRegistry* registry = PbRegistry::ForNamespaceName(type->file()->package());
  return registry != nullptr ? static_cast<uint32_t>(registry->IdOf(*type)) : 0;
}

std::string LoopbackGameServer::Gzip(std::string_view bytes) {
  CommonLang::MemoryStream out;
  {
    CommonLang::GZipStream gzip(out, CommonLang::CompressionMode::Compress);
    gzip.Write(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    // Closing writes the rest of the compressed data and the gzip trailer, so it must come before
    // Bytes() is read.
    gzip.Close();
  }
  const std::span<const uint8_t> written = out.Bytes();
  return std::string(reinterpret_cast<const char*>(written.data()), written.size());
}

std::string LoopbackGameServer::EncodeFrame(uint32_t id, std::string_view body, bool gzip) {
  if (!gzip) return GameFrame::EncodeFrame(id, body);
  return GameFrame::EncodeFrame(id | GameFrame::kCompressedBit, Gzip(body));
}

int LoopbackGameServer::RefusedPort() { return RefusedLoopbackPort(); }

}  // namespace NetTesting

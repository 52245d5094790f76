/*
 * Keeps one TCP connection and feeds it to the message bridge from background threads. InitNetwork
 * starts a Run whose connect thread opens the socket, gives its stream to the bridge, flushes
 * queued sends and starts the receive thread. That thread turns bytes into frames with ReadFrame
 * and passes them to AddData, while the analyse thread calls Update at intervals and so runs the
 * handlers. CloseNetwork sets `stopping`, closes the streams to wake blocked calls and then
 * collects the threads. `lifecycleLock` guards the start and stop of a run, each Run's `lock` its
 * client and thread handles.
 */
#include "im/standalone/im_net_socket.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <thread>

#include "game_utils/fun.h"
#include "net/game_frame.h"
#include "net/net_stream.h"

namespace {

// The stream over one connected TCP socket. Close only shuts both
// directions; the descriptor goes with the last holder, so a thread still
// inside Read or Write never touches a reused number.
class IMSocketStream final : public NetStream {
 public:
  explicit IMSocketStream(int fd) : mFd(fd) {}
  ~IMSocketStream() override { ::close(mFd); }
  IMSocketStream(const IMSocketStream&) = delete;
  IMSocketStream& operator=(const IMSocketStream&) = delete;

  // send may take fewer bytes than offered: of 10 it may take 4, and the loop goes on at offset 4
  // with 6. MSG_NOSIGNAL turns a lost peer into an EPIPE error instead of a signal that would end
  // the process.
  void Write(std::span<const std::byte> bytes) override {
    for (size_t done = 0; done < bytes.size();)
      done += Checked(Retried([&] { return ::send(mFd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL); }),
                      kNetWriteFailedText);
  }
  void Flush() override { Checked(0, kNetWriteFailedText); }
  size_t Read(std::span<std::byte> into) override {
    return Checked(Retried([&] { return ::recv(mFd, into.data(), into.size(), 0); }),
                   "Unable to read data from the transport connection");
  }
  void Close() noexcept override {
    // shutdown makes a recv blocked in another thread return, which close alone would not promise;
    // exchange lets it run once.
    if (!mClosed.exchange(true)) ::shutdown(mFd, SHUT_RDWR);
  }

 private:
  template <class Call>
  ssize_t Retried(Call call) const {
    ssize_t result = call();
    while (result < 0 && errno == EINTR && !mClosed) result = call();
    return result;
  }
  // The byte count of a socket call, or its failure as a NetIoException
  // (Closed once Close has run, whatever the call said).
  size_t Checked(ssize_t result, const char* what) const {
    // Tested first, because after shutdown recv can return 0, which would otherwise pass for a
    // normal end of the stream.
    if (mClosed) throw NetIoException(NetIoException::Kind::Closed, "Cannot access a disposed object: the stream is closed");
    if (result < 0) throw NetIoException(NetIoException::Kind::Io, std::string(what) + ": " + std::strerror(errno));
    return static_cast<size_t>(result);
  }

  int mFd;
  std::atomic<bool> mClosed{false};
};

void IMSocketJoinOrLeave(std::thread& thread) {
  if (!thread.joinable()) return;
  if (thread.get_id() == std::this_thread::get_id())
    thread.detach();  // a handler of this run closed it: the loop ends by itself
  else
    thread.join();
}

void IMSocketLogFailure(const char* where) {
  try {
    // Rethrows the exception being handled, so this may be called only inside a catch block;
    // elsewhere it ends the process.
    throw;
  } catch (const std::exception& e) {
    Fun::LogErr("IMNetSocket", where, e.what());
  } catch (...) {
    Fun::LogErr("IMNetSocket", where, "unknown failure");
  }
}

}  // namespace

// One start of the transport: what its threads share. The threads hold
// it, so it outlives the socket object when a handler drops that.
struct IMNetSocket::Run {
  std::shared_ptr<IMMessageBridge> bridge;
  std::string serverIP;
  int serverPort = 0;
  Action connectedCallback;

  std::atomic<bool> m_isReceiveMsg{false};
  std::atomic<bool> m_isAnalyseMsg{false};
  std::atomic<bool> m_isHeartBeat{false};  // not used

  // Guards the client and the thread handles; `stopping` wakes sleepers.
  std::mutex lock;
  std::condition_variable wake;
  bool stopping = false;
  std::shared_ptr<NetStream> m_clientSocket;
  std::thread m_waitConnectThread;
  std::thread m_recMsgThread;
  std::thread m_analyseThd;
  std::thread m_heartbeatThd;
  std::array<std::byte, kBufferSize> buffer{};

  // Sleeps `ms`; false when the run is stopping.
  bool Sleep(int ms) {
    std::unique_lock guard(lock);
    return !wake.wait_for(guard, std::chrono::milliseconds(ms), [&] { return stopping; });
  }
  bool Stopping() {
    const std::lock_guard guard(lock);
    return stopping;
  }
};

IMNetSocket::IMNetSocket() : bridge(std::make_shared<IMMessageBridge>("impb")) { init(); }

IMNetSocket::~IMNetSocket() { CloseNetwork(); }

void IMNetSocket::init() {
  run = nullptr;
  m_isClientStart = false;
  m_clientIP.clear();
  m_serverIP.clear();
}

bool IMNetSocket::InitNetwork(const std::string& serverIp, int port, Action callback) {
  const std::lock_guard guard(lifecycleLock);
  // The flag stays set after a failed or lost connection too, so a new start needs CloseNetwork
  // first. A true result means that the threads were started, not that the link is up.
  if (m_isClientStart) return false;
  m_serverIP = serverIp;
  m_serverPort = port;
  connectedCallback = std::move(callback);
  m_isClientStart = true;

  auto started = std::make_shared<Run>();
  started->bridge = bridge;
  started->serverIP = m_serverIP;
  started->serverPort = m_serverPort;
  started->connectedCallback = connectedCallback;
  started->m_isAnalyseMsg = true;
  {
    const std::lock_guard runGuard(started->lock);
    started->m_analyseThd = std::thread(&IMNetSocket::AnalyseLoop, started);
    started->m_heartbeatThd = std::thread(&IMNetSocket::HeartbeatLoop, started);
    started->m_waitConnectThread = std::thread(&IMNetSocket::ConnectLoop, started);
  }
  run = std::move(started);
  return true;
}

void IMNetSocket::CloseNetwork() {
  std::shared_ptr<Run> current;
  {
    const std::lock_guard guard(lifecycleLock);
    // Taking `run` under the lock leaves null for a second caller. The joins below happen after
    // the lock is released, so a handler that calls InitNetwork or CloseNetwork meanwhile does not
    // block them.
    current = std::move(run);
    init();
  }
  if (current == nullptr) return;
  current->m_isReceiveMsg = false;
  current->m_isAnalyseMsg = false;
  std::shared_ptr<NetStream> client;
  std::thread connecting;
  {
    const std::lock_guard guard(current->lock);
    // Set under `lock`, so that ConnectLoop either has stored its socket, which is closed below,
    // or sees the stop and closes it itself.
    current->stopping = true;
    client = current->m_clientSocket;
    connecting = std::move(current->m_waitConnectThread);
  }
  current->wake.notify_all();
  if (client != nullptr) client->Close();
  if (const std::shared_ptr<NetStream> bridgeStream = bridge->Stream()) bridgeStream->Close();
  // Once the connect thread is gone nobody hands the bridge a stream again.
  IMSocketJoinOrLeave(connecting);
  bridge->connected = false;
  bridge->SetStream(nullptr);
  std::thread receiving, analysing, beating;
  {
    // Moved out rather than joined here: the threads take this lock in Sleep and Stopping, and a
    // join under it might never finish.
    const std::lock_guard guard(current->lock);
    receiving = std::move(current->m_recMsgThread);
    analysing = std::move(current->m_analyseThd);
    beating = std::move(current->m_heartbeatThd);
  }
  IMSocketJoinOrLeave(receiving);
  IMSocketJoinOrLeave(analysing);
  IMSocketJoinOrLeave(beating);
}

std::string IMNetSocket::Decompress(std::string_view bytes) {
  if (bytes.empty()) return std::string(bytes);
  try {
    return GameFrame::Decompress(bytes, GameFrame::kMaxInflatedLength);
  } catch (const GameFrame::GameFrameError& e) {
    // A bomb and garbage look alike until inflated: both end the link.
    throw FrameBreach(e.what());
  }
}

namespace {

std::string IMSocketReadExactly(NetStream& stream, std::span<std::byte> buffer, size_t count) {
  std::string result;
  // Reserves 64 KiB at most, so a length that is only announced does not claim its memory before
  // the bytes come.
  result.reserve(std::min<size_t>(count, size_t{64} << 10));
  while (result.size() < count) {
    // Stops at `count`, so the next frame's bytes stay in the socket: 10 bytes through a 4-byte
    // buffer are asked for as 4, 4 and 2.
    const size_t want = std::min(buffer.size(), count - result.size());
    const size_t got = stream.Read(buffer.first(want));
    if (got == 0) throw IMNetSocket::EndOfStream();
    result.append(reinterpret_cast<const char*>(buffer.data()), got);
  }
  return result;
}

}  // namespace

IMNetSocket::Frame IMNetSocket::ReadFrame(NetStream& stream, std::span<std::byte> buffer) {
  // With an empty buffer each Read would ask for 0 bytes, and its 0 would look like the end of the
  // stream.
  if (buffer.empty()) throw std::invalid_argument("IMNetSocket::ReadFrame needs a buffer");
  const std::string head = IMSocketReadExactly(stream, buffer, GameFrame::kHeaderSize);
  const GameFrame::Header header = GameFrame::DecodeHeader(head);
  if (header.length > GameFrame::kMaxBodyLength)
    throw FrameBreach("The frame announces a body of " + std::to_string(header.length) + " bytes, past the cap");
  Frame frame;
  frame.id = header.id;
  frame.payload = IMSocketReadExactly(stream, buffer, header.length);
  if (header.compressed) frame.payload = Decompress(frame.payload);
  return frame;
}

namespace {

// The pending connect of `fd` settled: 0 connected, else the error; -1
// when `stopping` came first.
int IMSocketSettle(int fd, const std::function<bool()>& stopping) {
  for (;;) {
    if (stopping()) return -1;
    pollfd ready{fd, POLLOUT, 0};
    // Waits at most 50 ms at a time, so a stop is noticed soon; a time-out or EINTR goes round
    // again.
    const int rc = ::poll(&ready, 1, 50);
    if (rc < 0 && errno != EINTR) return errno;
    if (rc <= 0) continue;
    // A failed connect also ends the poll, so only SO_ERROR tells it from a successful one.
    int error = 0;
    socklen_t size = sizeof error;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
    return error;
  }
}

// Connects to `ip`:`port`, first address that answers; waits in slices, so
// that a stop ends a connect that hangs. Null when nothing connected.
std::shared_ptr<NetStream> IMSocketConnect(const std::string& ip, int port, const std::function<bool()>& stopping) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(ip.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return nullptr;
  const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, &::freeaddrinfo);
  for (const addrinfo* at = found; at != nullptr && !stopping(); at = at->ai_next) {
    const int fd = ::socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, at->ai_protocol);
    if (fd < 0) continue;
    auto stream = std::make_shared<IMSocketStream>(fd);  // owns fd from here
    const bool now = ::connect(fd, at->ai_addr, at->ai_addrlen) == 0;
    // `continue` drops the stream, whose destructor closes `fd`, before the next address is tried.
    if (!now && (errno != EINPROGRESS || IMSocketSettle(fd, stopping) != 0)) continue;
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // The socket is blocking again, as Write and Read expect: in non-blocking mode a Read with
    // nothing to fetch would fail with EAGAIN and end the link.
    return stream;
  }
  return nullptr;
}

}  // namespace

void IMNetSocket::ConnectLoop(const std::shared_ptr<Run>& run) {
  std::shared_ptr<NetStream> stream = IMSocketConnect(run->serverIP, run->serverPort, [&] { return run->Stopping(); });
  if (stream == nullptr) {
    Fun::OutputLog(1, "IMNetSocket", "no connection to", run->serverIP, run->serverPort);
    return;
  }
  {
    const std::lock_guard guard(run->lock);
    if (run->stopping) {
      stream->Close();
      return;
    }
    run->m_clientSocket = stream;
  }
  // The stream goes in before `connected`, because WriteOne gives up on a message when there is no
  // stream. ReSend comes last, since it writes nothing while the flag is clear.
  run->bridge->SetStream(stream);
  run->bridge->connected = true;
  run->bridge->ReSend();
  run->m_isReceiveMsg = true;
  {
    const std::lock_guard guard(run->lock);
    // CloseNetwork may have cleared m_isReceiveMsg just before it was set above; this check keeps
    // the receive thread from starting after a stop.
    if (run->stopping) return;
    run->m_recMsgThread = std::thread(&IMNetSocket::ReceiveLoop, run);
  }
  if (!run->connectedCallback) return;
  try {
    // Runs on the connect thread. An exception that left the thread function would end the
    // process.
    run->connectedCallback();
  } catch (...) {
    IMSocketLogFailure("connected callback failed");
  }
}

void IMNetSocket::ReceiveLoop(const std::shared_ptr<Run>& run) {
  std::shared_ptr<NetStream> stream;
  {
    const std::lock_guard guard(run->lock);
    stream = run->m_clientSocket;
  }
  if (stream == nullptr) return;
  while (run->m_isReceiveMsg) {
    try {
      Frame frame = ReadFrame(*stream, run->buffer);
      run->bridge->AddData(static_cast<int32_t>(frame.id), frame.payload);
      continue;
    } catch (const FrameBreach&) {
      IMSocketLogFailure("frame dropped, connection closed");
    } catch (const EndOfStream&) {
    } catch (const NetIoException&) {
      // closed or failed: no retry
    } catch (...) {
      IMSocketLogFailure("receive failed");
    }
    break;
  }
  stream->Close();
  // A lost link takes no more writes: later sends wait for the next start
  // instead of vanishing into a dead stream.
  if (!run->Stopping() && run->bridge->Stream() == stream) {
    // The condition leaves alone a stream that a later run has given the bridge.
    run->bridge->connected = false;
    run->bridge->SetStream(nullptr);
  }
}

void IMNetSocket::AnalyseLoop(const std::shared_ptr<Run>& run) {
  while (run->m_isAnalyseMsg) {
    if (!run->Sleep(kAnalyseIntervalMs)) return;
    try {
      run->bridge->Update();
    } catch (...) {
      IMSocketLogFailure("dispatch failed");
    }
  }
}

void IMNetSocket::HeartbeatLoop(const std::shared_ptr<Run>& run) {
  while (run->m_isAnalyseMsg) {
    // A stop wakes Sleep at once, so CloseNetwork does not wait out the interval.
    if (!run->Sleep(kHeartbeatIntervalMs)) return;
  }
}

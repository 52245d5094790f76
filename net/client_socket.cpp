/*
 * Runs one TCP connection on its own worker thread: it resolves the host, connects, hands the
 * stream to the two message bridges and then reads frames until the socket is closed or something
 * throws. The worker's failures end in Fail, which sorts them into network states, and Close
 * follows in every case. The mutex covers the stream, the bridges and the callback; they are
 * copied or moved out under it and used after it is released. Close does not wait for the worker,
 * so a caller that needs it gone calls WaitStopped afterwards.
 */
#include "net/client_socket.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "game_utils/fun.h"
#include "net/engine_network.h"
#include "net/game_frame.h"
#include "net/message_bridge.h"
#include "net/net_stream.h"

namespace {

// A function-local static is built on first use, so the hooks can be set during static
// initialisation of another source file.
std::mutex& SocketHooksLock() {
  static std::mutex lock;
  return lock;
}
ClientSocket::Hooks& SocketHooks() {
  static ClientSocket::Hooks hooks;
  return hooks;
}
// Callers invoke the hooks on this copy, after the lock is released, so a hook may itself call
// SetHooks without deadlock.
ClientSocket::Hooks SocketHooksCopy() {
  const std::lock_guard guard(SocketHooksLock());
  return SocketHooks();
}

std::string SocketErrorText(int error) { return std::strerror(error); }

// The stream over one TCP socket. It owns the descriptor and closes it
// only when the last holder lets go; Close merely shuts both directions,
// so a thread still inside Read or Write never touches a reused number.
class SocketNetStream final : public NetStream {
 public:
  // Takes ownership of the descriptor; the caller must not close it.
  explicit SocketNetStream(int fd) : mFd(fd) {}
  ~SocketNetStream() override { ::close(mFd); }
  SocketNetStream(const SocketNetStream&) = delete;
  SocketNetStream& operator=(const SocketNetStream&) = delete;

  int Fd() const noexcept { return mFd; }
  bool IsClosed() const noexcept { return mClosed; }

  void Write(std::span<const std::byte> bytes) override {
    while (!bytes.empty()) {
      if (mClosed) throw Disposed();
      // MSG_NOSIGNAL turns a write to a broken connection into an EPIPE error; without it the
      // SIGPIPE signal would by default end the process.
      const ssize_t sent = ::send(mFd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent < 0) {
        if (errno == EINTR) continue;
        // Saved at once, since later calls may overwrite errno.
        const int error = errno;
        // A send that failed because Close shut the socket meanwhile is reported as closed, not as
        // an I/O failure, so Fail does not take it for a lost line.
        if (mClosed) throw Disposed();
        throw NetIoException(NetIoException::Kind::Io,
                             std::string(kNetWriteFailedText) + ": " + SocketErrorText(error));
      }
      // send may accept only part of the data: with 1000 bytes given and 400 taken, the loop goes
      // round again with the last 600.
      bytes = bytes.subspan(static_cast<size_t>(sent));
    }
  }
  // Nothing is buffered here, so there is only the closed state to check.
  void Flush() override {
    if (mClosed) throw Disposed();
  }
  size_t Read(std::span<std::byte> into) override {
    for (;;) {
      if (mClosed) throw Disposed();
      const ssize_t got = ::recv(mFd, into.data(), into.size(), 0);
      // Zero is passed on as it is; for a non-empty buffer it means that the peer has ended the
      // stream or the socket was shut down.
      if (got >= 0) return static_cast<size_t>(got);
      if (errno == EINTR) continue;
      const int error = errno;
      if (mClosed) throw Disposed();
      throw NetIoException(NetIoException::Kind::Io,
                           "Unable to read data from the transport connection: " + SocketErrorText(error));
    }
  }
  void Close() noexcept override {
    // The exchange lets only the first call shut the socket, so repeated closes are harmless. The
    // shutdown also wakes a thread blocked in recv or send.
    if (!mClosed.exchange(true)) ::shutdown(mFd, SHUT_RDWR);
  }

 private:
  static NetIoException Disposed() {
    return NetIoException(NetIoException::Kind::Closed, "Cannot access a disposed object: the stream is closed");
  }

  int mFd;
  std::atomic<bool> mClosed{false};
};

}  // namespace

void ClientSocket::SetHooks(Hooks hooks) {
  const std::lock_guard guard(SocketHooksLock());
  SocketHooks() = std::move(hooks);
}

// Connecting is a separate step because shared_from_this works only once a shared_ptr owns the
// object, which is not yet so inside the constructor.
std::shared_ptr<ClientSocket> ClientSocket::Create(std::string ip, int port,
                                                   std::shared_ptr<MessageBridge> gameBridge,
                                                   std::shared_ptr<MessageBridge> imBridge,
                                                   ConnectionCallback callback) {
  auto socket = std::make_shared<ClientSocket>(Key(), std::move(ip), port, std::move(gameBridge),
                                               std::move(imBridge), std::move(callback));
  socket->Connect();
  return socket;
}

ClientSocket::ClientSocket(Key, std::string ip, int port, std::shared_ptr<MessageBridge> gameBridge,
                           std::shared_ptr<MessageBridge> imBridge, ConnectionCallback callback)
    : ip(std::move(ip)),
      port(port),
      imBridge(std::move(imBridge)),
      gameBridge(std::move(gameBridge)),
      connectionCallback(std::move(callback)) {
  // The parameter of the same name has been moved from by now, so the member must be named through
  // this.
  if (this->gameBridge != nullptr) this->gameBridge->connected = false;
}

ClientSocket::~ClientSocket() {
  // The reader holds its socket, so only a never-started or closed one
  // gets here; a thread object left over is never joined from itself.
  if (workThread.joinable()) workThread.detach();
}

// Resets the flags, drops any earlier connection and starts a new worker. The worker's lambda
// holds a shared_ptr to the socket, which keeps it alive until the thread function is finished.
void ClientSocket::Connect() {
  running = true;
  connected = false;
  closeRequested = false;
  if (const Hooks hooks = SocketHooksCopy(); hooks.clearClientBlock) hooks.clearClientBlock();
  const std::lock_guard guard(lock);
  if (tcpClient != nullptr) tcpClient->Close();
  tcpClient = nullptr;
  // Assigning to a std::thread that is still joinable would terminate the program, so an earlier
  // thread is let go first.
  if (workThread.joinable()) workThread.detach();
  {
    const std::lock_guard stoppedGuard(stoppedLock);
    stopped = false;
  }
  workThread = std::thread([self = shared_from_this()] {
    self->Run();
    {
      const std::lock_guard stoppedGuard(self->stoppedLock);
      self->stopped = true;
    }
    self->stoppedWake.notify_all();
  });
}

// Returns true once Run has returned, false on time-out. Called on the worker itself from within
// Run, it can only time out, as the flag is set after Run.
bool ClientSocket::WaitStopped(std::chrono::milliseconds timeout) {
  std::unique_lock guard(stoppedLock);
  return stoppedWake.wait_for(guard, timeout, [&] { return stopped; });
}

// Tries the resolved addresses in order and returns the first that connects. It returns null if no
// socket could be created at all, and throws if the lookup fails, if every connect fails or if
// Close intervenes.
std::shared_ptr<NetStream> ClientSocket::OpenSocket() {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (const int rc = ::getaddrinfo(ip.c_str(), service.c_str(), &hints, &found); rc != 0)
    throw NetIoException(NetIoException::Kind::Socket, "No such host is known: " + ip + " (" + gai_strerror(rc) + ")");
  std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, &::freeaddrinfo);

  bool madeOne = false;
  int lastError = ECONNREFUSED;
  for (const addrinfo* at = addresses.get(); at != nullptr; at = at->ai_next) {
    const int fd = ::socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC, at->ai_protocol);
    if (fd < 0) continue;
    madeOne = true;
    auto candidate = std::make_shared<SocketNetStream>(fd);
    {
      // Close sets closeRequested under this same lock. Either the test sees the request, or Close
      // finds the candidate in tcpClient and shuts it; no socket slips between the two.
      const std::lock_guard guard(lock);
      if (closeRequested) throw NetIoException(NetIoException::Kind::Closed, "The socket was closed while connecting");
      tcpClient = candidate;
    }
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // Connect in slices, so that Close ends a connect that hangs, and
    // give up at the time-out: a server that never accepts (or an address
    // that swallows the handshake) fails as a refused one does.
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    // The limit starts afresh for each address: with 5000 ms and two silent addresses the whole
    // attempt takes about 10 s. The steady clock is unaffected by changes to the system time.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(1, connectTimeoutMs.load()));
    int error = 0;
    if (::connect(fd, at->ai_addr, at->ai_addrlen) != 0) {
      error = errno;
      if (error == EINPROGRESS) {
        for (;;) {
          if (closeRequested) throw NetIoException(NetIoException::Kind::Closed, "The socket was closed while connecting");
          if (std::chrono::steady_clock::now() >= deadline) {
            error = ETIMEDOUT;
            break;
          }
          pollfd wait{fd, POLLOUT, 0};
          // Waits at most 100 ms at a time, which bounds how late a close request or the deadline
          // is noticed. An interrupted wait just goes round again.
          const int ready = ::poll(&wait, 1, 100);
          if (ready < 0 && errno != EINTR) {
            error = errno;
            break;
          }
          if (ready > 0) {
            // Being writable only says that the connect has finished; SO_ERROR tells how, with 0
            // for success.
            socklen_t size = sizeof error;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
            break;
          }
        }
      }
    }
    ::fcntl(fd, F_SETFL, flags);
    // The original flags are back by now. Read and Write rely on a blocking descriptor: on a
    // non-blocking one, EAGAIN would be thrown as an I/O failure.
    if (error == 0) return candidate;
    lastError = error;
    const std::lock_guard guard(lock);
    // Close may already have taken the pointer. Once the candidate's last reference goes, its
    // descriptor is closed.
    if (tcpClient == candidate) tcpClient = nullptr;
  }
  if (!madeOne) return nullptr;
  throw NetIoException(NetIoException::Kind::Socket,
                       "No connection could be made to " + ip + ":" + service + ": " + SocketErrorText(lastError));
}

// Body of the worker thread. Exceptions are caught here because one leaving a thread function
// would terminate the program.
void ClientSocket::Run() {
  try {
    connected = false;
    std::shared_ptr<NetStream> opened = OpenSocket();
    if (opened == nullptr) {
      Close();
      Report(false, 0);
      MessageBridge::SendNetStateChanged(NetStateEnum::SOCKET_CONNECT_ERROR);
    } else {
      connected = true;
      Fun::OutputLog(3, std::string("ServerMain Run  Connect Sucess running = ") + (running ? "True" : "False"));
      std::shared_ptr<MessageBridge> game;
      std::shared_ptr<MessageBridge> im;
      {
        // Checks once more for a Close that came after the connect succeeded, then publishes the
        // stream and copies the bridges. The local copies stay valid even if Close empties the
        // members.
        const std::lock_guard guard(lock);
        if (closeRequested) throw NetIoException(NetIoException::Kind::Closed, "The socket was closed while connecting");
        stream = opened;
        game = gameBridge;
        im = imBridge;
        reader = std::make_unique<GameFrameReader>(stream, game, im);
      }
      if (opened == nullptr) {
        Report(false, 1);
        MessageBridge::SendNetStateChanged(NetStateEnum::SOCKET_CONNECT_ERROR);
      } else {
        // The bridges get the stream before success is announced, so those who react to the
        // announcement find it already set.
        if (game != nullptr) game->SetStream(opened);
        if (im != nullptr) im->SetStream(opened);
        MessageBridge::SendNetStateChanged(NetStateEnum::CONNECT_SUCCESS);
        if (game != nullptr) game->OnConnected();
        if (im != nullptr) im->OnConnected();
        Report(true, 2);
        // Ends when Close clears running or, more abruptly, when Read throws.
        while (running) {
          Read();
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      }
    }
  } catch (...) {
    Fail(std::current_exception());
  }
  {
    const std::lock_guard guard(lock);
    // A callback not yet reported to, as after a close during the connect, is dropped without
    // being called, which also releases whatever it captured.
    connectionCallback = nullptr;
  }
  Close();
}

// Rethrows the stored exception to sort it by type, then acts on the first case that applies. An
// end of stream counts as an I/O failure, so a server hanging up is treated as a lost connection.
void ClientSocket::Fail(std::exception_ptr failure) {
  enum class Seen { Socket, Io, Closed, Other };
  Seen seen = Seen::Other;
  std::string text;
  try {
    std::rethrow_exception(std::move(failure));
  } catch (const NetIoException& e) {
    text = e.what();
    seen = e.GetKind() == NetIoException::Kind::Socket ? Seen::Socket
           : e.GetKind() == NetIoException::Kind::Io   ? Seen::Io
                                                       : Seen::Closed;
  } catch (const GameFrameReader::EndOfStream& e) {
    text = e.what();
    seen = Seen::Io;
  } catch (const std::exception& e) {
    text = e.what();
  } catch (...) {
    text = "unknown failure";
  }

  const Hooks hooks = SocketHooksCopy();
  // 1. Stopped by Close: whatever failed, it was this end's doing.
  if (closeRequested) {
    Fun::OutputLog(3, " NetError " + text);
    return;
  }
  // 2. The connect failed.
  if (seen == Seen::Socket) {
    // A missing ownerAlive hook counts as alive. If the owner is gone or the socket no longer
    // runs, the failure is not reported.
    if ((!hooks.ownerAlive || hooks.ownerAlive()) && running) {
      connected = false;
      Report(false, 3);
    }
    return;
  }
  // 3. The stream failed, or the server ended it or reset it: the loss is
  //    raised now, not when the heartbeat finds the line silent 20 s later.
  if (seen == Seen::Io) {
    // Write failures are recognised by the text Write puts in front of its message; they hold the
    // worker for a second before the loss is announced.
    if (text.find(kNetWriteFailedText) != std::string::npos)
      std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    Fun::OutputLog(2, text);
    connected = false;
    if (hooks.showConnectErrorFloat) hooks.showConnectErrorFloat();
    MessageBridge::SendNetStateChanged(NetStateEnum::CONNECT_LOST);
    Fun::OutputLog(2, std::string(" NetError ") + NetStateName(NetStateEnum::CONNECT_LOST));
    return;
  }
  // 4. Already closed.
  if (seen == Seen::Closed) {
    MessageBridge::SendNetStateChanged(NetStateEnum::CONNECT_MY_ERROR);
    return;
  }
  // 5. Anything else: a broken frame, no memory.
  Fun::OutputLog(2, text);
  bool hasSocket = false;
  {
    const std::lock_guard guard(lock);
    // OpenSocket clears tcpClient after each failed address, so a pointer still set means a socket
    // was in use and the connection counts as lost; otherwise the state sent is a stop.
    hasSocket = tcpClient != nullptr;
  }
  connected = false;
  if (hasSocket) {
    if (hooks.showConnectErrorFloat) hooks.showConnectErrorFloat();
    MessageBridge::SendNetStateChanged(NetStateEnum::CONNECT_LOST);
    Fun::OutputLog(3, std::string(" NetError ") + NetStateName(NetStateEnum::SOCKET_CONNECT_ERROR));
  } else {
    MessageBridge::SendNetStateChanged(NetStateEnum::CONNECT_STOP);
  }
}

// Calls the connection callback at most once: it is moved out under the lock, so a later report
// finds none. Failures also post a notice each time. The callback runs outside the lock and may
// call back into this socket.
void ClientSocket::Report(bool success, int code) {
  if (!success) Engine::Network::Post(Engine::Network::Notice::ConnectFailed);
  ConnectionCallback callback;
  {
    const std::lock_guard guard(lock);
    callback = std::move(connectionCallback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    connectionCallback = nullptr;
  }
  if (callback) callback(success, code);
}

// May run on any thread, including the worker at the end of Run, and more than once: a second call
// finds the pointers empty.
void ClientSocket::Close() {
  std::shared_ptr<NetStream> oldStream;
  std::shared_ptr<NetStream> socket;
  std::shared_ptr<MessageBridge> game;
  std::shared_ptr<MessageBridge> im;
  {
    const std::lock_guard guard(lock);
    // Detached, not joined, because the worker calls this too and a thread cannot join itself.
    if (workThread.joinable()) workThread.detach();
    connected = false;
    running = false;
    closeRequested = true;
    oldStream = std::move(stream);
    socket = std::move(tcpClient);
    game = std::move(gameBridge);
    im = std::move(imBridge);
  }
  // Once connected, stream and tcpClient are the same object and the second Close below does
  // nothing. While connecting only tcpClient is set, and closing it is what shuts the attempt's
  // socket.
  if (oldStream != nullptr) oldStream->Close();
  if (game != nullptr) game->ClearStream(oldStream);
  if (im != nullptr) im->ClearStream(oldStream);
  if (socket != nullptr) socket->Close();
  Fun::OutputLog(3, "ServerMain Client Close");
}

void ClientSocket::Read() {
  GameFrameReader* frames = nullptr;
  {
    const std::lock_guard guard(lock);
    // Close leaves the reader in place, so this raw pointer is not invalidated by a Close that
    // comes while the worker is reading. It is null until Run has opened a stream.
    frames = reader.get();
  }
  if (frames == nullptr) throw NetIoException(NetIoException::Kind::Closed, "Cannot access a disposed object: no stream");
  frames->Read();
}

std::string ClientSocket::Read(size_t count) {
  GameFrameReader* frames = nullptr;
  {
    const std::lock_guard guard(lock);
    frames = reader.get();
  }
  if (frames == nullptr) throw NetIoException(NetIoException::Kind::Closed, "Cannot access a disposed object: no stream");
  return frames->Read(count);
}

std::string ClientSocket::Decompress(std::string_view bytes) { return GameFrame::Decompress(bytes); }

// Does nothing after Close, which has taken the bridge away.
void ClientSocket::Pong() {
  std::shared_ptr<MessageBridge> game;
  {
    const std::lock_guard guard(lock);
    game = gameBridge;
  }
  if (game != nullptr) game->Pong();
}

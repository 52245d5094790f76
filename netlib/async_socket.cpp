/*
 * Runs non-blocking TCP connects, receives and sends on a shared reactor thread. A Begin call
 * stores its completion and buffer under the lock, then has the descriptor watched for the
 * matching epoll events. When they arrive, HandleEvents makes the system call, moves the
 * completion out and calls it with the lock released. A non-empty stored completion is what marks
 * an operation as pending, and the watch is derived from those. Close and the connect time-out
 * take completions out under the same lock, so whichever gets there first is the one that reports.
 */
#include "netlib/async_socket.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <mutex>
#include <utility>

#include "netlib/http_transport.h"
#include "netlib/reactor.h"

namespace CommonNetWork {

namespace {

// A socket whose operations are carried out by the reactor thread. Every
// system call on the descriptor, and its close, happens under mLock, so a
// Close on another thread never races a read into a closed (or reused)
// descriptor. Completions are called outside the lock.
class ReactorAsyncSocket final : public AsyncSocket, public ReactorHandler {
 public:
  // mId is initialised from mReactor, so mReactor must stay declared before it. The id goes with
  // the descriptor in the Watch and Unwatch calls, because the kernel may give a closed
  // descriptor's number to another socket.
  ReactorAsyncSocket(int fd, std::shared_ptr<Reactor> reactor)
      : mFd(fd), mReactor(std::move(reactor)), mId(mReactor->NewId()) {}
  // Close leaves mFd at -1, so this closes a descriptor that Close has not already closed.
  ~ReactorAsyncSocket() override {
    if (mFd >= 0) close(mFd);
  }

  bool BeginConnect(const CommonLang::IPEndPoint& to, Completion done, int32_t* error) override;
  bool BeginReceive(std::span<uint8_t> into, Completion done, int32_t* error) override;
  bool BeginSend(std::span<const uint8_t> from, Completion done, int32_t* error) override;
  bool SetNoDelay(bool on) override;
  void SetConnectTimeout(int32_t timeoutMs) override {
    std::lock_guard<std::mutex> lock(mLock);
    mConnectTimeoutMs = std::max(1, timeoutMs);
  }
  bool Connected() const override {
    std::lock_guard<std::mutex> lock(mLock);
    return mConnected && !mClosed;
  }
  void Close() override;
  bool IsClosed() const override {
    std::lock_guard<std::mutex> lock(mLock);
    return mClosed;
  }

  void HandleEvents(uint32_t events) override;

 private:
  // A completion taken out of the socket with its result, to be called after unlocking. An empty
  // `done` means the operation has not finished.
  struct Finished {
    Completion done;
    int32_t bytes = 0;
    int32_t error = 0;
  };

  // Shares ownership with the AsyncSocket but points at its ReactorHandler base, so a reference
  // held by the reactor keeps the whole socket alive.
  std::shared_ptr<ReactorHandler> Self() {
    return std::shared_ptr<ReactorHandler>(shared_from_this(), static_cast<ReactorHandler*>(this));
  }
  // The reason an operation cannot start now, or 0.
  int32_t RefusalLocked(bool needsConnection) const {
    if (mClosed) return EBADF;
    if (!mReactor->Running()) return ESHUTDOWN;
    if (needsConnection && !mConnected) return ENOTCONN;
    return 0;
  }
  // Makes the epoll watch match the pending operations. A watch that
  // ends hands the reactor's reference to `dropped`, for the caller to
  // release after unlocking.
  bool SyncWatchLocked(int32_t& error, std::shared_ptr<ReactorHandler>& dropped);
  void FinishReceiveLocked(Finished& out);
  // Ends connect number `serial` with ETIMEDOUT if it is still pending.
  void ExpireConnect(uint64_t serial);
  void FinishSendLocked(Finished& out);

  mutable std::mutex mLock;
  // -1 once closed.
  int mFd;
  std::shared_ptr<Reactor> mReactor;
  const uint64_t mId;
  bool mClosed = false;
  bool mConnected = false;
  bool mDispatching = false;  // the reactor is calling completions; it re-syncs the watch after
  uint32_t mWatched = 0;      // the events epoll watches; 0 = not watched

  Completion mConnectDone;
  bool mConnectKnown = false;  // the connect call itself already gave the result
  int32_t mConnectError = 0;
  int32_t mConnectTimeoutMs = kAsyncConnectTimeoutMs;
  uint64_t mConnectSerial = 0;  // which connect a time-out belongs to
  Completion mReceiveDone;
  std::span<uint8_t> mReceiveInto;
  Completion mSendDone;
  std::span<const uint8_t> mSendFrom;
};

// Returns false so that a Begin method can refuse in a single return statement.
bool AsyncSocketRefuse(int32_t* error, int32_t reason) {
  if (error != nullptr) *error = reason;
  return false;
}

bool ReactorAsyncSocket::SyncWatchLocked(int32_t& error, std::shared_ptr<ReactorHandler>& dropped) {
  if (mClosed) return true;
  uint32_t want = 0;
  if (mReceiveDone) want |= EPOLLIN;
  // A connect whose result is already known needs no event: Poke brings HandleEvents round
  // instead.
  if (mSendDone || (mConnectDone && !mConnectKnown)) want |= EPOLLOUT;
  if (want == mWatched) return true;
  if (want == 0) {
    // Releasing this reference here could destroy the socket, and with it the mutex that is still
    // held.
    dropped = mReactor->Unwatch(mFd, mId);
    mWatched = 0;
    return true;
  }
  if (!mReactor->Watch(mFd, mId, want, mWatched != 0, Self(), error)) return false;
  // Recorded after Watch succeeds, so a failed change leaves the old event set on record. Example:
  // with a receive and a send pending it is EPOLLIN | EPOLLOUT; once the send ends, the next sync
  // narrows it to EPOLLIN.
  mWatched = want;
  return true;
}

bool ReactorAsyncSocket::BeginConnect(const CommonLang::IPEndPoint& to, Completion done,
                                      int32_t* error) {
  std::lock_guard<std::mutex> lock(mLock);
  if (int32_t reason = RefusalLocked(false)) return AsyncSocketRefuse(error, reason);
  if (mConnected) return AsyncSocketRefuse(error, EISCONN);
  if (mConnectDone) return AsyncSocketRefuse(error, EALREADY);
  sockaddr_storage address{};
  const int32_t length = to.ToSockAddr(address);
  int rc =
      connect(mFd, reinterpret_cast<const sockaddr*>(&address), static_cast<socklen_t>(length));
  const int32_t cause = rc == 0 ? 0 : errno;
  // Stored before the watch is synced, since SyncWatchLocked reads it to decide on EPOLLOUT.
  mConnectDone = std::move(done);
  if (rc != 0 && (cause == EINPROGRESS || cause == EINTR)) {  // an interrupted connect goes on
    int32_t reason = 0;
    std::shared_ptr<ReactorHandler> none;
    // While HandleEvents is calling completions the watch is left alone; it is synced once when
    // they have returned.
    if (!mDispatching && !SyncWatchLocked(reason, none)) {
      mConnectDone = nullptr;
      return AsyncSocketRefuse(error, reason);
    }
    // The timer is not cancelled when a connect ends, so it carries the number of its connect. If
    // connect 1 is refused early and connect 2 starts, timer 1 finds mConnectSerial at 2 and does
    // nothing.
    const uint64_t serial = ++mConnectSerial;
    // A weak reference, so the timer does not keep a dropped socket alive until the time-out.
    const std::weak_ptr<AsyncSocket> weak = weak_from_this();
    mReactor->PostAfter(std::chrono::milliseconds(mConnectTimeoutMs), [weak, serial] {
      if (auto self = std::static_pointer_cast<ReactorAsyncSocket>(weak.lock())) self->ExpireConnect(serial);
    });
    return true;
  }
  // Done at once (a loopback accept, or a refusal known locally); the
  // completion still runs on the reactor thread.
  mConnectKnown = true;
  mConnectError = cause;
  if (mReactor->Poke(Self())) return true;
  // Both fields are undone, otherwise the next BeginConnect would be refused with EALREADY.
  mConnectDone = nullptr;
  mConnectKnown = false;
  return AsyncSocketRefuse(error, ESHUTDOWN);
}

// Does not try to read. Even bytes that have already arrived are fetched by HandleEvents, which
// keeps the completion out of this call. The span is stored, not copied.
bool ReactorAsyncSocket::BeginReceive(std::span<uint8_t> into, Completion done, int32_t* error) {
  std::lock_guard<std::mutex> lock(mLock);
  if (int32_t reason = RefusalLocked(true)) return AsyncSocketRefuse(error, reason);
  if (mReceiveDone) return AsyncSocketRefuse(error, EALREADY);
  if (into.empty())
    return AsyncSocketRefuse(error, EINVAL);  // 0 bytes would read as the peer's close
  mReceiveDone = std::move(done);
  mReceiveInto = into;
  int32_t reason = 0;
  std::shared_ptr<ReactorHandler> none;
  // During dispatch the operation is only recorded. If the later sync fails, the error then comes
  // through the completion rather than from this call.
  if (mDispatching || SyncWatchLocked(reason, none)) return true;
  mReceiveDone = nullptr;
  return AsyncSocketRefuse(error, reason);
}

// Works as BeginReceive does, with EPOLLOUT as the event: nothing is sent before HandleEvents
// runs.
bool ReactorAsyncSocket::BeginSend(std::span<const uint8_t> from, Completion done, int32_t* error) {
  std::lock_guard<std::mutex> lock(mLock);
  if (int32_t reason = RefusalLocked(true)) return AsyncSocketRefuse(error, reason);
  if (mSendDone) return AsyncSocketRefuse(error, EALREADY);
  if (from.empty()) return AsyncSocketRefuse(error, EINVAL);
  mSendDone = std::move(done);
  mSendFrom = from;
  int32_t reason = 0;
  std::shared_ptr<ReactorHandler> none;
  if (mDispatching || SyncWatchLocked(reason, none)) return true;
  mSendDone = nullptr;
  return AsyncSocketRefuse(error, reason);
}

bool ReactorAsyncSocket::SetNoDelay(bool on) {
  std::lock_guard<std::mutex> lock(mLock);
  if (mClosed) return false;
  const int flag = on ? 1 : 0;
  return setsockopt(mFd, IPPROTO_TCP, TCP_NODELAY, &flag, sizeof flag) == 0;
}

void ReactorAsyncSocket::Close() {
  std::shared_ptr<ReactorHandler> dropped;  // released last, after the lock
  Completion pending[3];
  {
    std::lock_guard<std::mutex> lock(mLock);
    if (mClosed) return;
    mClosed = true;
    mConnected = false;
    pending[0] = std::move(mConnectDone);
    pending[1] = std::move(mReceiveDone);
    pending[2] = std::move(mSendDone);
    // A moved-from std::function has an unspecified value, and the pending tests rely on these
    // being empty.
    mConnectDone = mReceiveDone = mSendDone = nullptr;
    // Unwatched before the close, while the number still belongs to this socket.
    if (mWatched != 0) dropped = mReactor->Unwatch(mFd, mId);
    mWatched = 0;
    shutdown(mFd, SHUT_RDWR);
    close(mFd);
    mFd = -1;
  }
  const std::shared_ptr<AsyncSocket> self = weak_from_this().lock();  // null inside the destructor
  if (self == nullptr) return;
  for (auto& done : pending) {
    if (!done) continue;
    // Posted, so Close itself runs no completion and may be called from inside one. The captured
    // `self` keeps the socket alive until the completion has run.
    mReactor->Post([done = std::move(done), self] { done(0, ECANCELED); });
  }
}

void ReactorAsyncSocket::ExpireConnect(uint64_t serial) {
  const std::shared_ptr<AsyncSocket> keep = shared_from_this();
  Completion done;
  std::shared_ptr<ReactorHandler> dropped;  // released last, after the lock
  {
    std::lock_guard<std::mutex> lock(mLock);
    // The timer has come too late if the socket was closed, a newer connect has started, this one
    // has reported, or its result is known and waiting to be delivered.
    if (mClosed || serial != mConnectSerial || !mConnectDone || mConnectKnown) return;
    done = std::move(mConnectDone);
    mConnectDone = nullptr;
    int32_t reason = 0;
    // No receive or send can be pending before the connection, so with the connect gone the wanted
    // events fall to 0 and the watch ends.
    if (!mDispatching) SyncWatchLocked(reason, dropped);
  }
  done(0, ETIMEDOUT);
}

// Needs the lock and a pending receive. Makes one successful recv at most, so a completion may get
// fewer bytes than its buffer holds. When nothing can be read yet, `out.done` stays empty and the
// receive stays pending.
void ReactorAsyncSocket::FinishReceiveLocked(Finished& out) {
  for (;;) {
    const ssize_t n = recv(mFd, mReceiveInto.data(), mReceiveInto.size(), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;  // still pending
    out.bytes = n < 0 ? 0 : static_cast<int32_t>(n);
    out.error = n < 0 ? errno : 0;
    break;
  }
  out.done = std::move(mReceiveDone);
  mReceiveDone = nullptr;
  mReceiveInto = {};
}

void ReactorAsyncSocket::FinishSendLocked(Finished& out) {
  for (;;) {
    // With MSG_NOSIGNAL a broken connection gives EPIPE here instead of raising SIGPIPE, which by
    // default ends the process.
    const ssize_t n = send(mFd, mSendFrom.data(), mSendFrom.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    // May be a part of the span: if 4096 of 10000 bytes are accepted, the completion gets 4096 and
    // the span is forgotten.
    out.bytes = n < 0 ? 0 : static_cast<int32_t>(n);
    out.error = n < 0 ? errno : 0;
    break;
  }
  out.done = std::move(mSendDone);
  mSendDone = nullptr;
  mSendFrom = {};
}

// Works in three steps: collect finished operations under the lock, call their completions
// unlocked, then lock again to fit the watch to what is pending now.
void ReactorAsyncSocket::HandleEvents(uint32_t events) {
  // A completion may drop the last outside reference; this one keeps the members valid to the end.
  const std::shared_ptr<AsyncSocket> keep = shared_from_this();
  Finished finished[3];
  {
    std::lock_guard<std::mutex> lock(mLock);
    if (mClosed) return;
    if (mConnectDone) {
      // -1 means no result yet, 0 connected, and a positive value is the errno of the failure.
      int32_t result = -1;
      if (mConnectKnown) {
        result = mConnectError;
      } else if (events & (EPOLLOUT | EPOLLERR | EPOLLHUP)) {
        int err = 0;
        socklen_t length = sizeof err;
        // A non-blocking connect leaves its outcome in SO_ERROR; writability alone does not tell
        // success from failure.
        result = getsockopt(mFd, SOL_SOCKET, SO_ERROR, &err, &length) == 0 ? err : errno;
      }
      if (result >= 0) {
        mConnected = result == 0;
        mConnectKnown = false;
        finished[0].done = std::move(mConnectDone);
        finished[0].error = result;
        mConnectDone = nullptr;
      }
    }
    // Tried whatever `events` says: a call that would block leaves the operation pending, and
    // after EPOLLERR or EPOLLHUP the call itself yields the error.
    if (mReceiveDone) FinishReceiveLocked(finished[1]);
    if (mSendDone) FinishSendLocked(finished[2]);
    // Lets completions start operations without touching epoll. A receive completion that starts
    // the next receive leaves EPOLLIN wanted as before, so the sync afterwards changes nothing.
    mDispatching = true;
  }
  std::exception_ptr thrown;  // passed on to the reactor's log once the watch is right again
  for (auto& f : finished) {
    if (!f.done) continue;
    try {
      f.done(f.bytes, f.error);
    } catch (...) {
      // The first exception is kept and the remaining completions still run.
      if (!thrown) thrown = std::current_exception();
    }
    f.done = nullptr;
  }
  std::shared_ptr<ReactorHandler> dropped;
  Finished failed[3];
  {
    std::lock_guard<std::mutex> lock(mLock);
    mDispatching = false;
    int32_t reason = 0;
    // Returns true at once if a completion has closed the socket; Close has then emptied the
    // pending operations itself.
    if (!SyncWatchLocked(reason, dropped)) {
      // Nothing will wake these operations: end them with the reason.
      failed[0].done = std::move(mConnectDone);
      failed[1].done = std::move(mReceiveDone);
      failed[2].done = std::move(mSendDone);
      mConnectDone = mReceiveDone = mSendDone = nullptr;
      for (auto& f : failed) f.error = reason;
    }
  }
  for (auto& f : failed)
    if (f.done) f.done(0, f.error);
  if (thrown) std::rethrow_exception(thrown);
}

}  // namespace

std::shared_ptr<AsyncSocket> AsyncSocket::Create(CommonLang::AddressFamily family) {
  // Any family other than InterNetworkV6 gets an IPv4 socket.
  const int domain = family == CommonLang::AddressFamily::InterNetworkV6 ? AF_INET6 : AF_INET;
  const int fd = socket(domain, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
  if (fd < 0) {
    // Saved first, since later calls may overwrite errno.
    const int32_t error = errno;
    throw SocketException(error, "SocketError", SocketErrorText(error));
  }
  return std::make_shared<ReactorAsyncSocket>(fd, Reactor::Instance());
}

const char* SocketErrorText(int32_t error) {
  // Gives null for a number it does not know.
  const char* text = strerrordesc_np(error);
  return text != nullptr ? text : "Unknown error";
}

}  // namespace CommonNetWork

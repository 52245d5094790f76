#pragma once

// AsyncSocket: a TCP socket whose connect, receive and send are started by
// the caller and finished by a completion that runs on the process's one
// network reactor thread (an epoll loop started on first use). The
// completion-driven session and the frame-driven transport's peer run on
// it.
//
// A completion gets the byte count and an error number (0 on success, an
// errno value otherwise). A receive of 0 bytes without error means the
// peer closed. A send may complete with fewer bytes than asked for; the
// caller starts another for the rest. At most one receive and one send may
// be pending at a time. Close makes every pending operation complete with
// ECANCELED; it may be called from any thread, also from a completion.
//
// The buffers passed to BeginReceive and BeginSend must stay valid until
// their completion has run.
//
// A completion never runs inside the Begin call that started it; the
// failure of a started operation (refused, reset, broken pipe) comes
// through its completion. A connect that has not finished after the
// socket's connect time-out completes with ETIMEDOUT (a server that
// listens but never accepts, or an address that swallows the handshake). A pending operation keeps the socket alive; a
// socket dropped with none pending closes itself without completions.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "base/io/ip_end_point.h"

namespace CommonNetWork {

// The connect time-out a new socket starts with.
inline constexpr int32_t kAsyncConnectTimeoutMs = 10000;

class AsyncSocket : public std::enable_shared_from_this<AsyncSocket> {
 public:
  using Completion = std::function<void(int32_t bytes, int32_t error)>;

  // A new unconnected, non-blocking TCP socket of `family`; throws
  // SocketException.
  static std::shared_ptr<AsyncSocket> Create(CommonLang::AddressFamily family);
  virtual ~AsyncSocket() = default;

  // Each returns false, starting nothing and running no completion, when
  // the operation cannot start: the socket is closed (EBADF), one of its
  // kind is pending (EALREADY; EISCONN for a connect once connected), a
  // receive or send comes before the connection (ENOTCONN) or has an
  // empty span (EINVAL), or the reactor has stopped at process exit
  // (ESHUTDOWN); `error` then holds the reason when given.
  virtual bool BeginConnect(const CommonLang::IPEndPoint& to, Completion done,
                            int32_t* error = nullptr) = 0;
  virtual bool BeginReceive(std::span<uint8_t> into, Completion done, int32_t* error = nullptr) = 0;
  virtual bool BeginSend(std::span<const uint8_t> from, Completion done,
                         int32_t* error = nullptr) = 0;

  // Turns Nagle's delay off (`on`) or back on; false when refused.
  virtual bool SetNoDelay(bool on) = 0;
  // How long the next BeginConnect may take (at least 1 ms).
  virtual void SetConnectTimeout(int32_t timeoutMs) = 0;

  // Connected and not closed.
  virtual bool Connected() const = 0;
  // Idempotent.
  virtual void Close() = 0;
  virtual bool IsClosed() const = 0;

 protected:
  AsyncSocket() = default;
};

// The text of an errno value as the sessions report it ("Connection
// refused", ...).
const char* SocketErrorText(int32_t error);

}  // namespace CommonNetWork

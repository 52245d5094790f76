#pragma once

// The listening socket of the loopback test servers (127.0.0.1 only), and
// the whole-buffer write they answer with.

#include <string_view>

namespace CommonNetWork::Testing {

// Listens on 127.0.0.1:`wanted` (an ephemeral port for 0), `backlog`
// deep; sets `port` to the port taken and returns the socket. Throws
// std::runtime_error naming `who` when it cannot listen there.
int ListenOnLoopback(int& port, int wanted, int backlog, const char* who);

// A loopback port nothing listens on (taken and let go at once), for
// refused connects.
int RefusedLoopbackPort();

// A loopback port that listens but never accepts, its queue already full,
// so a connect to it neither succeeds nor fails until the connecting side
// gives up (the kernel drops the SYN of a full queue).
class StalledLoopbackPort {
 public:
  StalledLoopbackPort();
  ~StalledLoopbackPort();
  StalledLoopbackPort(const StalledLoopbackPort&) = delete;
  StalledLoopbackPort& operator=(const StalledLoopbackPort&) = delete;

  int Port() const noexcept { return mPort; }

 private:
  int mListen = -1;
  int mFiller = -1;
  int mPort = 0;
};

// Writes all of `bytes` to the socket `fd` (never raising SIGPIPE);
// false when the peer has gone or the socket failed.
bool SendAll(int fd, std::string_view bytes);

}  // namespace CommonNetWork::Testing

/*
 * Plain blocking sockets that give tests three kinds of local port: one that listens, one that
 * refuses and one that stalls. The other two build on ListenOnLoopback, which reports the port the
 * kernel actually assigned. Setup failures throw after closing what was opened.
 */
#include "netlib/testing/loopback_listen.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace CommonNetWork::Testing {

int ListenOnLoopback(int& port, int wanted, int backlog, const char* who) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error(std::string(who) + ": no socket");
  // Lets a fixed port be bound again while old connections on it linger in TIME_WAIT.
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(wanted));
  socklen_t size = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, backlog) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    // Saved first, because close may overwrite errno before the message is built.
    const int error = errno;
    ::close(fd);
    throw std::runtime_error(std::string(who) + ": cannot listen: " + std::strerror(error));
  }
  // getsockname has refilled `address`, so for `wanted` 0 this is the kernel's choice.
  port = ntohs(address.sin_port);
  return fd;
}

bool SendAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    // A signal before any byte was taken is no failure; the same remainder is sent again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

StalledLoopbackPort::StalledLoopbackPort() {
  // A backlog of 0 queues one connection; the filler takes that place.
  mListen = ListenOnLoopback(mPort, 0, 0, "stalled port");
  mFiller = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(mPort));
  // This connect succeeds without an accept, since the kernel completes the handshake for a queued
  // connection.
  if (mFiller < 0 || ::connect(mFiller, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    const int error = errno;
    // A constructor that throws never gets its destructor run, so both sockets are closed here.
    if (mFiller >= 0) ::close(mFiller);
    ::close(mListen);
    throw std::runtime_error(std::string("stalled port: cannot fill the queue: ") + std::strerror(error));
  }
}

StalledLoopbackPort::~StalledLoopbackPort() {
  ::close(mFiller);
  ::close(mListen);
}

int RefusedLoopbackPort() {
  int port = 0;
  ::close(ListenOnLoopback(port, 0, 1, "refused port"));
  return port;
}

}  // namespace CommonNetWork::Testing

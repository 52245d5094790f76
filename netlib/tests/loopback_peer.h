#pragma once

// A plain loopback TCP listener for the reactor and session tests: it
// accepts one peer and reads from it only when asked, so a test decides
// when the other side drains its socket. Every wait is bounded.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace CommonNetWork::Testing {

class LoopbackPeer {
 public:
  // `receiveBuffer` > 0 fixes the accepted socket's receive buffer, so a
  // peer that does not read holds back the sender soon.
  explicit LoopbackPeer(int receiveBuffer = 0) {
    mListen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (receiveBuffer > 0)
      setsockopt(mListen, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(mListen, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(mListen, 4);
    socklen_t length = sizeof address;
    getsockname(mListen, reinterpret_cast<sockaddr*>(&address), &length);
    mPort = ntohs(address.sin_port);
  }
  ~LoopbackPeer() {
    if (mPeer >= 0) close(mPeer);
    close(mListen);
  }
  LoopbackPeer(const LoopbackPeer&) = delete;
  LoopbackPeer& operator=(const LoopbackPeer&) = delete;

  int Port() const { return mPort; }
  std::string Url() const { return "127.0.0.1:" + std::to_string(mPort); }
  // The accepted peer's descriptor, or -1 when none came within 3 s.
  int Accept() {
    pollfd p{mListen, POLLIN, 0};
    if (poll(&p, 1, 3000) != 1) return -1;
    mPeer = accept(mListen, nullptr, nullptr);
    return mPeer;
  }
  // Reads `count` bytes, giving up after 3 s of silence or at the end.
  std::string Read(size_t count) {
    std::string out;
    char buffer[65536];
    while (out.size() < count) {
      pollfd p{mPeer, POLLIN, 0};
      if (poll(&p, 1, 3000) != 1) break;
      const ssize_t n = recv(mPeer, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      out.append(buffer, static_cast<size_t>(n));
    }
    return out;
  }

 private:
  int mListen = -1;
  int mPeer = -1;
  int mPort = 0;
};

}  // namespace CommonNetWork::Testing

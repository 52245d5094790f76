/*
 * Listens on a socket and runs one thread that collects received bytes until a whole frame is
 * there, then sends the stored reply. The port is known before that thread starts, so a client may
 * connect as soon as the constructor returns. On destruction the sockets are shut down to end the
 * thread's blocking calls, and closed only after it has been joined.
 */
#pragma once

// A loopback peer for the connection benchmarks: it accepts one client on
// 127.0.0.1 (an ephemeral port) and answers every game frame it reads
// with one fixed frame, at once.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "net/game_frame.h"

namespace bench {

class FrameResponder {
 public:
  // `reply`: a whole frame, header included (GameFrame::EncodeFrame).
  explicit FrameResponder(std::string reply) : mReply(std::move(reply)) {
    mListen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The braces leave sin_port at 0, so bind picks a free port; getsockname then writes it back
    // here.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (mListen < 0 || ::bind(mListen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(mListen, 1) != 0 || ::getsockname(mListen, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      throw std::runtime_error("bench responder: cannot listen on loopback");
    mPort = ntohs(address.sin_port);
    mThread = std::thread([this] { Serve(); });
  }
  ~FrameResponder() {
    ::shutdown(mListen, SHUT_RDWR);
    // Ends a recv that Serve is blocked in; with a client connected, join would otherwise wait
    // until the peer closed.
    if (mClient >= 0) ::shutdown(mClient, SHUT_RDWR);
    mThread.join();
    ::close(mListen);
    if (mClient >= 0) ::close(mClient);
  }
  FrameResponder(const FrameResponder&) = delete;
  FrameResponder& operator=(const FrameResponder&) = delete;

  int Port() const { return mPort; }

 private:
  void Serve() {
    mClient = ::accept(mListen, nullptr, nullptr);
    if (mClient < 0) return;
    const int one = 1;
    ::setsockopt(mClient, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    std::string pending;
    char buffer[4096];
    for (;;) {
      const ssize_t got = ::recv(mClient, buffer, sizeof buffer, 0);
      if (got <= 0) return;
      pending.append(buffer, static_cast<size_t>(got));
      // TCP keeps no frame boundaries: a read that brings two and a half frames sends two replies
      // and leaves the half pending.
      while (pending.size() >= GameFrame::kHeaderSize) {
        const auto header = GameFrame::DecodeHeader(pending);
        if (pending.size() < GameFrame::kHeaderSize + header.length) break;
        pending.erase(0, GameFrame::kHeaderSize + header.length);
        if (::send(mClient, mReply.data(), mReply.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(mReply.size()))
          return;
      }
    }
  }

  int mListen = -1;
  // Written by the serving thread and read by the destructor on another.
  std::atomic<int> mClient{-1};
  int mPort = 0;
  std::string mReply;
  std::thread mThread;
};

}  // namespace bench

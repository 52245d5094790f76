#include "netlib/tests/support/echo_session_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "netlib/testing/loopback_listen.h"

namespace CommonNetWork::Testing {

namespace {

// Reads exactly `n` bytes; false when the peer closed or the server stops.
bool EchoReadExact(int fd, char* out, size_t n, const std::atomic<bool>& stopping) {
  size_t got = 0;
  while (got < n) {
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, 50);
    if (stopping.load()) return false;
    if (ready <= 0) continue;
    const ssize_t r = ::recv(fd, out + got, n - got, 0);
    if (r <= 0) return false;
    got += static_cast<size_t>(r);
  }
  return true;
}

template <class Pred>
bool EchoWaitFor(std::mutex& lock, std::condition_variable& changed, int timeoutMs, Pred pred) {
  std::unique_lock<std::mutex> hold(lock);
  return changed.wait_for(hold, std::chrono::milliseconds(timeoutMs), pred);
}

}  // namespace

std::string SessionFrame(std::string_view body) {
  const auto n = static_cast<uint32_t>(body.size());
  std::string out;
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
  out.append(body);
  return out;
}

EchoSessionServer::EchoSessionServer(Responder responder) : mResponder(std::move(responder)) {
  mListen = ListenOnLoopback(mPort, 0, 16, "echo session server");
  mAcceptThread = std::thread([this] { AcceptLoop(); });
}

EchoSessionServer::~EchoSessionServer() { Stop(); }

std::string EchoSessionServer::Url() const { return "127.0.0.1:" + std::to_string(mPort); }

std::vector<std::string> EchoSessionServer::Frames() const {
  std::lock_guard<std::mutex> hold(mLock);
  return mFrames;
}

bool EchoSessionServer::WaitFrames(size_t count, int timeoutMs) const {
  return EchoWaitFor(mLock, mChanged, timeoutMs, [&] { return mFrames.size() >= count; });
}

int EchoSessionServer::Connections() const {
  std::lock_guard<std::mutex> hold(mLock);
  return mConnections;
}

bool EchoSessionServer::WaitConnections(int count, int timeoutMs) const {
  return EchoWaitFor(mLock, mChanged, timeoutMs, [&] { return mConnections >= count; });
}

bool EchoSessionServer::WaitClosed(int count, int timeoutMs) const {
  return EchoWaitFor(mLock, mChanged, timeoutMs, [&] { return mClosed >= count; });
}

void EchoSessionServer::AcceptLoop() {
  while (!mStopping.load()) {
    pollfd p{mListen, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    const int fd = ::accept4(mListen, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    std::lock_guard<std::mutex> hold(mLock);
    mFds.push_back(fd);
    ++mConnections;
    mThreads.emplace_back([this, fd] { Serve(fd); });
    mChanged.notify_all();
  }
}

void EchoSessionServer::Serve(int fd) {
  for (;;) {
    char head[4];
    if (!EchoReadExact(fd, head, 4, mStopping)) break;
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n |= static_cast<uint32_t>(static_cast<uint8_t>(head[i])) << (8 * i);
    // Test frames are small; anything else ends the connection.
    if (n > (64u << 20)) break;
    std::string body(n, '\0');
    if (n > 0 && !EchoReadExact(fd, body.data(), n, mStopping)) break;
    std::vector<std::string> replies = mResponder ? mResponder(body) : std::vector<std::string>{body};
    {
      std::lock_guard<std::mutex> hold(mLock);
      mFrames.push_back(body);
      mChanged.notify_all();
    }
    std::string out;
    for (const auto& reply : replies) out += SessionFrame(reply);
    if (!out.empty()) WriteAll(fd, out);
  }
  std::lock_guard<std::mutex> hold(mLock);
  ++mClosed;
  mChanged.notify_all();
}

void EchoSessionServer::WriteAll(int fd, std::string_view bytes) {
  std::lock_guard<std::mutex> hold(mWriteLock);
  SendAll(fd, bytes);
}

void EchoSessionServer::SendRaw(const std::string& bytes, size_t chunk, int pauseMs) {
  int fd = -1;
  {
    std::lock_guard<std::mutex> hold(mLock);
    if (mFds.empty()) throw std::runtime_error("no connection to write to");
    fd = mFds.back();
  }
  if (chunk == 0) chunk = bytes.size();
  for (size_t at = 0; at < bytes.size(); at += chunk) {
    if (at > 0 && pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    WriteAll(fd, std::string_view(bytes).substr(at, chunk));
  }
}

void EchoSessionServer::CloseConnection() {
  std::lock_guard<std::mutex> hold(mLock);
  if (!mFds.empty()) ::shutdown(mFds.back(), SHUT_RDWR);
}

void EchoSessionServer::Stop() {
  if (mStopping.exchange(true)) return;
  if (mAcceptThread.joinable()) mAcceptThread.join();
  std::vector<std::thread> threads;
  {
    std::lock_guard<std::mutex> hold(mLock);
    for (int fd : mFds) ::shutdown(fd, SHUT_RDWR);
    threads.swap(mThreads);
  }
  for (auto& t : threads) t.join();
  std::lock_guard<std::mutex> hold(mLock);
  for (int fd : mFds) ::close(fd);
  mFds.clear();
  if (mListen >= 0) ::close(mListen);
  mListen = -1;
}

int EchoSessionServer::RefusedPort() { return RefusedLoopbackPort(); }

}  // namespace CommonNetWork::Testing

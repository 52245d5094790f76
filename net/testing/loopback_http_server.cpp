/*
 * Serves one HTTP request per accepted loopback connection and answers it from settings that the
 * test can change between requests. The accept thread gives each socket a thread of its own, which
 * runs Serve: ReadRequest collects and parses the bytes, the request is recorded and the settings
 * are copied under one hold of mLock, and WriteAll sends the answer before the close. Waits are
 * cut into short polls or naps so that mStop can end them. The destructor relies on that: it joins
 * the accept thread first, then the connection threads.
 */
#include "net/testing/loopback_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <span>
#include <stdexcept>

#include <google/protobuf/message.h>

#include "base/io/little_edian.h"
#include "netlib/testing/loopback_listen.h"

namespace NetTesting {

using CommonNetWork::Testing::ListenOnLoopback;
using CommonNetWork::Testing::RefusedLoopbackPort;

namespace {

constexpr int kHttpPollMs = 20;

std::string HttpReason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 400:
      return "Bad Request";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    default:
      return "Status";
  }
}

std::string HttpLower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer() {
  mListenFd = ListenOnLoopback(mPort, 0, 16, "loopback http server");
  mAcceptThread = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  mStop = true;
  if (mAcceptThread.joinable()) mAcceptThread.join();
  std::vector<std::thread> connections;
  {
    // The accept thread is joined by now, so no thread can be added after the swap. The joins run
    // without the lock, because Serve takes mLock to record its request and would otherwise block
    // forever.
    std::lock_guard lock(mLock);
    connections.swap(mConnections);
  }
  for (auto& t : connections) t.join();
  ::close(mListenFd);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(mPort) + path;
}

void LoopbackHttpServer::Reply(uint32_t id, const google::protobuf::Message& reply, int status) {
  std::string body(4, '\0');
  // Lowest byte first, the order in which ReadRequest takes an id from a request: 1409 (0x581)
  // becomes 81 05 00 00.
  for (int i = 0; i < 4; ++i) body[i] = static_cast<char>((id >> (8 * i)) & 0xFF);
  body += reply.SerializeAsString();
  ReplyRaw(std::move(body), status);
}

void LoopbackHttpServer::ReplyRaw(std::string body, int status) {
  std::lock_guard lock(mLock);
  // Only canned mode is switched off: a delay or silence set earlier still applies, and leftover
  // chunks are used in canned mode alone.
  mCanned = false;
  mAnswerBody = std::move(body);
  mStatus = status;
}

void LoopbackHttpServer::SetDelay(Ms delay) {
  std::lock_guard lock(mLock);
  mDelay = delay;
}

void LoopbackHttpServer::SetSilent(bool silent) {
  std::lock_guard lock(mLock);
  mSilent = silent;
}

void LoopbackHttpServer::Canned(std::string bytes, Chunks chunks) {
  std::lock_guard lock(mLock);
  // The bytes go out without a status line or headers added, so mStatus has no effect until Reply
  // or ReplyRaw.
  mCanned = true;
  mAnswerBody = std::move(bytes);
  mChunks = std::move(chunks);
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::Requests() const {
  std::lock_guard lock(mLock);
  return mRequests;
}

size_t LoopbackHttpServer::RequestCount() const {
  std::lock_guard lock(mLock);
  return mRequests.size();
}

bool LoopbackHttpServer::WaitForRequests(size_t count, Ms timeout) const {
  std::unique_lock lock(mLock);
  return mChanged.wait_for(lock, timeout, [&] { return mRequests.size() >= count; });
}

int LoopbackHttpServer::RefusedPort() { return RefusedLoopbackPort(); }

void LoopbackHttpServer::AcceptLoop() {
  while (!mStop) {
    pollfd wait{mListenFd, POLLIN, 0};
    if (::poll(&wait, 1, kHttpPollMs) <= 0) continue;
    const int fd = ::accept4(mListenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard lock(mLock);
    mConnections.emplace_back([this, fd] { Serve(fd); });
  }
}

bool LoopbackHttpServer::SleepUnlessStopped(Ms duration) {
  const auto end = std::chrono::steady_clock::now() + duration;
  // Naps of at most 5 ms let a stop cut a long delay short; a zero delay skips the loop.
  while (!mStop && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(Ms(std::min<int64_t>(5, duration.count())));
  return !mStop;
}

bool LoopbackHttpServer::ReadRequest(int fd, Request& out) {
  std::string data;
  size_t headEnd = std::string::npos;
  size_t bodyLength = 0;
  const auto deadline = std::chrono::steady_clock::now() + kWait;
  while (!mStop && std::chrono::steady_clock::now() < deadline) {
    // Complete once the head, its 4-byte end mark and the announced body are in: with headEnd 60
    // and Content-Length 10 that takes 74 bytes. Without that header bodyLength stays 0.
    if (headEnd != std::string::npos && data.size() >= headEnd + 4 + bodyLength) break;
    pollfd wait{fd, POLLIN, 0};
    if (::poll(&wait, 1, kHttpPollMs) <= 0) continue;
    char buffer[4096];
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    data.append(buffer, static_cast<size_t>(n));
    // The whole buffer is searched again after each read, so an end mark split between two reads
    // is still found. Once it is, the head is parsed a single time.
    if (headEnd == std::string::npos && (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
      size_t lineStart = 0;
      size_t lineEnd = data.find("\r\n");
      out.requestLine = data.substr(0, lineEnd);
      while (lineEnd < headEnd) {
        lineStart = lineEnd + 2;
        lineEnd = data.find("\r\n", lineStart);
        const std::string line = data.substr(lineStart, lineEnd - lineStart);
        const size_t colon = line.find(':');
        std::string name = line.substr(0, colon);
        std::string value = colon == std::string::npos ? "" : line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        if (HttpLower(name) == "content-length") bodyLength = std::stoul(value);
        out.headers.emplace_back(std::move(name), std::move(value));
      }
    }
  }
  // A stop or the deadline also leads here, so an incomplete request is neither recorded nor
  // answered.
  if (headEnd == std::string::npos || data.size() < headEnd + 4 + bodyLength) return false;
  out.body = data.substr(headEnd + 4, bodyLength);
  if (out.body.size() >= 4) {
    int32_t at = 0;
    out.id = CommonLang::LittleEdian::GetU32(std::span(reinterpret_cast<const uint8_t*>(out.body.data()), 4), at);
    out.payload = out.body.substr(4);
  }
  return true;
}

void LoopbackHttpServer::WriteAll(int fd, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size() && !mStop) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error return; SIGPIPE would by default
    // end the whole test process. send may take fewer bytes than offered, hence the loop.
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

void LoopbackHttpServer::Serve(int fd) {
  Request request;
  if (ReadRequest(fd, request)) {
    bool canned = false;
    bool silent = false;
    std::string body;
    int status = 200;
    Ms delay{0};
    Chunks chunks;
    {
      // One hold of the lock gives this request a consistent set of settings; later changes reach
      // later requests only. Recording comes before the answer, so a client that has its answer
      // finds its request already counted.
      std::lock_guard lock(mLock);
      mRequests.push_back(request);
      canned = mCanned;
      silent = mSilent;
      body = mAnswerBody;
      status = mStatus;
      delay = mDelay;
      chunks = mChunks;
    }
    mChanged.notify_all();
    if (silent) {
      // Held open until the client gives up or the server stops.
      const auto deadline = std::chrono::steady_clock::now() + kWait;
      while (!mStop && std::chrono::steady_clock::now() < deadline) {
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, kHttpPollMs) <= 0) continue;
        char sink[256];
        if (::recv(fd, sink, sizeof sink, 0) <= 0) break;
      }
    } else if (SleepUnlessStopped(delay)) {
      if (canned) {
        // With 10 bytes and chunks {3, 4}, the writes are 3, 4 and then the last 3 bytes. A chunk
        // larger than what is left is trimmed to it.
        size_t at = 0;
        for (size_t chunk : chunks) {
          if (at >= body.size()) break;
          chunk = std::min(chunk, body.size() - at);
          WriteAll(fd, body.substr(at, chunk));
          at += chunk;
          SleepUnlessStopped(Ms(5));
        }
        if (at < body.size()) WriteAll(fd, body.substr(at));
      } else {
        WriteAll(fd, "HTTP/1.1 " + std::to_string(status) + " " + HttpReason(status) +
                         "\r\nContent-Length: " + std::to_string(body.size()) +
                         "\r\nConnection: close\r\n\r\n" + body);
      }
    }
  }
  ::shutdown(fd, SHUT_RDWR);
  ::close(fd);
}

}  // namespace NetTesting

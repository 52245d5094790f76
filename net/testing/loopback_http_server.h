#pragma once

// LoopbackHttpServer: a real HTTP/1.1 server on 127.0.0.1 for tests and the
// demo, one request per connection. It records every request (request
// line, headers, body; in protobuf mode also the u32 little-endian id in
// front of the body and the rest) and answers by mode:
// - protobuf: status, a reply id and message (or an empty body), after an
//   optional delay, or nothing at all while silent;
// - canned: the given raw bytes, whole or in chunks, then the close.
//
// Every wait is bounded; the server stops itself when destroyed and binds
// the loopback address only. Threads: one accept thread and one per
// connection; every member is safe to call from the test thread.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace google::protobuf {
class Message;
}

namespace NetTesting {

class LoopbackHttpServer {
 public:
  using Ms = std::chrono::milliseconds;
  static constexpr Ms kWait{5000};

  struct Request {
    std::string requestLine;                                   // "POST /path HTTP/1.1"
    std::vector<std::pair<std::string, std::string>> headers;  // as sent, in order
    std::string body;
    uint32_t id = 0;      // the first four body bytes, little-endian; 0 when shorter
    std::string payload;  // the body after them
  };
  // Chunk sizes of a canned answer, in order (the rest at once).
  using Chunks = std::vector<size_t>;

  // Listens on an ephemeral port; answers 200 with an empty body until told
  // otherwise. Throws std::runtime_error when it cannot listen.
  LoopbackHttpServer();
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int Port() const noexcept { return mPort; }
  // "http://127.0.0.1:<port>" + path.
  std::string Url(const std::string& path = "/") const;

  // Protobuf mode: answers `status` with id + `reply` encoded.
  void Reply(uint32_t id, const google::protobuf::Message& reply, int status = 200);
  // Protobuf mode: answers `status` with `body` as it stands (empty: no body).
  void ReplyRaw(std::string body, int status = 200);
  // Waits this long before answering (bounded by the stop).
  void SetDelay(Ms delay);
  // While set, a request is read and recorded but never answered; the
  // connection stays open until the client gives up or the server stops.
  void SetSilent(bool silent);
  // Canned mode: every connection gets `bytes` (in `chunks`), then the close.
  void Canned(std::string bytes, Chunks chunks = {});

  std::vector<Request> Requests() const;
  size_t RequestCount() const;
  // Waits until at least `count` requests have arrived; false on time-out.
  bool WaitForRequests(size_t count, Ms timeout = kWait) const;

  // A loopback port nothing listens on (bound, read and closed).
  static int RefusedPort();

 private:
  void AcceptLoop();
  void Serve(int fd);
  // Reads one request from `fd`; false when none arrived in time.
  bool ReadRequest(int fd, Request& out);
  void WriteAll(int fd, const std::string& bytes);
  bool SleepUnlessStopped(Ms duration);

  int mListenFd = -1;
  int mPort = 0;
  std::atomic<bool> mStop{false};
  std::thread mAcceptThread;

  mutable std::mutex mLock;
  mutable std::condition_variable mChanged;
  std::vector<std::thread> mConnections;
  std::vector<Request> mRequests;
  bool mCanned = false;
  bool mSilent = false;
  std::string mAnswerBody;
  int mStatus = 200;
  Ms mDelay{0};
  Chunks mChunks;
};

}  // namespace NetTesting

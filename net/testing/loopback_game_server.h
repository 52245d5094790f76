#pragma once

// LoopbackGameServer: a real game server on 127.0.0.1 for tests and the
// demo. It listens on an ephemeral port, accepts connections one after the
// other (each new one becomes the current one), logs every frame a client
// sends, answers pings by policy and requests by scripted replies, and
// writes pushes and raw bytes to the current connection, whole or in
// chunks. Endings: FIN, RST, stop.
//
// Every wait is bounded; the server stops itself when destroyed and binds
// the loopback address only. Threads: one accept thread and one reader per
// connection; every member is safe to call from the test thread.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace google::protobuf {
class Message;
}

namespace NetTesting {

class LoopbackGameServer {
 public:
  using Ms = std::chrono::milliseconds;
  static constexpr Ms kWait{5000};

  // One frame a client sent.
  struct Frame {
    uint32_t id = 0;     // as sent (bit 31 included)
    uint32_t size = 0;   // announced body length
    std::string body;
    std::string type;    // decoded full name ("gamepb.PingReq"); empty when none
  };
  enum class PingPolicy {
    Answer,  // PingReq -> PingRep
    Ignore,  // pings go unanswered; scripted replies still go out
    Silent,  // nothing at all is written back
  };
  // How a frame goes out: chunk sizes in order (the rest at once),
  // with a short pause between chunks so that they travel apart.
  using Chunks = std::vector<size_t>;

  // Listens on 127.0.0.1:`port`, an ephemeral port for 0 (Port() tells).
  // Throws std::invalid_argument for a port outside 0..65535,
  // std::runtime_error when it cannot listen there.
  explicit LoopbackGameServer(int port = 0);
  ~LoopbackGameServer();
  LoopbackGameServer(const LoopbackGameServer&) = delete;
  LoopbackGameServer& operator=(const LoopbackGameServer&) = delete;

  int Port() const noexcept { return mPort; }
  // Stops listening and ends every connection (harmless twice).
  void Stop();

  // --- Connections ---
  int ConnectionCount() const;
  bool WaitConnections(int count, Ms timeout = kWait) const;
  // The client of connection `index` (0-based; -1: the current one) has
  // closed its end.
  bool WaitClientClosed(int index = -1, Ms timeout = kWait) const;

  // --- Received frames ---
  std::vector<Frame> Received(int index = -1) const;
  bool WaitReceived(size_t count, int index = -1, Ms timeout = kWait) const;
  // Until a frame of `type` ("gamepb.EnterQXGameReq") has arrived.
  bool WaitReceivedType(std::string_view type, int index = -1, Ms timeout = kWait) const;
  // A client frame had bit 31 of its id set (a client never compresses).
  bool ClientSetBit31() const noexcept { return mBit31; }

  // --- Behaviour ---
  void SetPingPolicy(PingPolicy policy);
  // On each request of id `requestId`: reply with `reply` (gzip: the
  // compressed form), after `delay`.
  void OnRequest(uint32_t requestId, const google::protobuf::Message& reply, bool gzip = false,
                 Ms delay = Ms{0});
  // A scripted answer: the whole frames (EncodeFrame) to write back for
  // one request, in order; none is fine. It runs on the connection's
  // reader thread and wins over an OnRequest rule of the same id; the
  // request shows in Received once its answers are written. An empty
  // responder removes it.
  using Responder = std::function<std::vector<std::string>(const Frame& request)>;
  void OnRequestFn(uint32_t requestId, Responder responder);

  // --- Writing to the current connection (false: none came within kWait) ---
  bool Push(const google::protobuf::Message& message, bool gzip = false, const Chunks& chunks = {});
  bool SendFrame(uint32_t id, std::string_view body, bool gzip = false, const Chunks& chunks = {});
  bool SendRaw(std::string_view bytes, const Chunks& chunks = {});
  // Ends the current connection gracefully (FIN) / abortively (RST).
  bool Fin();
  bool Rst();

  // --- Helpers ---
  // The wire id of `message`'s class in its own namespace (0: none).
  static uint32_t IdOf(const google::protobuf::Message& message);
  static std::string Gzip(std::string_view bytes);
  // One frame; with gzip the body is compressed and bit 31 set.
  static std::string EncodeFrame(uint32_t id, std::string_view body, bool gzip = false);
  // A loopback port that refuses connections (bound, then closed).
  static int RefusedPort();

 private:
  struct Connection;
  struct ReplyRule {
    uint32_t id;
    std::string body;
    bool gzip;
    Ms delay;
  };

  void AcceptLoop();
  void ReadLoop(const std::shared_ptr<Connection>& connection);
  std::shared_ptr<Connection> At(int index) const;
  std::shared_ptr<Connection> Current() const;
  bool Write(const std::shared_ptr<Connection>& connection, std::string_view bytes, const Chunks& chunks);
  bool WaitUntil(Ms timeout, const std::function<bool()>& done) const;

  int mListenFd = -1;
  int mPort = 0;
  std::atomic<bool> mStopping{false};
  std::atomic<bool> mBit31{false};
  std::thread mAcceptThread;
  mutable std::mutex mLock;
  mutable std::condition_variable mChanged;
  std::vector<std::shared_ptr<Connection>> mConnections;
  PingPolicy mPingPolicy = PingPolicy::Answer;
  std::map<uint32_t, ReplyRule> mRules;
  std::map<uint32_t, Responder> mResponders;
};

}  // namespace NetTesting

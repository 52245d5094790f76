#pragma once

// IMNetSocket: the standalone chat transport, a TCP connection with its own
// threads that feeds an IMMessageBridge for "impb". InitNetwork starts a
// dispatch thread (bridge Update every 30 ms), a heartbeat thread (sleeps;
// it sends nothing) and a connect thread; once connected, the bridge gets
// the stream and sends what it queued, a receive thread reads frames into
// the bridge, and the connected callback runs (on the connect thread). A
// failed connect ends quietly: no callback.
//
// Frames received (little-endian): u32 body length, u32 id whose bit 31
// marks a gzip body, body. A body announced over GameFrame::kMaxBodyLength,
// or one that does not inflate within GameFrame::kMaxInflatedLength, drops
// the frame and closes the connection. A peer that ends the stream ends the
// receive loop. Once the connection is lost the bridge is marked
// disconnected: later sends wait in its queue for the next start.
//
// Lifetime: the threads share their run's state, never the socket object.
// CloseNetwork wakes and joins them; run from a handler on one of them, it
// detaches that one, which then ends by itself. The destructor closes. Any
// thread may call any member.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "im/standalone/im_message_bridge.h"

class NetStream;

class IMNetSocket {
 public:
  using Action = std::function<void()>;
  using ResponseCallback = IMResponseCallback;

  static constexpr int kDefaultPort = 8888;
  static constexpr size_t kBufferSize = 1024;
  static constexpr int kAnalyseIntervalMs = 30;
  static constexpr int kHeartbeatIntervalMs = 3000;

  // A frame past the caps: the connection cannot go on.
  class FrameBreach : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };
  // The peer ended the stream.
  class EndOfStream : public std::runtime_error {
   public:
    EndOfStream() : std::runtime_error("The connection was closed by the remote host") {}
  };
  struct Frame {
    uint32_t id = 0;  // bit 31 cleared
    std::string payload;
  };

  IMNetSocket();
  ~IMNetSocket();
  IMNetSocket(const IMNetSocket&) = delete;
  IMNetSocket& operator=(const IMNetSocket&) = delete;

  const std::shared_ptr<IMMessageBridge>& Bridge() const noexcept { return bridge; }

  // Starts the transport toward `serverIp`:`port`; false when it is
  // started already (until CloseNetwork).
  bool InitNetwork(const std::string& serverIp, int port, Action connectedCallback);
  // Stops the transport: the bridge is marked disconnected and loses its
  // stream (later sends queue again), the threads end; harmless twice.
  void CloseNetwork();
  bool IsStarted() const noexcept { return m_isClientStart; }
  const std::string& ServerIP() const noexcept { return m_serverIP; }
  int ServerPort() const noexcept { return m_serverPort; }

  // Gunzips a payload within GameFrame::kMaxInflatedLength; empty input
  // comes back unchanged. Throws FrameBreach when it does not inflate.
  static std::string Decompress(std::string_view bytes);
  // Reads one whole frame from `stream`, each read at most buffer.size()
  // bytes, and inflates a marked body. Throws EndOfStream, FrameBreach and
  // what the stream throws.
  static Frame ReadFrame(NetStream& stream, std::span<std::byte> buffer);

 private:
  struct Run;

  void init();
  static void ConnectLoop(const std::shared_ptr<Run>& run);
  static void ReceiveLoop(const std::shared_ptr<Run>& run);
  static void AnalyseLoop(const std::shared_ptr<Run>& run);
  static void HeartbeatLoop(const std::shared_ptr<Run>& run);

  // Guards the run and the settings below against concurrent starts and
  // stops.
  mutable std::mutex lifecycleLock;
  std::shared_ptr<Run> run;
  std::atomic<bool> m_isClientStart{false};
  std::string m_clientIP;
  std::string m_serverIP;
  int m_serverPort = kDefaultPort;
  std::shared_ptr<IMMessageBridge> bridge;
  Action connectedCallback;
};

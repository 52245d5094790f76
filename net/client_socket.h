#pragma once

// ClientSocket: the TCP client of one game connection attempt (never
// reused). Create connects on a reader thread of its own, hands the stream
// to the "gamepb" and "impb" bridges, then reads frames until closed or
// failed; each bridge writes its own frames.
//
// The connection callback (success, code) runs once on the reader thread:
// (true, 2) connected, (false, 0) no socket, (false, 1) no stream,
// (false, 3) the connect failed or took longer than connectTimeoutMs.
// Connection states go out through MessageBridge::SendNetStateChanged,
// also on the reader thread. Once connected, the server ending or
// resetting the stream (or a broken or oversized frame, or a flood the
// bridges refuse) raises CONNECT_LOST at once; closing it from this end
// raises nothing.
//
// Lifetime: the reader thread holds a shared_ptr to its socket, so the
// owner may drop its pointer at any time. Close runs on any thread, shuts
// the socket in both directions (a blocked read wakes and fails) and never
// joins; WaitStopped waits, bounded, for the reader to have left.

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

class MessageBridge;
class NetStream;
class GameFrameReader;

class ClientSocket : public std::enable_shared_from_this<ClientSocket> {
  struct Key {
    explicit Key() = default;
  };

 public:
  using ConnectionCallback = std::function<void(bool success, int code)>;

  // What the owner of the connection provides; an unset hook does
  // nothing (ownerAlive unset counts as alive). Set before connecting.
  struct Hooks {
    std::function<void()> clearClientBlock;       // on Connect
    std::function<void()> showConnectErrorFloat;  // on a lost connection
    std::function<bool()> ownerAlive;             // the owner still exists
  };
  static void SetHooks(Hooks hooks);

  // How long one connect may take; past it the connect fails as a refused
  // one does (code 3). A setting, read as each connect starts.
  static constexpr int32_t kConnectTimeoutMs = 10000;
  static inline std::atomic<int32_t> connectTimeoutMs{kConnectTimeoutMs};

  // Creates the socket and connects it at once (Connect).
  static std::shared_ptr<ClientSocket> Create(std::string ip, int port,
                                              std::shared_ptr<MessageBridge> gameBridge,
                                              std::shared_ptr<MessageBridge> imBridge,
                                              ConnectionCallback callback);

  ClientSocket(Key, std::string ip, int port, std::shared_ptr<MessageBridge> gameBridge,
               std::shared_ptr<MessageBridge> imBridge, ConnectionCallback callback);
  ~ClientSocket();
  ClientSocket(const ClientSocket&) = delete;
  ClientSocket& operator=(const ClientSocket&) = delete;

  // Starts the reader thread, which connects (blocking) and reads.
  void Connect();
  // Ends the connection; harmless twice; any thread.
  void Close();
  // Reads and routes one frame (reader thread).
  void Read();
  // Reads exactly `count` bytes (reader thread).
  std::string Read(size_t count);
  // Gunzips a whole body (capped); an empty body stays empty.
  static std::string Decompress(std::string_view bytes);
  // Clears the game bridge's heartbeat values.
  void Pong();

  // True once the reader thread has left (or never started); false when
  // `timeout` passed first.
  bool WaitStopped(std::chrono::milliseconds timeout);

  const std::string& Ip() const noexcept { return ip; }
  int Port() const noexcept { return port; }

  std::atomic<bool> running{false};
  std::atomic<bool> connected{false};

 private:
  void Run();
  // Resolves and connects; null when no socket could be made. Throws
  // NetIoException (Socket: refused, no host; Closed: Close came first).
  std::shared_ptr<NetStream> OpenSocket();
  // Classifies the failure that ended the reader and reports it.
  void Fail(std::exception_ptr failure);
  void Report(bool success, int code);

  std::string ip;
  int port = 0;
  std::shared_ptr<NetStream> stream;
  std::shared_ptr<MessageBridge> imBridge;
  std::shared_ptr<MessageBridge> gameBridge;
  // The socket being connected or connected (its stream once opened).
  std::shared_ptr<NetStream> tcpClient;
  std::unique_ptr<GameFrameReader> reader;
  std::thread workThread;
  ConnectionCallback connectionCallback;
  // Guards stream, the bridges, reader, workThread and the callback.
  mutable std::mutex lock;
  std::atomic<bool> closeRequested{false};
  std::mutex stoppedLock;
  std::condition_variable stoppedWake;
  bool stopped = true;
};

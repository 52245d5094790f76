#pragma once

// A loopback server for the message session tests: it listens on
// 127.0.0.1 at a free port, reads the session frame (s32 little-endian
// body length N, then N bytes) from every connection it accepts, records
// each body and answers with the bodies its responder gives (by default
// the body itself). Tests can also write raw bytes to the latest
// connection, in pieces, and close it.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace CommonNetWork::Testing {

// The session frame of `body`.
std::string SessionFrame(std::string_view body);

class EchoSessionServer {
 public:
  // The bodies to answer a received body with.
  using Responder = std::function<std::vector<std::string>(const std::string& body)>;

  explicit EchoSessionServer(Responder responder = nullptr);
  ~EchoSessionServer();
  EchoSessionServer(const EchoSessionServer&) = delete;
  EchoSessionServer& operator=(const EchoSessionServer&) = delete;

  int Port() const { return mPort; }
  // "127.0.0.1:<port>".
  std::string Url() const;

  // The bodies received so far, from every connection, in arrival order.
  std::vector<std::string> Frames() const;
  bool WaitFrames(size_t count, int timeoutMs = 3000) const;
  int Connections() const;
  bool WaitConnections(int count, int timeoutMs = 3000) const;
  // Connections whose peer has closed or that the server closed.
  bool WaitClosed(int count, int timeoutMs = 3000) const;

  // Writes `bytes` to the latest connection, in pieces of `chunk` bytes
  // (0: one write) with `pauseMs` between them.
  void SendRaw(const std::string& bytes, size_t chunk = 0, int pauseMs = 5);
  // Shuts the latest connection down (the peer reads its end).
  void CloseConnection();
  void Stop();

  // A loopback port where nothing listens.
  static int RefusedPort();

 private:
  void AcceptLoop();
  void Serve(int fd);
  void WriteAll(int fd, std::string_view bytes);

  Responder mResponder;
  int mListen = -1;
  int mPort = 0;
  std::atomic<bool> mStopping{false};
  mutable std::mutex mLock;
  mutable std::condition_variable mChanged;
  std::vector<std::string> mFrames;
  std::vector<int> mFds;
  int mConnections = 0;
  int mClosed = 0;
  std::mutex mWriteLock;
  std::vector<std::thread> mThreads;
  std::thread mAcceptThread;
};

}  // namespace CommonNetWork::Testing

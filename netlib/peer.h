#pragma once

// Peer: the frame-driven transport's connection. It moves bytes between an
// AsyncSocket and two pipes: received bytes into `readBuff`, which the main
// thread drains with Recv, and outgoing bytes either straight into a send
// or, while one is in flight, into `memPipe`, which the send's completion
// empties. At most one send and one receive are pending.
//
// A full `readBuff` pauses receiving (the bytes already received wait in
// the peer) until Recv makes room, so no byte is dropped.
//
// Threading: Connet, Send and Recv on the owner's thread; completions on
// the network reactor thread; Close, IsConnecting and IsConnected from
// either. Completions hold the peer alive until they have run, so an owner
// closes a peer before dropping it; completions of a socket the peer no
// longer holds do nothing.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>

#include "base/io/ip_end_point.h"
#include "netlib/async_socket.h"
#include "netlib/mem_pipe.h"
#include "netlib/network.h"

namespace CommonNetWork {

class Peer : public std::enable_shared_from_this<Peer> {
 public:
  static constexpr int32_t kReadBuffLen = 0x400000;
  static constexpr int32_t kMemPipeLen = Network::MAX_MASSEAGE_LEN * 16;
  static constexpr int32_t kReadMemLen = 16384;

  // One send in flight: its bytes, how many, on which socket, how many have gone.
  struct SendInfo {
    std::unique_ptr<uint8_t[]> buff{new uint8_t[Network::MAX_MASSEAGE_LEN]};
    int32_t nSize = 0;
    std::shared_ptr<AsyncSocket> s;
    int32_t sent = 0;
  };

  static std::shared_ptr<Peer> Create();
  ~Peer();
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  // Starts connecting to `addr`; false when that cannot start. A connect
  // that has not finished after `timeoutMs` fails. A peer serves one
  // connection: a second call fails.
  bool Connet(const CommonLang::IPEndPoint& addr, int32_t timeoutMs = kAsyncConnectTimeoutMs);
  // Closes and forgets the socket. Idempotent.
  void Close();
  // Hands `len` bytes of `buffer` from `offset` on: false when not
  // connected, when `len` exceeds a send's buffer (Network::MAX_MASSEAGE_LEN), or when
  // a send is in flight and `memPipe` has no room for them.
  bool Send(std::span<const uint8_t> buffer, int32_t offset, int32_t len);
  // Moves up to `len` received bytes into `buffer` at `offset`; returns the count.
  int32_t Recv(std::span<uint8_t> buffer, int32_t offset, int32_t len);
  bool IsConnecting() const { return connecting.load(); }
  bool IsConnected() const;

  int64_t TotalSend() const { return nTotalSend.load(); }
  int64_t TotalSent() const { return nTotalSent.load(); }
  int64_t TotalRead() const { return nTotalRead.load(); }

 private:
  Peer();
  void ConnectCallback(const std::shared_ptr<AsyncSocket>& sender, int32_t error);
  bool IsCurrent(const std::shared_ptr<AsyncSocket>& s) const { return s && s == LoadSocket(); }
  std::shared_ptr<AsyncSocket> LoadSocket() const;
  std::shared_ptr<AsyncSocket> ExchangeSocket(std::shared_ptr<AsyncSocket> s);
  // Starts a receive on `s`; closes when it cannot start.
  void BeginRead(const std::shared_ptr<AsyncSocket>& s);
  void ReadCallBack(const std::shared_ptr<AsyncSocket>& s, int32_t n, int32_t error);
  // Moves waiting received bytes into `readBuff`; true once none wait.
  // REQUIRES: readLock held.
  bool FlushPendingRead();
  // Starts sending sendInfo from `sent`; closes when it cannot start.
  bool BeginSendInfo();
  void SendCallBack(int32_t n, int32_t error);
  bool TrySendBuff();

  // Read and written only under socketLock, which orders them fully
  // (libstdc++'s atomic shared_ptr load does not release its lock).
  std::shared_ptr<AsyncSocket> socket;
  mutable std::mutex socketLock;
  std::atomic<bool> connecting{false};
  MemPipe readBuff;
  MemPipe memPipe;
  std::atomic<int32_t> sending{0};
  SendInfo sendInfo;
  std::atomic<int64_t> nTotalSend{0};
  std::atomic<int64_t> nTotalSent{0};
  std::atomic<int64_t> nTotalRead{0};
  std::array<uint8_t, kReadMemLen> readMem{};
  // readPaused: received bytes (readMem from readPendingAt to
  // readPendingEnd) wait for room in readBuff, and no receive is pending.
  // All three are guarded by readLock, which also orders readBuff's use.
  bool readPaused = false;
  int32_t readPendingAt = 0;
  int32_t readPendingEnd = 0;
  std::mutex readLock;
  std::mutex memPipeLock;
  bool connetCalled = false;  // owner's thread only
};

}  // namespace CommonNetWork

#pragma once

// Network: a frame-driven TCP transport. During a frame the owner writes
// bytes into WriteStream(); once a frame they are flushed to the peer, and
// what the peer received is copied into ReadStream(), from which readers
// take them. Connection changes are announced by three events.
//
// Network is a plain class: its owner calls Update() once per frame and
// LateUpdate() after every update of the frame (that is where a connected
// transport flushes). Each Connect uses a new Peer; completions of an
// older peer's socket change nothing here.
//
// Threading: every call and every event on the owner's (main) thread; the
// peer's socket work runs on the network reactor thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "base/io/memory_stream.h"
#include "netlib/async_socket.h"
#include "netlib/base_net_session.h"
#include "netlib/read_stream.h"
#include "netlib/write_stream.h"

namespace CommonNetWork {

class Peer;

class Network {
 public:
  enum class ENetState : int32_t { eClosed = 0, eConnecting = 1, eConnectted = 2 };

  // The largest single send, and the size of the send and read streams.
  static constexpr int32_t MAX_MASSEAGE_LEN = 0x40000;
  static constexpr int32_t MAX_BUFFER_LEN = 0x1000000;

  using Listener = std::function<void()>;

  Network();
  ~Network();
  Network(const Network&) = delete;
  Network& operator=(const Network&) = delete;

  // How long a connect may take before it ends as failed (OnConnectFailed);
  // a setting, read as each Connect starts.
  int32_t ConnectTimeoutMs = kAsyncConnectTimeoutMs;

  // Closes an open connection, then starts connecting to `ip` (an address,
  // or a name taking its first address) at `port`. Throws ArgumentException
  // "IP地址非法." when neither gives an end point. Returns false, raising
  // OnConnectFailed, when the connect cannot start.
  bool Connect(std::string_view ip, int32_t port);
  // Closes the connection when there is one (raising OnDisconnected, or
  // OnConnectFailed while connecting).
  void Close();

  ENetState NetState() const { return netstat; }
  // Stores `value` and raises the event of the change: eConnectted to
  // eClosed OnDisconnected, eConnecting to eConnectted OnConnected,
  // eConnecting to eClosed OnConnectFailed.
  void SetNetState(ENetState value);
  int32_t NetStateInt() const { return static_cast<int32_t>(netstat); }
  CommonNetWork::WriteStream& WriteStream() { return sendStream; }
  CommonNetWork::ReadStream& ReadStream() { return readStream; }

  SessionEventToken AddOnConnected(Listener listener) { return OnConnected.Add(std::move(listener)); }
  SessionEventToken AddOnDisConnected(Listener listener) { return OnDisconnected.Add(std::move(listener)); }
  SessionEventToken AddConnectedFailed(Listener listener) { return OnConnectFailed.Add(std::move(listener)); }
  void Fire_Connectted();
  void Fire_Disconnected();
  void Fire_ConnectedFailed();

  // Hands the send stream's bytes to the peer in chunks of at most
  // MAX_MASSEAGE_LEN; what the peer does not take stays, in order, for the
  // next flush.
  void Flush();
  // Copies what the peer received into the read stream.
  void PushPeerBufferToStream();

  // Once a frame: takes in received bytes and notices the connect's end or
  // the connection's loss.
  void Update();
  // After all updates of the frame: flushes when connected.
  void LateUpdate();

  // The peer of the latest Connect; null before the first.
  const Peer* GetPeer() const { return peer.get(); }

 private:
  SessionEvent<> OnConnected;
  SessionEvent<> OnDisconnected;
  SessionEvent<> OnConnectFailed;
  CommonLang::MemoryStream sendMemoryStream;
  CommonNetWork::WriteStream sendStream;
  CommonNetWork::ReadStream readStream;
  std::shared_ptr<Peer> peer;
  ENetState netstat = ENetState::eClosed;
};

}  // namespace CommonNetWork

/*
 * Polls a Peer once a frame and turns what it finds into state changes, which SetNetState
 * announces as events. Update copies received bytes into readStream and notices the end of a
 * connect or the loss of a connection; LateUpdate hands the bytes gathered in sendMemoryStream to
 * the peer. Connect replaces the peer, so one object can serve several connections in turn.
 */
#include "netlib/network.h"

#include <algorithm>
#include <vector>

#include "base/io/ip_util.h"
#include "base/lang/exceptions.h"
#include "netlib/peer.h"

namespace CommonNetWork {

Network::Network() : sendMemoryStream(MAX_BUFFER_LEN), sendStream(this, &sendMemoryStream) {}

Network::~Network() {
  // A closed socket completes its pending work, which lets the peer go.
  if (peer) peer->Close();
}

void Network::SetNetState(ENetState value) {
  if (value == netstat) return;
  const ENetState was = netstat;
  // Stored before the event is raised, so a handler that reads NetState or calls Connect already
  // meets the new state.
  netstat = value;
  if (was == ENetState::eConnectted && value == ENetState::eClosed)
    Fire_Disconnected();
  else if (was == ENetState::eConnecting && value == ENetState::eConnectted)
    Fire_Connectted();
  else if (was == ENetState::eConnecting && value == ENetState::eClosed)
    Fire_ConnectedFailed();
}

void Network::Fire_Connectted() {
  if (OnConnected.HasSubscribers()) OnConnected.Invoke();
}

void Network::Fire_Disconnected() {
  if (OnDisconnected.HasSubscribers()) OnDisconnected.Invoke();
}

void Network::Fire_ConnectedFailed() {
  if (OnConnectFailed.HasSubscribers()) OnConnectFailed.Invoke();
}

bool Network::Connect(std::string_view ip, int32_t port) {
  // Runs before the address is checked, so a bad address still ends the old connection.
  if (netstat != ENetState::eClosed) Close();
  CommonLang::IPEndPoint endPoint;
  try {
    endPoint = CommonLang::IPUtil::ToEndPoint(CommonLang::Str(ip), port);
  } catch (const CommonLang::Exception&) {
    throw CommonLang::ArgumentException("IP地址非法.", "ip");
  }
  // Set directly, since leaving eClosed raises no event; a failed start below then goes from
  // eConnecting to eClosed and raises OnConnectFailed.
  netstat = ENetState::eConnecting;
  if (peer) peer->Close();
  peer = Peer::Create();
  readStream.Reset();
  sendStream.Reset();
  const bool started = peer->Connet(endPoint, ConnectTimeoutMs);
  if (!started) SetNetState(ENetState::eClosed);
  return started;
}

void Network::Close() {
  if (netstat == ENetState::eClosed) return;
  peer->Close();
  SetNetState(ENetState::eClosed);
}

void Network::Update() {
  if (netstat == ENetState::eConnectted) {
    // Asked before the bytes are taken: what arrived before a loss is read.
    const bool alive = peer->IsConnected();
    PushPeerBufferToStream();
    if (!alive) {
      peer->Close();
      SetNetState(ENetState::eClosed);
    }
  } else if (netstat == ENetState::eConnecting) {
    if (peer->IsConnecting()) return;
    if (!peer->IsConnected())
      Close();
    else
      SetNetState(ENetState::eConnectted);
  }
}

void Network::LateUpdate() {
  if (netstat == ENetState::eConnectted) Flush();
}

void Network::Flush() {
  const std::span<const uint8_t> bytes = sendMemoryStream.Bytes();
  if (bytes.empty() || !peer) return;
  const auto total = static_cast<int32_t>(bytes.size());
  int32_t handed = 0;
  while (handed < total) {
    const int32_t chunk = std::min(MAX_MASSEAGE_LEN, total - handed);
    if (!peer->Send(bytes, handed, chunk)) break;
    handed += chunk;
  }
  if (handed == 0) return;
  // Copied out first, because `bytes` views the stream that is about to be reset and rewritten.
  // With 0x50000 bytes queued and the second chunk refused, handed is 0x40000 and the last 0x10000
  // are written back.
  const std::vector<uint8_t> rest(bytes.begin() + handed, bytes.end());
  sendStream.Reset();
  if (!rest.empty()) sendMemoryStream.Write(rest);
}

void Network::PushPeerBufferToStream() {
  if (!peer) return;
  readStream.Fill(*peer);
  readStream.TryRewind();
}

}  // namespace CommonNetWork

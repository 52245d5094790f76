/*
 * Carries bytes between the owner's thread and socket completions. Received bytes go from readMem
 * through readBuff to Recv, and each receive starts the next unless readBuff is full. Sent bytes
 * go through sendInfo, or wait in memPipe until the running send completes; the `sending` flag
 * says who may touch sendInfo. Completions first check that their socket is still the current one,
 * so Close, which swaps it out, silences them.
 */
#include "netlib/peer.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "base/lang/exceptions.h"
#include "netlib/async_socket.h"

namespace CommonNetWork {

std::shared_ptr<Peer> Peer::Create() { return std::shared_ptr<Peer>(new Peer()); }

Peer::Peer() : readBuff(kReadBuffLen), memPipe(kMemPipeLen) {}

Peer::~Peer() { Close(); }

bool Peer::Connet(const CommonLang::IPEndPoint& addr, int32_t timeoutMs) {
  // The attempt is used up even when it fails below, so a retry needs a new Peer, as
  // Network::Connect makes.
  if (connetCalled) return false;
  connetCalled = true;
  std::shared_ptr<AsyncSocket> s;
  try {
    s = AsyncSocket::Create(addr.Family());
  } catch (const std::exception&) {
    return false;
  }
  ExchangeSocket(s);
  // Set before BeginConnect, because the completion may run on the reactor thread before that call
  // returns; setting it later could undo the completion's clearing.
  connecting.store(true);
  readBuff.Reset();
  memPipe.Reset();
  sendInfo.nSize = 0;
  sendInfo.s = nullptr;
  sendInfo.sent = 0;

  s->SetConnectTimeout(timeoutMs);
  auto self = shared_from_this();
  std::weak_ptr<AsyncSocket> weak = s;
  const bool started = s->BeginConnect(addr, [self, weak](int32_t, int32_t error) {
    if (auto sender = weak.lock()) self->ConnectCallback(sender, error);
  });
  if (!started) {
    Close();
    return false;
  }
  return true;
}

void Peer::ConnectCallback(const std::shared_ptr<AsyncSocket>& sender, int32_t error) {
  if (!IsCurrent(sender)) {  // an older connection, or closed meanwhile
    sender->Close();
    return;
  }
  try {
    if (error == 0 && sender->Connected())
      BeginRead(sender);
    else
      Close();
  } catch (...) {
    Close();
  }
  // Cleared last: Network::Update takes a false flag to mean the outcome is settled and then asks
  // IsConnected. The early return above can skip this, since Close has already cleared it.
  connecting.store(false);
}

std::shared_ptr<AsyncSocket> Peer::LoadSocket() const {
  std::lock_guard<std::mutex> lock(socketLock);
  return socket;
}

std::shared_ptr<AsyncSocket> Peer::ExchangeSocket(std::shared_ptr<AsyncSocket> s) {
  std::lock_guard<std::mutex> lock(socketLock);
  socket.swap(s);
  return s;
}

void Peer::Close() {
  // The swap gives the socket to one caller only, so concurrent Close calls do not both close it,
  // and socketLock is free again by then.
  if (auto s = ExchangeSocket(nullptr)) s->Close();
  connecting.store(false);
}

bool Peer::IsConnected() const {
  const auto s = LoadSocket();
  return s && s->Connected();
}

void Peer::BeginRead(const std::shared_ptr<AsyncSocket>& s) {
  auto self = shared_from_this();
  std::weak_ptr<AsyncSocket> weak = s;
  const bool started = s->BeginReceive(readMem, [self, weak](int32_t n, int32_t error) {
    try {
      self->ReadCallBack(weak.lock(), n, error);
    } catch (...) {
      self->Close();
    }
  });
  if (!started) Close();
}

void Peer::ReadCallBack(const std::shared_ptr<AsyncSocket>& s, int32_t n, int32_t error) {
  if (!IsCurrent(s)) return;
  if (error != 0 || n < 1) {
    Close();
    return;
  }
  nTotalRead += n;
  {
    std::lock_guard<std::mutex> lock(readLock);
    readPendingAt = 0;
    readPendingEnd = std::min(n, kReadMemLen);
    // With 16384 bytes received and room for 10000, readPendingAt stops at 10000 and 6384 bytes
    // wait in readMem. No receive may start until they have moved, as it would overwrite them.
    if (!FlushPendingRead()) {
      readPaused = true;  // Recv resumes once it has made room
      return;
    }
  }
  BeginRead(s);
}

bool Peer::FlushPendingRead() {
  const int32_t n = std::min(readBuff.Space(), readPendingEnd - readPendingAt);
  if (n > 0 && readBuff.Write(readMem, readPendingAt, n)) readPendingAt += n;
  return readPendingAt == readPendingEnd;
}

int32_t Peer::Recv(std::span<uint8_t> buffer, int32_t offset, int32_t len) {
  int32_t n = 0;
  bool resume = false;
  {
    std::lock_guard<std::mutex> lock(readLock);
    n = readBuff.ReadAll(buffer, offset, len);
    // Waiting bytes enter readBuff only after older ones were taken, which keeps their order; the
    // next Recv returns them. The receive restarts after readLock is released.
    if (readPaused && FlushPendingRead()) {
      readPaused = false;
      resume = true;
    }
  }
  if (resume) {
    if (auto s = LoadSocket()) BeginRead(s);
  }
  return n;
}

bool Peer::Send(std::span<const uint8_t> buffer, int32_t offset, int32_t len) {
  if (offset < 0 || len < 0 || static_cast<size_t>(offset) > buffer.size() ||
      buffer.size() - static_cast<size_t>(offset) < static_cast<size_t>(len))
    throw CommonLang::ArgumentOutOfRangeException("len", "Offset and length were out of bounds for the array.");
  const auto s = LoadSocket();
  if (!s || !s->Connected()) return false;
  if (len > Network::MAX_MASSEAGE_LEN) return false;
  if (len == 0) return true;
  while (true) {
    if (sending.load() == 1) {
      std::lock_guard<std::mutex> lock(memPipeLock);
      // Asked again under the lock because TrySendBuff clears the flag under it, and only once
      // memPipe is empty. Bytes written while the flag is still 1 are therefore picked up by a
      // completion; without this check they could be left with no send to carry them.
      if (sending.load() == 1) {
        if (!memPipe.Write(buffer, offset, len)) return false;
        nTotalSend += len;
        return true;
      }
      continue;  // the send finished meanwhile
    }
    int32_t idle = 0;
    if (sending.compare_exchange_strong(idle, 1)) break;
  }
  // The flag is ours: no completion touches sendInfo until the send starts.
  std::memcpy(sendInfo.buff.get(), buffer.data() + offset, static_cast<size_t>(len));
  sendInfo.nSize = len;
  sendInfo.s = s;
  sendInfo.sent = 0;
  nTotalSend += len;
  if (!BeginSendInfo()) {
    sending.store(0);
    return false;
  }
  return true;
}

bool Peer::BeginSendInfo() {
  auto self = shared_from_this();
  const auto& s = sendInfo.s;
  std::weak_ptr<AsyncSocket> weak = s;
  // After a partial send of 400 out of 1000 bytes, this covers the 600 bytes from position 400.
  std::span<const uint8_t> rest(sendInfo.buff.get() + sendInfo.sent,
                                static_cast<size_t>(sendInfo.nSize - sendInfo.sent));
  const bool started = s->BeginSend(rest, [self, weak](int32_t n, int32_t error) {
    if (!self->IsCurrent(weak.lock())) return;  // closed: nothing more goes out
    try {
      self->SendCallBack(n, error);
    } catch (...) {
      self->Close();
    }
  });
  if (!started) Close();
  return started;
}

void Peer::SendCallBack(int32_t n, int32_t error) {
  if (error != 0 || n < 1) {  // a send that moves nothing would repeat forever
    Close();
    return;
  }
  nTotalSent += n;
  sendInfo.sent += n;
  if (sendInfo.sent >= sendInfo.nSize)
    TrySendBuff();
  else
    BeginSendInfo();
}

bool Peer::TrySendBuff() {
  {
    std::lock_guard<std::mutex> lock(memPipeLock);
    // Takes what has gathered, up to one full buffer: 0x50000 waiting bytes leave as 0x40000, then
    // 0x10000. The flag stays 1 in between, so Send keeps appending behind them.
    const int32_t n = memPipe.ReadAll({sendInfo.buff.get(), static_cast<size_t>(Network::MAX_MASSEAGE_LEN)}, 0,
                                      Network::MAX_MASSEAGE_LEN);
    if (n == 0) {
      sending.store(0);
      return false;
    }
    sendInfo.nSize = n;
    sendInfo.sent = 0;
  }
  return BeginSendInfo();
}

}  // namespace CommonNetWork

/*
 * Serves battle clients over a loopback TCP socket, one connection at a time. A serving thread
 * accepts, reads frames, decodes and records each message, and answers pings and room entry; the
 * first room entry starts a second thread that runs the supplied battle and writes the zone's
 * events to the current connection. mLock guards the state both threads share with the waiting
 * callers, while mWriteLock keeps whole frames together on the wire. Where both are needed,
 * mWriteLock is taken first.
 */
#include "battle_play/testing/loopback_battle_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <utility>

#include "base/io/little_edian.h"
#include "base/lang/exceptions.h"
#include "netlib/testing/loopback_listen.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/scene_events.h"
#include "zone/messages/system_messages.h"
#include "zone_client/room/bs_server_messages.h"

namespace HalvoCommon::Testing {

namespace {

using CommonLang::Ref;
using RoomService::Net::BsServer::EnterRoomRequestC2B;
using RoomService::Net::BsServer::EnterRoomResponseB2C;
using RoomService::Net::BsServer::KickedByServerNotifyB2C;

// Bounds how long the accept loop can go without looking at mStop, and so how long Stop waits for
// an idle server.
constexpr int kLoopbackBattlePollMs = 50;

// Reads exactly `out.size()` bytes; false at the end of the stream or on
// an error.
bool LoopbackBattleReadAll(int fd, std::span<uint8_t> out) {
  // A TCP read may return fewer bytes than asked for, so it goes on until the span is full. An
  // empty span succeeds without a read, which suits an empty proxy body.
  size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::recv(fd, out.data() + done, out.size() - done, 0);
    if (n == 0) return false;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

LoopbackBattleServer::LoopbackBattleServer(CommonAI::Zone::TemplateManager& templates, BattleRun run,
                                           Framing framing)
    : mCodec(templates), mRun(std::move(run)), mFraming(framing) {
  mListenFd = CommonNetWork::Testing::ListenOnLoopback(mPort, 0, 4, "loopback battle server");
  // Started last, because Serve polls mListenFd straight away.
  mServeThread = std::thread([this] { Serve(); });
}

LoopbackBattleServer::~LoopbackBattleServer() { Stop(); }

std::string LoopbackBattleServer::Url() const { return "127.0.0.1:" + std::to_string(mPort); }

// The order matters: the flag is set first, the shutdown then frees a blocked read or write, and
// the listening socket is closed only after the thread polling it has ended. A second call finds
// nothing to join or close.
void LoopbackBattleServer::Stop() {
  mStop.store(true);
  {
    std::lock_guard<std::mutex> lock(mLock);
    // Wakes a blocked read or write; the serving thread closes it.
    if (mConnFd >= 0) ::shutdown(mConnFd, SHUT_RDWR);
  }
  if (mServeThread.joinable()) mServeThread.join();
  // Only the serving thread starts the battle, so it cannot start now.
  if (mBattleThread.joinable()) mBattleThread.join();
  if (mListenFd >= 0) {
    ::close(mListenFd);
    mListenFd = -1;
  }
  // Wakes the waiters to test their conditions again. Those conditions do not look at mStop, so an
  // unmet wait still lasts until its timeout.
  mChanged.notify_all();
}

void LoopbackBattleServer::Serve() {
  while (!mStop.load()) {
    pollfd p{mListenFd, POLLIN, 0};
    const int ready = ::poll(&p, 1, kLoopbackBattlePollMs);
    // Covers both a timeout (0) and an error such as an interrupted poll (-1); either way the loop
    // tests mStop again.
    if (ready <= 0) continue;
    const int fd = ::accept4(mListenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // Turns off Nagle's algorithm, so small frames are sent without waiting for earlier data to be
    // acknowledged.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    {
      // Stop sets its flag before taking this lock. Either it finds mConnFd here and shuts it
      // down, or this block sees the flag; no connection slips between the two.
      std::lock_guard<std::mutex> lock(mLock);
      mConnFd = fd;
      ++mConnections;
      // A stop that came meanwhile still ends this connection.
      if (mStop.load()) ::shutdown(fd, SHUT_RDWR);
    }
    mChanged.notify_all();
    ServeConnection(fd);
    CloseConnection(fd);
  }
}

void LoopbackBattleServer::ServeConnection(int fd) {
  // Session framing has no proxy handshake and counts as connected from the start. With the proxy
  // framing, the first message that decodes must be ConnectToProxy, or the connection ends.
  bool proxyConnected = mFraming == Framing::Session;
  std::vector<uint8_t> body;
  while (!mStop.load()) {
    bool skip = false;
    if (!ReadFrame(fd, body, skip)) return;
    // The body of a skipped frame has already been read, so the stream stands at the next header.
    if (skip) continue;
    Ref<CommonLang::Object> message;
    try {
      if (!mCodec.doDecodeBin(body, message) || message == nullptr) continue;  // unknown id
    } catch (const std::exception&) {
      return;  // a body that does not read ends the connection
    }
    if (!proxyConnected && dynamic_cast<CommonAI::Zone::ConnectToProxy*>(message.get()) == nullptr) return;
    Handle(message, proxyConnected);
  }
}

// Returns false when the connection must end: end of stream, a read error or a length out of
// range. `skip` is set only for a proxy frame of another type, and the caller must reset it before
// each call.
bool LoopbackBattleServer::ReadFrame(int fd, std::vector<uint8_t>& body, bool& skip) {
  uint8_t head[4];
  if (!LoopbackBattleReadAll(fd, head)) return false;
  int32_t pos = 0;
  int32_t length = 0;
  if (mFraming == Framing::Session) {
    length = CommonLang::LittleEdian::GetS32(head, pos);
  } else {
    // Three length bytes, lowest first, then the type byte: 44, 1, 0 gives 44 + 256 = 300.
    length = static_cast<int32_t>(head[0] | (head[1] << 8) | (head[2] << 16));
    skip = head[3] != kProxyTypeBS;
  }
  // The session frame never announces an empty body; a proxy frame may.
  if (length < 0 || length > kMaxBodyBytes || (length == 0 && mFraming == Framing::Session)) return false;
  // The length was checked against kMaxBodyBytes first, so a bad header cannot cause a huge
  // allocation.
  body.resize(static_cast<size_t>(length));
  return LoopbackBattleReadAll(fd, body);
}

void LoopbackBattleServer::Handle(const Ref<CommonLang::Object>& message, bool& proxyConnected) {
  {
    std::lock_guard<std::mutex> lock(mLock);
    // Recorded before it is handled, so a caller woken by WaitReceived may run before the reply
    // has been sent.
    mReceived.push_back(message);
  }
  mChanged.notify_all();
  CommonLang::Object* m = message.get();
  if (dynamic_cast<CommonAI::Zone::ConnectToProxy*>(m) != nullptr) {
    proxyConnected = true;
  } else if (auto* ping = dynamic_cast<CommonAI::Zone::Ping*>(m)) {
    Send(CommonLang::New<CommonAI::Zone::Pong>(*ping));
  } else if (dynamic_cast<EnterRoomRequestC2B*>(m) != nullptr) {
    auto response = CommonLang::New<EnterRoomResponseB2C>();
    response->Result = EnterRoomResponseB2C::RESULT_OK;
    // Sent before the battle thread exists, so the response precedes every battle event on the
    // wire.
    Send(response);
    StartBattle();
  }
}

void LoopbackBattleServer::StartBattle() {
  std::lock_guard<std::mutex> lock(mLock);
  // One battle per server: a client that enters again gets its response but no new battle. Without
  // a run function none starts.
  if (mBattleStarted || !mRun) return;
  mBattleStarted = true;
  mBattleThread = std::thread([this] { RunBattle(); });
}

void LoopbackBattleServer::RunBattle() {
  std::string error;
  const Attach attach = [this](CommonAI::Zone::Instance::InstanceZone& zone) {
    // Called on this thread during the zone's delivery, so each event is
    // written before the zone moves on.
    zone.OnPostEvent().Add([this](CommonAI::Zone::Instance::InstanceZone&, const Ref<CommonAI::Zone::Event>& e) {
      // Counts only events that were written. With no client connected Send returns false, the
      // event is dropped and the battle goes on.
      if (Send(e)) mBattleEvents.fetch_add(1);
    });
  };
  try {
    // The run function receives mStop and has to return once it is set, since Stop joins this
    // thread.
    mRun(attach, mStop);
  } catch (const std::exception& e) {
    error = CommonLang::ErrorTextWithCauses(e);
  } catch (...) {
    error = "an error of unknown kind";
  }
  {
    std::lock_guard<std::mutex> lock(mLock);
    // Set after a failure too, together with the error text, so a caller woken by WaitBattleOver
    // can read BattleError at once.
    mBattleOver = true;
    mBattleError = std::move(error);
  }
  mChanged.notify_all();
}

// False means that the message could not be encoded, that no client is connected or that the write
// failed; exceptions from encoding do not reach the caller.
bool LoopbackBattleServer::Send(const Ref<CommonLang::Object>& message) {
  Ref<CommonLang::ByteArray> body;
  try {
    if (!mCodec.doEncodeBin(body, message) || body == nullptr) return false;
  } catch (const std::exception&) {
    return false;
  }
  return WriteFrame(body->Span());
}

bool LoopbackBattleServer::SendKick(const CommonLang::Str& message) {
  auto kick = CommonLang::New<KickedByServerNotifyB2C>();
  kick->message = message;
  return Send(kick);
}

bool LoopbackBattleServer::WriteFrame(std::span<const uint8_t> body) {
  std::vector<uint8_t> frame(body.size() + 4);
  int32_t pos = 0;
  if (mFraming == Framing::Session) {
    CommonLang::LittleEdian::PutS32(frame, pos, static_cast<int32_t>(body.size()));
  } else {
    frame[0] = static_cast<uint8_t>(body.size());
    frame[1] = static_cast<uint8_t>(body.size() >> 8);
    frame[2] = static_cast<uint8_t>(body.size() >> 16);
    frame[3] = kProxyTypeBS;
  }
  std::copy(body.begin(), body.end(), frame.begin() + 4);
  // Held for the whole write, because the serving and battle threads both send and their frames
  // must not mix. It also keeps CloseConnection from closing the descriptor in the middle of a
  // write.
  std::lock_guard<std::mutex> write(mWriteLock);
  int fd = -1;
  {
    // Held just to read the descriptor. A write that blocks under mLock would keep Stop from
    // reaching its shutdown.
    std::lock_guard<std::mutex> lock(mLock);
    fd = mConnFd;
  }
  const std::string_view bytes(reinterpret_cast<const char*>(frame.data()), frame.size());
  if (fd < 0 || !CommonNetWork::Testing::SendAll(fd, bytes)) return false;
  mSentFrames.fetch_add(1);
  return true;
}

void LoopbackBattleServer::CloseConnection(int fd) {
  // Waits for a write in progress. Closing earlier could let the system reuse the number, and the
  // rest of the frame would go to another socket.
  std::lock_guard<std::mutex> write(mWriteLock);
  {
    std::lock_guard<std::mutex> lock(mLock);
    if (mConnFd == fd) mConnFd = -1;
  }
  ::close(fd);
  mChanged.notify_all();
}

std::vector<Ref<CommonLang::Object>> LoopbackBattleServer::Received() const {
  std::lock_guard<std::mutex> lock(mLock);
  return mReceived;
}

bool LoopbackBattleServer::WaitReceived(const std::function<bool(const CommonLang::Object&)>& match, size_t count,
                                        Ms timeout) const {
  std::unique_lock<std::mutex> lock(mLock);
  // The whole list is counted again at each wake-up, so messages received before the call count
  // too. `match` runs under mLock and must not call methods of this server that take it.
  return mChanged.wait_for(lock, timeout, [&] {
    size_t n = 0;
    for (const auto& m : mReceived)
      if (m != nullptr && match(*m)) ++n;
    return n >= count;
  });
}

int LoopbackBattleServer::Connections() const {
  std::lock_guard<std::mutex> lock(mLock);
  // Counts all connections accepted so far, not the open ones; a reconnecting client raises it to
  // 2.
  return mConnections;
}

bool LoopbackBattleServer::WaitConnections(int count, Ms timeout) const {
  std::unique_lock<std::mutex> lock(mLock);
  return mChanged.wait_for(lock, timeout, [&] { return mConnections >= count; });
}

bool LoopbackBattleServer::BattleStarted() const {
  std::lock_guard<std::mutex> lock(mLock);
  return mBattleStarted;
}

bool LoopbackBattleServer::WaitBattleOver(Ms timeout) const {
  std::unique_lock<std::mutex> lock(mLock);
  // False after the timeout, also when no battle was ever started.
  return mChanged.wait_for(lock, timeout, [&] { return mBattleOver; });
}

std::string LoopbackBattleServer::BattleError() const {
  std::lock_guard<std::mutex> lock(mLock);
  // Empty while the battle runs as well as after a success, so wait for the end before reading it.
  return mBattleError;
}

}  // namespace HalvoCommon::Testing

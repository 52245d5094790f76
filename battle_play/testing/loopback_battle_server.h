#pragma once

// LoopbackBattleServer: a real battle server on 127.0.0.1 for tests and the
// program's network battle run. It listens on an ephemeral port and serves
// one connection at a time (a new one becomes the current one). A client
// enters the room with EnterRoomRequestC2B and is answered RESULT_OK; the
// first entry starts the battle that the caller's BattleRun runs on the
// server's battle thread, and every event of its zone goes to the client,
// in the zone's order, through the zone message codec. Ping is answered
// with Pong; a kick notice or any message goes out on request.
//
// Frames: the library session's (s32 little-endian body length, body) or,
// in proxy mode, the proxy's (3-byte body length, type byte, body), where
// the client must first send ConnectToProxy; frames of another type are
// skipped.
//
// Every wait is bounded; the server stops itself when destroyed and binds
// the loopback address only. Threads: one serving thread that accepts and
// reads, one battle thread; every member is safe to call from any thread.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/messages/battle_codec.h"

namespace CommonAI::Zone {
class TemplateManager;
}
namespace CommonAI::Zone::Instance {
class InstanceZone;
}

namespace HalvoCommon::Testing {

class LoopbackBattleServer {
 public:
  using Ms = std::chrono::milliseconds;
  static constexpr Ms kWait{5000};
  // The largest frame body a client may announce.
  static constexpr int32_t kMaxBodyBytes = 1 << 20;
  static constexpr uint8_t kProxyTypeGS = 1;
  static constexpr uint8_t kProxyTypeBS = 2;

  enum class Framing { Session, Proxy };

  // Hands the zone to the server, which then hears each of its events.
  using Attach = std::function<void(CommonAI::Zone::Instance::InstanceZone& zone)>;
  // Runs one whole battle on the battle thread: it calls `attach` once,
  // before the zone's first tick, steps the zone with full ticks (the zone
  // delivers events only then) and returns at the end of the battle or
  // soon after `stop` reads true. Its exception is recorded.
  using BattleRun = std::function<void(const Attach& attach, const std::atomic<bool>& stop)>;

  // Listens on 127.0.0.1 (an ephemeral port). `templates` is the codec's
  // catalogue and must outlive the server; a null `run` serves the room
  // without a battle. Throws std::runtime_error when it cannot listen.
  LoopbackBattleServer(CommonAI::Zone::TemplateManager& templates, BattleRun run,
                       Framing framing = Framing::Session);
  ~LoopbackBattleServer();
  LoopbackBattleServer(const LoopbackBattleServer&) = delete;
  LoopbackBattleServer& operator=(const LoopbackBattleServer&) = delete;

  int Port() const noexcept { return mPort; }
  // "127.0.0.1:<port>".
  std::string Url() const;
  // Stops listening, ends the connection and waits for both threads
  // (harmless twice).
  void Stop();

  // --- What the client sent ---
  // Every message decoded from the client, in order, across connections.
  std::vector<CommonLang::Ref<CommonLang::Object>> Received() const;
  // Until `count` messages for which `match` holds have arrived.
  bool WaitReceived(const std::function<bool(const CommonLang::Object&)>& match, size_t count,
                    Ms timeout = kWait) const;
  template <class T>
  std::vector<CommonLang::Ref<T>> ReceivedOf() const {
    std::vector<CommonLang::Ref<T>> out;
    for (const auto& m : Received())
      if (auto t = std::dynamic_pointer_cast<T>(m)) out.push_back(std::move(t));
    return out;
  }
  template <class T>
  bool WaitReceivedOf(size_t count, Ms timeout = kWait) const {
    return WaitReceived([](const CommonLang::Object& o) { return dynamic_cast<const T*>(&o) != nullptr; }, count,
                        timeout);
  }
  int Connections() const;
  bool WaitConnections(int count, Ms timeout = kWait) const;

  // --- What the server sends ---
  // Encodes `message` and writes it to the current connection; false when
  // there is none or the codec refuses it.
  bool Send(const CommonLang::Ref<CommonLang::Object>& message);
  // A KickedByServerNotifyB2C with `message`.
  bool SendKick(const CommonLang::Str& message);
  // Frames written (answers, events, requested messages).
  int64_t SentFrames() const noexcept { return mSentFrames.load(); }

  // --- The battle ---
  bool BattleStarted() const;
  // Until the battle run has returned.
  bool WaitBattleOver(Ms timeout = kWait) const;
  // Zone events written to the client. Events without a message id (the
  // zone's local notices) have no encoding and stay here.
  int64_t BattleEvents() const noexcept { return mBattleEvents.load(); }
  // The battle run's error; empty when none.
  std::string BattleError() const;

 private:
  void Serve();
  void ServeConnection(int fd);
  // Reads one frame's body; false at the end of the connection or a bad
  // frame. `skip` is set for a proxy frame of another type than TYPE_BS.
  bool ReadFrame(int fd, std::vector<uint8_t>& body, bool& skip);
  void Handle(const CommonLang::Ref<CommonLang::Object>& message, bool& proxyConnected);
  void StartBattle();
  void RunBattle();
  bool WriteFrame(std::span<const uint8_t> body);
  void CloseConnection(int fd);

  CommonAI::Zone::SynchronizedBattleCodec mCodec;
  BattleRun mRun;
  Framing mFraming;
  int mListenFd = -1;
  int mPort = 0;
  std::atomic<bool> mStop{false};
  std::atomic<int64_t> mSentFrames{0};
  std::atomic<int64_t> mBattleEvents{0};

  mutable std::mutex mLock;
  mutable std::condition_variable mChanged;
  int mConnFd = -1;  // the current connection; guarded by mLock
  int mConnections = 0;
  std::vector<CommonLang::Ref<CommonLang::Object>> mReceived;
  bool mBattleStarted = false;
  bool mBattleOver = false;
  std::string mBattleError;
  // Held for a whole frame's write and while the connection closes, so a
  // frame never goes to a reused descriptor.
  std::mutex mWriteLock;

  std::thread mServeThread;
  std::thread mBattleThread;
};

}  // namespace HalvoCommon::Testing

#pragma once

// PlayGameServer: the game server of the whole road on a loopback game
// server (net/testing). It answers what the road's client asks on the
// game connection: the player's creation and entry (on its own clock, one
// hour ahead of the device's start), a fresh token pushed after each
// entry, the home, the personal stage and its battle, the battle's
// verification, chat over the game connection and the mails.
//
// Threading: the answers run on the loopback server's reader threads; the
// watcher thread pushes what follows an entry and writes the answers held
// back. Every member is safe from any thread.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace NetTesting {
class LoopbackGameServer;
}
namespace HomeTesting {
class HomeLoopbackScript;
}

namespace tolvane {

class ChatScenarioServer;
struct PlayFaults;

// The game server's clock at the entry: the device's start (2026-01-01
// 00:00:00 UTC) plus one hour.
inline constexpr int64_t kPlayServerClockMs = 1767225600000 + 3'600'000;
// The production round a collect starts.
inline constexpr int64_t kPlayProductionRoundMs = 3'600'000;
// How late a slow chat server answers a send (PlayFaults::slowChat), in
// wall time. The road steps frames faster than they last (at most one a
// 0.2 ms pause), so this is some seconds of the client's time: late, yet
// within the connection's wait for an answer (15 s of frame time).
inline constexpr int64_t kPlaySlowChatMs = 60;
// The verification id the server gives the stage's battle (its seed too),
// and the server's own id of it once the client's digest is in.
inline constexpr int64_t kPlayBattleVerifyUid = 7'020'001;
inline constexpr int64_t kPlayBattleUid = 9'020'001;
// The verification id of a battle the client never fought (the fault).
inline constexpr int64_t kPlayUnknownVerifyUid = 7'020'999;

class PlayGameServer {
 public:
  explicit PlayGameServer(const PlayFaults& faults);
  ~PlayGameServer();
  PlayGameServer(const PlayGameServer&) = delete;
  PlayGameServer& operator=(const PlayGameServer&) = delete;

  int32_t Port() const;
  NetTesting::LoopbackGameServer& Server() const noexcept { return *mServer; }
  // Entries answered, over every connection.
  int32_t Entries() const noexcept { return mEntries.load(); }
  // Ends the newest connection from the server's side (the client reads
  // the end of its stream); false when there is none open.
  bool DropConnection();

 private:
  void Watch();

  void ServeHome();
  // The chat over the game connection (testdata/play/chat.json): a send
  // is answered, a reply follows in its channel and a private line from
  // a second chat user after it; all of it kPlaySlowChatMs late when
  // `slow`.
  void ServeChat(bool slow);
  // Writes the late answers that are due.
  void SendLate();
  // The mails (testdata/play/mail.json): listed when asked, read and their
  // attachments handed over.
  void ServeMail();
  // The stage's battle: its start, the client's digest of the shown
  // battle, the server's verdict naming the battle, and the client's
  // answer from its replay.
  void ServeBattle(const PlayFaults& faults);

  std::unique_ptr<NetTesting::LoopbackGameServer> mServer;
  std::unique_ptr<HomeTesting::HomeLoopbackScript> mHome;
  std::shared_ptr<ChatScenarioServer> mChat;
  // Answers held back, with the moment each is due, in order.
  std::mutex mLateLock;
  std::vector<std::pair<std::chrono::steady_clock::time_point, std::string>> mLate;
  std::atomic<int32_t> mEntries{0};
  std::atomic<bool> mStop{false};
  std::thread mWatcher;
};

}  // namespace tolvane

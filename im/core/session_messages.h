#pragma once

// SessionMessages: one chat screen's view of a session's stored messages,
// loaded in pages of COUNT_ONCE_LOAD, either from the newest message
// backwards or around one located message, with older and newer pages on
// demand. Results arrive as chat events (load 101, older page 500, newer
// page 501); the list loaded so far is kept newest first.
//
// Threading: requests come from one caller thread (the main thread); the
// reads run on the engine's pool workers (on a worker of this file's own
// when no engine runs or the pool is full). One loader lock guards every
// field; a work item holds it from reading the offsets until its event is
// queued, and the events carry copies of the list, never the live one.
// Page requests and SessionID never wait: a page request that finds a
// load under way is dropped.
// Work items keep the loader and the store alive until they end.
// Lock order: loader lock, then the store lock, then the event queue's.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

class Message;
class DBManager;

class SessionMessages : public CommonLang::Object {
 public:
  using MessageList = CommonLang::List<CommonLang::Ref<Message>>;

  static constexpr int32_t LOAD_TYPE_LOCATION = 1;
  static constexpr int32_t LOAD_TYPE_TIME = 2;
  static constexpr int32_t COUNT_ONCE_LOAD = 30;

  // Returns a new loader kept under `classify`, with an empty list.
  static CommonLang::Ref<SessionMessages> Create(CommonLang::Str classify);

  explicit SessionMessages(CommonLang::Str classify);
  SessionMessages(const SessionMessages&) = delete;
  SessionMessages& operator=(const SessionMessages&) = delete;

  // Starts a load of `sessionId`: located at `messageId` / `messageTime`
  // when a message id is given (not null or empty), else from the newest
  // message. Supersedes a load still under way (its result is dropped);
  // page requests are ignored until this load's event is queued.
  // REQUIRES: the caller holds no store lock (this may wait for a running
  // work item's one page read).
  void loadSessionMessages(const CommonLang::Str& sessionId, const CommonLang::Str& messageId,
                           int64_t messageTime);
  // Loads the next older page; ignored for another session id, at the
  // top, or while a load is under way. No rows: no event.
  void prviousPage(const CommonLang::Str& sessionId);
  // Loads the next newer page (location mode only); ignored for another
  // session id, at the end, or while a load is under way. Always raises
  // its event, also with no rows.
  void nextPage(const CommonLang::Str& sessionId);
  // Does nothing.
  void addMessage(const CommonLang::Ref<Message>& message);

  // Position of the first listed message with `messageId`, or -1.
  int32_t indexOf(const CommonLang::Str& messageId) const;

  CommonLang::Str Classify() const { return classify; }
  // The session shown; answers at once, also while a page is read.
  CommonLang::Str SessionID() const;
  bool IsTop() const;
  bool IsEnd() const;
  bool IsLoading() const;
  int32_t LoadType() const;
  // A copy of the list loaded so far.
  CommonLang::Ref<MessageList> Messages() const;

  // Waits until every work item of every loader has ended; false when
  // `timeout` passed first.
  static bool WaitIdleForTests(std::chrono::milliseconds timeout);

 private:
  // The load steps, run by work items. REQUIRES: mLock held.
  int32_t jumpToLocationMessage(const CommonLang::Str& messageId, int64_t messageTime);
  int32_t loadLocationMessage(const CommonLang::Str& messageId, int64_t messageTime);
  void loadNewestMessages();
  int32_t IndexOfLocked(const CommonLang::Str& messageId) const;

  // Queues `run` as a work item of the request of `generation`, with the
  // store current now.
  void QueueItem(uint64_t generation,
                 std::function<void(SessionMessages&, const CommonLang::Ref<DBManager>&)> run);
  // The work items; `store` is the one that was current when the request
  // came, kept alive for the run.
  void RunLoad(const CommonLang::Ref<DBManager>& store, uint64_t generation, CommonLang::Str messageId,
               int64_t messageTime);
  void RunPreviousPage(const CommonLang::Ref<DBManager>& store, uint64_t generation);
  void RunNextPage(const CommonLang::Ref<DBManager>& store, uint64_t generation);

  const CommonLang::Str classify;
  CommonLang::Str sessionID;
  int32_t offsetEnd = 0;
  int32_t offsetTop = 0;
  int64_t locationTs = 0;
  CommonLang::Str locationFp;
  bool isEnd = false;
  bool isTop = false;
  bool isLoading = false;
  int32_t loadType = 0;
  CommonLang::Ref<MessageList> messageList;
  // The running work item's store; null between items.
  CommonLang::Ref<DBManager> mStore;
  // Counts the loads started; a work item of an older load does nothing.
  uint64_t mGeneration = 0;
  mutable std::mutex mLock;
  // Also guards writes of sessionID (made under both locks), so that
  // SessionID never waits behind a work item.
  mutable std::mutex mSessionIdLock;
};

// Runs one page read for either pager: a closed or failing store answers
// no rows, logged with `what`.
CommonLang::Ref<SessionMessages::MessageList> ReadSessionPage(
    const char* what, const std::function<CommonLang::Ref<SessionMessages::MessageList>()>& read);

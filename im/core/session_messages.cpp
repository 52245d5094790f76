#include "im/core/session_messages.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <thread>
#include <utility>

#include "base/lang/exceptions.h"
#include "game_utils/fun.h"
#include "game_utils/loom.h"
#include "im/core/im_event_manager.h"
#include "im/core/message.h"
#include "im/store/db_manager.h"

namespace {

using CommonLang::Ref;
using CommonLang::Str;
using MessageList = SessionMessages::MessageList;

// Work items not yet ended, over every loader.
class PagePendingWork {
 public:
  void Begin() {
    std::lock_guard lock(mLock);
    ++mCount;
  }
  void End() {
    std::lock_guard lock(mLock);
    if (--mCount == 0) mIdle.notify_all();
  }
  bool WaitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mLock);
    return mIdle.wait_for(lock, timeout, [&] { return mCount == 0; });
  }

 private:
  std::mutex mLock;
  std::condition_variable mIdle;
  int64_t mCount = 0;
};

PagePendingWork& PagePending() {
  static PagePendingWork pending;
  return pending;
}

// The worker used when no engine pool takes the work (no engine runs, or
// every pool slot is taken): one thread, started on first use, that runs
// the items in order; joined when the process ends.
class PageWorker {
 public:
  ~PageWorker() {
    {
      std::lock_guard lock(mLock);
      mStop = true;
    }
    mWake.notify_all();
    if (mThread.joinable()) mThread.join();
  }
  void Queue(std::function<void()> work) {
    {
      std::lock_guard lock(mLock);
      mQueue.push_back(std::move(work));
      if (!mThread.joinable()) mThread = std::thread([this] { Run(); });
    }
    mWake.notify_one();
  }

 private:
  void Run() {
    std::unique_lock lock(mLock);
    for (;;) {
      mWake.wait(lock, [&] { return mStop || !mQueue.empty(); });
      if (mQueue.empty()) return;  // stopping with nothing left
      std::function<void()> work = std::move(mQueue.front());
      mQueue.pop_front();
      lock.unlock();
      work();
      work = nullptr;  // drop what it holds before waiting again
      lock.lock();
    }
  }

  std::mutex mLock;
  std::condition_variable mWake;
  std::deque<std::function<void()>> mQueue;
  bool mStop = false;
  std::thread mThread;
};

PageWorker& OwnPageWorker() {
  static PageWorker worker;
  return worker;
}

// One queued work item: counted as pending from queueing until it is
// destroyed, run or not, so that a pool that drops it unrun never leaves
// the count up. `onDropped` runs when it is destroyed without having run.
class PageWorkItem {
 public:
  PageWorkItem(std::function<void()> run, std::function<void()> onDropped)
      : mRun(std::move(run)), mOnDropped(std::move(onDropped)) {
    PagePending().Begin();
  }
  ~PageWorkItem() {
    if (!mRan && mOnDropped) {
      try {
        mOnDropped();
      } catch (...) {
      }
    }
    mRun = nullptr;
    mOnDropped = nullptr;
    PagePending().End();
  }
  PageWorkItem(const PageWorkItem&) = delete;
  PageWorkItem& operator=(const PageWorkItem&) = delete;

  void Run() {
    mRan = true;
    try {
      mRun();
    } catch (...) {
      Fun::LogErr("SessionMessages: ", CommonLang::ErrorTextWithCauses(std::current_exception()));
    }
  }

 private:
  std::function<void()> mRun;
  std::function<void()> mOnDropped;
  bool mRan = false;
};

void QueuePageWork(std::function<void()> run, std::function<void()> onDropped) {
  auto item = std::make_shared<PageWorkItem>(std::move(run), std::move(onDropped));
  auto work = [item] { item->Run(); };
  if (Loom::TryRunAsync(work)) return;
  OwnPageWorker().Queue(std::move(work));
}

int32_t CountOf(const Ref<MessageList>& list) { return list ? list->Count() : 0; }

// Lends a work item's store to the load steps for the item's run.
class PageStoreScope {
 public:
  PageStoreScope(Ref<DBManager>& slot, const Ref<DBManager>& store) : mSlot(slot) { mSlot = store; }
  ~PageStoreScope() { mSlot = nullptr; }
  PageStoreScope(const PageStoreScope&) = delete;
  PageStoreScope& operator=(const PageStoreScope&) = delete;

 private:
  Ref<DBManager>& mSlot;
};

}  // namespace

Ref<SessionMessages> SessionMessages::Create(Str classify) {
  return CommonLang::New<SessionMessages>(std::move(classify));
}

SessionMessages::SessionMessages(Str classify)
    : classify(std::move(classify)), messageList(CommonLang::New<MessageList>()) {}

void SessionMessages::loadSessionMessages(const Str& sessionId, const Str& messageId, int64_t messageTime) {
  uint64_t generation;
  {
    std::lock_guard lock(mLock);
    {
      std::lock_guard shown(mSessionIdLock);
      sessionID = sessionId;
    }
    offsetEnd = 0;
    offsetTop = 0;
    isEnd = false;
    isTop = false;
    messageList = CommonLang::New<MessageList>();
    // Page requests wait for this load's result; without this, a previous
    // page queued beside the load could run first on another worker.
    isLoading = true;
    generation = ++mGeneration;
  }
  QueueItem(generation, [generation, messageId, messageTime](SessionMessages& self, const Ref<DBManager>& store) {
    self.RunLoad(store, generation, messageId, messageTime);
  });
}

void SessionMessages::prviousPage(const Str& sessionId) {
  // A work item holds the lock for its whole run: a load is under way.
  std::unique_lock lock(mLock, std::try_to_lock);
  if (!lock.owns_lock()) return;
  if (!(sessionId == sessionID) || isTop || isLoading) return;
  isLoading = true;
  const uint64_t generation = mGeneration;
  lock.unlock();
  QueueItem(generation, [generation](SessionMessages& self, const Ref<DBManager>& store) {
    self.RunPreviousPage(store, generation);
  });
}

void SessionMessages::nextPage(const Str& sessionId) {
  std::unique_lock lock(mLock, std::try_to_lock);
  if (!lock.owns_lock()) return;
  if (!(sessionId == sessionID) || isEnd || isLoading || loadType != LOAD_TYPE_LOCATION) return;
  isLoading = true;
  const uint64_t generation = mGeneration;
  lock.unlock();
  QueueItem(generation, [generation](SessionMessages& self, const Ref<DBManager>& store) {
    self.RunNextPage(store, generation);
  });
}

void SessionMessages::QueueItem(uint64_t generation,
                                std::function<void(SessionMessages&, const Ref<DBManager>&)> run) {
  auto self = std::static_pointer_cast<SessionMessages>(shared_from_this());
  QueuePageWork([self, store = DBManager::GetInstance(), run = std::move(run)] { run(*self, store); },
                [self, generation] {
                  // A pool that goes away drops queued work unrun.
                  std::lock_guard lock(self->mLock);
                  if (self->mGeneration == generation) self->isLoading = false;
                });
}

void SessionMessages::addMessage(const Ref<Message>&) {}

void SessionMessages::RunLoad(const Ref<DBManager>& store, uint64_t generation, Str messageId,
                              int64_t messageTime) {
  std::lock_guard lock(mLock);
  if (generation != mGeneration) return;  // a newer load took over
  PageStoreScope lend(mStore, store);
  int32_t index = -1;
  if (!messageId.IsNullOrEmpty()) {
    index = jumpToLocationMessage(messageId, messageTime);
  } else {
    loadNewestMessages();
  }
  IMEventManager::GetInstance().CallEvent(
      IMEventInfo::EventLoadSessionMessages::Create(sessionID, messageList, index));
  isLoading = false;
}

void SessionMessages::RunPreviousPage(const Ref<DBManager>& store, uint64_t generation) {
  std::lock_guard lock(mLock);
  if (generation != mGeneration) return;
  PageStoreScope lend(mStore, store);
  const int32_t index = offsetTop;
  Ref<MessageList> page;
  if (loadType == LOAD_TYPE_LOCATION) {
    page = ReadSessionPage("previous page", [&] {
      return mStore->getSessionChatMessagesBeforeTime(sessionID, locationTs, offsetTop,
                                                                        COUNT_ONCE_LOAD);
    });
  } else if (loadType == LOAD_TYPE_TIME) {
    page = ReadSessionPage("previous page", [&] {
      return mStore->getSessionChatMessages(sessionID, offsetTop, COUNT_ONCE_LOAD);
    });
  }
  if (CountOf(page) > 0) {
    messageList->AddRange(*page);
    if (page->Count() < COUNT_ONCE_LOAD) isTop = true;
    offsetTop += page->Count();
    IMEventManager::GetInstance().CallEvent(IMEventInfo::EventPreviousPage::Create(sessionID, page, index));
  }
  isLoading = false;
}

void SessionMessages::RunNextPage(const Ref<DBManager>& store, uint64_t generation) {
  std::lock_guard lock(mLock);
  if (generation != mGeneration) return;
  PageStoreScope lend(mStore, store);
  const int32_t index = offsetEnd;
  Ref<MessageList> page = ReadSessionPage("next page", [&] {
    return mStore->getSessionChatMessagesAfterTime(sessionID, locationTs, offsetEnd,
                                                                     COUNT_ONCE_LOAD);
  });
  if (CountOf(page) > 0) {
    for (int32_t i = page->Count() - 1; i >= 0; --i) messageList->Insert(0, (*page)[i]);
    offsetEnd += page->Count();
    if (page->Count() < COUNT_ONCE_LOAD) isEnd = true;
  }
  IMEventManager::GetInstance().CallEvent(IMEventInfo::EventNextPage::Create(sessionID, page, index));
  isLoading = false;
}

void SessionMessages::loadNewestMessages() {
  isLoading = true;
  loadType = LOAD_TYPE_TIME;
  Ref<MessageList> page = ReadSessionPage("newest page", [&] {
    return mStore->getSessionChatMessages(sessionID, offsetTop, COUNT_ONCE_LOAD);
  });
  if (page) {
    messageList->AddRange(*page);
    offsetTop = messageList->Count();
    if (messageList->Count() < COUNT_ONCE_LOAD) isTop = true;
    isEnd = true;
  }
  isLoading = false;
}

int32_t SessionMessages::jumpToLocationMessage(const Str& messageId, int64_t messageTime) {
  isLoading = true;
  int32_t index = IndexOfLocked(messageId);
  if (index < 0) {
    loadType = LOAD_TYPE_LOCATION;
    locationTs = messageTime;
    locationFp = messageId;
    index = loadLocationMessage(messageId, messageTime);
  }
  isLoading = false;
  return index;
}

int32_t SessionMessages::loadLocationMessage(const Str& messageId, int64_t messageTime) {
  Ref<MessageList> page = ReadSessionPage("located page", [&] {
    return mStore->getSessionChatMessagesAfterTime(sessionID, messageTime, offsetEnd,
                                                                     COUNT_ONCE_LOAD);
  });
  if (!page) return -1;
  messageList->AddRange(*page);
  offsetEnd = messageList->Count();
  const int32_t index = IndexOfLocked(messageId);
  if (index < 0) return index;
  // The located message and the ones listed after it share its time or
  // follow it; the older-direction read starts again at its time.
  offsetTop = offsetEnd - index;
  // A short located page shows that nothing newer exists; it says nothing
  // of older messages, so the older direction stays open.
  if (offsetEnd < COUNT_ONCE_LOAD) isEnd = true;
  return index;
}

int32_t SessionMessages::indexOf(const Str& messageId) const {
  std::lock_guard lock(mLock);
  return IndexOfLocked(messageId);
}

int32_t SessionMessages::IndexOfLocked(const Str& messageId) const {
  for (int32_t i = 0; i < messageList->Count(); ++i) {
    if ((*messageList)[i]->messageId == messageId) return i;
  }
  return -1;
}

Str SessionMessages::SessionID() const {
  std::lock_guard lock(mSessionIdLock);
  return sessionID;
}

bool SessionMessages::IsTop() const {
  std::lock_guard lock(mLock);
  return isTop;
}

bool SessionMessages::IsEnd() const {
  std::lock_guard lock(mLock);
  return isEnd;
}

bool SessionMessages::IsLoading() const {
  std::lock_guard lock(mLock);
  return isLoading;
}

int32_t SessionMessages::LoadType() const {
  std::lock_guard lock(mLock);
  return loadType;
}

Ref<MessageList> SessionMessages::Messages() const {
  std::lock_guard lock(mLock);
  return CommonLang::New<MessageList>(*messageList);
}

Ref<MessageList> ReadSessionPage(const char* what, const std::function<Ref<MessageList>()>& read) {
  try {
    return read();
  } catch (...) {
    Fun::LogErr("Session page ", what, ": ", CommonLang::ErrorTextWithCauses(std::current_exception()));
    return nullptr;
  }
}

bool SessionMessages::WaitIdleForTests(std::chrono::milliseconds timeout) { return PagePending().WaitIdle(timeout); }

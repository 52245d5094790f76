#pragma once

// MessageManager: the synchronous pager of one session's stored messages,
// with the same offsets as SessionMessages but reading on the caller's
// thread and answering through callbacks instead of events.
//
// Threading: one caller thread; not thread-safe.

#include <cstdint>
#include <functional>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

class Message;

class MessageManager {
 public:
  using MessageList = CommonLang::List<CommonLang::Ref<Message>>;
  // Takes a position in the list.
  using LoadCallback = std::function<void(int32_t)>;

  static constexpr int32_t LOAD_TYPE_LOCATION = 1;
  static constexpr int32_t LOAD_TYPE_TIME = 2;
  static constexpr int32_t COUNT_ONCE_LOAD = 30;

  // The single manager, made on first use.
  static MessageManager& getInstance();
  static void ResetForTests();

  // Starts over on `sessionId`: located at `messageId` when one is given
  // (not null or empty), else from the newest message.
  void LoadSessionMessage(const CommonLang::Str& sessionId, LoadCallback loadCallback,
                          const CommonLang::Str& messageId = CommonLang::Str(), int64_t messageTime = 0);
  // Calls `loadCallback` with the located position when it is 0 or more.
  void jumpToLocationMessage(const CommonLang::Str& messageId, int64_t messageTime,
                             LoadCallback loadCallback);
  // Calls `loadCallback` with 0, also for an empty session.
  void loadNewestMessages(LoadCallback loadCallback);
  // Appends the next older page and calls `callback` with the list's count
  // before it; no rows: no call. Ignored while loading.
  void loadPreviousPart(LoadCallback callback);
  // Puts the next newer page at the front; ignored while loading, outside
  // location mode or at the end.
  void loadNextPart();
  // Stores `message`; a message of the current session replaces the
  // listed one with its id, or goes to the front.
  void AddMessage(const CommonLang::Ref<Message>& message);
  // The listed message with `messageId` of the current session, else null.
  CommonLang::Ref<Message> GetMessage(const CommonLang::Str& chatSessionId,
                                      const CommonLang::Str& messageId) const;
  int32_t indexOf(const CommonLang::Str& messageId) const;

  bool IsEnd() const { return isEnd; }
  bool IsTop() const { return isTop; }
  bool IsLoading() const { return isLoading; }
  int32_t LoadType() const { return loadType; }
  const CommonLang::Ref<MessageList>& Messages() const { return messageList; }

  CommonLang::Str CurrentSessionID;

 private:
  MessageManager();
  int32_t loadLocationMessage(const CommonLang::Str& messageId, int64_t messageTime);

  int32_t loadType = 0;
  CommonLang::Ref<MessageList> messageList;
  int32_t offsetEnd = 0;
  int32_t offsetTop = 0;
  int64_t locationTs = 0;
  CommonLang::Str locationFp;
  bool isEnd = false;
  bool isTop = false;
  bool isLoading = false;
};

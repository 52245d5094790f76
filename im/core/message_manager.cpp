/*
 * Holds the loaded part of one session's messages, newest first, and grows it page by page from
 * the store. LoadSessionMessage resets the state and opens at the newest messages or at a given
 * one; loadPreviousPart then appends older pages and loadNextPart puts newer ones in front, both
 * relying on the offsets, flags and load type left by the opening load. AddMessage writes to the
 * store, then updates the list if the message belongs to the open session.
 */
#include "im/core/message_manager.h"

#include <exception>
#include <memory>
#include <utility>

#include "base/lang/exceptions.h"
#include "game_utils/fun.h"
#include "im/core/message.h"
#include "im/core/session_messages.h"
#include "im/store/db_manager.h"

namespace {

using CommonLang::Ref;
using CommonLang::Str;
using ManagerList = MessageManager::MessageList;

// Clears the loading flag however a load ends.
class ManagerLoadingScope {
 public:
  // The flag is held by reference and must outlive the scope; a copy's destructor would clear it
  // too early, so copying is off.
  explicit ManagerLoadingScope(bool& flag) : mFlag(flag) { mFlag = true; }
  ~ManagerLoadingScope() { mFlag = false; }
  ManagerLoadingScope(const ManagerLoadingScope&) = delete;
  ManagerLoadingScope& operator=(const ManagerLoadingScope&) = delete;

 private:
  bool& mFlag;
};

int32_t ManagerPageCount(const Ref<ManagerList>& list) { return list ? list->Count() : 0; }

std::unique_ptr<MessageManager>& ManagerSlot() {
  static std::unique_ptr<MessageManager> instance;
  return instance;
}

}  // namespace

MessageManager::MessageManager() : messageList(CommonLang::New<ManagerList>()) {}

MessageManager& MessageManager::getInstance() {
  auto& slot = ManagerSlot();
  if (!slot) slot.reset(new MessageManager());
  return *slot;
}

void MessageManager::ResetForTests() { ManagerSlot().reset(); }

void MessageManager::LoadSessionMessage(const Str& sessionId, LoadCallback loadCallback, const Str& messageId,
                                        int64_t messageTime) {
  CurrentSessionID = sessionId;
  // The offsets feed the next query and old ids would satisfy indexOf, so all of this is reset
  // before either load.
  messageList = CommonLang::New<ManagerList>();
  offsetEnd = 0;
  offsetTop = 0;
  isEnd = false;
  isTop = false;
  if (!messageId.IsNullOrEmpty()) {
    jumpToLocationMessage(messageId, messageTime, std::move(loadCallback));
  } else {
    loadNewestMessages(std::move(loadCallback));
  }
}

void MessageManager::jumpToLocationMessage(const Str& messageId, int64_t messageTime, LoadCallback loadCallback) {
  int32_t index;
  {
    ManagerLoadingScope loading(isLoading);
    index = indexOf(messageId);
    if (index < 0) {
      loadType = LOAD_TYPE_LOCATION;
      locationTs = messageTime;
      locationFp = messageId;
      index = loadLocationMessage(messageId, messageTime);
    }
  }
  // Called after the scope has cleared isLoading, so the callback may itself load a further part.
  // It does not run when the message was not found.
  if (index >= 0 && loadCallback) loadCallback(index);
}

int32_t MessageManager::loadLocationMessage(const Str& messageId, int64_t messageTime) {
  Ref<ManagerList> page = ReadSessionPage("located page", [&] {
    return DBManager::GetInstance()->getSessionChatMessagesAfterTime(CurrentSessionID, messageTime, offsetEnd,
                                                                     COUNT_ONCE_LOAD);
  });
  if (!page) return -1;
  messageList->AddRange(*page);
  offsetEnd = messageList->Count();
  const int32_t index = indexOf(messageId);
  if (index < 0) return index;
  // Counts the located message and those behind it, which loadPreviousPart must skip: 20 loaded
  // with the message at index 17 gives 20 - 17 = 3.
  offsetTop = offsetEnd - index;
  // As SessionMessages: a short located page closes only the newer side.
  if (offsetEnd < COUNT_ONCE_LOAD) isEnd = true;
  return index;
}

void MessageManager::loadNewestMessages(LoadCallback loadCallback) {
  {
    ManagerLoadingScope loading(isLoading);
    loadType = LOAD_TYPE_TIME;
    Ref<ManagerList> page = ReadSessionPage("newest page", [&] {
      return DBManager::GetInstance()->getSessionChatMessages(CurrentSessionID, offsetTop, COUNT_ONCE_LOAD);
    });
    if (page) {
      messageList->AddRange(*page);
      offsetTop = messageList->Count();
      if (messageList->Count() < COUNT_ONCE_LOAD) isTop = true;
      // This load starts from the newest message, so nothing newer is left to fetch; a null page
      // leaves both flags unset.
      isEnd = true;
    }
  }
  if (loadCallback) loadCallback(0);
}

void MessageManager::loadPreviousPart(LoadCallback callback) {
  if (isLoading) return;
  int32_t before = -1;
  {
    ManagerLoadingScope loading(isLoading);
    Ref<ManagerList> page;
    if (loadType == LOAD_TYPE_LOCATION) {
      page = ReadSessionPage("previous page", [&] {
        return DBManager::GetInstance()->getSessionChatMessagesBeforeTime(CurrentSessionID, locationTs, offsetTop,
                                                                          COUNT_ONCE_LOAD);
      });
    } else if (loadType == LOAD_TYPE_TIME) {
      page = ReadSessionPage("previous page", [&] {
        return DBManager::GetInstance()->getSessionChatMessages(CurrentSessionID, offsetTop, COUNT_ONCE_LOAD);
      });
    }
    if (ManagerPageCount(page) == 0) return;
    // The old length is the index of the first older message, which the callback receives.
    before = messageList->Count();
    messageList->AddRange(*page);
    // Counted on the whole list here, not on the page as the async loader does.
    if (messageList->Count() < COUNT_ONCE_LOAD) isTop = true;
    // Advanced by the page rather than set to the list length, since a located list also holds
    // newer messages: offset 3, list 20 and a page of 10 give 13, not 30.
    offsetTop += page->Count();
  }
  if (callback) callback(before);
}

void MessageManager::loadNextPart() {
  if (isLoading || loadType != LOAD_TYPE_LOCATION || isEnd) return;
  ManagerLoadingScope loading(isLoading);
  Ref<ManagerList> page = ReadSessionPage("next page", [&] {
    return DBManager::GetInstance()->getSessionChatMessagesAfterTime(CurrentSessionID, locationTs, offsetEnd,
                                                                     COUNT_ONCE_LOAD);
  });
  if (ManagerPageCount(page) == 0) return;
  // Inserting from the page's last element keeps its order: page 9, 8 before list 7, 6 gives 8, 7,
  // 6 and then 9, 8, 7, 6.
  for (int32_t i = page->Count() - 1; i >= 0; --i) messageList->Insert(0, (*page)[i]);
  offsetEnd += page->Count();
  if (page->Count() < COUNT_ONCE_LOAD) isEnd = true;
}

void MessageManager::AddMessage(const Ref<Message>& message) {
  if (!message) return;
  try {
    // A store failure is only logged; the open list still takes the message.
    DBManager::GetInstance()->SaveOrUpdateMessage(message);
  } catch (...) {
    Fun::LogErr("MessageManager AddMessage: ", CommonLang::ErrorTextWithCauses(std::current_exception()));
  }
  if (!(message->channelId == CurrentSessionID)) return;
  const int32_t index = indexOf(message->messageId);
  if (index >= 0) {
    (*messageList)[index]->Update(*message);
  } else {
    messageList->Insert(0, message);
  }
}

// Looks only in the loaded part: another session, or a message not yet loaded, gives null even if
// the store has it.
Ref<Message> MessageManager::GetMessage(const Str& chatSessionId, const Str& messageId) const {
  if (!(chatSessionId == CurrentSessionID)) return nullptr;
  const int32_t index = indexOf(messageId);
  return index >= 0 ? (*messageList)[index] : nullptr;
}

int32_t MessageManager::indexOf(const Str& messageId) const {
  for (int32_t i = 0; i < messageList->Count(); ++i) {
    if ((*messageList)[i]->messageId == messageId) return i;
  }
  return -1;
}

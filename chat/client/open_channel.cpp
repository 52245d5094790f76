/*
 * Holds a window onto one channel's stored messages and moves it by pages. SetChannel and
 * LoadLastMessages start it at the newest page, PrevoiusPage and NextPage extend it at either end,
 * and jumpToMessage rebuilds it around a stored message. The store is asked by time, so
 * firstMessage and lastMessage serve as the cursors and SetAnchors renews them after a page is
 * merged. Store calls go through Query, which turns a thrown error into an empty result, so
 * callers check for null and go on.
 */
#include "chat/client/open_channel.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "chat/client/chat_channels.h"
#include "game_utils/fun.h"
#include "game_utils/time_helper.h"
#include "im/core/im_channel_entity.h"
#include "im/core/im_sdk_center.h"
#include "im/core/im_user_entity.h"
#include "im/core/message.h"

using CommonLang::Ref;
using Str = CommonLang::Str;

namespace openchan {

// LoadMembers asks the owner for nothing when the channel has this type.
constexpr int32_t kMembersSkipType = 1;

// Serves both the loaded list and freshly fetched pages. A null list counts as not found, null
// entries are stepped over, and the first match wins.
int32_t MessageIndexIn(const DBEntityList<Message>& list, const Str& messageId) {
  if (list == nullptr) return -1;
  for (int32_t i = 0; i < list->Count(); ++i)
    if ((*list)[i] != nullptr && (*list)[i]->messageId == messageId) return i;
  return -1;
}

// Runs a store query; a closed or failing store reads as nothing stored.
template <class Fn>
auto Query(Fn&& query) -> decltype(query()) {
  // The empty braces give a null reference for a list or message and false for a bool, so a caller
  // can't tell a failure from an empty store. The log line is the sole trace of it.
  try {
    return query();
  } catch (const std::exception& e) {
    Fun::LogErr("OpenChannel", e.what());
    return {};
  }
}

}  // namespace openchan

// The list object is emptied in place, not replaced, so whoever holds listMessage still sees the
// current one.
void OpenChannel::clear() {
  channel = nullptr;
  channelId = Str();
  firstMessage = nullptr;
  lastMessage = nullptr;
  isLoadFirst = false;
  listMessage->Clear();
}

// A null channel leaves the one now open untouched.
void OpenChannel::SetChannel(const Ref<IMChannelEntity>& newChannel, bool isRefresh) {
  if (newChannel == nullptr) return;
  listMembers->Clear();
  listMessage->Clear();
  isLoadFirst = false;
  channel = newChannel;
  channelId = newChannel->channelId;

  // The count moves from the entity to this object: 5 unread there becomes 5 here and 0 there, so
  // opening the entity again does not count them twice.
  unReadCount = newChannel->unreadCount;
  newChannel->unreadCount = 0;
  // Marks are this channel's own: a channel without one must not inherit
  // the previous channel's, or a jump would land by another channel's time.
  const auto takeMark = [](const Ref<IMChannelEntity::SimpleMessage>& mark, Str& id,
                           int64_t& time) {
    if (mark != nullptr && !mark->messageId.IsNullOrEmpty()) {
      id = mark->messageId;
      time = mark->messageTime;
    } else {
      id = Str();
      time = 0;
    }
    // Runs after the copy above, since id and time are read from this same mark.
    if (mark != nullptr) mark->Clear();
  };
  takeMark(newChannel->unreadMessage, unReadMessageId, unReadMessageTime);
  takeMark(newChannel->aitMessage, aitMessageId, aitMessageTime);

  // Query needs a value type to build its empty result, hence the otherwise unused true. If
  // opening the session throws, loading still goes on.
  openchan::Query([&] {
    IMSDKCenter::Instance().OpenSession(channelId, isRefresh);
    return true;
  });
  LoadMembers();
  // LoadMessage leaves the anchors alone when its page is empty. Without this reset an empty
  // channel would keep the previous channel's anchors and page by that channel's times.
  firstMessage = nullptr;
  lastMessage = nullptr;
  LoadMessage();
}

void OpenChannel::LoadMembers() {
  if (channel == nullptr || channel->channelType == openchan::kMembersSkipType || mOwner == nullptr)
    return;
  // Numbered before the request goes out, so an answer delivered during the call already matches.
  // With two calls numbered 1 and 2, an answer to 1 that comes after the second call is dropped.
  const uint64_t load = ++mMembersLoad;
  mOwner->getChannelMembers(channelId, [this, load](const DBEntityList<IMUserEntity>& users) {
    // Only the latest load fills the list: an answer for a channel opened
    // before, or for an earlier load of this one, would add strangers or twins.
    if (users == nullptr || load != mMembersLoad) return;
    for (const Ref<IMUserEntity>& user : *users) listMembers->Add(user);
  });
}

DBEntityList<IMUserEntity> OpenChannel::getAitMemberList() const {
  const int64_t self = IMSDKCenter::CurrentIMUserId();
  auto out = CommonLang::New<CommonLang::List<Ref<IMUserEntity>>>();
  // The new list shares its entities with listMembers, so a change to a user shows in both.
  for (const Ref<IMUserEntity>& user : *listMembers)
    if (user != nullptr && user->IMUserID != self) out->Add(user);
  return out;
}

// Null also while the members' answer has not come in yet.
Ref<IMUserEntity> OpenChannel::GetMember(int64_t userId) const {
  for (const Ref<IMUserEntity>& user : *listMembers)
    if (user != nullptr && user->IMUserID == userId) return user;
  return nullptr;
}

// --- pages

void OpenChannel::LoadMessage() {
  const DBEntityList<Message> page = openchan::Query([&] {
    return IMSDKCenter::Instance().getSessionMessages(channelId, TimeHelper::ServerTime(),
                                                      LOAD_COUNT_LIMIT);
  });
  // An empty or failed query changes nothing, so with no anchor set the next paging call tries the
  // newest page again.
  if (page == nullptr || page->Count() == 0) return;
  // The page comes newest first, so putting each message at the front turns 9, 8, 7 into 7, 8, 9.
  // Nothing checks for duplicates here, which is why SetChannel and LoadLastMessages empty the
  // list beforehand.
  for (const Ref<Message>& m : *page) listMessage->Insert(0, m);
  SetAnchors();
  // A page below the limit of 30 means the store has nothing older: 12 messages set the flag,
  // exactly 30 leave it false.
  if (page->Count() < LOAD_COUNT_LIMIT) isLoadFirst = true;
}

int32_t OpenChannel::IndexOf(const Str& messageId) const {
  return openchan::MessageIndexIn(listMessage, messageId);
}

void OpenChannel::LoadLastMessages() {
  listMessage->Clear();
  firstMessage = nullptr;
  lastMessage = nullptr;
  isLoadFirst = false;
  LoadMessage();
}

void OpenChannel::PrevoiusPage() {
  if (firstMessage == nullptr) {
    LoadMessage();
    return;
  }
  // The query goes by time, so its page can hold the anchor itself and others sent at the same
  // moment. The anchor's index tells where the unseen part starts: found at 0, insertion begins at
  // 1.
  const DBEntityList<Message> page = openchan::Query([&] {
    return IMSDKCenter::Instance().getSessionMessages(channelId, firstMessage->messageTime,
                                                      LOAD_COUNT_LIMIT);
  });
  if (page == nullptr || page->Count() == 0) return;
  // Newest first: what follows the anchor is older than it.
  const int32_t anchor = openchan::MessageIndexIn(page, firstMessage->messageId);
  for (int32_t i = (anchor < 0 ? 1 : anchor + 1); i < page->Count(); ++i)
    listMessage->Insert(0, (*page)[i]);
  SetAnchors();
  // Counts the whole page, skipped messages included: 30 fetched with 29 inserted is still a full
  // page.
  if (page->Count() < LOAD_COUNT_LIMIT) isLoadFirst = true;
}

void OpenChannel::NextPage() {
  if (lastMessage == nullptr) {
    LoadMessage();
    return;
  }
  const DBEntityList<Message> page = openchan::Query([&] {
    return IMSDKCenter::Instance().getSessionMessagesAfterTime(channelId, lastMessage->messageTime,
                                                               LOAD_COUNT_LIMIT);
  });
  if (page == nullptr || page->Count() == 0) return;
  std::vector<Ref<Message>> ordered(page->begin(), page->end());
  // Sorted in a copy, oldest first, so messages can be appended in list order. The stable sort
  // keeps the store's order among equal times.
  std::stable_sort(
      ordered.begin(), ordered.end(),
      [](const Ref<Message>& a, const Ref<Message>& b) { return a->messageTime < b->messageTime; });
  int32_t anchor = -1;
  for (size_t i = 0; i < ordered.size(); ++i)
    if (ordered[i]->messageId == lastMessage->messageId) anchor = static_cast<int32_t>(i);
  for (size_t i = static_cast<size_t>(anchor < 0 ? 1 : anchor + 1); i < ordered.size(); ++i)
    listMessage->Add(ordered[i]);
  // isLoadFirst stays as it is, because a newer page says nothing about the oldest end.
  SetAnchors();
}

void OpenChannel::jumpToMessage(const Str& messageId) {
  if (IndexOf(messageId) >= 0) return;
  IMSDKCenter& facade = IMSDKCenter::Instance();
  // Fetched before the list is cleared, so an id the store doesn't know leaves the current page
  // standing.
  const Ref<Message> target = openchan::Query([&] { return facade.getMessage(messageId); });
  if (target == nullptr) return;
  listMessage->Clear();
  isLoadFirst = false;
  // Should the query below fail, null anchors make the next paging call start over from the newest
  // page.
  firstMessage = nullptr;
  lastMessage = nullptr;
  const DBEntityList<Message> page = openchan::Query([&] {
    return facade.getSessionMessagesAfterTime(channelId, target->messageTime, LOAD_COUNT_LIMIT);
  });
  if (page == nullptr) return;
  for (const Ref<Message>& m : *page) listMessage->Insert(0, m);
  SetAnchors();
}

void OpenChannel::JumpToFirstUnreadMessage() {
  if (!unReadMessageId.IsNullOrEmpty() && unReadMessageTime > 0) jumpToMessage(unReadMessageId);
  // Comes after the jump because jumpToMessage holds unReadMessageId by reference. The mark goes
  // even when the message wasn't found, so the jump is offered once.
  ClearUnReadMessage();
}

// The @-mention mark is separate and stays.
void OpenChannel::ClearUnReadMessage() {
  unReadMessageId = Str();
  unReadMessageTime = 0;
  unReadCount = 0;
}

// Requires a time above zero just as JumpToFirstUnreadMessage does, so both agree on whether a
// mark exists.
bool OpenChannel::checkUnreadMessage(const Str& messageId) const {
  return !unReadMessageId.IsNullOrEmpty() && unReadMessageTime > 0 && unReadMessageId == messageId;
}

// --- single messages

void OpenChannel::AddMessage(const Ref<Message>& message, bool /*scrollToBottom*/) {
  if (message == nullptr) return;
  const int32_t index = IndexOf(message->messageId);
  // One joined value: OutputLog puts a gap between separate ones.
  Fun::OutputLog(1, "AddMessage  message.messageId = " + message->messageId.str() +
                        " index = " + std::to_string(index));
  // A message already loaded is not refreshed here; updateMessage does that.
  if (index >= 0) return;
  listMessage->Add(message);
  lastMessage = message;
}

void OpenChannel::updateMessage(const Ref<Message>& message) {
  if (message == nullptr) return;
  const int32_t index = IndexOf(message->messageId);
  if (index < 0) return;
  // Written into the loaded object instead of replacing it, so an anchor that points at this
  // message sees the new values too. IndexOf matches non-null entries only, which makes the
  // dereference valid.
  Message& listed = *(*listMessage)[index];
  listed.status = message->status;
  listed.content = message->content;
  listed.flag = message->flag;
  listed.flagMsgId = message->flagMsgId;
  listed.messageTime = message->messageTime;
  listed.thumbsUpUserList = message->thumbsUpUserList;
}

void OpenChannel::SetAnchors() {
  if (listMessage->Count() == 0) return;
  firstMessage = (*listMessage)[0];
  lastMessage = (*listMessage)[listMessage->Count() - 1];
}

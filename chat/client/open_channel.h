#pragma once

// OpenChannel: the channel open in the chat window, with its loaded page of
// messages (oldest first), its members and the first unread and first
// @-mention marks it had when it was opened. Owned by ChatChannels, which
// it asks for members.
//
// Threading: main thread only.

#include <cstdint>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "im/core/message.h"
#include "im/store/data_base.h"

class ChatChannels;
class IMChannelEntity;
class IMUserEntity;

class OpenChannel {
 public:
  using Str = CommonLang::Str;

  static constexpr int32_t LOAD_COUNT_LIMIT = 30;

  explicit OpenChannel(ChatChannels* owner = nullptr) : mOwner(owner) {}
  OpenChannel(const OpenChannel&) = delete;
  OpenChannel& operator=(const OpenChannel&) = delete;

  // Forgets the channel and its page; members and marks stay.
  void clear();
  // Opens `channel`: takes over its unread count and marks (clearing them
  // on the entity), opens it in the facade, loads members and the newest page.
  void SetChannel(const CommonLang::Ref<IMChannelEntity>& channel, bool isRefresh);
  void LoadMembers();
  // The members less the local chat user, as a new list.
  DBEntityList<IMUserEntity> getAitMemberList() const;
  CommonLang::Ref<IMUserEntity> GetMember(int64_t userId) const;

  // Puts the newest page in front of what is loaded.
  void LoadMessage();
  // Position of the message in `listMessage`, or -1.
  int32_t IndexOf(const Str& messageId) const;
  void LoadLastMessages();
  // Older page in front of the loaded messages.
  void PrevoiusPage();
  // Newer page after the loaded messages.
  void NextPage();
  void JumpToFirstUnreadMessage();
  // Reloads the page starting at the message, unless it is loaded already
  // or unknown to the store.
  void jumpToMessage(const Str& messageId);
  void ClearUnReadMessage();
  bool checkUnreadMessage(const Str& messageId) const;
  // Appends `message` unless it is loaded; `scrollToBottom` is for the view.
  void AddMessage(const CommonLang::Ref<Message>& message, bool scrollToBottom);
  // Copies the changeable fields of `message` into the loaded one of its id.
  void updateMessage(const CommonLang::Ref<Message>& message);

  bool FirstLoaded() const { return isLoadFirst; }

  Str channelId;
  CommonLang::Ref<IMChannelEntity> channel;
  DBEntityList<Message> listMessage = CommonLang::New<CommonLang::List<CommonLang::Ref<Message>>>();
  DBEntityList<IMUserEntity> listMembers =
      CommonLang::New<CommonLang::List<CommonLang::Ref<IMUserEntity>>>();
  CommonLang::Ref<Message> firstMessage;
  CommonLang::Ref<Message> lastMessage;
  bool isLoadFirst = false;
  int32_t unReadCount = 0;
  Str unReadMessageId;
  int64_t unReadMessageTime = 0;
  Str aitMessageId;
  int64_t aitMessageTime = 0;

 private:
  // Sets both anchors from the ends of `listMessage` (nothing when empty).
  void SetAnchors();

  ChatChannels* mOwner;
  uint64_t mMembersLoad = 0;  // counts LoadMembers calls
};

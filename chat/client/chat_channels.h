#pragma once

// ChatChannels: the chat client's channel list in display order (pinned
// channels first, then the others) and the one open channel. Filled at
// every login from the store and kept current by the chat events that
// GameIMChat hands it; configuration changes are written back to the
// store without a chat event.
//
// Invariant: the first `firstNoTopIndex` entries of `channelList` are the
// pinned ones, the rest are not.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "im/store/data_base.h"

class IMChannelEntity;
class IMUserEntity;
class OpenChannel;

class ChatChannels {
 public:
  using Str = CommonLang::Str;
  using Action = std::function<void()>;
  // A one-shot check run for every added channel; cleared once it
  // returns true.
  using CreateSessionCallback = std::function<bool(const CommonLang::Ref<IMChannelEntity>&)>;
  using MembersCallback = std::function<void(const DBEntityList<IMUserEntity>&)>;
  using IdList = CommonLang::Ref<CommonLang::List<Str>>;

  ChatChannels();
  ~ChatChannels();
  ChatChannels(const ChatChannels&) = delete;
  ChatChannels& operator=(const ChatChannels&) = delete;

  // Display name: "" without a channel or id; the country and union
  // names from the language table; a friend channel's other member's name
  // (as far as known); otherwise the stored `channelName`.
  static Str GetChannelName(const CommonLang::Ref<IMChannelEntity>& channel);
  Str CurrentChannelID() const;
  Str CurrentChannelName() const;

  // Clears the open channel and rebuilds the list from the store, pinned
  // first, each block in the store's order.
  void LoadAllSessions();
  // Position of `channelId` in the list; -1 for a null, empty or unknown id.
  int32_t IndexOf(const Str& channelId) const;
  CommonLang::Ref<IMChannelEntity> GetIMChannelEntity(const Str& channelId) const;
  CommonLang::Ref<IMChannelEntity> GetChannelByUserID(int32_t keyType, const DBIdList& userIdList);

  // Opens a listed channel, raises "IMRefreshMessageList" and then runs
  // `callback`; an unknown id is logged and changes nothing.
  void SelectChannel(const Str& channelId, Action callback, bool isRefresh);
  int32_t selectChannelIndex() const;

  // Appends an unknown channel at the end; refreshes a known one and moves
  // it to the head of its block.
  void AppendChannel(const CommonLang::Ref<IMChannelEntity>& channel);
  // AppendChannel, then "IMRefreshSessionList".
  void UpdateChannel(const CommonLang::Ref<IMChannelEntity>& channel);

  // Clears the local history of each channel in order; stops at the first
  // unknown id without running `callback`.
  void DeleteLocalChannel(const IdList& channelIdList, Action callback);
  // Deletes the channels from the store and the list, runs `callback`,
  // then reopens the newest channel left (or clears the open channel).
  void DeleceChannelList(const IdList& channelIDList, Action callback);

  void setTop(const Str& channelId);
  void cancelTop(const Str& channelId);
  // Unknown ids do nothing and never run `callback`.
  void SetShield(const Str& channelId, Action callback);
  void CancelShield(const Str& channelId, Action callback);
  void SetDisturb(const Str& channelId);
  void CancelDisturb(const Str& channelId);

  // Queues `callback` for the channel's members and asks the store for them.
  void getChannelMembers(const Str& channelId, MembersCallback callback);
  // Runs the channel's queued callbacks with `users`, in order, and drops them.
  void invokeChannelMemberCallback(const Str& channelId, const DBEntityList<IMUserEntity>& users);
  // The channel's member ids less the local chat user; null when the channel
  // is not listed or has no member list.
  DBIdList GetAitMemberList(const Str& channelId) const;

  CreateSessionCallback CreateChannelSuccessCallback;
  DBEntityList<IMChannelEntity> channelList;
  int32_t firstNoTopIndex = 0;
  const std::unique_ptr<OpenChannel> openedChannel;
  std::map<std::string, std::vector<MembersCallback>> channelMemberCallbackList;

 private:
  // Moves the entry at `from` to `to` (indexes of the list as it stands).
  void Move(int32_t from, int32_t to);

  // Lets replies that arrive after this list is gone find nothing.
  std::shared_ptr<ChatChannels*> mSelf;
};

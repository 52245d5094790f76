/*
 * Keeps the list of chat channels in memory, together with the pinned count and the open channel,
 * and tells the interface about changes through game events. Selecting, pinning, shielding and
 * clearing look a channel up by id, so they act only on entries that LoadAllSessions or
 * AppendChannel has put in the list. They change the listed entity itself and write it back
 * through Save. Code that reorders the list must keep firstNoTopIndex in step, because
 * AppendChannel, setTop and cancelTop use it as an insert position.
 */
#include "chat/client/chat_channels.h"

#include <array>
#include <exception>
#include <initializer_list>
#include <utility>

#include "account/data_main.h"
#include "base/binding/dyn.h"
#include "base/lang/array.h"
#include "chat/client/open_channel.h"
#include "frame/game_event_manager.h"
#include "game_utils/format_tools.h"
#include "game_utils/fun.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "im/core/im_channel_ctrl.h"
#include "im/core/im_channel_entity.h"
#include "im/core/im_sdk_center.h"
#include "im/core/im_user_ctrl.h"
#include "im/core/im_user_entity.h"
#include "im/core/message_ctrl.h"
#include "protocol/gamepb/player_base_info.pb.h"

using CommonLang::Dyn;
using CommonLang::Ref;
using Str = CommonLang::Str;

namespace chanlist {

constexpr int32_t kCountryNameLanguageId = 520315384;
constexpr int32_t kUnionNameLanguageId = 520315392;
constexpr int32_t kChannelCountry = 1;
constexpr int32_t kChannelUnion = 2;
constexpr int32_t kChannelFriend = 3;

// Turns a null text into the empty string, so the name look-ups built on it do not hand a null to
// their callers.
Str OrEmpty(Str text) {
  return text.IsNull() ? Str::Empty() : std::move(text);
}

// Packs the values into one argument array in the order given; listeners tell them apart by
// position, so the order at each call site matters.
void Raise(std::string_view key, std::initializer_list<Dyn> values) {
  auto args = CommonLang::New<CommonLang::Array<Dyn>>(static_cast<int32_t>(values.size()));
  int32_t i = 0;
  for (const Dyn& v : values) (*args)[i++] = v;
  GameEventManager::CallEvent(key, true, args);
}

// Runs a store step; a closed or failing store is logged and the list
// goes on as changed (the next login rebuilds it from the store).
void Guard(const char* where, const std::function<void()>& step) {
  // Only exceptions derived from std::exception stop here; anything else passes on to the caller.
  // The steps after a guarded call therefore still run when the store call fails.
  try {
    step();
  } catch (const std::exception& e) {
    Fun::LogErr(where, e.what());
  }
}

// Writes the entity back without a chat event: the list already shows it.
void Save(const Ref<IMChannelEntity>& entity) {
  Guard("ChatChannels save", [&] { IMChannelCtrl::SaveOrUpdateSession(entity, false, true); });
}

// Top channels first, each block keeping the order it had.
void SplitTop(CommonLang::List<Ref<IMChannelEntity>>& list, int32_t& firstNoTopIndex) {
  // With pins marked by a star, [A, B*, C, D*] becomes [B*, D*, A, C] and firstNoTopIndex 2. Null
  // entries are dropped, which lets IndexOf read every entry without a check.
  std::vector<Ref<IMChannelEntity>> top;
  std::vector<Ref<IMChannelEntity>> others;
  for (const Ref<IMChannelEntity>& c : list) {
    if (c == nullptr) continue;
    (c->isTop() ? top : others).push_back(c);
  }
  list.Clear();
  for (auto& c : top) list.Add(std::move(c));
  for (auto& c : others) list.Add(std::move(c));
  // Moving the elements out left the vector's length as it was, so size() still gives the number
  // of pinned channels.
  firstNoTopIndex = static_cast<int32_t>(top.size());
}

}  // namespace chanlist

ChatChannels::ChatChannels()
    : channelList(CommonLang::New<CommonLang::List<Ref<IMChannelEntity>>>()),
      openedChannel(std::make_unique<OpenChannel>(this)),
      mSelf(std::make_shared<ChatChannels*>(this)) {}

// Defined here because destroying the unique_ptr needs the complete OpenChannel type, which the
// header only forward-declares.
ChatChannels::~ChatChannels() = default;

// --- names

Str ChatChannels::GetChannelName(const Ref<IMChannelEntity>& channel) {
  if (channel == nullptr || channel->channelId.IsNullOrEmpty()) return Str::Empty();
  switch (channel->channelType) {
    case chanlist::kChannelCountry:
      return chanlist::OrEmpty(
          ConfigToolsHooks::GetLanguageValue(chanlist::kCountryNameLanguageId));
    case chanlist::kChannelUnion: {
      const Str format =
          chanlist::OrEmpty(ConfigToolsHooks::GetLanguageValue(chanlist::kUnionNameLanguageId));
      // Before the player's data is there, both values are empty strings and the pattern is still
      // filled in. The nick comes first and the name second, matching the order of the
      // placeholders' arguments.
      const DataMain::BaseInfo info = DataMain::userInfo;
      const std::array<Dyn, 2> values{Dyn(Str(info ? info->unionnick() : std::string())),
                                      Dyn(Str(info ? info->unionname() : std::string()))};
      try {
        return Str(FormatTools::FormatStringMore(format.str(), values));
      } catch (const std::exception& e) {
        Fun::LogErr("ChatChannels::GetChannelName",
                    e.what());  // a broken language row shows as written
        return format;
      }
    }
    case chanlist::kChannelFriend: {
      const int64_t self = IMSDKCenter::CurrentIMUserId();
      if (channel->members == nullptr) return Str::Empty();
      // The first member other than the local user gives the name: with self 7 and members [7,
      // 12], the name is that of user 12. A list holding only the local user gives the empty
      // string.
      for (int64_t id : *channel->members) {
        if (id == self) continue;
        const Ref<IMUserEntity> user = IMUserCtrl::GetUserEntity(id, true);
        return user ? chanlist::OrEmpty(user->UserName()) : Str::Empty();
      }
      return Str::Empty();
    }
    default:
      return chanlist::OrEmpty(channel->channelName);
  }
}

Str ChatChannels::CurrentChannelID() const {
  return openedChannel->channelId;
}

Str ChatChannels::CurrentChannelName() const {
  return GetChannelName(openedChannel->channel);
}

// --- the list

void ChatChannels::LoadAllSessions() {
  openedChannel->clear();
  firstNoTopIndex = 0;
  channelList->Clear();
  // Stays null when the store throws; the list then ends up empty with a pinned count of 0 instead
  // of keeping the previous login's channels.
  DBEntityList<IMChannelEntity> all;
  chanlist::Guard("ChatChannels::LoadAllSessions",
                  [&] { all = IMSDKCenter::Instance().GetAllSessions(); });
  if (all != nullptr) channelList->AddRange(*all);
  chanlist::SplitTop(*channelList, firstNoTopIndex);
}

int32_t ChatChannels::IndexOf(const Str& channelId) const {
  if (channelId.IsNullOrEmpty()) return -1;
  for (int32_t i = 0; i < channelList->Count(); ++i)
    if ((*channelList)[i]->channelId == channelId) return i;
  return -1;
}

Ref<IMChannelEntity> ChatChannels::GetIMChannelEntity(const Str& channelId) const {
  const int32_t i = IndexOf(channelId);
  return i < 0 ? nullptr : (*channelList)[i];
}

Ref<IMChannelEntity> ChatChannels::GetChannelByUserID(int32_t keyType, const DBIdList& userIdList) {
  return IMSDKCenter::Instance().getChatSessionByMembers(keyType, userIdList);
}

void ChatChannels::SelectChannel(const Str& channelId, Action callback, bool isRefresh) {
  // Looked up before anything is closed, so an unknown id leaves the present channel open.
  const Ref<IMChannelEntity> entity = GetIMChannelEntity(channelId);
  if (entity == nullptr) {
    Fun::OutputLog(1, "选中频道不存在");
    return;
  }
  // Must come before SetChannel, while openedChannel still holds the id of the channel being left.
  IMSDKCenter::Instance().CloseSession(openedChannel->channelId);
  openedChannel->SetChannel(entity, isRefresh);
  // Undoes the mark that DeleteLocalChannel sets: opening a cleared channel makes it an ordinary
  // one again, and Save stores that.
  entity->clearStatus = 0;
  chanlist::Save(entity);
  chanlist::Raise("IMRefreshMessageList", {Dyn(int32_t{0})});
  if (callback) callback();
}

int32_t ChatChannels::selectChannelIndex() const {
  return IndexOf(openedChannel->channelId);
}

void ChatChannels::AppendChannel(const Ref<IMChannelEntity>& channel) {
  if (channel == nullptr) return;
  const int32_t index = IndexOf(channel->channelId);
  if (index < 0) {
    if (channel->isTop()) {
      // A pinned newcomer joins the end of the pinned block, so pins stay first.
      channelList->Insert(firstNoTopIndex++, channel);
    } else {
      channelList->Add(channel);
    }
    return;
  }
  // The list keeps its own entity and takes over the newer values, so code already holding the
  // listed entity sees them too. A null lastMessage or unreadMessage leaves the listed one as it
  // was; channelName and members are not taken over.
  const Ref<IMChannelEntity> listed = (*channelList)[index];
  if (listed != channel) {
    listed->sortTime = channel->sortTime;
    if (channel->lastMessage) listed->lastMessage->set(*channel->lastMessage);
    listed->unreadCount = channel->unreadCount;
    if (channel->unreadMessage) listed->unreadMessage->set(*channel->unreadMessage);
    listed->configInfo = channel->configInfo;
  }
  if (!listed->isTop()) {
    // Goes to the first place after the pins: with two pins, an unpinned channel at index 5 moves
    // to index 2.
    Move(index, firstNoTopIndex);
    return;
  }
  if (index != 0) Move(index, 0);
  // Counts a listed channel that has become pinned since it was placed. With firstNoTopIndex 2 and
  // index 4, it moves to 0 and the count becomes 3; a channel already inside the block only moves
  // to the front.
  if (index >= firstNoTopIndex) ++firstNoTopIndex;
}

void ChatChannels::UpdateChannel(const Ref<IMChannelEntity>& channel) {
  AppendChannel(channel);
  if (channel == nullptr) return;
  // The given entity is the store's: no-disturb is set there, not in the list.
  const bool quiet = channel->isDisturb() || channel->channelId == openedChannel->channelId;
  // The third value names the channel only when it is neither muted nor open; otherwise it is an
  // empty Dyn. A null channel raises no event.
  chanlist::Raise("IMRefreshSessionList",
                  {Dyn(int32_t{1}), Dyn(false), quiet ? Dyn() : Dyn(channel->channelId)});
}

// --- deleting

void ChatChannels::DeleteLocalChannel(const IdList& channelIdList, Action callback) {
  // A null list counts as nothing to clear, and the callback still runs.
  if (channelIdList != nullptr) {
    for (const Str& id : *channelIdList) {
      const Ref<IMChannelEntity> entity = GetIMChannelEntity(id);
      if (entity == nullptr) return;  // the rest stay, and the caller is not told
      entity->clearStatus = 1;
      // A new blank message replaces the old object, which is not emptied in place, so other
      // holders of the old one keep its contents.
      entity->lastMessage = CommonLang::New<IMChannelEntity::SimpleMessage>();
      chanlist::Save(entity);
      chanlist::Guard("ChatChannels::DeleteLocalChannel",
                      [&] { MessageCtrl::DeleteChannelMessages(id); });
      // Only the cleared channel's shown messages go; another open channel keeps its page.
      if (openedChannel->channelId == id) openedChannel->listMessage->Clear();
    }
  }
  if (callback) callback();
}

void ChatChannels::DeleceChannelList(const IdList& channelIDList, Action callback) {
  if (channelIDList != nullptr) {
    IMSDKCenter& facade = IMSDKCenter::Instance();
    for (const Str& id : *channelIDList) {
      chanlist::Guard("ChatChannels::DeleceChannelList", [&] { facade.DeleteSession(id); });
      const int32_t index = IndexOf(id);
      // The pinned count is not adjusted at each removal; SplitTop counts it afresh below, or the
      // empty case sets it to 0.
      if (index >= 0) channelList->RemoveAt(index);
    }
  }
  if (callback) callback();
  if (channelList->Count() == 0) {
    firstNoTopIndex = 0;
    openedChannel->clear();
    return;
  }
  // A negative result puts a first, so the larger sortTime leads. This order ignores pins, which
  // is why SplitTop has to follow it.
  channelList->Sort([](const Ref<IMChannelEntity>& a, const Ref<IMChannelEntity>& b) {
    return a->sortTime > b->sortTime ? -1 : (a->sortTime < b->sortTime ? 1 : 0);
  });
  // Newest first within each block; the pinned block stays in front.
  chanlist::SplitTop(*channelList, firstNoTopIndex);
  openedChannel->SetChannel((*channelList)[0], true);
  chanlist::Raise("IMRefreshSessionList", {Dyn(int32_t{1}), Dyn(false), Dyn()});
}

// --- pins, shields, no-disturb

void ChatChannels::setTop(const Str& channelId) {
  const int32_t index = IndexOf(channelId);
  if (index < 0) return;
  const Ref<IMChannelEntity> entity = (*channelList)[index];
  // Pinning twice must stop here, or the channel would be counted a second time in
  // firstNoTopIndex.
  if (entity->isTop()) return;
  chanlist::Guard("ChatChannels::setTop",
                  [&] { IMSDKCenter::Instance().TopSession(channelId, nullptr); });
  // An unpinned channel lies behind the pinned block, so moving it to the front and adding one to
  // the count keeps the block unbroken.
  Move(index, 0);
  entity->ConfigTop(true);
  chanlist::Save(entity);
  ++firstNoTopIndex;
  chanlist::Raise("IMRefreshSessionList", {Dyn(int32_t{4})});
}

void ChatChannels::cancelTop(const Str& channelId) {
  const int32_t index = IndexOf(channelId);
  if (index < 0) return;
  const Ref<IMChannelEntity> entity = (*channelList)[index];
  if (!entity->isTop()) return;
  chanlist::Guard("ChatChannels::cancelTop",
                  [&] { IMSDKCenter::Instance().CancelTopSession(channelId, nullptr); });
  entity->ConfigTop(false);
  chanlist::Save(entity);
  // Lowered before the move, because Move inserts after taking the entry out. With three pins and
  // index 0, the count becomes 2 and the channel lands at index 2, right behind the two remaining
  // pins.
  if (firstNoTopIndex > 0) --firstNoTopIndex;
  Move(index, firstNoTopIndex);
  chanlist::Raise("IMRefreshSessionList", {Dyn(int32_t{1})});
}

void ChatChannels::SetShield(const Str& channelId, Action callback) {
  const Ref<IMChannelEntity> entity = GetIMChannelEntity(channelId);
  if (entity == nullptr) return;
  entity->ConfigShield(true);
  chanlist::Save(entity);
  if (callback) callback();
}

void ChatChannels::CancelShield(const Str& channelId, Action callback) {
  const Ref<IMChannelEntity> entity = GetIMChannelEntity(channelId);
  if (entity == nullptr) return;
  entity->ConfigShield(false);
  chanlist::Save(entity);
  if (callback) callback();
}

void ChatChannels::SetDisturb(const Str& channelId) {
  // Unlike pinning and shielding, this neither looks the channel up nor changes the listed entity,
  // so an id that is not listed reaches the facade as well.
  chanlist::Guard("ChatChannels::SetDisturb",
                  [&] { IMSDKCenter::Instance().DisturbSession(channelId, nullptr); });
}

void ChatChannels::CancelDisturb(const Str& channelId) {
  chanlist::Guard("ChatChannels::CancelDisturb",
                  [&] { IMSDKCenter::Instance().CancelDisturbSession(channelId, nullptr); });
}

// --- members

void ChatChannels::getChannelMembers(const Str& channelId, MembersCallback callback) {
  // Queued before the request goes out, so an answer that arrives during the call already finds
  // it. If the request throws, the callback stays queued for the channel's next answer.
  channelMemberCallbackList[channelId.str()].push_back(std::move(callback));
  // The answer goes to every waiting callback once and empties the queue,
  // so repeated opens neither pile callbacks up nor deliver twice.
  std::weak_ptr<ChatChannels*> self = mSelf;
  chanlist::Guard("ChatChannels::getChannelMembers", [&] {
    IMSDKCenter::Instance().GetSessionMembers(
        channelId, [self, channelId](const DBEntityList<IMUserEntity>& users) {
          if (auto alive = self.lock()) (*alive)->invokeChannelMemberCallback(channelId, users);
        });
  });
}

void ChatChannels::invokeChannelMemberCallback(const Str& channelId,
                                               const DBEntityList<IMUserEntity>& users) {
  const auto it = channelMemberCallbackList.find(channelId.str());
  if (it == channelMemberCallbackList.end()) return;
  // The queue is taken out and erased before any callback runs, so a callback may call
  // getChannelMembers for the same channel without disturbing this loop. After two quick opens,
  // the first answer serves both callbacks and the second finds no entry.
  std::vector<MembersCallback> waiting = std::move(it->second);
  channelMemberCallbackList.erase(it);
  for (const MembersCallback& callback : waiting)
    if (callback) callback(users);
}

DBIdList ChatChannels::GetAitMemberList(const Str& channelId) const {
  const Ref<IMChannelEntity> entity = GetIMChannelEntity(channelId);
  if (entity == nullptr || entity->members == nullptr) return nullptr;
  const int64_t self = IMSDKCenter::CurrentIMUserId();
  // A new list is built, so the entity's members stay untouched: with self 7, [7, 12, 15] gives
  // [12, 15]. A channel with only the local user gives an empty list, not null.
  auto ids = CommonLang::New<CommonLang::List<int64_t>>();
  for (int64_t id : *entity->members)
    if (id != self) ids->Add(id);
  return ids;
}

void ChatChannels::Move(int32_t from, int32_t to) {
  if (from == to) return;
  // This reference keeps the entity alive between removal and insertion. The target index applies
  // to the shortened list: Move(0, 2) on [A, B, C] gives [B, C, A].
  Ref<IMChannelEntity> entity = (*channelList)[from];
  channelList->RemoveAt(from);
  channelList->Insert(to, std::move(entity));
}

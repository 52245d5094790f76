// GameIMChat's profile, channel-id, message, forward, union-notice and
// search operations.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "account/data_main.h"
#include "chat/client/chat_channels.h"
#include "chat/client/chat_users.h"
#include "chat/client/game_im_chat.h"
#include "chat/client/open_channel.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "game_utils/time_helper.h"
#include "im/core/custom_body.h"
#include "im/core/im_channel_ctrl.h"
#include "im/core/im_channel_entity.h"
#include "im/core/im_event_manager.h"
#include "im/core/im_net.h"
#include "im/core/im_sdk_center.h"
#include "im/core/im_user_ctrl.h"
#include "im/core/im_user_entity.h"
#include "im/core/message.h"
#include "im/core/text_body.h"
#include "protocol/gamepb/player_base_info.pb.h"
#include "protocol/impb/chat.pb.h"
#include "ui/panels/chat_custom_data.h"

using CommonLang::List;
using CommonLang::New;
using CommonLang::Ref;
using CommonLang::Str;

namespace {

// Has to equal kFriendChannelType in game_im_chat.cpp: channels created here are recognised there
// by this value when they are appended.
constexpr int32_t kPrivateChannelType = 3;
constexpr int32_t kFriendsHeading = 910310012;
constexpr int32_t kChannelsHeading = 910310011;

// Turns a null string into an empty one, so a profile field set through it is not null.
Str OrEmpty(const Str& text) { return text.IsNull() ? Str::Empty() : text; }

// ASCII case folding: the other scripts in names have no case to fold.
std::string CaseFolded(std::string_view text) {
  std::string out(text);
  // Shifts 'A' to 'Z' by the distance between the cases: 'Q' is 81, and 81 - 65 + 97 gives 113,
  // 'q'. Bytes of multi-byte UTF-8 characters lie outside the range and pass unchanged.
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Case-sensitive. An empty `part` is found at position 0, so it matches whatever text is not
// empty.
bool NameContains(const Str& text, const Str& part) {
  if (text.IsNullOrEmpty()) return false;  // nameless never matches
  return text.view().find(part.view()) != std::string_view::npos;
}

// Writes `profile` into `user` and, when `user` is the logged-in user held
// apart by the facade, into that record too, so a later profile change
// starting from either never brings an old value back; then stores it.
void StoreProfile(const Ref<IMUserEntity>& user, const IMGameUserInfo& profile) {
  // Encoded once, so that both records hold the same text.
  const Str json = profile.EncodeGameUserInfo();
  user->GameUserInfo = json;
  if (IMSDKCenter* center = IMSDKCenter::Existing()) {
    const Ref<IMUserEntity>& own = center->IMUser;
    if (own != nullptr && own != user && own->IMUserID == user->IMUserID) own->GameUserInfo = json;
  }
  // Comes last, when `user` already carries the new profile.
  IMUserCtrl::SaveOrUpdateUser(user);
}

// Applies `change` to the stored profile of the logged-in user; nothing
// when that user or its profile is unknown.
void ChangeOwnProfile(const std::function<void(IMGameUserInfo&)>& change) {
  IMSDKCenter* center = IMSDKCenter::Existing();
  if (center == nullptr) return;
  Ref<IMUserEntity> user = center->GetIMUser(IMSDKCenter::CurrentIMUserId(), true);
  if (user == nullptr) return;
  // The stored text is decoded, changed and encoded again, so the fields `change` does not touch
  // keep their values. When it cannot be decoded the stored text is left as it is.
  Ref<IMGameUserInfo> profile = IMGameUserInfo::Create(user->GameUserInfo);
  if (profile == nullptr) return;
  change(*profile);
  StoreProfile(user, *profile);
}

}  // namespace

// For self 7, [7, 9] and [9, 7] both give 9, while [7] and an empty list give 0. Members after the
// second are not looked at.
int64_t GameIMChat::OtherMemberOf(const IMChannelEntity& channel, int64_t self) {
  const auto& members = channel.members;
  if (members == nullptr || members->Count() == 0) return 0;
  if ((*members)[0] != self) return (*members)[0];
  return members->Count() >= 2 ? (*members)[1] : 0;
}

// --- profile

Ref<IMGameUserInfo> GameIMChat::ProfileOf(const gamepb::PersonalBaseInfo& info) {
  auto profile = New<IMGameUserInfo>();
  profile->GameUserID = info.userid();
  profile->UserName = Str(info.nickname());
  profile->UserHeadIcon = Str(info.headicon());
  profile->UserHeadFrame = Str(info.headiconframe());
  profile->UserBubbleIcon = Str(info.chatbubble());
  profile->UnionID = info.unionid();
  profile->UnionNick = Str(info.unionnick());
  profile->UnionName = Str(info.unionname());
  profile->UserPower = info.battlepower();
  profile->ServerID = info.serverid();
  // The base info supplies neither this nor the private channel id, so both get fixed values;
  // ChangeUserGameInfo therefore does not copy them into a stored profile.
  profile->OfflineTime = 0;
  profile->PrivateChannelID = Str::Empty();
  // The list is assigned just when there are honours; ChangeUserGameInfo tests it for null to
  // decide whether the old list stays.
  if (info.honourlist_size() > 0) {
    profile->HonourList = New<List<int32_t>>();
    for (int32_t id : info.honourlist()) profile->HonourList->Add(id);
  }
  return profile;
}

// Defined in this .cpp, which is enough because its callers are here too. TRep appears in no
// parameter, so callers have to name the template arguments.
template <class TReq, class TRep>
void GameIMChat::SendProfileChange(const TReq& request, std::function<void(IMGameUserInfo&)> change) {
  IMNet::SendBySocket<TRep>(request, [change = std::move(change)](const TRep& reply) {
    // On an error the code goes to the facade and the stored profile keeps its old value.
    if (reply.err() != 0) {
      IMSDKCenter::InvokeErrorCode(reply.err());
      return true;
    }
    // The profile is read when the reply arrives, not when the request was sent, so changes stored
    // in between are kept.
    ChangeOwnProfile(change);
    return true;
  });
}

// The new value is captured by copy, because the reply comes after the caller's string may be
// gone. The three setters below follow the same pattern.
void GameIMChat::ChangeUserName(const Str& newName) {
  impb::ImNickNameReq request;
  request.set_nickname(newName.str());
  SendProfileChange<impb::ImNickNameReq, impb::ImNickNameRep>(
      request, [newName](IMGameUserInfo& p) { p.UserName = newName; });
}

void GameIMChat::ChangeUserHeadIcon(const Str& newHeadIcon) {
  impb::ImHeadIconReq request;
  request.set_headicon(newHeadIcon.str());
  SendProfileChange<impb::ImHeadIconReq, impb::ImHeadIconRep>(
      request, [newHeadIcon](IMGameUserInfo& p) { p.UserHeadIcon = newHeadIcon; });
}

void GameIMChat::ChangeUserHeadFrame(const Str& newHeadFrame) {
  impb::ImHeadIconFrameReq request;
  request.set_headiconframe(newHeadFrame.str());
  SendProfileChange<impb::ImHeadIconFrameReq, impb::ImHeadIconFrameRep>(
      request, [newHeadFrame](IMGameUserInfo& p) { p.UserHeadFrame = newHeadFrame; });
}

void GameIMChat::ChangeUserBubbleIcon(const Str& newBubbleIcon) {
  impb::ImUserBubbleIconReq request;
  request.set_userbubbleicon(newBubbleIcon.str());
  SendProfileChange<impb::ImUserBubbleIconReq, impb::ImUserBubbleIconRep>(
      request, [newBubbleIcon](IMGameUserInfo& p) { p.UserBubbleIcon = newBubbleIcon; });
}

void GameIMChat::ChangeUserUnionInfo(int64_t newUnionID, const Str& newUnionNick, const Str& newUnionName) {
  // The base info is shared read-only; the change goes into a new copy.
  auto info = DataMain::userInfo != nullptr ? std::make_shared<gamepb::PersonalBaseInfo>(*DataMain::userInfo)
                                            : std::make_shared<gamepb::PersonalBaseInfo>();
  info->set_unionid(newUnionID);
  info->set_unionnick(newUnionNick.str());
  info->set_unionname(newUnionName.str());
  // Replaced as a whole and before the request is sent: holders of the old pointer keep a
  // consistent record, and the game side shows the new union even if the chat server refuses it.
  DataMain::userInfo = info;
  impb::ImUnionReq request;
  request.set_unionid(newUnionID);
  request.set_unionnick(newUnionNick.str());
  request.set_unionname(newUnionName.str());
  // The capture copies all three values, since the parameters are references and the reply comes
  // later.
  SendProfileChange<impb::ImUnionReq, impb::ImUnionRep>(request, [=](IMGameUserInfo& p) {
    p.UnionID = newUnionID;
    p.UnionNick = newUnionNick;
    p.UnionName = newUnionName;
  });
}

// Unlike the other profile changes this does not wait for the reply: the field is set, the profile
// stored, then the request sent. An error reply is reported but nothing is rolled back. Without a
// user or a readable profile just the field changes and nothing is sent.
void GameIMChat::ChangeUserPrivateChannelID(const Str& newPrivateChannelID) {
  PrivateChannelID = newPrivateChannelID;
  Ref<IMUserEntity> user = IMUser();
  if (user == nullptr) return;
  Ref<IMGameUserInfo> profile = IMGameUserInfo::Create(user->GameUserInfo);
  if (profile == nullptr) return;
  profile->PrivateChannelID = OrEmpty(newPrivateChannelID);
  StoreProfile(user, *profile);
  impb::ImUserFriendChannelIdReq request;
  request.set_friendchannelid(newPrivateChannelID.str());
  IMNet::SendBySocket<impb::ImUserFriendChannelIdRep>(request, [](const impb::ImUserFriendChannelIdRep& reply) {
    if (reply.err() != 0) IMSDKCenter::InvokeErrorCode(reply.err());
    return true;
  });
}

void GameIMChat::ChangeUserGameInfo(const gamepb::PersonalBaseInfo& info) {
  // For the player's own info the facade's record is used directly; other players are looked up by
  // game user id, and one with no record is skipped.
  Ref<IMUserEntity> own = IMUser();
  Ref<IMUserEntity> user = own != nullptr && own->GameUserID == info.userid()
                               ? own
                               : IMUserCtrl::GetUserEntityByGameUserId(info.userid());
  if (user == nullptr) return;
  Ref<IMGameUserInfo> profile = IMGameUserInfo::Create(user->GameUserInfo);
  if (profile == nullptr) return;
  // Built by ProfileOf so that both use one mapping from the base info, then copied field by
  // field. Replacing the whole profile would wipe the private channel id and the offline time.
  Ref<IMGameUserInfo> fresh = ProfileOf(info);
  profile->GameUserID = fresh->GameUserID;
  profile->UserName = fresh->UserName;
  profile->UserHeadIcon = fresh->UserHeadIcon;
  profile->UserHeadFrame = fresh->UserHeadFrame;
  profile->UserBubbleIcon = fresh->UserBubbleIcon;
  profile->UnionID = fresh->UnionID;
  profile->UnionNick = fresh->UnionNick;
  profile->UnionName = fresh->UnionName;
  profile->UserPower = fresh->UserPower;
  profile->ServerID = fresh->ServerID;
  // Keeps the stored id and just replaces null by empty.
  profile->PrivateChannelID = OrEmpty(profile->PrivateChannelID);
  if (fresh->HonourList != nullptr) profile->HonourList = fresh->HonourList;  // no honours: the old list stays
  StoreProfile(user, *profile);
}

// --- channels

GameIMChat::Str GameIMChat::FormatChannelId(const Str& channelType, const Str& guid) {
  // With key "k", server 12, type "3" and guid "ab" the id is "k_12_3_ab"; without a guid it is
  // "k_12_3". IM_SERVER_ID is set by LoginIMServer, so an id built before the first login has 0 in
  // its place.
  std::string id = GAME_IM_APPKEY().str();
  id += '_';
  id += std::to_string(IM_SERVER_ID);
  id += '_';
  id += channelType.str();
  if (!guid.IsNullOrEmpty()) {
    id += '_';
    id += guid.str();
  }
  return Str(std::move(id));
}

// Builds the channel locally, with the current user as master and the server time as sort key, and
// saves it before returning it. With null `members` the entity keeps the member list it was
// constructed with.
Ref<IMChannelEntity> GameIMChat::CreateLocalFriendChannel(const Str& channelId, const Ref<List<int64_t>>& members) {
  auto channel = New<IMChannelEntity>();
  channel->channelId = channelId;
  if (members != nullptr) channel->members = members;
  channel->master = IMSDKCenter::CurrentIMUserId();
  channel->channelType = kPrivateChannelType;
  channel->sortTime = TimeHelper::ServerTime();
  IMChannelCtrl::SaveOrUpdateSession(channel, true, true);
  return channel;
}

std::function<bool(const Ref<IMChannelEntity>&)> GameIMChat::CreateNewSessionCallback(
    const Ref<List<int64_t>>& members, std::function<void(const Ref<IMChannelEntity>&)> callback) {
  // Copied, so that a later change to the caller's list cannot alter what the check waits for.
  std::vector<int64_t> wanted;
  if (members != nullptr)
    for (int64_t id : *members) wanted.push_back(id);
  // Runs later, from OnChannelAppend, and holds a bare `this`, so it must not be called after the
  // component is gone.
  return [this, wanted = std::move(wanted), callback = std::move(callback)](const Ref<IMChannelEntity>& channel) {
    if (channel == nullptr || channel->members == nullptr) return false;
    const auto& have = *channel->members;
    // Equal size plus every wanted id present makes the lists equal in any order, given ids
    // without repeats: for {1, 2}, a channel with {2, 1} passes and one with {1, 2, 3} fails here.
    if (static_cast<size_t>(have.Count()) != wanted.size()) return false;
    for (int64_t id : wanted)
      if (std::find(have.begin(), have.end(), id) == have.end()) return false;
    // The notice comes before the caller's callback; the true returned afterwards makes
    // OnChannelAppend drop the check, so it does not run for a further channel.
    CreateNewSessionNotice(channel);
    if (callback) callback(channel);
    return true;
  };
}

// Looks up the other member of a private channel and discards the result; other channel types, and
// channels where OtherMemberOf finds nobody, are skipped.
void GameIMChat::CreateNewSessionNotice(const Ref<IMChannelEntity>& sessionEntity) {
  if (sessionEntity == nullptr || sessionEntity->channelType != kPrivateChannelType) return;
  const int64_t other = OtherMemberOf(*sessionEntity, IMSDKCenter::CurrentIMUserId());
  if (other != 0) IMUserCtrl::GetUserEntity(other, true);
}

DBIdList GameIMChat::GetAitMemberList(const Str& channelId) {
  return IMChatChannels != nullptr ? IMChatChannels->GetAitMemberList(channelId) : nullptr;
}

// --- messages

void GameIMChat::SendTextMessage(const Str& channelId, const Str& content, const Ref<List<int64_t>>& aitList) {
  // A text for an unlisted channel is dropped and the caller is not told.
  if (IMChatChannels == nullptr || IMChatChannels->GetIMChannelEntity(channelId) == nullptr) return;
  IMSDKCenter::Instance().SendTextMessage(channelId, IMSDKCenter::CurrentIMUserId(), content, aitList);
}

void GameIMChat::SendCustomMessage(const Str& channelId, int64_t /*from*/, const Str& jsonText, int64_t timeMS) {
  Ref<Message> message =
      IMSDKCenter::Instance().SendCustomMessage(channelId, IMSDKCenter::CurrentIMUserId(), jsonText, timeMS);
  // A null message means there is nothing to show. Sending itself does not depend on the channel
  // list, unlike in SendTextMessage.
  if (message == nullptr || IMChatChannels == nullptr) return;
  // Only into the channel it was sent to: a message forwarded elsewhere
  // does not belong in the list on screen.
  OpenChannel& open = *IMChatChannels->openedChannel;
  if (open.channelId == channelId) open.AddMessage(message, true);
}

void GameIMChat::TransferMessage(const Str& sessionId, const Ref<Message>& message, int64_t timeMS) {
  if (message == nullptr) return;
  switch (message->messageType) {
    case Message::TYPE_TEXT:
      // The text goes out with a null mention list and without `timeMS`, so mentions in the
      // original are not carried over.
      if (auto body = std::dynamic_pointer_cast<TextBody>(message->getBody()))
        SendTextMessage(sessionId, body->content, nullptr);
      break;
    case Message::TYPE_CUSTOM:
      if (auto body = std::dynamic_pointer_cast<CustomBody>(message->getBody())) {
        // The content is parsed and written out again, so content that cannot be parsed is not
        // forwarded. The sender 0 has no effect, as SendCustomMessage ignores that argument.
        if (auto data = ChatCustomData::parseCustomData(body->content.view()))
          SendCustomMessage(sessionId, 0, Str(data->toJsonString()), timeMS);
      }
      break;
    default:  // images, audio, video and system lines are not forwarded
      break;
  }
}

void GameIMChat::UnionRecallLeader(int64_t leaderGameUserId) {
  IMUserCtrl::RequestSearchFriend(leaderGameUserId, [](const impb::IMUser* found) {
    // Fetched when the answer arrives instead of being captured, because the component may have
    // been destroyed in the meantime. The union channel id is read at that moment for the same
    // reason.
    GameIMChat* chat = Instance();
    if (found == nullptr || chat == nullptr) return;
    const Str channelId = chat->UNION_SESSION_ID;
    // Written as the current user about the found leader, one unit before the current server time,
    // as in AnnounceFriendChannel.
    Ref<Message> line = IMSDKCenter::Instance().AppendSystemMessage(
        channelId, IMSDKCenter::CurrentIMUserId(), found->imuserid(), TimeHelper::ServerTime() - 1,
        impb::SystemMessageType_ChangeUnionManager);
    if (line == nullptr) return;
    auto list = New<List<Ref<Message>>>();
    list->Add(line);
    // Takes the path of a received message, so OnReceivedNewMessage drops the line when the union
    // channel is not listed or is shielded.
    IMEventManager::GetInstance().CallEvent(IMEventInfo::EventReceivedNewMessage::Create(channelId, list));
  });
}

GameIMChat::Str GameIMChat::GetCustomSimpleDesc(const Str& content) {
  // Just a shared position has a summary; other custom types and content that cannot be parsed
  // give an empty string.
  auto data = ChatCustomData::parseCustomData(content.view());
  return data != nullptr && data->type == ChatCustomData::TYPE_POS ? Str("[分享位置]") : Str::Empty();
}

// Start installs this as a plain function on the facade, so it has to work without a component.
// Custom and system messages fall to the default and get an empty summary.
GameIMChat::Str GameIMChat::GetMessageSimpleDesc(int32_t messageType, const Str& content) {
  switch (messageType) {
    case Message::TYPE_TEXT:
      return content;
    case Message::TYPE_IMAGE:
      return Str("[图片]");
    case Message::TYPE_AUDIO:
      return Str("[语音]");
    default:
      return Str::Empty();
  }
}

// --- search

Ref<GameIMChat::SearchResultGroup> GameIMChat::SearchResultGroup::SearchFriend(const Str& searchText) {
  GameIMChat* chat = Instance();
  if (chat == nullptr || chat->IMChatUsers == nullptr) return nullptr;
  const auto& friends = chat->IMChatUsers->friendList;
  if (friends == nullptr || friends->Count() == 0) return nullptr;
  auto group = New<SearchResultGroup>();
  group->type = 0;
  for (const Ref<IMUserEntity>& user : *friends) {
    if (user == nullptr) continue;
    const Str name = user->UserName();
    // An empty search text matches each friend that has a name; friends without one are left out.
    if (!NameContains(name, searchText)) continue;
    auto result = New<SearchResult>();
    result->type = 0;
    result->id = Str(std::to_string(user->IMUserID));
    result->name = name;
    group->list->Add(result);
  }
  return group->list->Count() > 0 ? group : nullptr;
}

void GameIMChat::SearchResultGroup::SearchSession(const Str& searchText, SessionCallback callback) {
  GameIMChat* chat = Instance();
  // On these exits the callback does not run at all, so a caller cannot count on at least one
  // call.
  if (chat == nullptr || chat->IMChatChannels == nullptr || chat->IMChatUsers == nullptr) return;
  const auto& channels = chat->IMChatChannels->channelList;
  if (channels == nullptr) return;
  // Shared by the member look-ups, which may answer after this returns.
  struct Search {
    Str text;
    std::string foldedText;
    ResultList results = New<List<Ref<SearchResult>>>();
    SessionCallback callback;
  };
  // The look-up handlers below each hold a share, so the text, results and callback live until the
  // last of them is gone.
  auto search = std::make_shared<Search>();
  search->text = searchText;
  search->foldedText = CaseFolded(searchText.view());
  search->callback = std::move(callback);
  // Returns the channel's existing entry or adds one, so a channel found by its name and again by
  // its members appears once.
  auto resultFor = [search](const IMChannelEntity& channel) {
    if (Ref<SearchResult> found = FindInResultList(search->results, channel.channelId)) return found;
    auto result = New<SearchResult>();
    result->type = 1;
    result->id = channel.channelId;
    result->name = channel.channelName;
    search->results->Add(result);
    return result;
  };
  // Iterates over a copy: a callback that runs during the loop may change channelList, which would
  // invalidate iteration over the list itself.
  std::vector<Ref<IMChannelEntity>> snapshot(channels->begin(), channels->end());
  for (const Ref<IMChannelEntity>& channel : snapshot) {
    if (channel == nullptr) continue;
    // Both sides folded, so a query typed with capitals still finds a name.
    if (!channel->channelName.IsNullOrEmpty() &&
        CaseFolded(channel->channelName.view()).find(search->foldedText) != std::string::npos)
      resultFor(*channel);
    // Looked up even when the channel's name already matched, since the member names fill `desc`.
    // The captured reference keeps the channel alive until the answer.
    chat->IMChatUsers->GetIMUsers(channel->members, [search, channel, resultFor](const DBEntityList<IMUserEntity>& users) {
      std::string names;
      bool any = false;
      if (users != nullptr)
        for (const Ref<IMUserEntity>& user : *users) {
          if (user == nullptr) continue;
          const Str name = user->UserName();
          // Compared with the unfolded text, so case counts for members: "Ann" finds "Anna" but
          // not "anna".
          if (!NameContains(name, search->text)) continue;
          // The comma goes in front of each name after the first: searching "an" among Dan, Bo and
          // Ivan gives "Dan,Ivan".
          if (any) names += ',';
          names += name.str();
          any = true;
        }
      // Adds the entry here when the channel's own name had not matched.
      if (any) resultFor(*channel)->desc = Str(std::move(names));
      if (!search->callback) return;
      // With three channels answering in order and a match just in the second, the callback gets
      // null, then one result, then the same one again.
      if (search->results->Count() == 0) {
        search->callback(nullptr);
        return;
      }
      // A new group for each call, so a list handed out earlier does not grow. The result objects
      // themselves are shared, so a later answer can still fill in the `desc` of an entry already
      // delivered.
      auto group = New<SearchResultGroup>();
      group->type = 1;
      for (const Ref<SearchResult>& r : *search->results) group->list->Add(r);
      search->callback(group);
    });
  }
}

GameIMChat::Str GameIMChat::SearchResultGroup::GetTypeStr() const {
  // Type 0 gets the friends heading and any other value the channels heading.
  return ConfigToolsHooks::GetLanguageValue(type == 0 ? kFriendsHeading : kChannelsHeading);
}

Ref<GameIMChat::SearchResult> GameIMChat::SearchResultGroup::FindInResultList(const ResultList& list, const Str& id) {
  if (list == nullptr) return nullptr;
  // A linear search that skips null entries; SearchSession relies on it to keep one entry per
  // channel.
  for (const Ref<SearchResult>& result : *list)
    if (result != nullptr && result->id == id) return result;
  return nullptr;
}

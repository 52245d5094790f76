#include "chat/client/game_im_chat.h"

#include "im/core/im_channel_entity.h"
#include "im/core/message.h"

using CommonLang::Ref;

void GameIMChat::ChangeUserName(const Str&) {}
void GameIMChat::ChangeUserHeadIcon(const Str&) {}
void GameIMChat::ChangeUserHeadFrame(const Str&) {}
void GameIMChat::ChangeUserBubbleIcon(const Str&) {}
void GameIMChat::ChangeUserUnionInfo(int64_t, const Str&, const Str&) {}
void GameIMChat::ChangeUserPrivateChannelID(const Str&) {}
void GameIMChat::ChangeUserGameInfo(const gamepb::PersonalBaseInfo&) {}
Ref<IMGameUserInfo> GameIMChat::ProfileOf(const gamepb::PersonalBaseInfo&) { return nullptr; }
GameIMChat::Str GameIMChat::FormatChannelId(const Str&, const Str&) { return {}; }
Ref<IMChannelEntity> GameIMChat::CreateLocalFriendChannel(const Str&, const Ref<CommonLang::List<int64_t>>&) {
  return nullptr;
}
std::function<bool(const Ref<IMChannelEntity>&)> GameIMChat::CreateNewSessionCallback(
    const Ref<CommonLang::List<int64_t>>&, std::function<void(const Ref<IMChannelEntity>&)>) {
  return {};
}
void GameIMChat::CreateNewSessionNotice(const Ref<IMChannelEntity>&) {}
void GameIMChat::SendTextMessage(const Str&, const Str&, const Ref<CommonLang::List<int64_t>>&) {}
void GameIMChat::SendCustomMessage(const Str&, int64_t, const Str&, int64_t) {}
void GameIMChat::TransferMessage(const Str&, const Ref<Message>&, int64_t) {}
void GameIMChat::UnionRecallLeader(int64_t) {}
GameIMChat::Str GameIMChat::GetCustomSimpleDesc(const Str&) { return {}; }
GameIMChat::Str GameIMChat::GetMessageSimpleDesc(int32_t, const Str&) { return {}; }

Ref<GameIMChat::SearchResultGroup> GameIMChat::SearchResultGroup::SearchFriend(const Str&) { return nullptr; }
void GameIMChat::SearchResultGroup::SearchSession(const Str&, SessionCallback) {}
GameIMChat::Str GameIMChat::SearchResultGroup::GetTypeStr() const { return {}; }
Ref<GameIMChat::SearchResult> GameIMChat::SearchResultGroup::FindInResultList(const ResultList&, const Str&) {
  return nullptr;
}

#include "chat/client/chat_channels.h"

#include "chat/client/open_channel.h"
#include "im/core/im_channel_entity.h"
#include "im/core/im_user_entity.h"

using CommonLang::Ref;
using Str = CommonLang::Str;

ChatChannels::ChatChannels()
    : channelList(CommonLang::New<CommonLang::List<Ref<IMChannelEntity>>>()),
      openedChannel(std::make_unique<OpenChannel>(this)),
      mSelf(std::make_shared<ChatChannels*>(this)) {}

ChatChannels::~ChatChannels() = default;

Str ChatChannels::GetChannelName(const Ref<IMChannelEntity>&) { return Str::Empty(); }
Str ChatChannels::CurrentChannelID() const { return Str(); }
Str ChatChannels::CurrentChannelName() const { return Str::Empty(); }
void ChatChannels::LoadAllSessions() {}
int32_t ChatChannels::IndexOf(const Str&) const { return -1; }
Ref<IMChannelEntity> ChatChannels::GetIMChannelEntity(const Str&) const { return nullptr; }
Ref<IMChannelEntity> ChatChannels::GetChannelByUserID(int32_t, const DBIdList&) { return nullptr; }
void ChatChannels::SelectChannel(const Str&, Action, bool) {}
int32_t ChatChannels::selectChannelIndex() const { return -1; }
void ChatChannels::AppendChannel(const Ref<IMChannelEntity>&) {}
void ChatChannels::UpdateChannel(const Ref<IMChannelEntity>&) {}
void ChatChannels::DeleteLocalChannel(const IdList&, Action) {}
void ChatChannels::DeleceChannelList(const IdList&, Action) {}
void ChatChannels::setTop(const Str&) {}
void ChatChannels::cancelTop(const Str&) {}
void ChatChannels::SetShield(const Str&, Action) {}
void ChatChannels::CancelShield(const Str&, Action) {}
void ChatChannels::SetDisturb(const Str&) {}
void ChatChannels::CancelDisturb(const Str&) {}
void ChatChannels::getChannelMembers(const Str&, MembersCallback) {}
void ChatChannels::invokeChannelMemberCallback(const Str&, const DBEntityList<IMUserEntity>&) {}
DBIdList ChatChannels::GetAitMemberList(const Str&) const { return nullptr; }
void ChatChannels::Move(int32_t, int32_t) {}

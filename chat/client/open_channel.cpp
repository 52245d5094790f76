#include "chat/client/open_channel.h"

#include "chat/client/chat_channels.h"
#include "im/core/im_channel_entity.h"
#include "im/core/im_user_entity.h"
#include "im/core/message.h"

using CommonLang::Ref;
using Str = CommonLang::Str;

void OpenChannel::clear() {}
void OpenChannel::SetChannel(const Ref<IMChannelEntity>&, bool) {}
void OpenChannel::LoadMembers() {}
DBEntityList<IMUserEntity> OpenChannel::getAitMemberList() const { return nullptr; }
Ref<IMUserEntity> OpenChannel::GetMember(int64_t) const { return nullptr; }
void OpenChannel::LoadMessage() {}
int32_t OpenChannel::IndexOf(const Str&) const { return -1; }
void OpenChannel::LoadLastMessages() {}
void OpenChannel::PrevoiusPage() {}
void OpenChannel::NextPage() {}
void OpenChannel::JumpToFirstUnreadMessage() {}
void OpenChannel::jumpToMessage(const Str&) {}
void OpenChannel::ClearUnReadMessage() {}
bool OpenChannel::checkUnreadMessage(const Str&) const { return false; }
void OpenChannel::AddMessage(const Ref<Message>&, bool) {}
void OpenChannel::updateMessage(const Ref<Message>&) {}
void OpenChannel::SetAnchors() {}

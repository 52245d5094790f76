#include "im/core/im_channel_ctrl.h"

#include "im/core/im_channel_entity.h"
#include "im/core/message.h"

using CommonLang::Ref;
using CommonLang::Str;

Ref<IMChannelEntity> IMChannelCtrl::FromDBGetChannelEntity(const Str&) { return nullptr; }
DBEntityList<IMChannelEntity> IMChannelCtrl::GetAllChannelEntitys() { return nullptr; }
void IMChannelCtrl::SaveOrUpdateSession(const Ref<IMChannelEntity>&, bool, bool) {}
void IMChannelCtrl::DeleteSession(const Str&, bool) {}
void IMChannelCtrl::DeleteAllChannel() {}
void IMChannelCtrl::OpenSession(const Str&, bool) {}
void IMChannelCtrl::ReceiveMessage(const Ref<Message>&) {}
void IMChannelCtrl::ReceiveOfflineMessages(const Str&, const DBEntityList<Message>&) {}
void IMChannelCtrl::SetSessionTopConfig(const Str&, bool, Action) {}
void IMChannelCtrl::SetSessionShieldConfig(const Str&, bool, Action) {}
void IMChannelCtrl::SetSessionDisturbConfig(const Str&, bool, Action) {}
void IMChannelCtrl::SetSessionListShowStatus(const Ref<CommonLang::List<Str>>&, bool, Action completion) {
  if (completion) completion();
}
void IMChannelCtrl::RequestAllChannel(Action) {}
void IMChannelCtrl::RequestAllChannelMessage() {}
void IMChannelCtrl::RequestDeleteChannel(const Str&) {}
void IMChannelCtrl::RequestDeleteChannelMessages(const Str&) {}
void IMChannelCtrl::RequestGetSession(const Str&) {}
void IMChannelCtrl::RequestUpdateSessionInfo(const Str&, const Str&, const Str&) {}
void IMChannelCtrl::RequestAddMembers(const Str&, const DBIdList&, MembersHandler) {}
void IMChannelCtrl::RequestRemoveMembers(const Str&, const DBIdList&, MembersHandler) {}
void IMChannelCtrl::NotifyNewChannel(const impb::IMChannelNewS2C&) {}
void IMChannelCtrl::NotifyDeleteChannel(const impb::IMDelChannelS2C&) {}
void IMChannelCtrl::NotifyChannelInfoUpdate(const impb::IMChannelInfoUpdateS2C&) {}
void IMChannelCtrl::NotifyChannelAppendMember(const impb::IMChannelAddMemberS2C&) {}
void IMChannelCtrl::NotifyChannelRemoveMember(const impb::IMChannelRemoveMemberS2C&) {}

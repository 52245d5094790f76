#include "chat/ui/panel_chat_friend.h"

Panel_ChatFriend::Panel_ChatFriend() = default;
Panel_ChatFriend::~Panel_ChatFriend() = default;

void Panel_ChatFriend::Restart(UI_Chat*) {}
void Panel_ChatFriend::RefreshView() {}
bool Panel_ChatFriend::CheckFriendList() { return false; }
CommonLang::Str Panel_ChatFriend::GetFriendChannelListFirstChannelID() { return {}; }
void Panel_ChatFriend::ReloadDataByImUserIds(const DBIdList&) {}
void Panel_ChatFriend::ReloadDataByImUserEntities(const DBEntityList<IMUserEntity>&) {}
void Panel_ChatFriend::ReloadDataByNull() {}
void Panel_ChatFriend::ToggleActionCallBack(bool, int64_t) {}
void Panel_ChatFriend::SendMsgActionCallBack(int64_t) {}
void Panel_ChatFriend::RefuseActionCallBack(int64_t) {}
void Panel_ChatFriend::AgreeActionCallBack(int64_t) {}
void Panel_ChatFriend::UpdateFriendItem(Item_ChatFriend*, const UserRef*, Platform::Scroller::ScrollerCellView*) {}
void Panel_ChatFriend::OnCreate() { UIBase::OnCreate(); }
void Panel_ChatFriend::OnDisable() {}
void Panel_ChatFriend::ClearScriptHooks() {}

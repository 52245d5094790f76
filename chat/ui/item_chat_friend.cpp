#include "chat/ui/item_chat_friend.h"

#include "im/core/im_user_entity.h"
#include "platform/engine/scroll_rect.h"

void Item_ChatFriend::OnCreate() { UIBase::OnCreate(); }
void Item_ChatFriend::ClearScriptHooks() {}
void Item_ChatFriend::RefreshItem(const CommonLang::Ref<IMUserEntity>& u, Platform::Engine::ScrollRect*, int32_t, bool,
                                  bool, int32_t, bool, UI_Chat*) {
  imUserEntity = u;
}
void Item_ChatFriend::OnSendMsgClick() {}
void Item_ChatFriend::OnRefuseClick() {}
void Item_ChatFriend::OnAgreeClick() {}
void Item_ChatFriend::OnAddFriendClick() {}
void Item_ChatFriend::OnToggleChanged(bool) {}
void Item_ChatFriend::OnHeadIconPointerDown() {}

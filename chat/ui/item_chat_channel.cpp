#include "chat/ui/item_chat_channel.h"

#include "im/core/im_channel_entity.h"
#include "platform/engine/scroll_rect.h"

void Item_ChatChannel::OnCreate() { UIBase::OnCreate(); }
void Item_ChatChannel::ClearScriptHooks() {}
void Item_ChatChannel::RefreshItem(const CommonLang::Ref<IMChannelEntity>& e, Platform::Engine::ScrollRect*, bool, bool,
                                   int32_t, bool) {
  channelEntity = e;
}
void Item_ChatChannel::ChangeSelectStatus(bool) {}
void Item_ChatChannel::OnSelectClick() {}
void Item_ChatChannel::OnToggleChanged(bool) {}
void Item_ChatChannel::OnTopClick() {}
void Item_ChatChannel::OnDeleteClick() {}
void Item_ChatChannel::OnSelectBeginDrag(const Platform::Engine::PointerEvent&) {}
void Item_ChatChannel::OnSelectDrag(const Platform::Engine::PointerEvent&) {}
void Item_ChatChannel::OnSelectEndDrag(const Platform::Engine::PointerEvent&) {}

#include "chat/ui/item_chat_msg.h"

#include "im/core/message.h"
#include "platform/engine/scroll_rect.h"

void Item_ChatMsg::OnCreate() { UIBase::OnCreate(); }
void Item_ChatMsg::LateUpdate() {}
void Item_ChatMsg::ClearScriptHooks() { ClickCallback = nullptr; }
void Item_ChatMsg::RefreshItem(const MessageRef& msgInfo, UI_Chat*, Platform::Engine::ScrollRect*) { msgEntity = msgInfo; }
void Item_ChatMsg::RefreshTextMsg(const MessageRef&, float, float) {}
void Item_ChatMsg::RefreshSystemMsg(const MessageRef&, float, float) {}
void Item_ChatMsg::OnBubblePointerLongEventTrigger(Platform::Engine::SceneObject*) {}
void Item_ChatMsg::OnHeadIconPointerUp() {}
void Item_ChatMsg::OnBubblePointerUp() {}
void Item_ChatMsg::OnItemBeginDrag(const Platform::Engine::PointerEvent&) {}
void Item_ChatMsg::OnItemDrag(const Platform::Engine::PointerEvent&) {}
void Item_ChatMsg::OnHeadIconEndDrag(const Platform::Engine::PointerEvent&) {}
void Item_ChatMsg::OnBubbleEndDrag(const Platform::Engine::PointerEvent&) {}
void Item_ChatMsg::RefreshSenderHeader(const CommonLang::Ref<IMGameUserInfo>&, int64_t) {}
float Item_ChatMsg::BubbleWidthFor(float w) { return w; }
float Item_ChatMsg::BubbleHeightFor(float h, bool) { return h; }

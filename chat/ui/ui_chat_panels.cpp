#include "chat/ui/ui_chat_panels_internal.h"

#include "chat/ui/ui_chat.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/scroll_rect.h"

// Stand-ins until the hosted panels are built in: the window runs with
// empty panel slots.
namespace UIChatPanels {

Panel_ChatMessage* FindMessagePanel(Platform::Engine::SceneObject*) { return nullptr; }
Panel_ChatChannel* FindChannelPanel(Platform::Engine::SceneObject*) { return nullptr; }
Panel_ChatFriend* FindFriendPanel(Platform::Engine::SceneObject*) { return nullptr; }

void MessageReStart(Panel_ChatMessage*, UI_Chat&) {}
void MessageSetKeepValue(Panel_ChatMessage*, float) {}
void MessageShowNullText(Panel_ChatMessage*, const CommonLang::Str&) {}
void MessageHideNullText(Panel_ChatMessage*) {}
void MessageOnRefreshMessageList(Panel_ChatMessage*, int32_t) {}
void MessageOnReceiveMessage(Panel_ChatMessage*, const MessageList&) {}

void ChannelReStart(Panel_ChatChannel*, UI_Chat&) {}
void ChannelOnRefreshChannelList(Panel_ChatChannel*) {}
void ChannelOnRefreshMessageList(Panel_ChatChannel*, int32_t) {}
void ChannelOnReceiveMessage(Panel_ChatChannel*, const MessageList&) {}
void ChannelRefreshView(Panel_ChatChannel*) {}

void FriendRestart(Panel_ChatFriend*, UI_Chat&) {}
bool FriendCheckFriendList(Panel_ChatFriend*) { return false; }
CommonLang::Str FriendFirstChannelID(Panel_ChatFriend*) { return {}; }
void FriendRefreshView(Panel_ChatFriend*) {}

// Until the scroll view takes forwarded drags itself, a vertical drag
// moves the content by the pointer's step.
namespace {
Platform::Engine::ScreenPoint gLastDrag;
}

void ScrollBeginDrag(Platform::Engine::ScrollRect*, const Platform::Engine::PointerEvent& eventData) {
  gLastDrag = eventData.position;
}
void ScrollDrag(Platform::Engine::ScrollRect* scroll, const Platform::Engine::PointerEvent& eventData) {
  if (scroll != nullptr)
    scroll->ScrollBy({eventData.position.x - gLastDrag.x, eventData.position.y - gLastDrag.y});
  gLastDrag = eventData.position;
}
void ScrollEndDrag(Platform::Engine::ScrollRect*, const Platform::Engine::PointerEvent&) {}

}  // namespace UIChatPanels

/*
 * Passes the chat window's calls on to its three hosted panels and to the message list's scroll
 * view. The window finds each panel once through a Find function and afterwards hands the raw
 * pointer, which may be null, to the other functions here. Because the full panel headers are
 * included here, a caller needs no more than the forward declarations in the internal header.
 * Nothing is stored between calls; what ties the two sides together are the window pointer and the
 * callbacks that the restart functions give to the panels.
 */
#include "chat/ui/ui_chat_panels_internal.h"

#include "chat/ui/panel_chat_channel.h"
#include "chat/ui/panel_chat_friend.h"
#include "chat/ui/panel_chat_message.h"
#include "chat/ui/ui_chat.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/scroll_rect.h"

namespace UIChatPanels {

// The result is a plain pointer into the component, with no share in its lifetime, so it must not
// be used after the object is destroyed.
Panel_ChatMessage* FindMessagePanel(Platform::Engine::SceneObject* object) {
  return object != nullptr ? object->GetComponent<Panel_ChatMessage>().Get() : nullptr;
}
Panel_ChatChannel* FindChannelPanel(Platform::Engine::SceneObject* object) {
  return object != nullptr ? object->GetComponent<Panel_ChatChannel>().Get() : nullptr;
}
Panel_ChatFriend* FindFriendPanel(Platform::Engine::SceneObject* object) {
  return object != nullptr ? object->GetComponent<Panel_ChatFriend>().Get() : nullptr;
}

// Both callbacks capture the window's raw address, so the window must outlive the panel's use of
// them. The second is the way back from the panel to the window: a request to show or hide the
// channel list ends in RefreshChannelPanelShow.
void MessageReStart(Panel_ChatMessage* panel, UI_Chat& window) {
  if (panel == nullptr) return;
  panel->ReStart(
      &window, [w = &window](const CommonLang::Str& name) { w->AitActionCallBack(name); },
      [w = &window](bool isShow) { w->RefreshChannelPanelShow(isShow); });
}
void MessageSetKeepValue(Panel_ChatMessage* panel, float value) {
  if (panel != nullptr) panel->keepValue = value;
}
void MessageShowNullText(Panel_ChatMessage* panel, const CommonLang::Str& text) {
  if (panel != nullptr) panel->ShowNullText(text);
}
void MessageHideNullText(Panel_ChatMessage* panel) {
  if (panel != nullptr) panel->HideNullText();
}
void MessageOnRefreshMessageList(Panel_ChatMessage* panel, int32_t scrollType) {
  if (panel != nullptr) panel->OnRefreshMessageList(scrollType);
}
void MessageOnReceiveMessage(Panel_ChatMessage* panel, const MessageList& messages) {
  if (panel != nullptr) panel->OnReceiveMessage(messages);
}

// The panel reports a chosen channel through this callback, and SelectChannelAction then refreshes
// the top bar. The captured address must stay good for as long as the panel may call it.
void ChannelReStart(Panel_ChatChannel* panel, UI_Chat& window) {
  if (panel != nullptr) panel->ReStart(&window, [w = &window] { w->SelectChannelAction(); });
}
void ChannelOnRefreshChannelList(Panel_ChatChannel* panel) {
  if (panel != nullptr) panel->OnRefreshChannelList();
}
void ChannelOnRefreshMessageList(Panel_ChatChannel* panel, int32_t scrollType) {
  if (panel != nullptr) panel->OnRefreshMessageList(scrollType);
}
void ChannelOnReceiveMessage(Panel_ChatChannel* panel, const MessageList& messages) {
  if (panel != nullptr) panel->OnReceiveMessage(messages);
}
void ChannelRefreshView(Panel_ChatChannel* panel) {
  if (panel != nullptr) panel->RefreshView();
}

void FriendRestart(Panel_ChatFriend* panel, UI_Chat& window) {
  if (panel != nullptr) panel->Restart(&window);
}
// Both answer from the chat model alone, so they hold without the panel.
bool FriendCheckFriendList(Panel_ChatFriend* /*panel*/) { return Panel_ChatFriend::CheckFriendList(); }
// The panel argument is ignored because the query is a static member, so a null panel still gets a
// real answer.
CommonLang::Str FriendFirstChannelID(Panel_ChatFriend* /*panel*/) {
  return Panel_ChatFriend::GetFriendChannelListFirstChannelID();
}
void FriendRefreshView(Panel_ChatFriend* panel) {
  if (panel != nullptr) panel->RefreshView();
}

void ScrollBeginDrag(Platform::Engine::ScrollRect* scroll, const Platform::Engine::PointerEvent& eventData) {
  if (scroll != nullptr) scroll->OnBeginDrag(eventData);
}
void ScrollDrag(Platform::Engine::ScrollRect* scroll, const Platform::Engine::PointerEvent& eventData) {
  if (scroll != nullptr) scroll->OnDrag(eventData);
}
void ScrollEndDrag(Platform::Engine::ScrollRect* scroll, const Platform::Engine::PointerEvent& eventData) {
  if (scroll != nullptr) scroll->OnEndDrag(eventData);
}

}  // namespace UIChatPanels

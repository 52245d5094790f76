#pragma once

// The calls the chat window makes into its three hosted panels and its
// message list's scroll view. A null panel or scroll view makes a call do
// nothing; the two friend-channel queries answer from the chat model.
//
// Threading: main thread only.

#include <functional>

#include "base/lang/list.h"
#include "base/lang/object.h"
#include "base/lang/str.h"

class Message;
class Panel_ChatChannel;
class Panel_ChatFriend;
class Panel_ChatMessage;
class UI_Chat;

namespace Platform::Engine {
class SceneObject;
class ScrollRect;
struct PointerEvent;
}  // namespace Platform::Engine

namespace UIChatPanels {

using MessageList = CommonLang::Ref<CommonLang::List<CommonLang::Ref<Message>>>;

Panel_ChatMessage* FindMessagePanel(Platform::Engine::SceneObject* object);
Panel_ChatChannel* FindChannelPanel(Platform::Engine::SceneObject* object);
Panel_ChatFriend* FindFriendPanel(Platform::Engine::SceneObject* object);

void MessageReStart(Panel_ChatMessage* panel, UI_Chat& window);
void MessageSetKeepValue(Panel_ChatMessage* panel, float value);
void MessageShowNullText(Panel_ChatMessage* panel, const CommonLang::Str& text);
void MessageHideNullText(Panel_ChatMessage* panel);
void MessageOnRefreshMessageList(Panel_ChatMessage* panel, int32_t scrollType);
void MessageOnReceiveMessage(Panel_ChatMessage* panel, const MessageList& messages);

void ChannelReStart(Panel_ChatChannel* panel, UI_Chat& window);
void ChannelOnRefreshChannelList(Panel_ChatChannel* panel);
void ChannelOnRefreshMessageList(Panel_ChatChannel* panel, int32_t scrollType);
void ChannelOnReceiveMessage(Panel_ChatChannel* panel, const MessageList& messages);
void ChannelRefreshView(Panel_ChatChannel* panel);

void FriendRestart(Panel_ChatFriend* panel, UI_Chat& window);
bool FriendCheckFriendList(Panel_ChatFriend* panel);
CommonLang::Str FriendFirstChannelID(Panel_ChatFriend* panel);
void FriendRefreshView(Panel_ChatFriend* panel);

// The message list's own drag handling, fed by the window's swipe steps.
void ScrollBeginDrag(Platform::Engine::ScrollRect* scroll, const Platform::Engine::PointerEvent& eventData);
void ScrollDrag(Platform::Engine::ScrollRect* scroll, const Platform::Engine::PointerEvent& eventData);
void ScrollEndDrag(Platform::Engine::ScrollRect* scroll, const Platform::Engine::PointerEvent& eventData);

}  // namespace UIChatPanels

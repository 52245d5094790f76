#pragma once

// Panel_ChatMessage: the message area of the chat window: the recycling
// list of the open channel's messages and, below it, the input bar (text
// field, send, emoji, microphone, photo and mention buttons).
//
// It shows the open channel's whole stored history (rebuilt on every
// channel selection), appends the messages the chat client reports for
// that channel, asks the open channel for an older page each time the
// list arrives at its top, weighs what the player types against the
// message length limit, masks censored words when editing ends and sends
// through GameIMChat. In a friend channel it asks the server first
// whether the other player is still a friend; when not, the text is
// dropped and a local "no longer a friend" line joins the channel.
//
// Children are found by fixed paths below the panel when it is created
// (see the .cpp); a missing child leaves its feature inert.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "chat/ui/ait_group.h"
#include "frame/ports/ui_base.h"
#include "im/store/data_base.h"
#include "platform/engine/engine_object.h"

class CVector2;
class ImChatEmojiPanel;
class Item_ChatMsg;
class LangText;
class Message;
class UI_Chat;

namespace Platform::Engine {
class Button;
class ComponentRegistry;
class InputField;
class RectTransform;
class SceneObject;
class ScrollRect;
}  // namespace Platform::Engine
namespace Platform::Lua {
class LuaTypeRegistry;
}
namespace Platform::Scroller {
class Scroller;
}

template <class TView, class TElement>
class RavelScrollerDelegate;

class Panel_ChatMessage : public UIBase {
 public:
  using Str = CommonLang::Str;
  using MessageRef = CommonLang::Ref<Message>;
  using MessageList = std::shared_ptr<std::vector<MessageRef>>;
  using Adapter = RavelScrollerDelegate<Item_ChatMsg, MessageRef>;
  // (message, panel) -> the item's size, y its height; null for none.
  using GetChatMsgItemSizedeltaHandler =
      std::function<CommonLang::Ref<CVector2>(const MessageRef&, Panel_ChatMessage*)>;
  using AitCallback = std::function<void(const Str&)>;
  using ShowAction = std::function<void(bool)>;

  // The edge band of the relative scroll position for the top and bottom
  // flags.
  static constexpr float kEdgeBand = 0.001f;

  // Set by the script layer; gives every message item its height.
  static inline GetChatMsgItemSizedeltaHandler HandlerGetChatMsgItemSizeDelta;

  Panel_ChatMessage();
  ~Panel_ChatMessage() override;

  // Registers the component as "Panel_ChatMessage".
  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  // --- state
  MessageList msgList;  // shown messages, ascending by messageTime
  // 1 − position ÷ scroll size: 0 at the bottom, 1 at the top.
  float keepValue = 1;
  bool isTop = false;
  bool isBottom = false;
  AitGroup aitGroup;
  UI_Chat* uiChatPanel = nullptr;  // the hosting window; not owned
  AitCallback AitAction;           // kept for the window; never invoked here
  ShowAction ChannelPanelShowAction;

  // --- what the window and the emoji panel call
  // Remembers the window and its callbacks, installs the input validator
  // and sets keepValue to 0.
  void ReStart(UI_Chat* window, AitCallback aitAction, ShowAction channelPanelShowAction);
  // Appends the messages of the open channel (ascending by time) and
  // scrolls to the end; others are skipped.
  void OnReceiveMessage(const DBEntityList<Message>& messages);
  // Rebuilds msgList from the store's history of the open channel.
  void OnRefreshMessageList(int32_t scrollType);
  // Re-measures keeping the position and refills the cell of `index`
  // when it is shown.
  void OnUpdateMessage(int32_t index);
  // Reloads at the end and lays out the input bar.
  void RefreshView(int32_t scrollType);
  // Reloads at the remembered relative position.
  void RefreshMsgList();
  // Lays out the input bar for the open channel's type.
  void RefreshBottomView();
  // isAit: appends "@" + content + " ". Otherwise inserts `content` at
  // the caret (the whole text when the field is empty), moves the caret
  // past it and focuses the field.
  void RefreshInputFiled(bool isAit, const Str& content);
  void ShowNullText(const Str& text);
  void HideNullText();

  // --- length limit
  // `addedChar`, or 0 to refuse it, by the weighted length limit; a high
  // surrogate passes only when its whole pair fits.
  char16_t OnValidateInput(const Str& text, int32_t charIndex, char16_t addedChar);
  // The weight of `text`: the sum of its UTF-16 units' weights.
  static int32_t GetTransCharNum(const Str& text);
  // 1 for ASCII, 2 for any other unit.
  static int32_t SingleCharTrans(char16_t c);

  // The hidden measuring label and its rect; null when the template has
  // none.
  LangText* TempInputText() const;
  Platform::Engine::RectTransform* RectTrans_TempInputText() const;

  // --- for the window, tests and tools
  Platform::Engine::InputField* InputField() const;
  Platform::Scroller::Scroller* MessageScroller() const;
  Adapter* MessageAdapter() const { return mAdapter.get(); }

  // Drops the scroll listener and the pending friend checks' way back.
  void Dispose() override;

 protected:
  // The base's creation step is not run (the loader is made on first
  // use). The children are looked up here when they exist already, else
  // when the panel is first enabled (a template builds them after the
  // panel's own components).
  void OnCreate() override;
  void OnEnable() override;

 private:
  // Finds the children, wires the controls and sets up the adapter, once
  // the children are there.
  void SetUpParts();
  void OnScroll();
  void OnSendClick();
  void OnEmojiClick();
  void OnUnreadClick();
  void OnToBottomClick();
  void OnMikeClick();
  void OnInputSelected();
  void OnInputEndEdit(const std::string& text);
  // Sends `text` to the open channel and clears and focuses the field.
  void SendToChannel(const Str& channelId, const Str& text, const AitGroup::IdList& aitIds);
  // Stores and announces the local "no longer a friend" line.
  void AddNoFriendNotice(const Str& channelId);
  // Re-measures the cells keeping the scroll position.
  void Remeasure();
  void ScrollToEnd();
  int32_t CellHeight(const MessageRef& message);

  template <class T>
  T* Child(const char* path) const;

  std::unique_ptr<Adapter> mAdapter;
  Platform::Engine::Handle<Platform::Engine::SceneObject> mMiddle;
  Platform::Engine::Handle<Platform::Engine::SceneObject> mInputBar;
  Platform::Engine::Handle<Platform::Engine::SceneObject> mNullTextObject;
  int64_t mScrollListener = 0;
  bool mPartsReady = false;
  // Lets friend-check answers that come after the panel is gone find
  // nothing.
  std::shared_ptr<Panel_ChatMessage*> mSelf;
};

// Registers the panel's component types.
void RegisterChatMessagePanelComponents(Platform::Engine::ComponentRegistry& registry);
// Registers the size hook for the script layer.
void RegisterChatMessagePanelLuaTypes(Platform::Lua::LuaTypeRegistry& registry);

#pragma once

// ImChatEmojiPanel: the emoji picker under the chat input. Its template
// has "Top" with the tabs "Top/Emoji", "Top/Gif", "Top/Customize" and
// "ScrollView" with the recycling list; the rows come from
// "Prefabs/UI/Chat/Item_ChatEmojiList", eight LuaScript elements a row,
// each with a button "Btn". Tapping an emoji inserts its sprite tag at the
// caret of the message panel's input; a press that begins outside the
// picker closes it. The tabs only switch each other: the list always
// shows the whole chat-look set.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/config_params.h"
#include "frame/ports/ui_base.h"
#include "platform/engine/engine_object.h"
#include "ui/widgets/ravel_scroller_delegate.h"

class LuaScript;
class Panel_ChatMessage;
namespace Platform::Engine {
class RectTransform;
class Toggle;
class Transform;
}  // namespace Platform::Engine

class ImChatEmojiPanel : public UIBase {
 public:
  using Row = CommonLang::Ref<ChatLookConfigParam>;
  using Delegate = RavelScrollerDelegate<LuaScript, Row>;

  static constexpr std::string_view kRowTemplatePath = "Prefabs/UI/Chat/Item_ChatEmojiList";
  static constexpr std::string_view kSpritePrefix = "UIAtlas/ChatEmoji/";
  static constexpr int32_t kElementsPerRow = 8;

  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  ImChatEmojiPanel();
  ~ImChatEmojiPanel() override;

  // Set by the template (or its owner): the panel whose input takes the
  // emoji.
  Platform::Engine::Handle<Panel_ChatMessage> chatPanel;
  Platform::Engine::Handle<Platform::Engine::Toggle> _emojiToggle;
  Platform::Engine::Handle<Platform::Engine::Toggle> _gifToggle;
  Platform::Engine::Handle<Platform::Engine::Toggle> _customizeToggle;
  Platform::Engine::Handle<Platform::Engine::RectTransform> _panelRect;
  Platform::Engine::Handle<Platform::Scroller::Scroller> _scroller;
  Platform::Engine::Handle<Platform::Scroller::ScrollerCellView> _scrollerCellView;
  std::unique_ptr<Delegate> _scrollerDelegate;
  Platform::Engine::Handle<Platform::Engine::Transform> _topTrans;
  bool clickSelf = false;

  // The emoji tab on, every chat-look row with a picture, the list from
  // its start.
  void ReStart();
  void UpdateItem(LuaScript* luaScript, const Row* info,
                  Platform::Scroller::ScrollerCellView* cellView);

  // The text the picker hands to the input for `row`; empty when the
  // emoji sprite asset has no sprite index for it.
  static std::string EmojiTagOf(const ChatLookConfigParam& row);

 protected:
  void OnCreate() override;
  void Update() override;
  void OnRemoved() override;

 private:
  // Hands `tag` to the message panel's input at its caret.
  void InsertEmoji(const std::string& tag);
  void MarkClickSelf() { clickSelf = true; }
};

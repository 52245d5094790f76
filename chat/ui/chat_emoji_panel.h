#pragma once

// ChatEmojiPanel: a pager of emoji pages, one page (EmojiItemPanel, from
// "UI/ImChat/EmojiItemPanel") for each chat-look group the scripts list,
// holding the picture names of the group's rows in id order.
// EmojiItemPanel binds its images to "ChatEmoji/" + name.
// ChatSettingPanel: a settings panel with only a close button
// "Title/CloseBtn".
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/ports/ui_base.h"
#include "platform/engine/engine_object.h"
#include "ui/widgets/ravel_scroller_delegate.h"
#include <functional>

namespace Platform::Engine {
class Button;
class SceneObject;
}  // namespace Platform::Engine

class EmojiItemPanel : public UIBase {
 public:
  static constexpr std::string_view kSpritePrefix = "ChatEmoji/";

  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  std::vector<std::string> emojiNameList;

  void RefreshView(std::vector<std::string> list) { emojiNameList = std::move(list); }
  // `index` counts from 1; a position outside the list binds nothing.
  // The item's image gets the picture; its button's listener (replacing
  // any earlier one) builds the picture's placeholder and hands it to
  // onEmojiPicked.
  void RefreshScrollView(Platform::Engine::SceneObject& item, int32_t index);

  // Where a picked placeholder goes; unset, it goes nowhere.
  std::function<void(const std::string&)> onEmojiPicked;
};

class ChatEmojiPanel : public UIBase {
 public:
  using Page = std::vector<std::string>;
  using Delegate = RavelScrollerDelegate<EmojiItemPanel, Page>;

  static constexpr std::string_view kPageTemplatePath = "UI/ImChat/EmojiItemPanel";

  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  ChatEmojiPanel();
  ~ChatEmojiPanel() override;

  Platform::Engine::Handle<Platform::Scroller::Scroller> scroller;
  Platform::Engine::Handle<Platform::Scroller::ScrollerCellView> scrollerCellView;
  std::unique_ptr<Delegate> scrollerDelegate;

  void UpdateItem(EmojiItemPanel* page, const Page* names,
                  Platform::Scroller::ScrollerCellView* cellView);
  // The pages: for each group the scripts list, the pictures of its rows.
  static std::vector<Page> BuildPages();

 protected:
  void OnCreate() override;
  void Start() override;
};

class ChatSettingPanel : public UIBase {
 public:
  static constexpr std::string_view TAG = "ChatSettingPanel";

  static void RegisterType(Platform::Engine::ComponentRegistry& registry);

  Platform::Engine::Handle<Platform::Engine::Button> closeBtn;

  void ShowPanel() {}

 protected:
  void OnCreate() override;
};

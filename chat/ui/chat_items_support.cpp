/*
 * Gives the chat rows their shared helpers, mostly thin forwards to the path finder, the language
 * hook, the markup escaper and the chat window. SlideContent is the one that changes caller state:
 * the caller owns the tween handle and passes the same one for each slide of a row.
 */
#include "chat/ui/chat_items_support.h"

#include "ui/panels/start_panel_support.h"

#include "chat/ui/emoji_markup.h"
#include "chat/ui/ui_chat.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "ui/animation/ui_animation_tools.h"

namespace ChatItemsSupport {

void SlideContent(Platform::Engine::RectTransform* content, Platform::Engine::TweenHandle& tween, float x,
                  float duration, std::function<void()> onEnd) {
  // Without content the held tween is left alone and onEnd is not called, so a caller cannot count
  // on the callback.
  if (content == nullptr) return;
  UIAnimationTools::StopAni(tween);
  tween = nullptr;
  // Here onEnd runs before this function returns. The handle is already null by then, so the
  // callback can start another slide through it without this one overwriting the result.
  if (duration <= 0) {
    content->SetAnchoredPosition({x, 0});
    if (onEnd) onEnd();
    return;
  }
  tween = UIAnimationTools::OnDOAnchorPos(content, {x, 0}, duration, UIAnimationTools::GetEase_Liner(), std::move(onEnd));
}

Platform::Engine::Transform* FindPath(const Platform::Engine::Transform& root, std::string_view path) {
  return StartPanelSupport::FindPath(const_cast<Platform::Engine::Transform&>(root), path);
}

void SetActive(const Platform::Engine::Component* component, bool active) {
  if (!Platform::Engine::IsAlive(component)) return;
  component->GetSceneObject().SetActive(active);
}

std::string Lang(int32_t id) { return ConfigToolsHooks::GetLanguageValue(id).str(); }

std::string EscapeName(std::string_view name) { return EmojiMarkup::EscapeName(name); }

bool ChannelPanelShown(UI_Chat* chat) { return chat != nullptr && chat->ChannelPanelShowStatus; }

void RefreshChannelPanelShow(UI_Chat* chat, bool isShow) {
  if (chat != nullptr) chat->RefreshChannelPanelShow(isShow);
}

void SetWindowActive(UI_Chat* chat, bool active) {
  if (chat != nullptr) chat->GetSceneObject().SetActive(active);
}

Platform::Engine::Handle<UI_Chat> HandleOfWindow(UI_Chat* chat) { return Platform::Engine::HandleOf(chat); }

UI_Chat* WindowOf(const Platform::Engine::Handle<UI_Chat>& chat) { return chat.Get(); }

}  // namespace ChatItemsSupport

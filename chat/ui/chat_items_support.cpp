#include "chat/ui/chat_items_support.h"

#include "chat/ui/ui_chat.h"
#include "game_utils/ports/config_tools_hooks.h"

namespace ChatItemsSupport {

Platform::Engine::Transform* FindPath(const Platform::Engine::Transform& root, std::string_view path) {
  const Platform::Engine::Transform* at = &root;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view step = path.substr(0, slash);
    Platform::Engine::Transform* next = at->Find(step).Get();
    if (next == nullptr) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Platform::Engine::Transform*>(at);
}

void SetActive(const Platform::Engine::Component* component, bool active) {
  if (!Platform::Engine::IsAlive(component)) return;
  component->GetSceneObject().SetActive(active);
}

std::string Lang(int32_t id) { return ConfigToolsHooks::GetLanguageValue(id).str(); }

std::string EscapeName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    out += c;
    if (c == '<') out += "\xE2\x80\x8B";
  }
  return out;
}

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

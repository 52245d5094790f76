#include "chat/ui/chat_panels_support.h"

#include <string>

#include "chat/ui/ui_chat.h"
#include "platform/scroller/scroller.h"

namespace ChatPanels {

Platform::Engine::Transform* FindPath(Platform::Engine::Transform& root, std::string_view path) {
  Platform::Engine::Transform* at = &root;
  while (at != nullptr && !path.empty()) {
    const size_t cut = path.find('/');
    const std::string_view step = path.substr(0, cut);
    at = at->Find(step).Get();
    path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
  }
  return at;
}

void ReloadKeepingPosition(Platform::Scroller::Scroller& scroller) {
  const float size = scroller.ScrollSize();
  scroller.ReloadData(size > 0 ? scroller.GetScrollPosition() / size : 0.0f);
}

void WindowSelectChannelAction(UI_Chat* window) {
  if (window != nullptr) window->SelectChannelAction();
}
void WindowShowNullChannelList(UI_Chat* window) {
  if (window != nullptr) window->ShowNullChannelList();
}

}  // namespace ChatPanels

/*
 * Forwards the channel and friend panels' shared calls to the path finder, the scroller and the
 * chat window.
 */
#include "chat/ui/chat_panels_support.h"

#include "ui/panels/start_panel_support.h"

#include <string>

#include "chat/ui/ui_chat.h"
#include "platform/scroller/scroller.h"

namespace ChatPanels {

Platform::Engine::Transform* FindPath(Platform::Engine::Transform& root, std::string_view path) {
  return StartPanelSupport::FindPath(root, path);
}

void ReloadKeepingPosition(Platform::Scroller::Scroller& scroller) {
  // The fraction is read before the reload starts. It keeps the relative place, not the row: at
  // 0.5, a list that has grown shows different rows.
  scroller.ReloadData(scroller.GetNormalizedScrollPosition());
}

void WindowSelectChannelAction(UI_Chat* window) {
  if (window != nullptr) window->SelectChannelAction();
}
void WindowShowNullChannelList(UI_Chat* window) {
  if (window != nullptr) window->ShowNullChannelList();
}

}  // namespace ChatPanels

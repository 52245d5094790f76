/*
 * Returns to the main UI: the other forms are closed, the main panel is shown, and then the map.
 * Which form opens last depends on the map reported back, not on a choice made up front.
 */
#include <utility>

#include "frame/ports/map_port.h"
#include "ui/manager/ui_manager.h"
#include "ui/manager/ui_tools.h"
#include "ui/panels/ui_main_panel.h"
#include "ui/ports/ui_screen_ports.h"

void UIManager::ToMainUI(Action callback) {
  if (UIManager* manager = Instance()) manager->CloseAllUIByExcludeMainUI(true);
  UI_MainPanel::Show(false, "", nullptr);
  UIMapShowPort::Get()->ShowMap(MapTypeEnum::None, [callback = std::move(callback)](MapTypeEnum shown) {
    // For a map other than these two, no form opens and `callback` is not run, so callers can't
    // count on it.
    if (shown != MapTypeEnum::PlayerHome && shown != MapTypeEnum::PlayerStage) return;
    MapPort::Get()->SetMapCameraEnabled(true);
    UITools::OnShowFormByFunc(shown == MapTypeEnum::PlayerHome ? UITools::F_Home : UITools::F_PersonStage, callback);
  });
}

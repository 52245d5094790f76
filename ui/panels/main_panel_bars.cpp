/*
 * Links the port's reset calls to the live bars. Each override looks its bar up through the static
 * instance at call time, so a bar may be made or destroyed after the port is installed, and an
 * absent one is skipped.
 */
#include "ui/panels/main_panel_bars.h"

#include <memory>

#include "ui/panels/panel_main_bottom.h"
#include "ui/panels/ui_player_base_info.h"
#include "ui/panels/ui_player_economy.h"
#include "ui/ports/ui_bars_port.h"

namespace {

class MainPanelBarsPort final : public IUIBarsPort {
 public:
  void ResetEconomyParent() override {
    if (UI_PlayerEconomy* bar = UI_PlayerEconomy::instance.Get()) bar->ResetParent();
  }
  void ResetMainBottomParent() override {
    if (Panel_MainBottom* bar = Panel_MainBottom::instance.Get()) bar->ResetParent();
  }
  void ResetPlayerInfoParent() override {
    if (UI_PlayerBaseInfo* bar = UI_PlayerBaseInfo::instance.Get()) bar->ResetParent();
  }
};

}  // namespace

void InstallMainPanelBars() { UIBarsPort::Install(std::make_shared<MainPanelBarsPort>()); }

#pragma once

// MainPanelPort: the main panel of the presentation layer (UI_MainPanel)
// and the flag of the tutorial map (GuideAllMap::IsActive), which decides
// whether the reload after a reconnect touches the panel and the maps at
// all. The presentation subsystem installs the real panel with
// MainPanelPort::Install; until then (and after MainPanelPort::Reset) the
// default is a client without a main panel and without a tutorial: the
// panel is not shown, nothing hides, shows or resets it, and the tutorial
// map is not running.
//
// Threading: main thread only; the port may be installed and read from any
// thread.

#include <cstdint>
#include <functional>
#include <string>

#include "frame/ports/installed_port.h"

class IMainPanelPort {
 public:
  virtual ~IMainPanelPort() = default;
  // UI_MainPanel::IsShow.
  virtual bool IsShow() const { return false; }
  // UI_MainPanel::Hide: hides the panel and its sub-panels; a non-empty
  // `uiName` is remembered as a form that keeps the panel hidden.
  virtual void Hide(const std::string& /*uiName*/) {}
  // UI_MainPanel::Show: shows the panel (opening its form when there is
  // none), unless a battle runs or remembered hiding forms remain.
  virtual void Show(bool /*skipBattle*/, const std::string& /*uiName*/,
                    std::function<void()> /*loadFinishCallback*/) {}
  // UI_MainPanel::CurrentBottomSelect, write: the selected bottom tab.
  virtual void SetCurrentBottomSelect(int32_t /*select*/) {}
  // UI_MainPanel::OnReloadData: shows and resets the panel after a reload.
  virtual void OnReloadData() {}
  // GuideAllMap::IsActive: the tutorial map is running.
  virtual bool GuideAllMapIsActive() const { return false; }
};

class MainPanelPort : public FramePorts::InstalledPort<IMainPanelPort> {};

#pragma once

// IUiShell: the panels of the user interface that the frame drives. The
// user interface sits above the frame, so the frame reaches its panels
// through this port; the composition root installs the real shell with
// SetUiShell. With none installed the default shell has no panels: every
// call does nothing and HasPanelUploading reads false, so the loading
// tasks run without any display.
//
// The full-screen progress panel is one at a time: CreatePanelUploading
// makes it (the name is not used), ShowPanelUploading shows it with a
// background (a built-in resource when `isLocalRes`, else an asset) and the
// bar at 0, SetPanelUploadingProgress moves it (negative values ignored, at
// most 100), DestroyPanelUploading destroys it when it exists. The small
// waiting panel is reused: CreatePanelWaitingUI makes it when there is none
// and shows it, ClosePanelWaitingUI hides it when it exists.
//
// OnpenOnelyMainUI (UIManager::OnpenOnelyMainUI) is true while every open
// form is a main form; a shell without forms reads true, so pop-ups that
// wait for the main screen are not held back for good.
//
// The reload after a reconnect brackets itself with StartReload (the UI
// manager pauses its updates and tells every open form) and ReloadSuccess
// (it resumes them and every open form reloads itself), after
// CloseAllUIByExcludeMainUI has closed every form but the main ones. A
// shell without forms has nothing to pause, tell or close.
//
// Threading: the panels are called on the main thread only; the shell may
// be installed and read from any thread.

#include <cstdint>
#include <memory>
#include <string_view>

#include "base/lang/str.h"

class IUiShell {
 public:
  virtual ~IUiShell() = default;

  // Each does nothing here, as a shell without panels.
  virtual void CreatePanelUploading(std::string_view /*name*/) {}
  virtual void ShowPanelUploading(const CommonLang::Str& /*spPath*/, bool /*isLocalRes*/,
                                  bool /*showNotice*/) {}
  // True while the full-screen panel exists.
  virtual bool HasPanelUploading() const { return false; }
  virtual void SetPanelUploadingProgress(int32_t /*progress*/, const CommonLang::Str& /*desc*/,
                                         bool /*isDot*/) {}
  virtual void DestroyPanelUploading() {}

  virtual void CreatePanelWaitingUI() {}
  virtual void ClosePanelWaitingUI() {}

  virtual bool OnpenOnelyMainUI() const { return true; }

  // UIManager::CloseAllUIByExcludeMainUI: closes every open form except
  // "UI_MainPanel", "Stage_MainUI", "Home_MainUI" and "UI_HorseRaceLamp".
  virtual void CloseAllUIByExcludeMainUI(bool /*resetMainBottom*/) {}
  // UIManager::StartReload and UIManager::ReloadSuccess.
  virtual void StartReload() {}
  virtual void ReloadSuccess() {}
};

// The shell of a client without a user interface: no panels.
class NullUiShell final : public IUiShell {};

// Installs `shell`; null puts the default back.
void SetUiShell(std::shared_ptr<IUiShell> shell);
// Puts the default shell back.
void ResetUiShell();
// The installed shell (never null). The caller's copy keeps it alive when
// the shell is replaced meanwhile.
std::shared_ptr<IUiShell> GetUiShell();

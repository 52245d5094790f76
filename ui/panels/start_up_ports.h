#pragma once

// The start-up panels behind the ports the frame and the resource layer
// open them through: the consent and splash panels (IStartPanels), the
// progress and waiting panels of the UI shell (IUiShell) and the update's
// error dialog and form opener (Resource::IUpdateUi). The form calls go to
// the running UIManager; with none they do nothing.
//
// Threading: main thread only.

#include <string>

#include "frame/ports/start_panels.h"
#include "frame/ports/ui_shell_port.h"
#include "resources/ports/update_ui_port.h"

class StartUpPanels final : public IStartPanels {
 public:
  Platform::Engine::Handle<Platform::Engine::SceneObject> ShowPanelPermission(
      std::function<void(bool agree)> onAgreePermission) override;
  void ShowPanelSharp() override;
};

class StartUpPanelShell final : public IUiShell {
 public:
  void CreatePanelUploading(std::string_view name) override;
  void ShowPanelUploading(const CommonLang::Str& spPath, bool isLocalRes, bool showNotice) override;
  bool HasPanelUploading() const override;
  void SetPanelUploadingProgress(int32_t progress, const CommonLang::Str& desc, bool isDot) override;
  void DestroyPanelUploading() override;
  void CreatePanelWaitingUI() override;
  void ClosePanelWaitingUI() override;
};

class StartUpUpdateUi final : public Resource::IUpdateUi {
 public:
  void ShowNetError(const CommonLang::Str& title, const CommonLang::Str& content, const CommonLang::Str& okText,
                    std::function<void()> okAction, const CommonLang::Str& cancelText,
                    std::function<void()> cancelAction, bool showClose) override;
  void ShowForm(const std::string& key, bool mask, FormShown onShown,
                std::function<void()> onAnimationFinished) override;
  void CloseForm(const std::string& key) override;
};

// Installs the three (the shell wrapped in a UIManagerShell); Uninstall
// puts every default back.
void InstallStartUpPanels();
void UninstallStartUpPanels();

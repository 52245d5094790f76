/*
 * Forwards the port calls of the frame and the resource layer to the start-up panels and the
 * running UIManager. The three port classes hold no state: they reach panels through static
 * functions and the PanelUploading instance, and forms through UIManager::Existing.
 * InstallStartUpPanels must run before callers can reach these panels through the ports, and
 * UninstallStartUpPanels detaches all three again.
 */
#include "ui/panels/start_up_ports.h"

#include <memory>
#include <utility>

#include "platform/engine/scene_object.h"
#include "ui/manager/ui_manager.h"
#include "ui/manager/ui_manager_shell.h"
#include "ui/panels/panel_permission.h"
#include "ui/panels/panel_sharp_ui.h"
#include "ui/panels/panel_uploading.h"
#include "ui/panels/panel_waiting_ui.h"
#include "ui/panels/ui_net_error.h"

Platform::Engine::Handle<Platform::Engine::SceneObject> StartUpPanels::ShowPanelPermission(
    std::function<void(bool agree)> onAgreePermission) {
  Platform::Engine::Handle<PanelPermission> panel = PanelPermission::Show(std::move(onAgreePermission));
  // The port hands out the scene object, not the component, so the frame needs no panel type. An
  // empty handle means no panel was made.
  if (PanelPermission* p = panel.Get()) return Platform::Engine::HandleOf(&p->GetSceneObject());
  return {};
}

void StartUpPanels::ShowPanelSharp() { PanelSharpUI::Show(); }

void StartUpPanelShell::CreatePanelUploading(std::string_view name) { PanelUploading::CreatePanelUploading(name); }

void StartUpPanelShell::ShowPanelUploading(const CommonLang::Str& spPath, bool isLocalRes, bool showNotice) {
  // Acts only on a panel that already exists; CreatePanelUploading has to come first, or the call
  // does nothing.
  if (PanelUploading* panel = PanelUploading::instance.Get()) panel->Show(spPath, isLocalRes, showNotice);
}

bool StartUpPanelShell::HasPanelUploading() const { return PanelUploading::instance.Get() != nullptr; }

void StartUpPanelShell::SetPanelUploadingProgress(int32_t progress, const CommonLang::Str& desc, bool isDot) {
  // Progress that arrives before the panel is made or after it is gone is ignored, not stored for
  // a later panel.
  if (PanelUploading* panel = PanelUploading::instance.Get()) panel->SetProgress(progress, desc, isDot);
}

void StartUpPanelShell::DestroyPanelUploading() { PanelUploading::Destroy(); }

void StartUpPanelShell::CreatePanelWaitingUI() { PanelWaitingUI::Create(); }

void StartUpPanelShell::ClosePanelWaitingUI() { PanelWaitingUI::Close(); }

void StartUpUpdateUi::ShowNetError(const CommonLang::Str& title, const CommonLang::Str& content,
                                   const CommonLang::Str& okText, std::function<void()> okAction,
                                   const CommonLang::Str& cancelText, std::function<void()> cancelAction,
                                   bool showClose) {
  // The port pairs each text with its action, while Show takes both texts first and then both
  // actions; keep the reordering when changing either signature.
  UINetError::Show(title, content, okText, cancelText, std::move(okAction), std::move(cancelAction), showClose);
}

void StartUpUpdateUi::ShowForm(const std::string& key, bool mask, FormShown onShown,
                               std::function<void()> onAnimationFinished) {
  UIManager* manager = UIManager::Existing();
  // Without a manager both callbacks are dropped uncalled, so a caller must not count on onShown
  // to go on.
  if (manager == nullptr) return;
  manager->ShowForm(key, mask, std::move(onShown), std::move(onAnimationFinished));
}

void StartUpUpdateUi::CloseForm(const std::string& key) {
  if (UIManager* manager = UIManager::Existing()) manager->CloseForm(key);
}

void InstallStartUpPanels() {
  SetStartPanels(std::make_shared<StartUpPanels>());
  // UIManagerShell is the installed shell and receives the panel shell as its inner one; the
  // shared pointers keep both alive.
  SetUiShell(std::make_shared<UIManagerShell>(std::make_shared<StartUpPanelShell>()));
  Resource::UpdateUiPort::Install(std::make_shared<StartUpUpdateUi>());
}

void UninstallStartUpPanels() {
  SetStartPanels(nullptr);
  SetUiShell(nullptr);
  Resource::UpdateUiPort::Install(nullptr);
}

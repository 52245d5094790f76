/*
 * Passes the shell's form calls to whichever UIManager exists at that moment. The manager is
 * looked up on each call and not kept, so one that starts or ends later needs no rewiring here.
 */
#include "ui/manager/ui_manager_shell.h"

#include "ui/manager/ui_manager.h"

// A null `panels` becomes a NullUiShell, so mPanels starts non-null and the inline forwards in the
// header can dereference it unchecked.
UIManagerShell::UIManagerShell(std::shared_ptr<IUiShell> panels)
    : mPanels(panels ? std::move(panels) : std::make_shared<NullUiShell>()) {}

bool UIManagerShell::OnpenOnelyMainUI() const {
  UIManager* manager = UIManager::Existing();
  // With no manager there are no forms that could cover the main UI, so the answer is true.
  return manager == nullptr || manager->OnpenOnelyMainUI();
}

void UIManagerShell::CloseAllUIByExcludeMainUI(bool resetMainBottom) {
  if (UIManager* manager = UIManager::Existing()) manager->CloseAllUIByExcludeMainUI(resetMainBottom);
}

void UIManagerShell::StartReload() {
  if (UIManager* manager = UIManager::Existing()) manager->StartReload();
}

void UIManagerShell::ReloadSuccess() {
  if (UIManager* manager = UIManager::Existing()) manager->ReloadSuccess();
}

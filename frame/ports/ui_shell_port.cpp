#include "frame/ports/ui_shell_port.h"

#include <mutex>
#include <utility>

namespace {

std::mutex& UiShellLock() {
  static std::mutex lock;
  return lock;
}

std::shared_ptr<IUiShell>& UiShellSlot() {
  static std::shared_ptr<IUiShell> shell = std::make_shared<NullUiShell>();
  return shell;
}

}  // namespace

void SetUiShell(std::shared_ptr<IUiShell> shell) {
  if (shell == nullptr) shell = std::make_shared<NullUiShell>();
  std::shared_ptr<IUiShell> old;  // let go of outside the lock
  const std::lock_guard<std::mutex> guard(UiShellLock());
  old = std::exchange(UiShellSlot(), std::move(shell));
}

void ResetUiShell() {
  SetUiShell(nullptr);
}

std::shared_ptr<IUiShell> GetUiShell() {
  const std::lock_guard<std::mutex> guard(UiShellLock());
  return UiShellSlot();
}

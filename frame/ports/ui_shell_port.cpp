/*
 * Keeps the installed shell in a function-local slot that starts out holding a NullUiShell, so a
 * read before any install already finds a shell.
 */
#include "frame/ports/ui_shell_port.h"

#include <utility>

#include "frame/ports/port_slot_internal.h"

namespace {

FramePorts::PortSlot<IUiShell>& UiShellSlot() {
  static FramePorts::PortSlot<IUiShell> slot(std::make_shared<NullUiShell>());
  return slot;
}

}  // namespace

void SetUiShell(std::shared_ptr<IUiShell> shell) {
  UiShellSlot().Install(std::move(shell));
}

void ResetUiShell() {
  SetUiShell(nullptr);
}

std::shared_ptr<IUiShell> GetUiShell() {
  return UiShellSlot().Get();
}

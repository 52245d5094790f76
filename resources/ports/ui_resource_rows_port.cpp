/*
 * Holds the row lookup in a single slot, built on first use around a default that finds no row;
 * Get and Install both go through it.
 */
#include "resources/ports/ui_resource_rows_port.h"

#include <utility>

#include "frame/ports/port_slot_internal.h"

namespace Resource {
namespace {

FramePorts::PortSlot<IUiResourceRows>& TheUiResourceRowsSlot() {
  static FramePorts::PortSlot<IUiResourceRows> slot(std::make_shared<IUiResourceRows>());
  return slot;
}

}  // namespace

IUiResourceRows& UiResourceRowsPort::Get() {
  // Replaced only between frames, never during a call.
  return *TheUiResourceRowsSlot().Get();
}

std::shared_ptr<IUiResourceRows> UiResourceRowsPort::Install(std::shared_ptr<IUiResourceRows> rows) {
  // Shares ownership of the previous lookup, so the caller can install it again later.
  std::shared_ptr<IUiResourceRows> old = TheUiResourceRowsSlot().Get();
  TheUiResourceRowsSlot().Install(std::move(rows));
  return old;
}

}  // namespace Resource

/*
 * Keeps the process's one map port in a function-local slot whose fallback is a plain IMapPort, so
 * Get never returns null.
 */
#include "frame/ports/map_port.h"

#include <utility>

#include "frame/ports/port_slot_internal.h"

namespace {

FramePorts::PortSlot<IMapPort>& TheMapPortSlot() {
  static FramePorts::PortSlot<IMapPort> slot(std::make_shared<IMapPort>());
  return slot;
}

}  // namespace

std::shared_ptr<IMapPort> MapPort::Get() { return TheMapPortSlot().Get(); }

void MapPort::Install(std::shared_ptr<IMapPort> port) { TheMapPortSlot().Install(std::move(port)); }

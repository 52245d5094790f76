/*
 * Keeps one IConfigPort in a function-local static slot that starts with the interface itself,
 * whose own bodies answer for an absent config layer.
 */
#include "frame/ports/config_port.h"

#include <utility>

#include "frame/ports/port_slot_internal.h"

namespace {

FramePorts::PortSlot<IConfigPort>& TheConfigPortSlot() {
  static FramePorts::PortSlot<IConfigPort> slot(std::make_shared<IConfigPort>());
  return slot;
}

}  // namespace

std::shared_ptr<IConfigPort> ConfigPort::Get() { return TheConfigPortSlot().Get(); }

void ConfigPort::Install(std::shared_ptr<IConfigPort> port) { TheConfigPortSlot().Install(std::move(port)); }

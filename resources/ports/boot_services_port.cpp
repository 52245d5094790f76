/*
 * Keeps the boot services in one function-local static slot, built around the do-nothing default
 * on first use, so Get works before any Install.
 */
#include "resources/ports/boot_services_port.h"

#include <utility>

#include "frame/ports/port_slot_internal.h"

namespace Resource {
namespace {

FramePorts::PortSlot<IBootServices>& TheBootServicesSlot() {
  static FramePorts::PortSlot<IBootServices> slot(std::make_shared<IBootServices>());
  return slot;
}

}  // namespace

IBootServices& BootServicesPort::Get() { return *TheBootServicesSlot().Get(); }

std::shared_ptr<IBootServices> BootServicesPort::Install(std::shared_ptr<IBootServices> services) {
  // Taken before the swap, while the slot still holds the services to return.
  std::shared_ptr<IBootServices> old = TheBootServicesSlot().Get();
  TheBootServicesSlot().Install(std::move(services));
  return old;
}

}  // namespace Resource

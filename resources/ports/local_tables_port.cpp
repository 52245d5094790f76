#include "resources/ports/local_tables_port.h"

#include <utility>

#include "frame/ports/port_slot_internal.h"

namespace Resource {
namespace {

FramePorts::PortSlot<ILocalTables>& TheLocalTablesSlot() {
  static FramePorts::PortSlot<ILocalTables> slot(std::make_shared<ILocalTables>());
  return slot;
}

}  // namespace

ILocalTables& LocalTablesPort::Get() {
  // The slot keeps the installed tables alive until they are replaced, and
  // replacing them happens between frames, never during a call.
  return *TheLocalTablesSlot().Get();
}

std::shared_ptr<ILocalTables> LocalTablesPort::Install(std::shared_ptr<ILocalTables> tables) {
  std::shared_ptr<ILocalTables> old = TheLocalTablesSlot().Get();
  TheLocalTablesSlot().Install(std::move(tables));
  return old;
}

}  // namespace Resource

#include "resources/ports/update_ui_port.h"

#include <utility>

#include "frame/ports/port_slot_internal.h"

namespace Resource {
namespace {

FramePorts::PortSlot<IUpdateUi>& TheUpdateUiSlot() {
  static FramePorts::PortSlot<IUpdateUi> slot(std::make_shared<IUpdateUi>());
  return slot;
}

}  // namespace

IUpdateUi& UpdateUiPort::Get() {
  // The slot keeps the installed interface alive until it is replaced, and
  // replacing it happens between frames, never during a call.
  return *TheUpdateUiSlot().Get();
}

std::shared_ptr<IUpdateUi> UpdateUiPort::Install(std::shared_ptr<IUpdateUi> ui) {
  std::shared_ptr<IUpdateUi> old = TheUpdateUiSlot().Get();
  TheUpdateUiSlot().Install(std::move(ui));
  return old;
}

}  // namespace Resource

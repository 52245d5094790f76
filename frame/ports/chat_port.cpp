/*
 * Keeps one IChatPort in a function-local static slot that starts with a plain instance of the
 * interface, whose methods do nothing.
 */
#include "frame/ports/chat_port.h"

#include <utility>

#include "frame/ports/port_slot_internal.h"

namespace {

FramePorts::PortSlot<IChatPort>& TheChatPortSlot() {
  static FramePorts::PortSlot<IChatPort> slot(std::make_shared<IChatPort>());
  return slot;
}

}  // namespace

std::shared_ptr<IChatPort> ChatPort::Get() { return TheChatPortSlot().Get(); }

void ChatPort::Install(std::shared_ptr<IChatPort> port) { TheChatPortSlot().Install(std::move(port)); }

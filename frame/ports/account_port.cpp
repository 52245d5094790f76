/*
 * Both AccountPort calls reach one function-local static slot, built on first use with a port that
 * answers as a logged-out client.
 */
#include "frame/ports/account_port.h"

#include <utility>

#include "frame/ports/port_slot_internal.h"

namespace {

class NoAccountPort final : public IAccountPort {
 public:
  int64_t AccountID() override { return 0; }
  int32_t ServerID() override { return 0; }
  // Any id gives "Null", the same text as for a server missing from the list.
  std::string GetServerName(int32_t) override { return "Null"; }
};

FramePorts::PortSlot<IAccountPort>& TheAccountPortSlot() {
  static FramePorts::PortSlot<IAccountPort> slot(std::make_shared<NoAccountPort>());
  return slot;
}

}  // namespace

std::shared_ptr<IAccountPort> AccountPort::Get() { return TheAccountPortSlot().Get(); }

void AccountPort::Install(std::shared_ptr<IAccountPort> port) {
  TheAccountPortSlot().Install(std::move(port));
}

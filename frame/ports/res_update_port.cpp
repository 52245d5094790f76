/*
 * Routes the start of the resource update through one function-local slot, created on first use
 * with a factory for the do-nothing default.
 */
#include "frame/ports/res_update_port.h"

#include <utility>

#include "platform/device/installed_service.h"

namespace {

class NoResUpdate final : public IResUpdate {
 public:
  void StartWithProgressUI() override {}
};

Platform::Device::InstalledService<IResUpdate>& ResUpdateSlot() {
  static Platform::Device::InstalledService<IResUpdate> slot(
      []() -> std::shared_ptr<IResUpdate> { return std::make_shared<NoResUpdate>(); });
  return slot;
}

}  // namespace

// The reference carries no ownership: don't hold it across SetResUpdate.
IResUpdate& ResUpdate() {
  return ResUpdateSlot().Get();
}

std::shared_ptr<IResUpdate> SetResUpdate(std::shared_ptr<IResUpdate> update) {
  return ResUpdateSlot().Swap(std::move(update));
}

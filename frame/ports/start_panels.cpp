/*
 * Gives out the start-up panels from one function-local slot, created on first use with a factory
 * for panels that show nothing.
 */
#include "frame/ports/start_panels.h"

#include <utility>

#include "platform/device/installed_service.h"

namespace {

class NoStartPanels final : public IStartPanels {
 public:
  // The handler is discarded unrun; the empty handle is the caller's only sign that no answer will
  // come.
  Platform::Engine::Handle<Platform::Engine::SceneObject> ShowPanelPermission(
      std::function<void(bool)> /*onAgreePermission*/) override {
    return {};
  }
  void ShowPanelSharp() override {}
};

Platform::Device::InstalledService<IStartPanels>& StartPanelsSlot() {
  static Platform::Device::InstalledService<IStartPanels> slot(
      []() -> std::shared_ptr<IStartPanels> { return std::make_shared<NoStartPanels>(); });
  return slot;
}

}  // namespace

IStartPanels& StartPanels() {
  return StartPanelsSlot().Get();
}

std::shared_ptr<IStartPanels> SetStartPanels(std::shared_ptr<IStartPanels> panels) {
  return StartPanelsSlot().Swap(std::move(panels));
}

#include "platform/device/app_lifecycle.h"

#include <utility>

#include "platform/device/installed_service.h"
#include "platform/engine/runtime.h"

namespace Platform::Device {

namespace {

InstalledService<AppLifecycle>& AppLifecycleSlot() {
  static InstalledService<AppLifecycle> slot(
      []() -> std::shared_ptr<AppLifecycle> { return std::make_shared<EngineAppLifecycle>(); });
  return slot;
}

}  // namespace

void EngineAppLifecycle::Quit() {
  ++mQuitRequests;
  if (Engine::Runtime* runtime = Engine::Runtime::Current()) runtime->Quit();
}

AppLifecycle& CurrentAppLifecycle() {
  return AppLifecycleSlot().Get();
}

std::shared_ptr<AppLifecycle> InstallAppLifecycle(std::shared_ptr<AppLifecycle> lifecycle) {
  return AppLifecycleSlot().Swap(std::move(lifecycle));
}

}  // namespace Platform::Device

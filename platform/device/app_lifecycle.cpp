/*
 * Forwards quit requests and quit-notice subscriptions to the engine runtime, looked up anew at
 * each call, and keeps the process-wide life cycle in a function-local slot.
 */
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

int64_t AppLifecycle::AddQuitting(std::function<void()> handler) {
  Engine::Runtime* runtime = Engine::Runtime::Current();
  return runtime != nullptr ? runtime->AddQuitting(std::move(handler)) : 0;
}

void AppLifecycle::RemoveQuitting(int64_t token) {
  // AddQuitting answers 0 when no runtime exists, so that token must not reach a runtime started
  // since.
  if (token == 0) return;
  if (Engine::Runtime* runtime = Engine::Runtime::Current()) runtime->RemoveQuitting(token);
}

void EngineAppLifecycle::Quit() {
  // Counted before the lookup, so a request made with no runtime still shows in QuitRequests.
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

/*
 * Keeps the process-wide opener in one function-local slot that both reading and installing go
 * through, created on first use with a factory for the recording default.
 */
#include "platform/device/url_opener.h"

#include <utility>

#include "platform/device/installed_service.h"

namespace Platform::Device {

namespace {

InstalledService<UrlOpener>& UrlOpenerSlot() {
  static InstalledService<UrlOpener> slot(
      []() -> std::shared_ptr<UrlOpener> { return std::make_shared<RecordingUrlOpener>(); });
  return slot;
}

}  // namespace

UrlOpener& CurrentUrlOpener() { return UrlOpenerSlot().Get(); }

std::shared_ptr<UrlOpener> InstallUrlOpener(std::shared_ptr<UrlOpener> opener) {
  return UrlOpenerSlot().Swap(std::move(opener));
}

}  // namespace Platform::Device

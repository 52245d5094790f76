/*
 * Holds the process-wide reachability service in a slot built on first use; reads go through that
 * slot, so a newly installed service answers from the next call on.
 */
#include "platform/device/network_reachability.h"

#include <utility>

#include "platform/device/installed_service.h"

namespace Platform::Device {

namespace {

InstalledService<NetworkReachabilityService>& NetworkReachabilitySlot() {
  static InstalledService<NetworkReachabilityService> slot([]() -> std::shared_ptr<NetworkReachabilityService> {
    return std::make_shared<SettableNetworkReachability>();
  });
  return slot;
}

}  // namespace

NetworkReachabilityService& CurrentNetworkReachabilityService() { return NetworkReachabilitySlot().Get(); }

NetworkReachability CurrentNetworkReachability() { return CurrentNetworkReachabilityService().Reachability(); }

// A reference taken earlier from CurrentNetworkReachabilityService needs the replaced service
// alive, so keep the returned pointer while one is in use.
std::shared_ptr<NetworkReachabilityService> InstallNetworkReachability(
    std::shared_ptr<NetworkReachabilityService> service) {
  return NetworkReachabilitySlot().Swap(std::move(service));
}

}  // namespace Platform::Device

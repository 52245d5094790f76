#pragma once

// NetworkReachability: how the device reaches the network now: not at all,
// over mobile data, or over Wi-Fi or a local network. The client reads it
// before a download to choose its prompt; it never promises that a request
// will succeed.
//
// SettableNetworkReachability answers whatever the host or a test set
// last. The process-wide service is CurrentNetworkReachability(); with
// none installed it is a settable one that answers the local network, as
// a headless host on a wired machine does.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>

namespace Platform::Device {

enum class NetworkReachability : int32_t {
  NotReachable = 0,
  ViaMobileData = 1,
  ViaLocalNetwork = 2,  // Wi-Fi or a cable
};

class NetworkReachabilityService {
 public:
  virtual ~NetworkReachabilityService() = default;
  virtual NetworkReachability Reachability() const = 0;
};

class SettableNetworkReachability final : public NetworkReachabilityService {
 public:
  explicit SettableNetworkReachability(NetworkReachability value = NetworkReachability::ViaLocalNetwork) noexcept
      : mValue(value) {}
  NetworkReachability Reachability() const override { return mValue; }
  void Set(NetworkReachability value) noexcept { mValue = value; }

 private:
  NetworkReachability mValue;
};

// The process-wide service.
NetworkReachabilityService& CurrentNetworkReachabilityService();
// Shorthand for CurrentNetworkReachabilityService().Reachability().
NetworkReachability CurrentNetworkReachability();
// Installs `service` as the process-wide one (null: a new default);
// returns the one it replaces.
std::shared_ptr<NetworkReachabilityService> InstallNetworkReachability(
    std::shared_ptr<NetworkReachabilityService> service);

}  // namespace Platform::Device

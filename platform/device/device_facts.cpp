/*
 * Keeps one set of facts for the process, built from the defaults on first use and assigned in
 * place by the set and reset calls, so a reference from CurrentDeviceFacts shows later changes.
 */
#include "platform/device/device_facts.h"

#include <thread>
#include <utility>

namespace Platform::Device {

namespace {

DeviceFacts DefaultDeviceFacts() {
  DeviceFacts facts;
  facts.deviceUniqueIdentifier = "headless";
  facts.operatingSystem = "Linux";
  facts.deviceModel = "Headless";
  facts.deviceName = "tolvane";
  // The standard library may answer 0 when the count cannot be told; 0 is then reported.
  facts.processorCount = static_cast<int32_t>(std::thread::hardware_concurrency());
  return facts;
}

DeviceFacts& TheDeviceFacts() {
  static DeviceFacts facts = DefaultDeviceFacts();
  return facts;
}

}  // namespace

const DeviceFacts& CurrentDeviceFacts() { return TheDeviceFacts(); }

void SetDeviceFacts(DeviceFacts facts) { TheDeviceFacts() = std::move(facts); }

void ResetDeviceFacts() { TheDeviceFacts() = DefaultDeviceFacts(); }

}  // namespace Platform::Device

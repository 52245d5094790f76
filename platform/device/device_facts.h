#pragma once

// DeviceFacts: what the device tells about itself (identifier, operating
// system, model, name, processors and memory), read by the client for its
// reports. Headless, so the facts are whatever the host or a test sets; the
// default describes this machine loosely (its processor count, the rest
// neutral).
//
// Threading: main thread only.

#include <cstdint>
#include <string>

namespace Platform::Device {

struct DeviceFacts {
  std::string deviceUniqueIdentifier;
  std::string operatingSystem;
  std::string deviceModel;
  std::string deviceName;
  int32_t processorCount = 0;
  int32_t processorFrequency = 0;  // MHz
  int32_t systemMemorySize = 0;    // MB
};

// The facts in force.
const DeviceFacts& CurrentDeviceFacts();
// Replaces the facts.
void SetDeviceFacts(DeviceFacts facts);
// Back to the default facts.
void ResetDeviceFacts();

}  // namespace Platform::Device

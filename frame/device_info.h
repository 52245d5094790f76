#pragma once

// DeviceInfo: the device facts that the data points report, all taken
// together from the platform by SetDeviceInfo (the SDK start calls it).
// Empty and 0 before the first SetDeviceInfo.
//
// Threading: main thread only.

#include <cstdint>
#include <string>

class DeviceInfo {
 public:
  DeviceInfo() = delete;

  static const std::string& DeviceID() noexcept { return sDeviceID; }
  static const std::string& DeviceOsVersion() noexcept { return sDeviceOsVersion; }
  static const std::string& DeviceModel() noexcept { return sDeviceModel; }
  static const std::string& DeviceName() noexcept { return sDeviceName; }
  static int32_t DeviceProcessorCount() noexcept { return sDeviceProcessorCount; }
  static int32_t DeviceProcessorFrequency() noexcept { return sDeviceProcessorFrequency; }
  static int32_t DeviceSystemMemorySize() noexcept { return sDeviceSystemMemorySize; }

  // Reads the seven facts and stores them.
  static void SetDeviceInfo();

 private:
  static inline std::string sDeviceID;
  static inline std::string sDeviceOsVersion;
  static inline std::string sDeviceModel;
  static inline std::string sDeviceName;
  static inline int32_t sDeviceProcessorCount = 0;
  static inline int32_t sDeviceProcessorFrequency = 0;
  static inline int32_t sDeviceSystemMemorySize = 0;
};

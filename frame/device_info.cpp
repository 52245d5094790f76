/*
 * Copies the platform's current device facts into the class's static fields, overwriting what an
 * earlier call stored; the getters then serve these copies without asking the platform.
 */
#include "frame/device_info.h"

#include "platform/device/device_facts.h"

void DeviceInfo::SetDeviceInfo() {
  const Platform::Device::DeviceFacts& facts = Platform::Device::CurrentDeviceFacts();
  sDeviceID = facts.deviceUniqueIdentifier;
  sDeviceOsVersion = facts.operatingSystem;
  sDeviceModel = facts.deviceModel;
  sDeviceName = facts.deviceName;
  sDeviceProcessorCount = facts.processorCount;
  sDeviceProcessorFrequency = facts.processorFrequency;
  sDeviceSystemMemorySize = facts.systemMemorySize;
}

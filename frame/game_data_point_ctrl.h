#pragma once

// IGameDataPoint: the data-point controller, which hears the application's
// life-cycle points and the script layer's keyed points.
// GameDataPointCtrl, its one implementation, writes each point as one log
// line at level 1 (Fun::OutputLog) and keeps no state; a point never fails
// on its values.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "frame/base_game_sdk.h"

class IGameDataPoint {
 public:
  virtual ~IGameDataPoint() = default;
  virtual void OnLoad(const std::string& sdkName) = 0;
  virtual void OnFirstStartRunApp(const std::string& deviceId, const std::string& systemos,
                                  const std::string& platform, const std::string& devicemodel,
                                  const std::string& deviceName, int32_t processorCount,
                                  int32_t processorFrequency, int32_t memorySize,
                                  const std::string& gameVersion) = 0;
  virtual void OnRunApp(const std::string& deviceId, const std::string& systemos,
                        const std::string& platform, const std::string& devicemodel,
                        const std::string& deviceName, int32_t processorCount,
                        int32_t processorFrequency, int32_t memorySize) = 0;
  virtual void OnUpdateGameVersion(const std::string& onlyDeviceCode,
                                   const std::string& versionCode, const std::string& lastVersion,
                                   const std::string& platform) = 0;
  virtual void OnHotUpdateSuccess(const std::string& onlyDeviceCode,
                                  const std::string& versionCode,
                                  const std::string& resVersionCode,
                                  const std::string& platform) = 0;
  virtual void OnClientGamePoint(const std::string& key, const SdkPointData& pointData) = 0;
};

class GameDataPointCtrl final : public IGameDataPoint {
 public:
  static constexpr const char* kFormat = "GameDataPoint: {0}";

  void OnLoad(const std::string& sdkName) override;
  // Writes "OnFirstStartRunApp  " only; the values are not written.
  void OnFirstStartRunApp(const std::string& deviceId, const std::string& systemos,
                          const std::string& platform, const std::string& devicemodel,
                          const std::string& deviceName, int32_t processorCount,
                          int32_t processorFrequency, int32_t memorySize,
                          const std::string& gameVersion) override;
  void OnRunApp(const std::string& deviceId, const std::string& systemos,
                const std::string& platform, const std::string& devicemodel,
                const std::string& deviceName, int32_t processorCount,
                int32_t processorFrequency, int32_t memorySize) override;
  void OnUpdateGameVersion(const std::string& onlyDeviceCode, const std::string& versionCode,
                           const std::string& lastVersion, const std::string& platform) override;
  void OnHotUpdateSuccess(const std::string& onlyDeviceCode, const std::string& versionCode,
                          const std::string& resVersionCode,
                          const std::string& platform) override;
  // Writes the key only; the map is not written.
  void OnClientGamePoint(const std::string& key, const SdkPointData& pointData) override;
};

class DataPointFactory {
 public:
  // A new GameDataPointCtrl.
  static std::shared_ptr<IGameDataPoint> Create();
};

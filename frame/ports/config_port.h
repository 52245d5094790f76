#pragma once

// ConfigPort: the config side of the data centre that the frame and the
// resource boot reach: whether the config tables are loaded, the release of
// the assets the config loader holds, and the start of the config load
// with its progress. The config subsystem installs the real source; until
// then (and after ConfigPort::Reset) there is no config layer: no tables
// are loaded, there is nothing to release, starting a load does nothing
// and no table is left to request.
//
// Threading: any thread.

#include <cstdint>
#include <functional>
#include <memory>

class IConfigPort {
 public:
  virtual ~IConfigPort() = default;
  // ConfigMain::ready: the config tables are loaded.
  virtual bool ConfigReady() { return false; }
  // ConfigMain::ClearAssetLoader: releases the assets the config loader
  // loaded.
  virtual void ClearConfigAssetLoader() {}
  // ConfigMain::StartGameLoading on the config loader: requests the
  // constant table; `finishCallback` runs when it is loaded.
  virtual void StartGameLoading(std::function<void()> /*finishCallback*/) {}
  // ConfigMain::StartLoadConfig on the config loader.
  virtual void StartLoadConfig() {}
  // ConfigMain::LoadProgress: the percentage of tables not yet requested.
  virtual int32_t LoadProgress() { return 0; }
};

class ConfigPort {
 public:
  // The installed source, or the default.
  static std::shared_ptr<IConfigPort> Get();
  // Installs `port` (null installs the default).
  static void Install(std::shared_ptr<IConfigPort> port);
  static void Reset() { Install(nullptr); }
};

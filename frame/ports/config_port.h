#pragma once

// ConfigPort: the config side of the data centre that the frame reads:
// whether the config tables are loaded, and the release of the assets the
// config loader holds. The config subsystem installs the real source; until
// then (and after ConfigPort::Reset) no tables are loaded, so there is
// nothing to release.
//
// Threading: any thread.

#include <memory>

class IConfigPort {
 public:
  virtual ~IConfigPort() = default;
  // ConfigMain::ready: the config tables are loaded.
  virtual bool ConfigReady() { return false; }
  // ConfigMain::ClearAssetLoader: releases the assets the config loader
  // loaded.
  virtual void ClearConfigAssetLoader() {}
};

class ConfigPort {
 public:
  // The installed source, or the default.
  static std::shared_ptr<IConfigPort> Get();
  // Installs `port` (null installs the default).
  static void Install(std::shared_ptr<IConfigPort> port);
  static void Reset() { Install(nullptr); }
};

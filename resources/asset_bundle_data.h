#pragma once

// AssetBundleData: one loaded asset bundle, counted by the assets that
// hold it. Load() reads the bundle file named after the record from the
// installed bundle folder (through ABStream unless UseStream is clear) and
// asks the engine for a bundle; whether the bundle may ever be unloaded
// comes from the manifest's bundle state.
//
// A file the engine cannot turn into a bundle is logged and gives no
// bundle. A file that is missing or cannot be read is logged the same way
// and marks the record ReadFailed(), which the manager does not keep, so
// a later load tries the file again; nothing throws.
//
// Threading: main thread only.

#include <memory>
#include <string>

#include "resources/ref_count_data.h"

namespace Platform::Assets {
class AssetBundle;
}

class AssetBundleData : public RefCountData {
 public:
  // Read bundle files through ABStream; when false the engine reads the
  // file itself.
  static inline bool UseStream = true;

  explicit AssetBundleData(std::string bundleName);
  ~AssetBundleData();

  // Loads the bundle file; returns true iff the engine produced a bundle.
  bool Load();
  // Unloads and forgets the bundle held (with or without the objects
  // loaded from it); nothing when none is held.
  void Unload(bool unloadAllLoadedObjects);
  // Returns true iff the bundle may be unloaded and nobody holds it.
  bool Unloadable() const noexcept { return m_unloadable && IsRefZero(); }
  // Returns true iff unused for more than BUNDLE_TIME_OUT milliseconds.
  bool TimeOut() const;
  const std::string& GetBundleName() const noexcept { return m_name; }
  const std::string& bundleName() const noexcept { return m_name; }
  const std::shared_ptr<Platform::Assets::AssetBundle>& GetAssetBundle() const noexcept { return m_assetBundle; }
  // Returns true iff the last Load could not read the file at all.
  bool ReadFailed() const noexcept { return m_readFailed; }
  // Whether the record may ever be unloaded (set by Load).
  bool IsUnloadable() const noexcept { return m_unloadable; }

 private:
  std::string m_name;
  bool m_unloadable = true;
  bool m_readFailed = false;
  std::shared_ptr<Platform::Assets::AssetBundle> m_assetBundle;
};

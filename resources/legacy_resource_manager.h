#pragma once

// LegacyResourceManager: the client's assets, loaded once through a backend and
// shared while referenced. Every Acquire adds one reference to the asset;
// Release takes references away, and an asset left with none is unloaded
// (forgotten; the next Acquire loads it again). Asset names are the
// backend's full names (see resource_backend.h).
//
// One manager at a time is installed (Install, or
// Resource::InstallResourcePorts); AssetLoader and Despawn use that one.
//
// Threading: any thread; the asset table is locked. Despawn on the main
// thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/engine/engine_object.h"
#include "resources/asset.h"
#include "resources/despawn_type.h"
#include "resources/resource_backend.h"

class LegacyResourceManager {
 public:
  // Throws CommonLang::ArgumentNullException for a null backend.
  explicit LegacyResourceManager(std::unique_ptr<Resource::IResourceBackend> backend);
  LegacyResourceManager(const LegacyResourceManager&) = delete;
  LegacyResourceManager& operator=(const LegacyResourceManager&) = delete;

  // The installed manager; null when none is.
  static std::shared_ptr<LegacyResourceManager> Instance();
  // Installs `manager` (null uninstalls).
  static void Install(std::shared_ptr<LegacyResourceManager> manager);

  // True when the backend has the asset `name`; false for a refused name.
  bool Has(std::string_view name);
  // The asset `name` as `type`, with one more reference; null when there
  // is none. Throws CommonLang::PathRefusedException for a refused name,
  // and what the backend throws for an unreadable or malformed file.
  std::shared_ptr<const Resource::Asset> Acquire(std::string_view name, Resource::AssetType type);
  // Takes `count` references from the asset; nothing for one not loaded.
  void Release(std::string_view name, Resource::AssetType type, int32_t count = 1);
  // The references the asset has now (0: not loaded).
  int32_t RefCount(std::string_view name, Resource::AssetType type) const;

  // Hands `object` back to the installed manager's backend when it
  // spawned it; otherwise (and with no manager installed) destroys it at
  // the end of the frame (Runtime::Destroy). An absent or destroyed
  // object is ignored.
  static void Despawn(const Platform::Engine::Handle<Platform::Engine::SceneObject>& object,
                      DespawnType type);

 private:
  struct Loaded {
    std::shared_ptr<const Resource::Asset> asset;
    int32_t refs = 0;
  };
  static std::string EntryKey(std::string_view name, Resource::AssetType type);

  mutable std::mutex mLock;
  std::unique_ptr<Resource::IResourceBackend> mBackend;
  std::map<std::string, Loaded, std::less<>> mLoaded;
};

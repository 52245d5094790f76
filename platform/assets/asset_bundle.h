#pragma once

// AssetBundle: the engine's loaded asset bundle, made from container bytes
// (bundle_container.h) in memory or in a file. Assets are made when first
// loaded and kept by the bundle, so a second load of an entry gives the
// same object until it is unloaded.
//
// Loads by name and kind: LoadAsset gives the entry's asset when its kind
// matches (AssetKind::Any matches every kind), else its first sub-asset of
// that kind (the sprite of a one-sprite texture), else nothing;
// LoadAssetWithSubAssets gives the asset and then its sub-assets, those of
// the kind only. A name the bundle lacks gives nothing. A template whose
// document is malformed gives nothing, with an error entry in the engine
// log naming the bundle and the asset.
//
// Unload(false) lets go of the bundle and leaves the assets made from it
// usable; Unload(true) also unloads those assets (Asset::IsUnloaded). An
// unloaded bundle loads nothing, with an error entry.
//
// Damage: a bundle that cannot be made (damaged bytes, a file that cannot
// be read) gives null from the Load functions, with an error entry in the
// engine log; nothing throws.
//
// Threading: main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/assets/asset_request.h"

namespace Platform::Assets {

class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
 public:
  // The largest bundle LoadFromFile reads.
  static constexpr uint64_t kMaxBundleBytes = uint64_t{1} << 30;

  // Takes `bytes` over (no copy). Null for damaged bytes.
  static std::shared_ptr<AssetBundle> LoadFromMemory(std::vector<uint8_t> bytes);
  // Copies `bytes`. Null for damaged bytes.
  static std::shared_ptr<AssetBundle> LoadFromMemory(std::span<const uint8_t> bytes);
  // Reads the whole file. Null for a file that is missing, unreadable,
  // larger than kMaxBundleBytes or damaged.
  static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& path);
  // The bundles loaded and not yet unloaded, in the whole process.
  static int64_t LoadedCount() noexcept;

  ~AssetBundle();
  AssetBundle(const AssetBundle&) = delete;
  AssetBundle& operator=(const AssetBundle&) = delete;

  // The file name it was loaded from; empty for memory.
  const std::string& GetName() const noexcept;
  bool IsUnloaded() const noexcept;
  // The entry names, in stored order.
  std::vector<std::string> GetAllAssetNames() const;
  bool Contains(std::string_view name) const;

  std::shared_ptr<Asset> LoadAsset(std::string_view name, AssetKind kind = AssetKind::Any);
  std::vector<std::shared_ptr<Asset>> LoadAssetWithSubAssets(std::string_view name,
                                                             AssetKind kind = AssetKind::Any);
  // The same over frames (see AssetRequest); the request keeps the bundle
  // object alive until it is done.
  std::shared_ptr<AssetRequest> LoadAssetAsync(std::string_view name, AssetKind kind = AssetKind::Any);
  std::shared_ptr<AssetRequest> LoadAssetWithSubAssetsAsync(std::string_view name,
                                                            AssetKind kind = AssetKind::Any);

  void Unload(bool unloadAllLoadedObjects);

 private:
  struct State;
  explicit AssetBundle(std::unique_ptr<State> state);
  static std::shared_ptr<AssetBundle> Make(std::vector<uint8_t> bytes, std::string name);

  std::unique_ptr<State> mState;
};

}  // namespace Platform::Assets

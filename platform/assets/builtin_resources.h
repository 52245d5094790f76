#pragma once

// BuiltinResources: the assets shipped inside the application, read from a
// resource root (a folder, or memory in tests) by path without extension.
// Paths are confined to the root (Engine::ResourceRoot).
//
// What a path finds, in this order:
//  - a text asset (kinds Any and Text): the first of path + ".txt",
//    ".json", ".lua", ".bytes"; the asset is named after the path's last
//    segment;
//  - path + ".asset": a bundle container (bundle_container.h) whose entries
//    are the assets at that path; a load takes the first entry that
//    answers it as AssetBundle::LoadAsset does, LoadAll every asset of
//    every entry, sub-assets included, that is of the kind.
// Each load reads the file again and makes new objects.
//
// Failures never throw: a refused path, a file that cannot be read or a
// damaged container gives nothing, with an error entry in the engine log;
// a path with nothing there gives nothing silently.
//
// The engine-wide asset operations live here too: unloading one asset and
// the unused-asset sweep, which the stand-in only counts.
//
// Threading: main thread only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/assets/asset.h"
#include "platform/assets/asset_request.h"
#include "platform/engine/resource_root.h"

namespace Platform::Assets {

class BuiltinResources : public std::enable_shared_from_this<BuiltinResources> {
 public:
  // REQUIRES: `root` is not null.
  explicit BuiltinResources(std::shared_ptr<const Engine::ResourceRoot> root);
  // Over the folder `folder`.
  static std::shared_ptr<BuiltinResources> FromFolder(std::filesystem::path folder);

  std::shared_ptr<Asset> Load(std::string_view path, AssetKind kind = AssetKind::Any) const;
  std::vector<std::shared_ptr<Asset>> LoadAll(std::string_view path, AssetKind kind = AssetKind::Any) const;
  // Load over frames (see AssetRequest); the request keeps this object.
  // REQUIRES: this object is held by a std::shared_ptr.
  std::shared_ptr<AssetRequest> LoadAsync(std::string_view path, AssetKind kind = AssetKind::Any) const;

  // Unloads `asset` (and its sub-assets); nothing for null.
  static void UnloadAsset(Asset* asset) noexcept;
  // Asks for the unused-asset sweep; counted only.
  static void UnloadUnusedAssets() noexcept;
  // The sweeps asked for so far in the process.
  static int64_t UnusedAssetSweepCount() noexcept;

 private:
  std::vector<std::shared_ptr<Asset>> Find(std::string_view path, AssetKind kind, bool all) const;

  std::shared_ptr<const Engine::ResourceRoot> mRoot;
};

}  // namespace Platform::Assets

#pragma once

// IResourceBackend: where the resource manager's assets come from. Asset
// names are full names under kAssetRoot ("Assets/ABResource/LuaScripts/
// Main/Main"); a name outside it names no asset. A folder backend serves
// them from disk; an asset-bundle backend can take its place without
// callers of the manager or the loaders changing.
//
// Names are checked as resource paths (ResourceRoot::CheckPath): a refused
// name throws CommonLang::PathRefusedException from Load and reads as
// absent to Has.
//
// Threading: Has and Load are called under the manager's lock, one call
// at a time; TakeBack on the main thread, outside that lock.

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "game_utils/ports/resource_despawn_port.h"
#include "platform/engine/resource_root.h"
#include "platform/engine/scene_description.h"
#include "resources/asset.h"

namespace Resource {

inline constexpr std::string_view kAssetRoot = "Assets/ABResource/";

// The part of `name` below kAssetRoot; none when it lies outside (the
// bare root included).
std::optional<std::string_view> RelativeAssetName(std::string_view name);

class IResourceBackend {
 public:
  virtual ~IResourceBackend() = default;
  // True when the asset `name` exists (as a text, at least).
  virtual bool Has(std::string_view name) = 0;
  // Loads the asset `name` as `type`; null when there is none.
  virtual std::shared_ptr<const Asset> Load(std::string_view name, AssetType type) = 0;
  // Takes `object` back when the backend spawned it (pooling it by
  // `type`); false leaves it to the manager, which destroys it.
  virtual bool TakeBack(Platform::Engine::SceneObject& object, GameUtils::DespawnType type) = 0;
};

// Assets in a folder that stands for kAssetRoot: the text asset
// "Assets/ABResource/LuaScripts/Main/Main" is the first of
// <folder>/LuaScripts/Main/Main plus ".txt", ".json", ".lua", ".bytes";
// the object template "Assets/ABResource/Templates/Demo" is
// <folder>/Templates/Demo.json. Files whose real path leaves the folder are
// refused. Spawns no pooled instances.
class FolderResourceBackend final : public IResourceBackend {
 public:
  explicit FolderResourceBackend(std::filesystem::path folder);

  bool Has(std::string_view name) override;
  std::shared_ptr<const Asset> Load(std::string_view name, AssetType type) override;
  bool TakeBack(Platform::Engine::SceneObject&, GameUtils::DespawnType) override { return false; }

 private:
  Platform::Engine::FolderResourceRoot mRoot;
  Platform::Engine::ObjectTemplates mTemplates;
};

// A new folder backend over `folder`.
std::unique_ptr<IResourceBackend> NewFolderResourceBackend(std::filesystem::path folder);

}  // namespace Resource

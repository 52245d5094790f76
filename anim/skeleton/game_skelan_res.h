#pragma once

// GameSkelanRes: the shared resource of one skeletal file name F — its
// skeleton file, atlas text, texture and material under "Role/F/", the
// runtime atlas and skeleton data built from them, and the day/night
// variant built with a second material. Counted by SkelanPool.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class AssetLoader;
namespace Platform::Assets {
class MaterialAsset;
class TextAsset;
class Texture;
}  // namespace Platform::Assets
namespace Platform::Skeleton {
class Atlas;
class SkeletonDataAsset;
}  // namespace Platform::Skeleton

class GameSkelanRes : public std::enable_shared_from_this<GameSkelanRes> {
 public:
  static constexpr std::string_view BasePath = "Role/{0}/";
  static constexpr float kDataScale = 0.01f;

  explicit GameSkelanRes(std::string fileName) : fileName(std::move(fileName)) {}

  // "Role/" + fileName + "/".
  static std::string GetResPath(const std::string& fileName);

  void AddRefCount() noexcept {
    ++refCount;
    invalidTime = 0;
  }
  void ReduceRefCount() noexcept { --refCount; }

  // Loads everything at once; an exception stops the sequence, is logged
  // as "LoadRes Error : fileName = F" and keeps what was loaded.
  void LoadRes(AssetLoader& loader);
  // Loads the assets at once and parses the skeleton data over frames;
  // `report` runs once with the outcome (at once for a missing asset),
  // unless this resource is gone by then.
  // REQUIRES: held by a std::shared_ptr.
  void AsyncLoadRes(AssetLoader& loader, std::function<void(bool)> report);
  // Builds the day/night atlas and data from dayNightMaterial.
  void CreateDayNightAsset();
  // Releases everything through `loader` (see the pool).
  void Destroy(AssetLoader& loader);

  std::string fileName;
  std::shared_ptr<Platform::Assets::TextAsset> dataAsset;
  std::shared_ptr<Platform::Assets::TextAsset> atlasAsset;
  std::vector<std::shared_ptr<Platform::Assets::Texture>> textures;
  std::shared_ptr<Platform::Assets::MaterialAsset> material;
  std::shared_ptr<Platform::Assets::MaterialAsset> dayNightMaterial;
  std::shared_ptr<Platform::Assets::MaterialAsset> material_additive;
  std::shared_ptr<Platform::Skeleton::SkeletonDataAsset> skelanDataAsset;
  std::shared_ptr<Platform::Skeleton::SkeletonDataAsset> skelanDataDayNightAsset;
  std::shared_ptr<Platform::Skeleton::Atlas> skelanAtlasAsset;
  std::shared_ptr<Platform::Skeleton::Atlas> skelanAtlasDayNightAsset;
  int32_t refCount = 0;
  float invalidTime = 0;

 private:
  void LoadAssets(AssetLoader& loader);
};

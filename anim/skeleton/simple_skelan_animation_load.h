#pragma once

// SimpleSkelanAnimationLoad: a small skeletal loader for an owner that
// keeps its own AssetLoader (the UI hero model). It loads the prepared
// skeleton data of a file name once, counts the objects made from it and
// releases the data through the loader when the last of them goes.
//
// The prepared data of file F is the text asset "Role/F/F_SkeletonData"
// (a skeleton file) drawn with the atlas beside it: the atlas text
// "Role/F/F.atlas", texture "Role/F/F" and material "Role/F/F_Material".
// All four are loaded and released together.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine_object.h"

class AssetLoader;
namespace Platform::Engine {
class SceneObject;
class Transform;
}  // namespace Platform::Engine
namespace Platform::Skeleton {
class SkeletonDataAsset;
}

class SimpleSkelanAnimationLoad {
 public:
  using SkeletonData = std::shared_ptr<Platform::Skeleton::SkeletonDataAsset>;
  using GameObject = Platform::Engine::Handle<Platform::Engine::SceneObject>;
  using Parent = Platform::Engine::Handle<Platform::Engine::Transform>;
  using LoadCallback = std::function<void(GameObject)>;

  static constexpr std::string_view FormatSkAssetsPath = "Role/{0}/{1}_SkeletonData";

  // REQUIRES: `assetLoader` outlives this loader.
  explicit SimpleSkelanAnimationLoad(AssetLoader& assetLoader) : assetLoader(assetLoader) {}
  SimpleSkelanAnimationLoad(const SimpleSkelanAnimationLoad&) = delete;
  SimpleSkelanAnimationLoad& operator=(const SimpleSkelanAnimationLoad&) = delete;

  // Loads the file's data anew, replacing a cached entry; null when any
  // of its assets is missing or the data does not parse.
  SkeletonData LoadSkeletonData(const std::string& fileName);
  // Runs `callback` before returning: with null (and an error entry) when
  // the file has no data, else with a new object counted against the file.
  void LoadSkelanAsync(const std::string& fileName, const Parent& parent, const LoadCallback& callback);
  // A new object named `fileName` under `parent` (its layer too), looping
  // "Idle"; not counted. Empty without a runtime or data.
  GameObject CreateSkelanObject(const std::string& fileName, const SkeletonData& data, const Parent& parent);
  // Destroys `object`; its file's last counted object releases the data.
  void DestroySkelanObject(const GameObject& object);
  // Releases every cached data and forgets every count.
  void Destroy();

  AssetLoader& assetLoader;
  std::map<std::string, SkeletonData> cacheDatas;
  std::map<std::string, int32_t> useCounts;

 private:
  // The loader paths each cached data holds.
  std::map<std::string, std::vector<std::string>> mDataPaths;
  void Release(const std::string& fileName);
};

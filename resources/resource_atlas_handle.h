#pragma once

// ResourceAtlasHandle: the handle of an asynchronous atlas load; the
// result is every asset of the atlas (the atlas asset, then its sprites).
//
// Threading: main thread only.

#include <functional>
#include <utility>
#include <memory>
#include <vector>

#include "platform/assets/asset.h"
#include "resources/resource_handle_base.h"

class ResourceAtlasHandle : public ResourceHandleBase {
 public:
  using AssetList = std::vector<std::shared_ptr<Platform::Assets::Asset>>;
  using AtlasCallback = std::function<void(AssetList assets)>;

  // Returns the assets and clears the field.
  AssetList Assets() { return std::exchange(m_assets, {}); }
  // Unloads every asset held (ResourceManager::Unload), then interrupted
  // and not done.
  void Clear() override;

  AssetList m_assets;
  // Run once with the assets when the result arrives.
  AtlasCallback atlasCallback;
};

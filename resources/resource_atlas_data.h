#pragma once

// ResourceAtlasData: one loaded sprite atlas, counted by its holders; the
// id is the atlas's path hash, the sprites every asset the atlas load gave
// (the atlas asset and then its sub-assets).
//
// Threading: main thread only.

#include <memory>
#include <vector>

#include "platform/assets/asset.h"
#include "resources/ref_count_data.h"

class ResourceAtlasData : public RefCountData {
 public:
  using AssetList = std::vector<std::shared_ptr<Platform::Assets::Asset>>;

  ResourceAtlasData(uint64_t pathHash, AssetList sprites) : RefCountData(pathHash), m_sprites(std::move(sprites)) {}

  const AssetList& Sprites() const noexcept { return m_sprites; }

 private:
  AssetList m_sprites;
};
